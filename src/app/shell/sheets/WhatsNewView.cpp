#include "app/shell/sheets/WhatsNewView.h"

#include "app/shell/sheets/SheetParts.h"
#include "ui/Button.h"
#include "ui/ChangeEntryView.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::app {

using namespace corvane::ui;

namespace {

/// A scroll area as tall as its content, up to `maxHeight`, scrolling beyond.
class CappedScroll : public QScrollArea {
public:
    explicit CappedScroll(int maxHeight) : m_max(maxHeight) {}
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (!content) return QSize(0, 0);
        // Wrapped changes grow taller the narrower the list: ask for the height at the sheet's width.
        const int height =
            content->hasHeightForWidth() ? content->heightForWidth(width()) : content->sizeHint().height();
        return QSize(width(), std::min(height, m_max));
    }

private:
    int m_max;
};

}  // namespace

WhatsNewView::WhatsNewView(std::vector<ChangeEntry> entries, std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("whatsNew"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(QLayout::SetFixedSize);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 26, 0, 18);
    header->setSpacing(6);
    header->addWidget(new SymbolIcon(QStringLiteral("sparkles"), 30, colors::brandCoral(), this), 0, Qt::AlignHCenter);
    header->addWidget(
        makeLabel(QStringLiteral("What's new"), textFont(TextStyle::Title2, QFont::DemiBold), colors::label(), this), 0,
        Qt::AlignHCenter);
    if (!entries.empty())
        header->addWidget(makeLabel(QStringLiteral("Updated to v") + entries.front().version,
                                    textFont(TextStyle::Subheadline), colors::secondaryLabel(), this),
                          0, Qt::AlignHCenter);
    column->addLayout(header);
    column->addWidget(new Divider);

    auto* listContent = new QWidget;
    auto* stack = new QVBoxLayout(listContent);
    stack->setContentsMargins(20, 20, 20, 20);
    stack->setSpacing(18);
    const bool versionLines = entries.size() > 1;
    for (const ChangeEntry& entry : entries) stack->addWidget(new ChangeEntryView(entry, versionLines, listContent));
    auto* scroll = new CappedScroll(kListMaxHeight);
    setUpSheetScroll(*scroll, listContent);
    scroll->setFixedWidth(kWidth);
    m_list = scroll;
    column->addWidget(scroll);
    column->addWidget(new Divider);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->addStretch(1);
    m_continue = new Button(QStringLiteral("Continue"), ButtonStyle::Prominent, ControlSize::Regular, this);
    footer->addWidget(m_continue);
    column->addLayout(footer);
    connect(m_continue, &QAbstractButton::clicked, this, [onDismiss = std::move(onDismiss)] { onDismiss(); });
}

}  // namespace corvane::app
