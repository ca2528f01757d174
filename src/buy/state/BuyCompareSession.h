#pragma once
// The pictures of the saved designs as the Designs pane, the product compare and the room wall show them,
// keyed by design id. The designs themselves are the order book's records, the one copy; this keeps only
// what drawing them costs, filled as they are first shown (see SavedDesigns.h). Owned by the main window
// (it outlives every visit to the Buy section) and handed to each Buy screen; main thread.

#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>

#include <map>

namespace corvane::store {
class OrderBook;
}

namespace corvane::buy {

/// What a view draws of a saved design: the record's identity, texts and price with its picture. Made from
/// the order book's record whenever the view is brought up to date; it carries no design.
struct ComparedProduct {
    QUuid id;
    QImage image;
    QString title;
    QString sizeText;
    double price = 0;
};

class BuyCompareSession : public QObject {
    Q_OBJECT
public:
    /// Keeps pictures only of the designs `orders` holds: a design removed, or gone with the Folio it
    /// belonged to, takes its picture along. `orders` must outlive the session.
    explicit BuyCompareSession(store::OrderBook& orders, QObject* parent = nullptr);

    /// The picture kept for the design `id`; null when none is.
    QImage picture(const QUuid& id) const;
    /// Keeps `image` as the picture of the design `id`.
    void setPicture(const QUuid& id, QImage image) { m_pictures[id] = std::move(image); }
    std::size_t size() const { return m_pictures.size(); }

private:
    std::map<QUuid, QImage> m_pictures;
};

}  // namespace corvane::buy
