#pragma once
// The sign-in screen: a coral-to-dark backdrop over the whole window with one centred card where the
// photographer creates an account or logs in. It holds only what is typed (AuthGateState) and shows the
// account client's busy state and messages; success is the main window taking it away. Built anew each
// time it is put up; main thread; owned by the cover that shows it.

#include "ui/account/AuthGateState.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace corvane::services {
class AuthManager;
}

namespace corvane::ui {

class Card;
class CheckBox;
class LinkButton;
class SegmentedControl;
class Sheet;
class SubmitButton;

class AuthGateView : public QWidget {
    Q_OBJECT
public:
    explicit AuthGateView(services::AuthManager& auth, QWidget* parent = nullptr);
    ~AuthGateView() override;

    AuthGateState& state() { return m_state; }

    // The parts, for tests.
    SegmentedControl* modePicker() const { return m_modePicker; }
    QLineEdit* firstNameField() const { return m_firstName; }
    QLineEdit* lastNameField() const { return m_lastName; }
    QLineEdit* companyField() const { return m_company; }
    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    CheckBox* agreementBox() const { return m_agree; }
    LinkButton* forgotPasswordLink() const { return m_forgot; }
    LinkButton* termsLink() const { return m_readTerms; }
    LinkButton* privacyLink() const { return m_readPrivacy; }
    QWidget* errorBanner() const { return m_errorRow; }
    QWidget* infoBanner() const { return m_infoRow; }
    QLabel* errorLabel() const { return m_errorText; }
    QLabel* infoLabel() const { return m_infoText; }
    SubmitButton* submitButton() const { return m_submit; }
    QLabel* footer() const { return m_footer; }
    Card* card() const { return m_card; }
    /// The legal sheet while one is up.
    Sheet* legalSheet() const { return m_sheet; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildCard();
    QWidget* buildBanner(const QString& symbol, const QColor& color, QLabel*& text);
    void refresh();
    void syncLegalSheet();

    services::AuthManager& m_auth;
    AuthGateState m_state;

    Card* m_card = nullptr;
    SegmentedControl* m_modePicker = nullptr;
    QWidget* m_nameRow = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_company = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_password = nullptr;
    QWidget* m_forgotRow = nullptr;
    LinkButton* m_forgot = nullptr;
    QWidget* m_agreeRow = nullptr;
    CheckBox* m_agree = nullptr;
    QWidget* m_legalRow = nullptr;
    LinkButton* m_readTerms = nullptr;
    LinkButton* m_readPrivacy = nullptr;
    QWidget* m_errorRow = nullptr;
    QLabel* m_errorText = nullptr;
    QWidget* m_infoRow = nullptr;
    QLabel* m_infoText = nullptr;
    SubmitButton* m_submit = nullptr;
    QLabel* m_footer = nullptr;
    Sheet* m_sheet = nullptr;
};

}  // namespace corvane::ui
