#pragma once
// The Choose screen's kept preferences (strip placement and sizes, the tag row) with their defaults, and
// the rules that change them: the thumbnail zoom and the splitter drag. Plain values and functions over
// the preferences store; main thread.

#include <QPointF>
#include <QString>

#include <optional>

namespace corvane::platform {
class Preferences;
}

namespace corvane::choose {

namespace prefkeys {
inline const QString tagsExpanded = QStringLiteral("vmv.chooseTagsExpanded");
inline const QString stripMode = QStringLiteral("vmv.chooseStripMode");
inline const QString stripThumb = QStringLiteral("vmv.filmstripThumb");
inline const QString stripBottomH = QStringLiteral("vmv.chooseStripBottomH");
inline const QString stripLeftW = QStringLiteral("vmv.filmstripWidth");
}  // namespace prefkeys

/// The preferences as the screen reads them; stored sizes are used unclamped.
struct ChoosePreferences {
    bool tagsExpanded = true;
    QString stripModeRaw = QStringLiteral("left");
    double stripThumb = 72;
    double stripBottomH = 104;
    double stripLeftW = 220;

    /// "bottom" puts the strip at the bottom; every other text on the left.
    bool stripAtBottom() const { return stripModeRaw == QLatin1String("bottom"); }

    static ChoosePreferences read(const platform::Preferences& prefs);
};

/// The strip placement a click on the placement toggle stores.
QString toggledStripMode(const QString& stored);

/// The thumbnail size after `steps` zoom steps (+1 larger, −1 smaller): 12 points a step, kept in 44…150.
double zoomedStripThumb(double thumb, int steps);

/// One drag of the splitter beside or above the strip. Idle until the pointer has moved 10 points; then
/// each move gives the live size from the size stored when the drag began, clamped to 140…460 (left) or
/// 78…360 (bottom); the end gives the size to store once.
class StripDrag {
public:
    explicit StripDrag(bool bottom) : m_bottom(bottom) {}

    /// The pointer moved by `translation` (window coordinates) since the press; `stored` is the size kept
    /// in the preferences now. Returns the live size, or none while the drag is not recognised yet.
    std::optional<double> change(QPointF translation, double stored);
    /// The size to store, when the drag changed anything; the drag is idle again afterwards.
    std::optional<double> end();

    bool isBottom() const { return m_bottom; }
    const std::optional<double>& liveSize() const { return m_live; }

private:
    bool m_bottom;
    std::optional<double> m_live;
    std::optional<double> m_start;
};

}  // namespace corvane::choose
