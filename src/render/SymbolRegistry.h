#pragma once
// The one registry of system symbols ("trash", "cart.badge.plus", …): draws the bundled artwork of each
// name in any colour and size, caching the tinted images. An unknown name draws a neutral placeholder and
// is logged once. Uses Qt Gui and Svg only (no widgets), so product drawings share it. One process-wide
// instance; image() and paint() may be called from any thread (PDF and video jobs draw off the main thread),
// icon() only on the main thread.

#include <QCache>
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

class QPainter;
class QRectF;

namespace corvane {

struct SymbolEntry;

class SymbolRegistry {
public:
    static SymbolRegistry& instance();

    /// True when `name` has artwork.
    bool contains(const QString& name) const;
    /// Every known symbol name, sorted.
    QStringList names() const;

    /// `name` drawn in `color` inside a square of `size` logical pixels, at `dpr` device pixels per
    /// logical pixel (the image carries that ratio). Cached by name, size, colour and ratio.
    QImage image(const QString& name, int size, const QColor& color, qreal dpr = 1.0);
    /// Draws `name` centred in the largest square that fits `rect`, at the painter's pixel ratio.
    void paint(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color);
    /// An icon for actions and menus, in `color` (normal) and the same dimmed (disabled).
    QIcon icon(const QString& name, const QColor& color);

    /// Number of names that drew the placeholder so far (each counted, and logged, once).
    int unknownCount() const;

private:
    SymbolRegistry();

    struct Key {
        QString name;
        int size = 0;
        int dprPercent = 100;
        QRgb color = 0;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.name, key.size, key.dprPercent, key.color);
    }

    QImage render(const QString& name, int pixels);
    QImage renderPlaceholder(int pixels) const;

    QHash<QString, const SymbolEntry*> m_entries;
    QHash<QString, QByteArray> m_artwork;  ///< file name → SVG text, read once
    QCache<Key, QImage> m_cache;
    QSet<QString> m_unknown;
    mutable QMutex m_mutex;  ///< guards the cache, the artwork and the unknown names
};

}  // namespace corvane
