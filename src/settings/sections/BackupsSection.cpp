/*
 * Builds the settings widget for auto-saving and order backups, and keeps its stepper title in
 * step with the stored count. The auto-save slider is bound straight to a field of the catalogue's
 * settings, while the backup count lives in the preferences. A step on the stepper only writes the
 * preference; the preference's change signal then leads to showKeep, which reads the count back
 * and rewrites the title. The two buttons act at once and change nothing shown here.
 */
#include "settings/sections/BackupsSection.h"

#include "platform/DataFolders.h"
#include "platform/Preferences.h"
#include "settings/fields/SliderRow.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/FolioActions.h"
#include "store/StudioCatalogue.h"
#include "store/folio/Backups.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Stepper.h"
#include "ui/Tokens.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>

#include <algorithm>

namespace corvane::settings {

namespace {

const QString backupKeepKey = QStringLiteral("vmv.backupKeep");

}  // namespace

QString autosaveText(double minutes) {
    return minutes == 0 ? QStringLiteral("Off") : QString::asprintf("%.1f min", minutes);
}

QString backupKeepTitle(int keep) { return QStringLiteral("Order backups kept on this computer: %1").arg(keep); }

// Clamping after the addition holds the ends: 10 with +1 gives 11 and comes back as 10, 1 with -1
// gives 0 and comes back as 1. It also pulls a stored count from outside into the range, so 14
// with -1 becomes 10.
int steppedBackupKeep(int keep, int direction) { return std::clamp(keep + direction, 1, 10); }

QWidget* foliosSection(SettingsPageContext& context) {
    return new BackupsSection(context.catalogue, context.folio, context.preferences);
}

BackupsSection::BackupsSection(store::StudioCatalogue& catalogue, store::FolioActions& folio,
                               platform::Preferences& preferences, QWidget* parent)
    : QWidget(parent), m_preferences(preferences) {
    SectionForm form(this);
    // The range runs from 0 to 10 in steps of 0.5. The lower end must stay exactly 0, since that
    // is the value autosaveText shows as "Off" and the help text names for turning the saving off.
    m_autosave = new SliderRow(settingBinding(catalogue, &AppSettings::autosaveMinutes, store::displaySettings),
                               SliderShape{.minimum = 0, .maximum = 10, .step = 0.5, .textWidth = 56}, autosaveText,
                               ui::textFont(ui::TextStyle::Body), ui::colors::label());
    form.addRow(QStringLiteral("Auto-save every"), m_autosave);
    form.addWide(helpText(
        QStringLiteral("Once you start sorting photos into buckets, the current Folio is re-saved automatically on "
                       "this interval — after you've saved it once (Ctrl+S). Set to 0 to turn off.")));
    form.addWide(new ui::Divider);
    form.addWide(subheading(QStringLiteral("Order backups"), true));
    form.addWide(helpText(
        QStringLiteral("Corvane View keeps timestamped backups of each order on this computer (in your Documents), "
                       "so a crash or starting a new folio never loses a sale.")));

    m_keep = new ui::Stepper;
    // The count is read from the preferences at each step, not remembered here, so a value changed
    // elsewhere is the one stepped from. The title isn't touched: the change signal connected
    // below does that.
    connect(m_keep, &ui::Stepper::stepped, this, [this](int direction) {
        m_preferences.setValue(backupKeepKey,
                               steppedBackupKeep(store::folio::backupKeepCount(m_preferences), direction));
    });
    // The signal carries the key that changed, whichever it was, so other keys are filtered out.
    // With `this` as the context object, the connection ends when the section is destroyed.
    connect(&m_preferences.changes(), &platform::PreferenceChanges::changed, this, [this](const QString& key) {
        if (key == backupKeepKey) showKeep();
    });
    form.addWide(m_keep);

    m_backUp = new ui::Button(QStringLiteral("Back up this order now"));
    // Capturing the reference parameter refers to the actions object itself, so the lambda stays
    // valid after the constructor returns for as long as that object lives.
    connect(m_backUp, &QAbstractButton::clicked, this, [&folio] { folio.writeBackup(); });
    m_openFolder = new ui::Button(QStringLiteral("Open backups folder"));
    connect(m_openFolder, &QAbstractButton::clicked, this, &BackupsSection::openBackupsFolder);
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    // The wrapper's own margins are removed so that the buttons line up with the form's other
    // rows; the stretch at the end keeps them together at the leading edge.
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_backUp);
    row->addWidget(m_openFolder);
    row->addStretch(1);
    form.addWide(buttons);
    // Gives the stepper its first title, since the signal only reports later changes. It has to
    // come after m_keep is created.
    showKeep();
}

void BackupsSection::openBackupsFolder() {
    // fromLocalFile is needed because a plain path isn't a URL: the drive letter of a Windows path
    // would be taken for the scheme.
    QDesktopServices::openUrl(QUrl::fromLocalFile(platform::DataFolders::backupsFolder()));
}

void BackupsSection::showKeep() { m_keep->setText(backupKeepTitle(store::folio::backupKeepCount(m_preferences))); }

}  // namespace corvane::settings
