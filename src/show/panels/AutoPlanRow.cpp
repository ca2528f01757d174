#include "show/panels/AutoPlanRow.h"

#include "platform/Text.h"
#include "show/panels/PanelControls.h"
#include "ui/ElidedLabel.h"
#include "show/panels/SlideshowSettingsModel.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolLabel.h"
#include "ui/Tokens.h"

#include <QLabel>

#include <QVBoxLayout>

namespace corvane::show {

AutoPlanText autoPlanText(const slideshow::AutoPlan& plan) {
    switch (plan.kind) {
        case slideshow::AutoPlan::Kind::ready:
            return {QStringLiteral("wand.and.stars"),
                    QStringLiteral("Auto \u00B7 ") + secondsText(plan.perSlide, QStringLiteral(" per slide")),
                    QStringLiteral("\u266A ") + platform::isolated(plan.song.filename) +
                        (plan.fadesEarly ? QStringLiteral(" \u00B7 fills the song (a few photos repeat)")
                                         : QStringLiteral(" \u00B7 fills the song")),
                    false};
        case slideshow::AutoPlan::Kind::tooLong:
            return {QStringLiteral("exclamationmark.triangle"),
                    QStringLiteral("Too many photos for your songs \u2014 add a longer song"),
                    {},
                    true};
        case slideshow::AutoPlan::Kind::noMusic:
            break;
    }
    return {QStringLiteral("music.note"), QStringLiteral("Add music for Auto"), {}, false};
}

AutoPlanRow::AutoPlanRow(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_title = new ui::SymbolLabel({}, {}, ui::textFont(ui::TextStyle::Body), ui::colors::label(), this);
    m_title->label()->setTextFormat(Qt::PlainText);
    m_detail = new ui::ElidedLabel({}, ui::TextStyle::Caption, ui::colors::secondaryLabel(), this);
    column->addWidget(m_title);
    column->addWidget(m_detail);
}

void AutoPlanRow::setPlan(const slideshow::AutoPlan& plan) {
    const AutoPlanText text = autoPlanText(plan);
    m_title->icon()->setName(text.symbol);
    m_title->label()->setText(text.title);
    // The warning is read whole, on two lines if need be.
    m_title->label()->setWordWrap(text.warning);
    m_title->setColor(text.warning ? ui::colors::red() : ui::colors::label());
    m_detail->setFullText(text.detail);
    m_detail->setVisible(!text.detail.isEmpty());
}

QString AutoPlanRow::title() const { return m_title->label()->text(); }

QString AutoPlanRow::detail() const { return m_detail->fullText(); }

}  // namespace corvane::show
