#include "buy/designs/SavedDesigns.h"

#include "buy/drawing/DesignPictures.h"
#include "buy/state/BuyState.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/OrderBook.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace corvane::buy {

const SavedDesign* savedDesign(const BuyState& state, const QUuid& id) {
    const std::vector<SavedDesign>& records = state.orders().savedDesigns();
    const auto it = std::find_if(records.begin(), records.end(), [&](const SavedDesign& r) { return r.id == id; });
    return it != records.end() ? &*it : nullptr;
}

void editSavedDesigns(BuyState& state, const std::function<void(std::vector<SavedDesign>&)>& change) {
    std::vector<SavedDesign> records = state.orders().savedDesigns();
    change(records);
    state.orders().editSavedDesigns(std::move(records));
}

bool loadSavedDesign(BuyState& state, const QUuid& id) {
    const SavedDesign* record = savedDesign(state, id);
    if (!record) return false;
    // Copied: applying the design may reach code that edits the records.
    const BuyDesignSnapshot design = record->design;
    state.applyDesignSnapshot(design);
    state.setCurrentDesignID(id);
    state.session().setCompareSelection({id});
    return true;
}

namespace {

/// The record's picture as stored in the "designs" folder; null when there is none to read. Only a regular
/// file is read: a pipe of that name would never answer.
QImage storedPicture(const SavedDesign& record) {
    const std::optional<QString> path =
        platform::fileInFolder(platform::DataFolders::designsFolder(), record.imageFile);
    return path && QFileInfo(*path).isFile() ? QImage(*path) : QImage();
}

/// The design of `record` drawn again from its value as the pane draws a design (the screen's design is not
/// touched); a placeholder when it draws nothing.
QImage redrawnPicture(const BuyState& state, const SavedDesign& record) {
    QImage picture = renderDesignSnapshot(designPictureSource(state, record.design), kPanePictureSide);
    return picture.isNull() ? placeholderDesignPicture(record) : picture;
}

}  // namespace

QImage placeholderDesignPicture(const SavedDesign& record) {
    QSizeF shape(4, 3);
    if (record.outerW && record.outerH && *record.outerW > 0 && *record.outerH > 0)
        shape = QSizeF(*record.outerW, *record.outerH);
    const QSizeF points = shape.scaled(kPanePictureSide, kPanePictureSide, Qt::KeepAspectRatio);
    constexpr qreal dpr = 2;
    QImage image((points * dpr).toSize().expandedTo(QSize(2, 2)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(QColor(0xE5, 0xE5, 0xEA));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(0xC7, 0xC7, 0xCC), 2));
    painter.drawRect(QRectF(QPointF(1, 1), image.deviceIndependentSize() - QSizeF(2, 2)));
    return image;
}

QImage savedDesignPicture(const BuyState& state, const SavedDesign& record) {
    QImage picture = state.buyCompare().picture(record.id);
    if (!picture.isNull()) return picture;
    picture = storedPicture(record);
    if (picture.isNull()) picture = redrawnPicture(state, record);
    state.buyCompare().setPicture(record.id, picture);
    return picture;
}

ComparedProduct shownDesign(const BuyState& state, const SavedDesign& record) {
    return ComparedProduct{record.id, savedDesignPicture(state, record), record.title, record.sizeText, record.price};
}

std::vector<ComparedProduct> shownDesigns(const BuyState& state) {
    std::vector<ComparedProduct> shown;
    for (const SavedDesign& record : state.orders().savedDesigns()) shown.push_back(shownDesign(state, record));
    return shown;
}

}  // namespace corvane::buy
