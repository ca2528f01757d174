#include "app/shell/sheets/KeyboardShortcutsView.h"

#include "app/shell/sheets/SheetParts.h"
#include "app/shell/sheets/ShortcutTable.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Card.h"
#include "ui/Divider.h"
#include "ui/KeyCap.h"
#include "ui/Labels.h"
#include "ui/SymbolLabel.h"
#include "ui/Tokens.h"
#include "ui/section/SectionContext.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::app {

namespace {

using namespace corvane::ui;

constexpr int kKeysWidth = 116;

Card* makeCard(const QString& symbol, const QString& title) {
    auto* card =
        new Card(sheetCardStyle(14, 16, colors::controlBackground(), colors::withOpacity(colors::brandCoral(), 0.15)));
    card->body()->setSpacing(8);
    card->body()->addWidget(new SymbolLabel(symbol, title, textFont(TextStyle::Headline), colors::brandCoral()));
    return card;
}

/// A row of the cards: the keys cell, 116 wide, then what the keys do.
QWidget* shortcutRow(const QStringList& keys, QWidget* description) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    auto* cell = new QWidget(row);
    cell->setFixedWidth(kKeysWidth);
    auto* caps = new QHBoxLayout(cell);
    caps->setContentsMargins(0, 0, 0, 0);
    caps->setSpacing(4);
    for (const QString& key : keys) caps->addWidget(new KeyCap(key, cell), 0, Qt::AlignVCenter);
    caps->addStretch(1);
    line->addWidget(cell, 0, Qt::AlignTop);
    line->addWidget(description, 1, Qt::AlignTop);
    return row;
}

QLabel* describe(const QString& text) {
    return wrappingLabel(text, textFont(TextStyle::Callout), colors::secondaryLabel());
}

/// The 8-point dot of a tag's colour.
class TagDot : public QWidget {
public:
    TagDot(const QColor& colour, QWidget* parent) : QWidget(parent), m_colour(colour) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_colour);
        p.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_colour;
};

QWidget* tagName(const TagShortcut& tag) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(new TagDot(tag.colour, box), 0, Qt::AlignVCenter);
    row->addWidget(describe(tag.name), 1, Qt::AlignVCenter);
    return box;
}

}  // namespace

KeyboardShortcutsView::KeyboardShortcutsView(store::FolioDocument& store, const ui::CommandRegistry& commands,
                                             ui::ShellRequests& shell, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_store(store), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("keyboardShortcuts"));
    setFixedSize(kSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* title = new SymbolLabel(QStringLiteral("keyboard"), QStringLiteral("Keyboard Shortcuts"),
                                  textFont(TextStyle::Title2, QFont::Bold), colors::label());
    m_done = addSheetHeader(*column, title, 20);
    connect(m_done, &QAbstractButton::clicked, this, [this] { m_onClose(); });
    column->addWidget(new Divider);

    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(20, 20, 20, 20);
    cells->setHorizontalSpacing(16);
    cells->setVerticalSpacing(22);
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    int index = 0;
    for (const ShortcutGroup& group : shortcutGroups(commands)) {
        Card* card = makeCard(group.symbol, group.title);
        for (const ShortcutRow& shortcut : group.shortcuts)
            card->body()->addWidget(shortcutRow(shortcut.keys, describe(shortcut.desc)));
        cells->addWidget(card, index / 2, index % 2, Qt::AlignTop);
        ++index;
    }

    m_tagsCard = makeCard(QStringLiteral("tag"), QStringLiteral("Tags"));
    m_tagRows = new QWidget(m_tagsCard);
    m_tagsCard->body()->addWidget(m_tagRows);
    m_changeTagKeys = new Button(QStringLiteral("Change tag keys\u2026"), ButtonStyle::Plain, ControlSize::Regular);
    m_changeTagKeys->setTint(colors::brandCoral());
    m_changeTagKeys->setCursor(Qt::PointingHandCursor);
    m_tagsCard->body()->addSpacing(4);
    m_tagsCard->body()->addWidget(m_changeTagKeys, 0, Qt::AlignLeft);
    cells->addWidget(m_tagsCard, index / 2, index % 2, Qt::AlignTop);
    cells->setRowStretch(index / 2 + 1, 1);
    column->addWidget(makeSheetScroll(grid, this), 1);

    connect(m_changeTagKeys, &QAbstractButton::clicked, this, [this, &shell] {
        m_onClose();
        shell.openSettings(SettingsTab::display, QStringLiteral("tags"));
    });
    rebuildTagsCard();
    connect(&m_store.catalogue(), &store::StudioCatalogue::settingsChanged, this,
            &KeyboardShortcutsView::rebuildTagsCard);
}

QWidget* KeyboardShortcutsView::tagsCard() const { return m_tagsCard; }

void KeyboardShortcutsView::rebuildTagsCard() {
    delete m_tagRows->layout();
    qDeleteAll(m_tagRows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    auto* rows = new QVBoxLayout(m_tagRows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    const std::vector<TagShortcut> tags = tagShortcuts(m_store.catalogue().settings().tags);
    if (tags.empty()) {
        rows->addWidget(describe(QStringLiteral("No tag shortcut keys set yet.")));
        return;
    }
    for (const TagShortcut& tag : tags) rows->addWidget(shortcutRow({tag.cap}, tagName(tag)));
    rows->addSpacing(2);
    rows->addWidget(wrappingLabel(QStringLiteral("In Choose or Buy, press the key to add / remove that tag."),
                                  textFont(TextStyle::Caption), colors::tertiaryLabel()));
}

}  // namespace corvane::app
