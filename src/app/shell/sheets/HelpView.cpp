#include "app/shell/sheets/HelpView.h"

#include "app/shell/sheets/SheetParts.h"
#include "ui/Button.h"
#include "ui/Card.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Shapes.h"
#include "ui/SymbolLabel.h"
#include "ui/Tokens.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace corvane::app {

namespace {

using namespace corvane::ui;

constexpr int kListWidth = 230;

QColor accent() { return colors::brandCoral(); }

/// A topic in the list: symbol and title on a rounded face, washed with the accent while selected.
class TopicRow : public QAbstractButton {
public:
    TopicRow(const HelpTopic& topic, QWidget* parent) : QAbstractButton(parent) {
        setText(topic.title);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(10, 7, 10, 7);
        m_label = new SymbolLabel(topic.symbol, topic.title, textFont(TextStyle::Body), colors::label(), this);
        m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(m_label);
        connect(this, &QAbstractButton::toggled, this, [this](bool on) {
            m_label->setColor(on ? accent() : colors::label());
            update();
        });
    }
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!isChecked()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(continuousRoundedRect(QRectF(rect()), 7), colors::withOpacity(accent(), 0.15));
    }

private:
    SymbolLabel* m_label;
};

/// A paragraph's inline Markdown (bold, code, links) as rich text, its links in `linkColour`: the Markdown
/// reader colours links itself, from the application's palette and not the sheet's.
QString inlineMarkdownHtml(const QString& markdown, const QFont& font, const QColor& linkColour) {
    QTextDocument document;
    document.setDefaultFont(font);
    document.setMarkdown(markdown);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isAnchor()) continue;
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat format;
            format.setForeground(linkColour);
            cursor.mergeCharFormat(format);
        }
    }
    return document.toHtml();
}

QWidget* sectionCard(const HelpSection& section, HelpView* view) {
    auto* card = new Card(sheetCardStyle(10, 14, colors::controlFill(), Qt::transparent));
    card->body()->setSpacing(8);
    card->body()->addWidget(makeLabel(section.heading, textFont(TextStyle::Headline), colors::label()));
    for (const QString& paragraph : section.paragraphs) {
        const QFont font = textFont(TextStyle::Callout);
        QLabel* text = wrappingLabel(inlineMarkdownHtml(paragraph, font, accent()), font, colors::label());
        text->setTextFormat(Qt::RichText);
        text->setOpenExternalLinks(false);
        text->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        QObject::connect(text, &QLabel::linkActivated, view, &HelpView::openLink);
        card->body()->addWidget(text);
    }
    return card;
}

}  // namespace

HelpView::HelpView(std::function<void()> onClose, WebOpener openWebPage, std::vector<HelpTopic> topics, QWidget* parent)
    : QWidget(parent), m_topics(std::move(topics)), m_openWebPage(std::move(openWebPage)) {
    setObjectName(QStringLiteral("help"));
    setFixedSize(kSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_done = addSheetHeader(
        *column,
        makeLabel(QStringLiteral("Corvane View Help"), textFont(TextStyle::Title2, QFont::DemiBold), colors::label()),
        16);
    connect(m_done, &QAbstractButton::clicked, this, [onClose = std::move(onClose)] { onClose(); });
    column->addWidget(new Divider);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(2);
    for (int i = 0; i < int(m_topics.size()); ++i) {
        auto* row = new TopicRow(m_topics[size_t(i)], list);
        connect(row, &QAbstractButton::clicked, this, [this, i] { select(i); });
        rows->addWidget(row);
        m_rows.push_back(row);
    }
    rows->addStretch(1);
    QScrollArea* listScroll = makeSheetScroll(list, this);
    listScroll->setFixedWidth(kListWidth);
    body->addWidget(listScroll);
    body->addWidget(new Divider(Qt::Vertical));
    m_page = new QScrollArea(this);
    m_page->setObjectName(QStringLiteral("helpPage"));
    setUpSheetScroll(*m_page, new QWidget);
    // The page reads on the content colour, the list beside it on the sheet's own.
    m_page->viewport()->setAutoFillBackground(true);
    m_page->viewport()->setBackgroundRole(QPalette::Base);
    body->addWidget(m_page, 1);
    column->addLayout(body, 1);
    showTopic();
}

QAbstractButton* HelpView::topicRow(int index) const {
    return index >= 0 && index < int(m_rows.size()) ? m_rows[size_t(index)] : nullptr;
}

void HelpView::select(int index) {
    if (index == m_selection || index < 0 || index >= int(m_topics.size())) {
        // A click on the row shown toggled it off: keep it lit.
        if (QAbstractButton* row = topicRow(m_selection)) row->setChecked(true);
        return;
    }
    m_selection = index;
    showTopic();
}

void HelpView::showTopic() {
    for (int i = 0; i < int(m_rows.size()); ++i) m_rows[size_t(i)]->setChecked(i == m_selection);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(18, 18, 18, 18);
    stack->setSpacing(18);
    if (!m_topics.empty()) {
        const HelpTopic& topic = m_topics[size_t(m_selection)];
        stack->addWidget(
            new SymbolLabel(topic.symbol, topic.title, textFont(TextStyle::Title3, QFont::Bold), colors::label()));
        for (const HelpSection& section : topic.sections) stack->addWidget(sectionCard(section, this));
    }
    stack->addStretch(1);
    delete m_page->takeWidget();
    m_page->setWidget(content);
    m_page->verticalScrollBar()->setValue(0);
}

void HelpView::openLink(const QString& url) { openWebPage(m_openWebPage, url, QStringLiteral("Corvane View Help")); }

}  // namespace corvane::app
