#pragma once
// The content of the "Order PDF" section of the General tab: the letterhead and footer of the order PDF.
// The logo (a preview 34 points high, or "None", with "Choose…" and, while one is set, "Remove"), the margin
// around it, the company name printed when there is no logo, whether the customer's name is printed, the
// footer text, and the space above and below the letterhead, in millimetres. The logo changes only through
// the catalogue's logo operations, which copy the file into the data folder; everything else is one settings
// assignment per edit. Built by the page each time the section opens; main thread.

#include <QString>
#include <QWidget>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace corvane::platform {
class FileChooser;
}
namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

class NumberField;
struct SettingsPageContext;

/// The footer field: a plain-text box that grows with its text from two lines to six, then scrolls.
class FooterTextEdit;

class OrderPdfSection : public QWidget {
    Q_OBJECT
public:
    OrderPdfSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent = nullptr);

    /// "Choose…": the open panel for one PNG, JPEG or PDF file, handed to the catalogue.
    void chooseLogo();

    /// The preview: the logo's picture, or the text "None".
    QLabel* logoPreview() const { return m_preview; }
    ui::Button* chooseButton() const { return m_choose; }
    ui::Button* removeButton() const { return m_remove; }
    NumberField* marginField() const { return m_margin; }
    QCheckBox* companySwitch() const { return m_showCompany; }
    QLineEdit* companyField() const { return m_company; }
    QCheckBox* customerSwitch() const { return m_showCustomer; }
    QPlainTextEdit* footerField() const;
    NumberField* topSpacerField() const { return m_top; }
    NumberField* bottomSpacerField() const { return m_bottom; }

private:
    void showStored();
    void showLogo();

    store::StudioCatalogue& m_catalogue;
    platform::FileChooser& m_files;
    QLabel* m_preview;
    std::optional<QString> m_shownLogo;
    bool m_logoShown = false;
    ui::Button* m_choose;
    ui::Button* m_remove;
    NumberField* m_margin;
    QCheckBox* m_showCompany;
    QLineEdit* m_company;
    QLabel* m_companyNote;
    QCheckBox* m_showCustomer;
    FooterTextEdit* m_footer;
    NumberField* m_top;
    NumberField* m_bottom;
};

/// The section's content as the page builds it.
QWidget* orderPdfSection(SettingsPageContext& context);

}  // namespace corvane::settings
