#pragma once
// A capsule filter chip of the photo filter rows (the Choose filter bar, the Buy strip header): a symbol, an
// optional key badge, a title and a count capsule, washed and outlined in its colour while active, outlined
// faintly while not. Painted; main thread; owned by its filter row.

#include "model/ImageItem.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class QBoxLayout;

namespace corvane {
struct TagDef;
}

namespace corvane::ui {

class FilterChip : public QAbstractButton {
    Q_OBJECT
public:
    FilterChip(const QString& symbol, const QString& title, const QColor& colour, QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    void setCount(qint64 count);
    qint64 count() const { return m_count; }
    /// The tag's keyboard key, shown upper-case in a small badge; empty for none.
    void setKeyBadge(const QString& key);
    /// The symbol in the small caption size (tag chips) rather than the caption size.
    void setSmallSymbol(bool small) { m_smallSymbol = small; }
    QColor colour() const { return m_colour; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// The widths of the chip's parts and its height.
    struct Parts {
        double symbol;
        double badge;  ///< 0 without a key
        double title;
        double count;
        double height;
        double width() const;
    };
    /// What the parts are measured from.
    struct Measured {
        QString title;
        QString key;
        qint64 count = 0;
        bool smallSymbol = false;
        bool operator==(const Measured&) const = default;
    };
    /// The parts, measured again only when the text, key, count or symbol size changed: the counts change on
    /// every decision, and layouts ask the size of every chip of the row.
    const Parts& parts() const;

    QString m_symbol;
    QColor m_colour;
    QString m_key;
    qint64 m_count = 0;
    bool m_active = false;
    bool m_smallSymbol = false;
    mutable std::optional<std::pair<Measured, Parts>> m_parts;
};

/// The show/hide toggle of a row of tag chips: "tag" and a chevron pointing the way the chips will go, with
/// the matching help text. Painted; main thread; owned by its filter row.
class TagFilterToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit TagFilterToggle(QWidget* parent = nullptr);
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    QSize sizeHint() const override { return QSize(9 + 14 + 4 + 9 + 9, 6 + 14 + 6); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_expanded = true;
};

/// The Yes, Maybe and No chips of a filter row, added to `row` in that order; a click reports its decision.
std::map<Decision, FilterChip*> addDecisionChips(QBoxLayout* row, QWidget* parent,
                                                 const std::function<void(Decision)>& clicked);

/// The chip of one studio tag: its colour, the small tag symbol and its key badge.
FilterChip* makeTagChip(const TagDef& tag, QWidget* parent);

/// A vertical divider 24 points high with 4 points of room either side, between a filter row's groups.
QWidget* makeFilterRowDivider(QWidget* parent);

}  // namespace corvane::ui
