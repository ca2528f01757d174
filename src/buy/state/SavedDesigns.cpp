#include "buy/state/SavedDesigns.h"

#include "buy/cart/DesignsPane.h"
#include "buy/preview/DesignPictures.h"
#include "buy/state/BuyState.h"
#include "platform/BareName.h"
#include "platform/Clock.h"
#include "platform/DataFolders.h"
#include "store/OrderBook.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace corvane::buy {

SavedDesign savedDesign(const ComparedProduct& item) {
    SavedDesign record;
    record.id = item.id;
    record.title = item.title;
    record.sizeText = item.sizeText;
    record.price = item.price;
    record.imageFile = item.imageFile.value_or(QString());
    record.design = item.design;
    record.outerW = item.outerW;
    record.outerH = item.outerH;
    return record;
}

namespace {

/// The record's picture as stored in the "designs" folder; null when there is none to read. Only a regular
/// file is read: a pipe of that name would never answer.
QImage storedPicture(const SavedDesign& record) {
    const std::optional<QString> path =
        platform::fileInFolder(platform::DataFolders::designsFolder(), record.imageFile);
    return path && QFileInfo(*path).isFile() ? QImage(*path) : QImage();
}

/// A plain card of the design's outer shape (4 by 3 when it has none), as large as a pane picture.
QImage placeholderPicture(const SavedDesign& record) {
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

/// The design of `record` drawn again as the pane draws a design, on a state of its own so that the screen's
/// design and its followers see nothing; a placeholder when it draws nothing.
QImage redrawnPicture(const BuyState& state, const SavedDesign& record) {
    BuyState scratch(BuyStateServices{state.photos(), state.orders(), state.catalogue(), state.folio(),
                                      state.buyCompare(), state.preferences(), state.images(),
                                      platform::Clock::steady()});
    scratch.applyDesignSnapshot(record.design);
    QImage picture = renderDesignSnapshot(scratch, kPanePictureSide);
    return picture.isNull() ? placeholderPicture(record) : picture;
}

}  // namespace

ComparedProduct comparedProduct(const BuyState& state, const SavedDesign& record) {
    ComparedProduct item;
    item.id = record.id;
    item.image = storedPicture(record);
    if (item.image.isNull()) item.image = redrawnPicture(state, record);
    item.title = record.title;
    item.sizeText = record.sizeText;
    item.price = record.price;
    item.design = record.design;
    if (!record.imageFile.isEmpty()) item.imageFile = record.imageFile;
    item.outerW = record.outerW;
    item.outerH = record.outerH;
    return item;
}

void persistSavedDesigns(BuyState& state) {
    std::vector<SavedDesign> records;
    for (const ComparedProduct& item : state.buyCompare().items()) records.push_back(savedDesign(item));
    state.orders().editSavedDesigns(std::move(records));
}

void loadSavedDesigns(BuyState& state) {
    const std::vector<SavedDesign>& records = state.orders().savedDesigns();
    const std::vector<ComparedProduct>& items = state.buyCompare().items();
    if (std::equal(records.begin(), records.end(), items.begin(), items.end(),
                   [](const SavedDesign& r, const ComparedProduct& i) { return r.id == i.id; }))
        return;
    std::vector<ComparedProduct> rebuilt;
    rebuilt.reserve(records.size());
    for (const SavedDesign& record : records) rebuilt.push_back(comparedProduct(state, record));
    state.buyCompare().setItems(std::move(rebuilt));
}

}  // namespace corvane::buy
