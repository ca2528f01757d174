/*
 * Shows one legal document in a fixed-size page: a header with the title and "Done", a divider,
 * and a scrolling column with one widget per line. The constructor takes the lines from
 * legalLines(), and makeLine() chooses fonts and spacing for each kind. The view does not close
 * itself; the button and both Return keys end in the callback given by the owner.
 */
#include "ui/account/LegalView.h"

#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane::ui {
namespace {

// The format is set explicitly, so Qt does not guess from the content whether a line is rich text.
QLabel* textLabel(const QString& text, const QFont& font, Qt::TextFormat format) {
    QLabel* label = makeLabel(text, font, colors::label());
    label->setTextFormat(format);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

/// `content` with `top` points of space above it.
QWidget* withSpaceAbove(QWidget* content, int top) {
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, top, 0, 0);
    layout->addWidget(content);
    return box;
}

}  // namespace

LegalView::LegalView(LegalDoc doc, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_onClose(std::move(onClose)) {
    setFixedSize(560, 620);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 12, 16, 12);
    auto* title = new QLabel(legalTitle(doc));
    title->setFont(textFont(TextStyle::Headline));
    header->addWidget(title);
    header->addStretch(1);
    m_done = new Button(QStringLiteral("Done"), ButtonStyle::Prominent);
    // The callback may be empty, in which case the button does nothing.
    connect(m_done, &Button::clicked, this, [this] {
        if (m_onClose) m_onClose();
    });
    header->addWidget(m_done);
    column->addLayout(header);

    auto* divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setAutoFillBackground(true);
    QPalette dividerPalette = divider->palette();
    dividerPalette.setColor(QPalette::Window, colors::separator());
    divider->setPalette(dividerPalette);
    column->addWidget(divider);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The page takes the width of the viewport, so the labels wrap to it. That is what makes it
    // possible to do without a horizontal scroll bar.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setAutoFillBackground(true);
    QPalette pagePalette = page->palette();
    pagePalette.setColor(QPalette::Window, colors::controlBackground());
    page->setPalette(pagePalette);
    auto* lines = new QVBoxLayout(page);
    lines->setContentsMargins(20, 20, 20, 20);
    lines->setSpacing(8);
    for (const LegalLine& line : legalLines(legalText(doc))) {
        QWidget* widget = makeLine(line);
        // Holds the outermost widget of each line, so index i here corresponds to entry i of
        // legalLines().
        m_lines.append(widget);
        lines->addWidget(widget);
    }
    // Takes up spare height, so a short document stays at the top instead of being spread over the
    // page.
    lines->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    // "Done" is the sheet's default action.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        // The keys react only while the focus is in this view or one of its children, so Return
        // elsewhere in the window is left alone.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, m_done, &Button::click);
    }
}

// The space above a heading adds to the column's spacing. After a paragraph and an empty line the
// gap is 8 + 2 + 8 + 8 = 26, against 8 between two neighbouring paragraphs.
QWidget* LegalView::makeLine(const LegalLine& line) {
    switch (line.kind) {
        case LegalLine::Kind::Title:
            // Titles and headings skip inlineMarkdownHtml(), so double asterisks in them would
            // appear as written.
            return withSpaceAbove(textLabel(line.text, textFont(TextStyle::Title2, QFont::Bold), Qt::PlainText), 4);
        case LegalLine::Kind::Heading:
            return withSpaceAbove(textLabel(line.text, textFont(TextStyle::Headline), Qt::PlainText), 8);
        case LegalLine::Kind::Bullet: {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(6);
            layout->addWidget(textLabel(QStringLiteral("•"), textFont(TextStyle::Callout), Qt::PlainText), 0,
                              Qt::AlignTop);
            // Stretch 1 gives the text all the width beside the bullet, so its wrapped lines stay
            // indented, and the top alignment keeps the bullet level with the first line.
            layout->addWidget(textLabel(inlineMarkdownHtml(line.text), textFont(TextStyle::Callout), Qt::RichText), 1,
                              Qt::AlignTop);
            return row;
        }
        case LegalLine::Kind::Spacer: {
            auto* spacer = new QWidget;
            spacer->setFixedHeight(2);
            return spacer;
        }
        case LegalLine::Kind::Paragraph:
            break;
    }
    return textLabel(inlineMarkdownHtml(line.text), textFont(TextStyle::Callout), Qt::RichText);
}

}  // namespace corvane::ui
