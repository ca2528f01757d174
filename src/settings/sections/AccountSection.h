#pragma once
// The content of the "Account" section: who is signed in (name, e-mail, company, the Sync ID that decides
// which Macs share settings), the application's version, links to the legal texts and the welcome guide,
// the "Install updates automatically" switch, and "Log out". It follows the account client while it is shown. Main
// thread; owned by its section card.

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QVBoxLayout;

namespace corvane::ui {
class Button;
class LinkButton;
}  // namespace corvane::ui

namespace corvane::settings {

struct SettingsPageContext;

class AccountSection : public QWidget {
    Q_OBJECT
public:
    explicit AccountSection(SettingsPageContext& context, QWidget* parent = nullptr);

    /// The labelled rows shown now, as "label|value" ("Name|Ada Lovelace"), in order.
    QStringList rowTexts() const;
    QLabel* syncIDLabel() const { return m_syncID; }
    /// "Privacy Policy", "Terms of Use", "Show welcome guide".
    QList<ui::LinkButton*> links() const { return m_links; }
    ui::Button* logOutButton() const { return m_logOut; }
    /// "Install updates automatically"; null when the page has no updater.
    QCheckBox* autoUpdateSwitch() const { return m_autoUpdate; }

private:
    /// Rebuilds the profile's rows for the account's current state.
    void showProfile();
    /// A row of `label` on the left and `text` on the right, shown by `value` (none: a plain value label).
    void addRow(QVBoxLayout* layout, const QString& label, const QString& text, QLabel* value = nullptr);

    struct Row {
        QString label;
        QString text;
        QPointer<QLabel> value;  ///< gone with the profile's rows when the account changes
    };

    SettingsPageContext& m_context;
    QWidget* m_profile = nullptr;
    QLabel* m_syncID = nullptr;
    QList<Row> m_rows;
    QList<ui::LinkButton*> m_links;
    ui::Button* m_logOut = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
};

}  // namespace corvane::settings
