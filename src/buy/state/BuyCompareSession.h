#pragma once
// The Designs pane's model: the saved design variants of the open Folio as the Buy screen shows them, each
// with its picture in memory. Owned by the main window (it outlives every visit to the Buy section) and
// handed to each Buy screen; main thread.

#include "model/BuyDesignSnapshot.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::buy {

/// One Designs-pane entry.
struct ComparedProduct {
    QUuid id = QUuid::createUuid();
    QImage image;
    QString title;
    QString sizeText;
    double price = 0;
    BuyDesignSnapshot design;
    std::optional<QString> imageFile;  ///< bare name of the picture in the data folder's "designs" folder
    std::optional<double> outerW;      ///< inches
    std::optional<double> outerH;

    bool operator==(const ComparedProduct&) const = default;
};

class BuyCompareSession : public QObject {
    Q_OBJECT
public:
    explicit BuyCompareSession(QObject* parent = nullptr) : QObject(parent) {}

    const std::vector<ComparedProduct>& items() const { return m_items; }
    /// Announces every assignment.
    void setItems(std::vector<ComparedProduct> items) {
        m_items = std::move(items);
        Q_EMIT itemsChanged();
    }
    /// The entry with `id`, or null.
    const ComparedProduct* item(const QUuid& id) const {
        for (const ComparedProduct& p : m_items)
            if (p.id == id) return &p;
        return nullptr;
    }

Q_SIGNALS:
    void itemsChanged();

private:
    std::vector<ComparedProduct> m_items;
};

}  // namespace corvane::buy
