#include "app/shell/sheets/ShortcutTable.h"

#include "ui/TagColour.h"
#include "ui/section/SectionCommands.h"
#include "ui/Tokens.h"

namespace corvane::app {

namespace {

struct Card {
    ui::ShortcutCard card;
    const char* title;
    const char* symbol;
};

constexpr Card kCards[] = {
    {ui::ShortcutCard::general, "General", "command"},
    {ui::ShortcutCard::switchSection, "Switch section", "square.grid.2x2"},
    {ui::ShortcutCard::choose, "Choose", "checklist"},
    {ui::ShortcutCard::buy, "Buy", "cart"},
};

}  // namespace

std::vector<ShortcutGroup> shortcutGroups(const ui::CommandRegistry& registry) {
    std::vector<ShortcutGroup> groups;
    for (const Card& card : kCards) {
        ShortcutGroup group{QString::fromUtf8(card.title), QString::fromUtf8(card.symbol), {}};
        for (const ui::CommandId id : registry.commands()) {
            const ui::CommandSpec& spec = *registry.spec(id);
            if (spec.sheet.card != card.card) continue;
            group.shortcuts.push_back(
                {ui::sheetCaps(spec), spec.sheet.text.isEmpty() ? spec.title : spec.sheet.text, id});
        }
        if (!group.shortcuts.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<TagShortcut> tagShortcuts(const std::vector<TagDef>& tags) {
    std::vector<TagShortcut> rows;
    for (const TagDef& tag : tags) {
        if (tag.key.isEmpty()) continue;
        rows.push_back({tag.id, tag.key.toUpper(), ui::tagColour(tag), tag.name});
    }
    return rows;
}

}  // namespace corvane::app
