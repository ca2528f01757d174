/*
 * Edits the studio's tags, one row per tag, directly in the settings. A TagRow holds only the
 * tag's id: its callbacks change the stored record through edit, and showStored reads that record
 * back into the widgets. The key field is narrower than what can be typed into it, as any text is
 * cut to one lower-case character before it is stored.
 */
#include "settings/sections/TagsSection.h"

#include "model/Colour.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPageContext.h"
#include "ui/Button.h"
#include "ui/ColourWell.h"
#include "ui/TagColour.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextBoundaryFinder>

namespace corvane::settings {

namespace {

// Names the list inside AppSettings, not a list object, so each use has to supply the settings or
// the catalogue it applies to.
constexpr RecordList<TagDef> tags = &AppSettings::tags;

}  // namespace

// The values are matched to TagDef's members by position, so reordering those members would change
// what is set here.
TagDef newTag() { return {QUuid::createUuid(), QStringLiteral("New tag"), {}, std::nullopt}; }

QString tagKeyFromText(const QString& text) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    // The finder starts at 0, so the next boundary is the length of the first visible character.
    // "Sale" gives 1 and the key "s"; an e followed by a combining accent gives 2, which keeps the
    // accent with its letter. Empty text has no next boundary and gives the empty key.
    const qsizetype end = graphemes.toNextBoundary();
    return end <= 0 ? QString() : text.left(end).toLower();
}

QWidget* tagsSection(SettingsPageContext& context) { return new TagsSection(context.catalogue); }

TagRow::TagRow(store::StudioCatalogue& catalogue, const QUuid& id, QWidget* parent)
    : ListRow(parent), m_catalogue(catalogue), m_id(id) {
    m_colour = new ui::ColourWell;
    m_colour->setAccessibleName(QStringLiteral("Colour"));
    // The inner lambda holds the colour by reference, so edit has to apply the change before it
    // returns. The name and key callbacks rely on the same.
    connect(m_colour, &ui::ColourWell::colourPicked, this,
            [this](const QColor& colour) { edit([&](TagDef& t) { t.colorHex = hexColourString(colour); }); });
    m_name =
        textField(QStringLiteral("Name"), [this](const QString& name) { edit([&](TagDef& t) { t.name = name; }); });
    // The key field always shows the stored key: typing after it, or pasting a word, leaves the first character.
    m_key = textField(QStringLiteral("k"), [this](const QString& text) {
        // With "s" stored, typing "sx" stores "s" again, and the field is then set back from "sx"
        // to "s".
        edit([&](TagDef& t) { t.key = tagKeyFromText(text); });
        // Shown again at once: typing that leaves the key as it was changes no setting, so nothing comes back.
        if (const TagDef* tag = findRecord(m_catalogue.settings(), tags, m_id)) showText(m_key, tag->key);
    });
    m_key->setAccessibleName(QStringLiteral("Key"));
    m_key->setFixedWidth(38);
    m_key->setAlignment(Qt::AlignCenter);
    m_delete = trashButton();
    connect(m_delete, &QAbstractButton::clicked, this, [this] { removeRecords(m_catalogue, tags, m_id); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_colour);
    layout->addWidget(m_name, 1);
    layout->addWidget(helpText(QStringLiteral("Key")));
    layout->addWidget(m_key);
    layout->addWidget(m_delete);
}

// The record is found by id at every edit, so a row stays tied to its tag when other tags are
// added or removed.
void TagRow::edit(const std::function<void(TagDef&)>& change) { editRecord(m_catalogue, tags, m_id, change); }

void TagRow::showStored() {
    const TagDef* tag = findRecord(m_catalogue.settings(), tags, m_id);
    // The tag may already be gone from the settings while its row still exists; the widgets then
    // keep what they show.
    if (!tag) return;
    m_colour->setColour(ui::tagColour(*tag));
    showText(m_name, tag->name);
    showText(m_key, tag->key);
}

// newTag is passed as a function, not as a value, so each added tag can get an id of its own.
TagsSection::TagsSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : RecordListSection(
          catalogue, store::displaySettings, tags, newTag,
          {QStringLiteral("Add tags with a single-key shortcut to apply them in the Choose reviewer."),
           {},
           QStringLiteral("Add tag"),
           QStringLiteral("In the Choose reviewer, press a tag's key to apply/remove it. Avoid 1, 2, 3 and F "
                          "(reserved).")},
          parent) {}

}  // namespace corvane::settings
