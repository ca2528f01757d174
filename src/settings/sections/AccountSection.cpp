/*
 * Shows the signed-in account, the application's version, the update switch, some links and the
 * log-out button. The constructor builds the lasting parts once, while showProfile throws away and
 * rebuilds the contents of one container whenever the account client reports a change. Both kinds
 * of row go through addRow, which records them in m_rows; the guarded label pointers there tell
 * which rows have died with an old profile. rowTexts reads that same list.
 */
#include "settings/sections/AccountSection.h"

#include "platform/ShownText.h"
#include "services/AppIdentity.h"
#include "services/AuthManager.h"
#include "services/updates/UpdaterManager.h"
#include "settings/kit/SettingsPage.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::settings {

namespace {

QFont captionFont() { return ui::textFont(ui::TextStyle::Caption); }

/// The Sync ID: caption size, monospaced, selectable so it can be copied; a text too long for its place is
/// cut in the middle (the whole text stays in the tooltip).
class SyncIDLabel : public QLabel {
public:
    // The full ID is kept in m_id because the label's own text may be a shortened form of it.
    explicit SyncIDLabel(const QString& id, QWidget* parent = nullptr) : QLabel(parent), m_id(id) {
        QFont font = captionFont();
        font.setFamily(QStringLiteral("monospace"));
        font.setStyleHint(QFont::Monospace);
        setFont(font);
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, ui::colors::secondaryLabel());
        setPalette(palette);
        setTextInteractionFlags(Qt::TextSelectableByMouse);
        setToolTip(id);
        setText(id);
    }
    // The width comes from the whole ID, not from the text on show. Otherwise a label that was
    // once cut would ask for the cut width and not grow back. The 2 pixels are slack.
    QSize sizeHint() const override {
        return QSize(fontMetrics().horizontalAdvance(m_id) + 2, QLabel::sizeHint().height());
    }
    /// Narrower than the whole text: the layout may cut it rather than widen the page.
    QSize minimumSizeHint() const override { return QSize(60, sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // The cut starts from m_id each time, so widening the label brings hidden characters back.
        // Changing the text leaves the width in sizeHint as it was.
        setText(platform::elidedText(fontMetrics(), m_id, Qt::ElideMiddle, width()));
    }

private:
    QString m_id;
};

QLabel* valueLabel(const QString& text) {
    auto* label = ui::makeLabel(text, ui::textFont(ui::TextStyle::Body), ui::colors::secondaryLabel());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The context is kept by reference and must outlive the section, since the log-out button and
// showProfile read it later. The profile container is added first, so the account stays above the
// version however often it is rebuilt.
AccountSection::AccountSection(SettingsPageContext& context, QWidget* parent) : QWidget(parent), m_context(context) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_profile = new QWidget(this);
    column->addWidget(m_profile);

    auto* fixedRows = new QVBoxLayout;
    fixedRows->setSpacing(10);
    addRow(fixedRows, QStringLiteral("Version"), services::AppIdentity::current().versionLabel());
    column->addLayout(fixedRows);

    if (services::UpdaterManager* updater = context.updater) {
        // Shows the automatic-download setting; either choice keeps the automatic checks on.
        m_autoUpdate = new QCheckBox(QStringLiteral("Install updates automatically"), this);
        // The box is set before the signal is connected, so showing the setting does not write it
        // back.
        m_autoUpdate->setChecked(updater->automaticDownloads());
        // With the updater as the connection's context object, Qt drops the connection when the
        // updater is destroyed, and the captured pointer is not used after that.
        connect(m_autoUpdate, &QCheckBox::toggled, updater, [updater](bool on) { updater->setAutomaticDownloads(on); });
        column->addWidget(m_autoUpdate);
    }

    auto* linkRow = new QHBoxLayout;
    linkRow->setSpacing(14);
    // A local copy of the pointer, which the link actions capture by value: they run after the
    // constructor has returned, when a reference to this local would dangle.
    SettingsPage* page = context.page;
    const auto addLink = [&](const QString& text, std::function<void()> action) {
        auto* link = new ui::LinkButton(text, captionFont(), this);
        connect(link, &QAbstractButton::clicked, this, std::move(action));
        linkRow->addWidget(link);
        m_links << link;
    };
    addLink(QStringLiteral("Privacy Policy"), [page] { page->showLegal(ui::LegalDoc::privacy); });
    addLink(QStringLiteral("Terms of Use"), [page] { page->showLegal(ui::LegalDoc::terms); });
    addLink(QStringLiteral("Show welcome guide"), [&context] { context.shell.showWelcome(); });
    linkRow->addStretch(1);
    column->addLayout(linkRow);

    auto* logOutRow = new QHBoxLayout;
    m_logOut = new ui::Button(QStringLiteral("Log out"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, this);
    m_logOut->setDestructive(true);
    logOutRow->addWidget(m_logOut);
    logOutRow->addStretch(1);
    column->addLayout(logOutRow);
    // Only the stored sign-in goes; the settings and the data on this Mac stay. The window then asks for a
    // sign-in again.
    connect(m_logOut, &QAbstractButton::clicked, this, [this] {
        // Nothing is redrawn here; the rows are rebuilt when the client emits stateChanged.
        if (m_context.auth) m_context.auth->signOut();
    });

    // The signal tells only of later changes, so showProfile is also called once by hand. Without
    // an account client that call just hides the profile.
    if (context.auth) connect(context.auth, &services::AuthManager::stateChanged, this, &AccountSection::showProfile);
    showProfile();
}

// Passing no `value` creates a plain label. The text is stored beside the label, because what a
// label displays may be shortened.
void AccountSection::addRow(QVBoxLayout* layout, const QString& label, const QString& text, QLabel* value) {
    if (!value) value = valueLabel(text);
    m_rows.push_back(Row{label, text, value});
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* name = ui::makeLabel(label, ui::textFont(ui::TextStyle::Body), ui::colors::label());
    row->addWidget(name);
    row->addStretch(1);
    row->addWidget(value, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(row);
}

void AccountSection::showProfile() {
    // The old layout goes first, as a widget can have only one and would refuse the new one.
    // Deleting it also deletes the nested row layouts but not the widgets in them, which are
    // children of m_profile and are deleted next.
    delete m_profile->layout();
    qDeleteAll(m_profile->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    // This must follow the deletion, which turns the old rows' pointers null. The version row's
    // label lives outside m_profile, so that row stays.
    m_rows.removeIf([](const Row& row) { return row.value.isNull(); });
    // The label it pointed to has just been deleted, and the signed-out path below creates no new
    // one.
    m_syncID = nullptr;
    auto* rows = new QVBoxLayout(m_profile);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    const bool signedIn = m_context.auth && m_context.auth->state().isAuthenticated();
    m_profile->setVisible(signedIn);
    if (!signedIn) return;
    const services::UserProfile& profile = m_context.auth->state().profile;
    // Counted before the profile's rows are appended, as the later rotation needs it. With one
    // fixed row the list grows to Version, Name, Email, Sync ID, and rotating by 1 gives Name,
    // Email, Sync ID, Version, the order on screen.
    const qsizetype fixedRows = m_rows.size();
    addRow(rows, QStringLiteral("Name"), profile.displayName());
    addRow(rows, QStringLiteral("Email"), profile.email);
    if (!profile.company.isEmpty()) addRow(rows, QStringLiteral("Company"), profile.company);
    m_syncID = new SyncIDLabel(profile.id);
    addRow(rows, QStringLiteral("Sync ID"), profile.id, m_syncID);
    // The profile's rows come first on the screen.
    std::rotate(m_rows.begin(), m_rows.begin() + fixedRows, m_rows.end());
    auto* caption = ui::makeLabel(
        QStringLiteral("Both computers must show the SAME Sync ID to share data. If they differ, you have separate "
                       "accounts \u2014 log out and log in with the same email/password on both."),
        captionFont(), ui::colors::secondaryLabel());
    caption->setWordWrap(true);
    rows->addWidget(caption);
}

// Visibility is judged relative to this section, so the rows are reported even while the section
// itself is not on screen. Rows in a hidden profile are left out.
QStringList AccountSection::rowTexts() const {
    QStringList texts;
    for (const Row& row : m_rows)
        if (row.value && row.value->isVisibleTo(this)) texts << row.label + QLatin1Char('|') + row.text;
    return texts;
}

}  // namespace corvane::settings
