// The studio's frame mouldings and custom layouts: the layouts of one kind in name order, saving and
// deleting layouts, importing swatch images as new frames, and the edits of one frame.
#include "store/StudioCatalogue.h"

#include "store/FolioDocument.h"

#include "model/SwatchImport.h"
#include "platform/BareName.h"
#include "store/core/LibraryFileNames.h"
#include "platform/DataFolders.h"
#include "platform/FileOrder.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <set>

namespace corvane::store {
namespace {

/// Names compared as the user reads them, case ignored (digits compared as text).
bool layoutNameLess(const QString& a, const QString& b) {
    thread_local const QCollator collator = [] {
        // The C locale's collator does not fold case; a real language does.
        QLocale locale;
        if (locale.language() == QLocale::C) locale = QLocale(QLocale::English, QLocale::UnitedStates);
        QCollator c{locale};
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b) < 0;
}

/// The text of a file name without its extension, as the swatch import reads it.
QString baseName(const QString& path) { return platform::withoutExtension(QFileInfo(path).fileName()); }

bool isFiniteOrNone(std::optional<double> value) { return !value || std::isfinite(*value); }

}  // namespace

// ---- custom layouts ------------------------------------------------------------------------------------

std::vector<CustomLayout> StudioCatalogue::customLayouts(ProductKind kind) const {
    std::vector<CustomLayout> layouts;
    std::copy_if(m_customLayouts.begin(), m_customLayouts.end(), std::back_inserter(layouts),
                 [&](const CustomLayout& l) { return l.kind == kind; });
    std::stable_sort(layouts.begin(), layouts.end(),
                     [](const CustomLayout& a, const CustomLayout& b) { return layoutNameLess(a.name, b.name); });
    return layouts;
}

void StudioCatalogue::saveCustomLayout(CustomLayout layout) {
    auto layouts = m_customLayouts;
    const auto same =
        std::find_if(layouts.begin(), layouts.end(), [&](const CustomLayout& l) { return l.id == layout.id; });
    if (same != layouts.end())
        *same = std::move(layout);
    else
        layouts.push_back(std::move(layout));
    setCustomLayouts(std::move(layouts));
    m_document.libraryChanged();
}

void StudioCatalogue::deleteCustomLayout(QUuid layoutID) {
    // Designs and cart lines that name the layout keep naming it.
    auto layouts = m_customLayouts;
    std::erase_if(layouts, [&](const CustomLayout& l) { return l.id == layoutID; });
    setCustomLayouts(std::move(layouts));
    m_document.libraryChanged();
}

// ---- frames --------------------------------------------------------------------------------------------

void StudioCatalogue::importFrameSwatches(const QStringList& paths) {
    const QStringList images = collectSwatchImageURLs(paths);
    if (images.isEmpty()) return;
    // Names present before the import: two new images of the same name both become frames.
    std::set<QString> existing;
    for (const FrameStyle& frame : m_frames) existing.insert(frame.name);
    auto frames = m_frames;
    for (const QString& image : images) {
        if (existing.contains(swatchWidthFromFilename(baseName(image)).name)) continue;
        if (auto frame = importSwatches(image)) frames.push_back(std::move(*frame));
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const FrameStyle& a, const FrameStyle& b) { return platform::fileNameLess(a.name, b.name); });
    setFrames(std::move(frames));
    m_document.libraryChanged();
}

void StudioCatalogue::editFrame(QUuid frameID, const std::function<void(FrameStyle&)>& edit) {
    auto frames = m_frames;
    const auto frame = std::find_if(frames.begin(), frames.end(), [&](const FrameStyle& f) { return f.id == frameID; });
    if (frame == frames.end()) return;
    edit(*frame);
    setFrames(std::move(frames));
    m_document.libraryChanged();
}

// Sizes and money typed by the studio are stored only when finite: "globals.json" could not hold anything else.

void StudioCatalogue::setFrameWidthOverride(std::optional<double> inches, QUuid frameID) {
    if (isFiniteOrNone(inches)) editFrame(frameID, [&](FrameStyle& f) { f.widthInchesOverride = inches; });
}

void StudioCatalogue::setFrameDepthOverride(std::optional<double> inches, QUuid frameID) {
    if (isFiniteOrNone(inches)) editFrame(frameID, [&](FrameStyle& f) { f.depthInchesOverride = inches; });
}

void StudioCatalogue::renameFrame(QUuid frameID, const QString& name) {
    const QString trimmed = name.trimmed();
    if (!trimmed.isEmpty()) editFrame(frameID, [&](FrameStyle& f) { f.name = trimmed; });
}

void StudioCatalogue::setFrameUplift(double amount, bool isPercent, QUuid frameID) {
    if (!std::isfinite(amount)) return;
    editFrame(frameID, [&](FrameStyle& f) {
        f.priceUplift = amount >= 0 ? amount : 0;
        f.upliftIsPercent = isPercent;
    });
}

void StudioCatalogue::setFrameNoTileMirror(bool value, QUuid frameID) {
    editFrame(frameID, [&](FrameStyle& f) { f.noTileMirror = value; });
}

void StudioCatalogue::deleteFrame(QUuid frameID) {
    auto frames = m_frames;
    const auto stored =
        std::find_if(frames.begin(), frames.end(), [&](const FrameStyle& f) { return f.id == frameID; });
    if (stored == frames.end()) return;
    // Designs, cart lines and the default frame that name the moulding keep naming it.
    const QString swatch = stored->swatchPath;
    frames.erase(stored);
    setFrames(std::move(frames));
    removeWhenUnnamed(LibraryFolder::frames, swatch);
    m_document.libraryChanged();
}

}  // namespace corvane::store
