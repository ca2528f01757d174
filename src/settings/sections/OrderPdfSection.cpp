/*
 * Edits what the order PDF prints around the order: the logo and its margin, the company and
 * customer names, the footer text and the letterhead spacers. Each control writes its own setting
 * through the catalogue, and the catalogue's make-settings signal leads to showStored, which
 * refreshes the logo, the check boxes, the company name and the footer; the millimetre fields are
 * bound to their settings when created. Since a write can come straight back as a refresh, the
 * refresh blocks signals and leaves alone a footer that already matches.
 */
#include "settings/sections/OrderPdfSection.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/FileChooser.h"
#include "render/LogoImage.h"
#include "settings/fields/NumberField.h"
#include "settings/kit/ListSection.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/LongestText.h"
#include "ui/Tokens.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvane::settings {

/// Grows with its text between two and six lines; beyond that it scrolls.
class FooterTextEdit : public QPlainTextEdit {
public:
    FooterTextEdit() {
        // Tab moves on to the next field instead of typing a tab character, so the keyboard can
        // leave the box.
        setTabChangesFocus(true);
        // With a fixed vertical policy the layout takes the height from sizeHint, so the line
        // count alone decides it.
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(document(), &QTextDocument::contentsChanged, this, [this] { fitLines(); });
        fitLines();
    }
    // One line still gets the height of two, and nine get the height of six. With a line spacing
    // of 16, a frame width of 1 and a document margin of 4, two lines need 32 + 2 + 8 = 42. The
    // margin may be fractional, so it is rounded up to avoid cutting the last line.
    QSize sizeHint() const override {
        const int lines = std::clamp(int(document()->lineCount()), 2, 6);
        const int lineHeight = fontMetrics().lineSpacing();
        const int frame = 2 * frameWidth() + int(std::ceil(2 * document()->documentMargin()));
        return {QPlainTextEdit::sizeHint().width(), lines * lineHeight + frame};
    }
    // Equal to the preferred size, so a crowded layout cannot squeeze the box below the lines it
    // should show.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    // The scroll bar appears only past six lines, where the box stops growing.
    void fitLines() {
        setVerticalScrollBarPolicy(document()->lineCount() > 6 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // The layout keeps using the old height until it is told that the size hint has changed.
        updateGeometry();
    }
};

namespace {

/// The preview's height in points: the picture is read at twice that for a high-density screen.
constexpr int kLogoPreviewHeight = 34;

// The pointer to member picks the setting, so the margin and both spacers share one look and one
// settings group. The fixed width keeps the three fields aligned.
NumberField* orderPdfMillimetreField(store::StudioCatalogue& catalogue, double AppSettings::*field) {
    auto* mm = new NumberField(catalogue, field, store::makeSettings, QStringLiteral("0"), QStringLiteral("mm"));
    mm->lineEdit()->setFixedWidth(60);
    return mm;
}

}  // namespace

QWidget* orderPdfSection(SettingsPageContext& context) { return new OrderPdfSection(context.catalogue, context.files); }

OrderPdfSection::OrderPdfSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_files(files) {
    SectionForm form(this);

    auto* logoRow = new QWidget;
    auto* logo = new QHBoxLayout(logoRow);
    logo->setContentsMargins(0, 0, 0, 0);
    m_preview = new QLabel;
    m_preview->setMinimumHeight(kLogoPreviewHeight);
    logo->addWidget(m_preview);
    logo->addStretch(1);
    m_choose = new ui::Button(QStringLiteral("Choose…"));
    connect(m_choose, &QAbstractButton::clicked, this, &OrderPdfSection::chooseLogo);
    logo->addWidget(m_choose);
    m_remove = new ui::Button(QStringLiteral("Remove"));
    // Only asks the catalogue; the preview and this button change when the signal arrives.
    connect(m_remove, &QAbstractButton::clicked, this, [this] { m_catalogue.removeLogo(); });
    logo->addWidget(m_remove);
    logoRow->setMinimumWidth(320);
    form.addRow(QStringLiteral("Logo"), logoRow);

    m_margin = orderPdfMillimetreField(catalogue, &AppSettings::logoMarginMM);
    form.addRow(QStringLiteral("Logo margin"), m_margin);

    m_showCompany = new QCheckBox(QStringLiteral("Show company name"));
    // toggled is sent for changes made by code as well, so showStored has to silence the box
    // before it sets the stored state.
    connect(m_showCompany, &QCheckBox::toggled, this,
            [this](bool on) { m_catalogue.editSettings([&](AppSettings& s) { s.showCompanyName = on; }); });
    form.addWide(m_showCompany);
    m_company = textField(QStringLiteral("e.g. Willow Lane Portraits"), [this](const QString& name) {
        m_catalogue.editSettings([&](AppSettings& s) { s.companyName = name; });
    });
    m_company->setAccessibleName(QStringLiteral("Company name"));
    form.addWide(m_company);
    m_companyNote = helpText(QStringLiteral("Shown at the top of the order when there's no logo."));
    form.addWide(m_companyNote);

    m_showCustomer = new QCheckBox(QStringLiteral("Show customer's name"));
    connect(m_showCustomer, &QCheckBox::toggled, this,
            [this](bool on) { m_catalogue.editSettings([&](AppSettings& s) { s.showCustomerName = on; }); });
    form.addWide(m_showCustomer);

    auto* footer = new QWidget;
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(0, 0, 0, 0);
    footerColumn->setSpacing(4);
    footerColumn->addWidget(helpText(QStringLiteral("Footer text (T&Cs)")));
    m_footer = new FooterTextEdit;
    m_footer->setPlaceholderText(QStringLiteral("Printed at the bottom of each order…"));
    m_footer->setAccessibleName(QStringLiteral("Footer text"));
    ui::holdToLongestText(*m_footer->document(), QStringLiteral("The order PDF footer"));
    // textChanged comes with each edit, so the footer is stored while typing. Comparing first
    // avoids a settings write when the text is already the stored one.
    connect(m_footer, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_footer->toPlainText();
        if (text != m_catalogue.settings().orderFooterText)
            m_catalogue.editSettings([&](AppSettings& s) { s.orderFooterText = text; });
    });
    footerColumn->addWidget(m_footer);
    form.addWide(footer);

    m_top = orderPdfMillimetreField(catalogue, &AppSettings::letterheadTopMM);
    form.addRow(QStringLiteral("Letterhead top spacer"), m_top);
    m_bottom = orderPdfMillimetreField(catalogue, &AppSettings::letterheadBottomMM);
    form.addRow(QStringLiteral("Letterhead bottom spacer"), m_bottom);

    // Connected before the first fill; from here on showStored is the one path by which stored
    // values reach the logo, boxes and text fields.
    connect(&catalogue, &store::StudioCatalogue::makeSettingsChanged, this, &OrderPdfSection::showStored);
    showStored();
}

QPlainTextEdit* OrderPdfSection::footerField() const { return m_footer; }

void OrderPdfSection::chooseLogo() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Choose a logo image for the order PDF");
    request.extensions = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("pdf")};
    request.kind = platform::FileKind::branding;
    const QStringList chosen = m_files.chooseToOpen(request);
    // The request does not ask for multiple files, so the first entry is the choice; an empty list
    // means the panel was cancelled and the old logo stays.
    if (!chosen.isEmpty()) m_catalogue.importLogo(chosen.first());
}

void OrderPdfSection::showStored() {
    const AppSettings& settings = m_catalogue.settings();
    // The preview reads the file only when the logo changed, not on every keystroke elsewhere on the page.
    if (!m_logoShown || settings.logoPath != m_shownLogo) showLogo();
    m_remove->setVisible(settings.logoPath.has_value());
    // Both boxes get the same treatment: silence, set, and release at the end of each pass, so
    // that the handlers connected in the constructor do not write the value back.
    for (auto [box, on] :
         {std::pair{m_showCompany, settings.showCompanyName}, std::pair{m_showCustomer, settings.showCustomerName}}) {
        const QSignalBlocker blocker(box);
        box->setChecked(on);
    }
    // Off hides the name but keeps it.
    m_company->setVisible(settings.showCompanyName);
    m_companyNote->setVisible(settings.showCompanyName);
    showText(m_company, settings.companyName);
    // Typing stores the text, and the signal leads back here. Setting the same text again would
    // move the cursor to the start and drop the undo history, so only a text that really differs
    // is put in.
    if (m_footer->toPlainText() != settings.orderFooterText) {
        // This silences the editor but not its document, whose contentsChanged still reaches the
        // box, so the height adapts to the new text.
        const QSignalBlocker blocker(m_footer);
        m_footer->setPlainText(settings.orderFooterText);
    }
}

void OrderPdfSection::showLogo() {
    const std::optional<QString> logoPath = m_catalogue.settings().logoPath;
    // Noted before the file is read, so a logo that cannot be loaded is not read again on each
    // refresh while its path stays the same.
    m_shownLogo = logoPath;
    // Tells "not shown yet" from "no logo": both have an empty path, and without the flag the
    // first refresh would skip the "None" text.
    m_logoShown = true;
    // Stays null when no path is stored, when the name gives no file in the branding folder and
    // when loading fails; all three end in the same "None".
    QImage image;
    // Only the bare name counts: a full path synced from another computer names the same branding file.
    if (logoPath)
        if (const auto file = platform::fileInFolder(platform::DataFolders::brandingFolder(), *logoPath))
            image = loadLogoImage(*file, 2 * kLogoPreviewHeight);
    if (image.isNull()) {
        m_preview->setPixmap({});
        m_preview->setText(QStringLiteral("None"));
        m_preview->setStyleSheet(QStringLiteral("color: %1").arg(ui::colors::secondaryLabel().name()));
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    // The image was asked for at 2 × 34 = 68 pixels; a ratio of 2 makes the label draw it 34
    // points high, sharp on a high-density screen.
    pixmap.setDevicePixelRatio(2);
    // Removes the grey set for "None", which would otherwise stay on the label.
    m_preview->setStyleSheet({});
    m_preview->setPixmap(pixmap);
}

}  // namespace corvane::settings
