#include "choose/QuickTag.h"

#include "store/PhotoLibrary.h"

#include <QCollator>

#include <algorithm>

namespace corvane::choose {

QuickTag::QuickTag(store::PhotoLibrary& photos, Targets targets, QObject* parent)
    : QObject(parent), m_photos(photos), m_targets(std::move(targets)) {}

void QuickTag::setText(const QString& text) {
    if (text == m_text) return;
    m_text = text;
    Q_EMIT changed();
}

void QuickTag::open() {
    m_text.clear();
    m_active = true;
    Q_EMIT changed();
}

void QuickTag::close() {
    m_active = false;
    m_text.clear();
    Q_EMIT changed();
}

QString QuickTag::trimmedName(const QString& text) {
    qsizetype first = 0, last = text.size();
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.mid(first, last - first);
}

void QuickTag::commit() {
    const QString name = trimmedName(m_text);
    const std::vector<QUuid> targets = m_targets();
    if (name.isEmpty() || targets.empty()) {
        close();
        return;
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const std::vector<TagDef> tags = m_photos.allTags();
    const auto existing = std::find_if(tags.begin(), tags.end(),
                                       [&](const TagDef& tag) { return collator.compare(tag.name, name) == 0; });
    const QUuid tagID = existing != tags.end() ? existing->id : m_photos.addFolioTag(name).id;
    for (const QUuid& id : targets) {
        const auto& items = m_photos.items();
        const auto photo = std::find_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.id == id; });
        // A photo that left the Folio is skipped; one that has the tag keeps it once.
        if (photo != items.end() && std::find(photo->tagIDs.begin(), photo->tagIDs.end(), tagID) == photo->tagIDs.end())
            m_photos.toggleTag(tagID, id);
    }
    close();
}

}  // namespace corvane::choose
