#pragma once
// The Auto row of the slideshow settings popover: the Auto plan in words (the time per slide and the song),
// the warning that the songs are too short for the photos, or the request to add music. The texts are a
// plain function; the widget shows them. Main thread; owned by its parent.

#include "slideshow/AutoPlan.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace corvane::ui {
class ElidedLabel;
class SymbolLabel;
}  // namespace corvane::ui

namespace corvane::show {

/// What the Auto row says about `plan`.
struct AutoPlanText {
    QString symbol;
    QString title;         ///< "Auto · 8.0s per slide", or the warning or request
    QString detail;        ///< the song line of a ready plan; empty otherwise
    bool warning = false;  ///< drawn in red: the songs are too short
};

AutoPlanText autoPlanText(const slideshow::AutoPlan& plan);

class AutoPlanRow : public QWidget {
    Q_OBJECT
public:
    explicit AutoPlanRow(QWidget* parent = nullptr);

    void setPlan(const slideshow::AutoPlan& plan);
    QString title() const;
    QString detail() const;

private:
    ui::SymbolLabel* m_title;
    ui::ElidedLabel* m_detail;
};

}  // namespace corvane::show
