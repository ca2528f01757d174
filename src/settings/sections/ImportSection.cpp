/*
 * Keeps a combo box of three pixel sizes in step with one stored setting. A pick writes the number
 * held in the chosen entry, not its caption, to the settings. The catalogue's change signal, and
 * the constructor once at its end, run the way back, which selects the entry holding the stored
 * number.
 */
#include "settings/sections/ImportSection.h"

#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace corvane::settings {

QWidget* importSection(SettingsPageContext& context) { return new ImportSection(context.catalogue); }

ImportSection::ImportSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    m_size = new QComboBox;
    m_size->addItem(QStringLiteral("1920 px"), 1920);
    m_size->addItem(QStringLiteral("2560 px"), 2560);
    m_size->addItem(QStringLiteral("3840 px (4K)"), 3840);
    // activated is sent when the user picks an entry, not when code sets the index, so showing the
    // stored size does not write it again.
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        const std::int64_t pixels = m_size->itemData(index).toLongLong();
        m_catalogue.editSettings([pixels](AppSettings& s) { s.displayMaxDimension = pixels; });
    });

    SectionForm form(this);
    form.addRow(QStringLiteral("Display copy size (longest edge)"), m_size);
    form.addWide(
        helpText(QStringLiteral("Larger copies look sharper on big displays but use more disk and memory. "
                                "Affects images imported from now on.")));

    connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, this, &ImportSection::showSettings);
    showSettings();
}

void ImportSection::showSettings() {
    // A stored 2560 selects index 1.
    const QSignalBlocker blocker(m_size);
    // A size from elsewhere that is none of the three shows no choice and stays until one is picked.
    m_size->setCurrentIndex(m_size->findData(qlonglong(m_catalogue.settings().displayMaxDimension)));
}

}  // namespace corvane::settings
