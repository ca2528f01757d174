#include "choose/FilterBar.h"

#include "choose/ChooseController.h"
#include "ui/Button.h"
#include "ui/KeepPlace.h"
#include "ui/Tokens.h"

namespace corvane::choose {

FilterBar::FilterBar(ChooseController& choose, QWidget* parent)
    : ui::PhotoFilterRow(Style::bar, choose.photos(), choose.orders(), choose.catalogue(), parent), m_choose(choose) {
    m_placement = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Regular, this);
    m_placement->setTint(ui::colors::accent());
    connect(m_placement, &QAbstractButton::clicked, this, &FilterBar::placementToggled);
    addTrailingWidget(m_placement);
    m_clear = new ui::Button({}, ui::ButtonStyle::Plain, ui::ControlSize::Regular, this);
    m_clear->setSymbol(QStringLiteral("xmark.circle.fill"));
    m_clear->setTint(ui::colors::secondaryLabel());
    m_clear->setToolTip(QStringLiteral("Clear the selection"));
    connect(m_clear, &QAbstractButton::clicked, &choose, &ChooseController::clearComparison);
    // Its room is kept while it is hidden, so that the filter menu and the filmstrip toggle stay where they were
    // as a comparison starts and ends.
    ui::keepPlaceWhenHidden(m_clear);
    addTrailingWidget(m_clear);

    setStripAtBottom(false);
    setTagsExpanded(true);
    setFilter(choose.filter());
    connect(this, &ui::PhotoFilterRow::filterEdited, &choose, &ChooseController::setFilter);
    connect(&choose, &ChooseController::filterChanged, this, [this] { setFilter(m_choose.filter()); });
    // A click or a key changes the comparison far more often than the counts: only the button follows it.
    connect(&choose.compare(), &CompareSession::idsChanged, this, &FilterBar::followComparison);
    followComparison();
}

void FilterBar::setStripAtBottom(bool bottom) {
    m_placement->setSymbol(bottom ? QStringLiteral("rectangle.bottomthird.inset.filled")
                                  : QStringLiteral("rectangle.leftthird.inset.filled"));
    m_placement->setToolTip(bottom ? QStringLiteral("Filmstrip: bottom — click to move it to the left")
                                   : QStringLiteral("Filmstrip: left — click to move it to the bottom"));
}

void FilterBar::followComparison() { m_clear->setVisible(!m_choose.compare().ids().empty()); }

}  // namespace corvane::choose
