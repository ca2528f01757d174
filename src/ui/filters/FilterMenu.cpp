#include "ui/filters/FilterMenu.h"

#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QMenu>
#include <QPointer>

namespace corvane::ui {

bool FilterMenu::isActive() const { return state.favouritesOnly || state.notOrderedOnly || !state.tagFilter.isEmpty(); }

QString FilterMenu::buttonSymbol(bool active) {
    return active ? QStringLiteral("line.3.horizontal.decrease.circle.fill")
                  : QStringLiteral("line.3.horizontal.decrease.circle");
}

QString FilterMenu::titleWithCount(const QString& title, std::optional<qint64> count) {
    if (!count) return title;
    return title + QStringLiteral(" (") + QString::number(*count) + QLatin1Char(')');
}

void FilterMenu::fill(QMenu& menu) const {
    SymbolRegistry& symbols = SymbolRegistry::instance();
    const QColor symbolColour = colors::label();
    // The rows outlive this value (the menu stays open after the caller's copy is gone).
    const auto apply = [changed = changed](const FilterMenuState& next) {
        if (changed) changed(next);
    };
    if (state.decision) {
        const bool all = !state.decision->has_value();
        QAction* row = menu.addAction(
            symbols.icon(all ? QStringLiteral("checkmark") : QStringLiteral("photo.on.rectangle"), symbolColour),
            titleWithCount(QStringLiteral("All photos"), allCount));
        QObject::connect(row, &QAction::triggered, &menu, [apply, s = state] {
            FilterMenuState next = s;
            next.decision = std::optional<Decision>();
            apply(next);
        });
        menu.addSeparator();
    }
    const auto toggle = [&](const QString& title, const QString& symbol, bool on, auto flip) {
        QAction* row = menu.addAction(symbol.isEmpty() ? QIcon() : symbols.icon(symbol, symbolColour), title);
        row->setCheckable(true);
        row->setChecked(on);
        QObject::connect(row, &QAction::triggered, &menu, [apply, s = state, flip] {
            FilterMenuState next = s;
            flip(next);
            apply(next);
        });
    };
    toggle(titleWithCount(QStringLiteral("Favourites"), favouritesCount), QStringLiteral("heart"), state.favouritesOnly,
           [](FilterMenuState& s) { s.favouritesOnly = !s.favouritesOnly; });
    toggle(titleWithCount(QStringLiteral("Not ordered"), notOrderedCount), QStringLiteral("cart.badge.minus"),
           state.notOrderedOnly, [](FilterMenuState& s) { s.notOrderedOnly = !s.notOrderedOnly; });
    if (!tags.empty()) {
        menu.addSeparator();
        for (const TagDef& tag : tags) {
            const std::optional<qint64> count = tagCount ? std::optional<qint64>(tagCount(tag.id)) : std::nullopt;
            toggle(titleWithCount(tag.name, count), QString(), state.tagFilter.contains(tag.id),
                   [id = tag.id](FilterMenuState& s) {
                       if (!s.tagFilter.remove(id)) s.tagFilter.insert(id);
                   });
        }
    }
    if (isActive()) {
        menu.addSeparator();
        QAction* clear = menu.addAction(QStringLiteral("Clear filters"));
        QObject::connect(clear, &QAction::triggered, &menu, [apply, s = state] {
            FilterMenuState next = s;
            next.favouritesOnly = false;
            next.notOrderedOnly = false;
            next.tagFilter.clear();
            apply(next);
        });
    }
}

FilterMenuButton::FilterMenuButton(std::function<FilterMenu()> build, QWidget* parent)
    : Button({}, ButtonStyle::Borderless, ControlSize::Regular, parent), m_build(std::move(build)) {
    setToolTip(QStringLiteral("Filter by favourites, tags, or not-yet-ordered"));
    setActive(false);
    connect(this, &QAbstractButton::clicked, this, &FilterMenuButton::openMenu);
}

void FilterMenuButton::setActive(bool active) {
    setSymbol(FilterMenu::buttonSymbol(active));
    setTint(active ? colors::accent() : colors::secondaryLabel());
}

void FilterMenuButton::openMenu() {
    const FilterMenu model = m_build();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    model.fill(*menu);
    menu->popup(mapToGlobal(QPoint(0, height())));
}

}  // namespace corvane::ui
