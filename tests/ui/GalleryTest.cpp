// The widget kit rendered together, as a window of the application would show it: sidebar, cards,
// buttons in every style and size, chips, symbols, text styles, a popover and an alert. Written to PNG
// files (in $CORVANE_GALLERY_DIR, else the temporary folder) for a person to look at; the test checks that
// the pieces drew where and how they should.
#include "ui/AlertDialog.h"
#include "ui/Button.h"
#include "ui/Card.h"
#include "ui/Chip.h"
#include "ui/Popover.h"
#include "ui/SymbolIcon.h"
#include "ui/SymbolRegistry.h"
#include "ui/Theme.h"
#include "ui/Tokens.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

using namespace corvane::ui;

namespace {

using corvane::test::galleryPath;

// Builds a label that a layout takes over later. The default weight of -1 is a marker: a negative
// weight picks the style's own font, while a real one such as QFont::Bold replaces the weight and
// keeps the style.
QLabel* text(const QString& s, TextStyle style, const QColor& color = colors::label(),
             QFont::Weight weight = QFont::Weight(-1)) {
    auto* label = new QLabel(s);
    label->setFont(weight < 0 ? textFont(style) : textFont(style, weight));
    // The palette is copied, changed and set back, so only the text colour differs from the
    // inherited one. QLabel draws its text in the WindowText role, and setColor without a group
    // covers the active, inactive and disabled states alike.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    return label;
}

/// The coral-washed sidebar of the main window, drawn from the tokens and symbols.
class Sidebar : public QWidget {
public:
    // The width is fixed so that the horizontal layout in the test gives the rest to the detail
    // area: 1120 - 200 leaves 920.
    Sidebar() { setFixedWidth(200); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The opaque grey goes down first because the wash above it is nearly transparent.
        // renderAt2x draws no window background, so without this fill the sidebar would be
        // see-through in the picture.
        p.fillRect(rect(), QColor(246, 246, 246));
        QLinearGradient wash(0, 0, 0, height());
        wash.setColorAt(0, colors::withOpacity(colors::brandCoral(), 0.10));
        // The wash falls quickly from 10% at the top to 2% halfway, then fades out towards the
        // bottom. Qt blends gradient stops premultiplied by default, so ending in transparent
        // black brings in no grey.
        wash.setColorAt(0.5, colors::withOpacity(colors::brandCoral(), 0.02));
        wash.setColorAt(1, Qt::transparent);
        p.fillRect(rect(), wash);
        // A one-pixel line along the inside of the right edge, x = 199 at this width. It comes
        // after the wash so that the coral does not tint it.
        p.fillRect(QRectF(width() - 1, 0, 1, height()), colors::separator());

        // Word mark: "COR" in the label colour, "VANE" in coral.
        p.setFont(systemFont(22, QFont::Black));
        p.setPen(colors::label());
        p.drawText(QPointF(16, 46), QStringLiteral("COR"));
        // The width must be measured while the 22-point black font is still set on the painter,
        // since the coral half starts exactly where the first half ends. Both halves share the
        // baseline y = 46, because drawText with a point takes the baseline and not the top.
        const qreal corWidth = p.fontMetrics().horizontalAdvance(QStringLiteral("COR"));
        p.setPen(colors::brandCoral());
        p.drawText(QPointF(16 + corWidth, 46), QStringLiteral("VANE"));
        p.setFont(textFont(TextStyle::Caption2, QFont::Medium));
        p.setPen(colors::secondaryLabel());
        p.drawText(QPointF(17, 62), QStringLiteral("VIEW"));

        const struct {
            const char* title;
            const char* symbol;
        } rows[] = {
            {"Show", "play.rectangle.on.rectangle"}, {"Choose", "checklist"}, {"Buy", "cart"}, {"Make", "hammer"}};
        // Rows are 26 high and step by 30, which leaves 4 between them: their tops are at 92, 122,
        // 152 and 182. The loop bound of 4 has to match the number of rows in the table.
        qreal y = 92;
        for (int i = 0; i < 4; ++i, y += 30) {
            // The third row, "Buy", is shown as the current page, in keeping with the title that
            // the test puts over the detail area.
            const bool selected = i == 2;
            const QRectF row(10, y, width() - 20, 26);
            // The highlight is painted before the symbol and the title so that it lies behind
            // them. Its 6-pixel corners use the kit's continuous rounding.
            if (selected) p.fillPath(continuousRoundedRect(row, 6), colors::withOpacity(colors::label(), 0.09));
            // The 16-pixel symbol is centred on the row's height. For the first row that gives x =
            // 18 and y = 92 + 13 - 8 = 97; the title then starts at x = 42, which leaves 8 pixels
            // after the symbol's right edge at 34.
            SymbolRegistry::instance().paint(p, QRectF(row.left() + 8, row.center().y() - 8, 16, 16),
                                             QString::fromLatin1(rows[i].symbol), colors::brandCoral());
            p.setFont(textFont(TextStyle::Body, selected ? QFont::DemiBold : QFont::Normal));
            p.setPen(colors::label());
            p.drawText(row.adjusted(32, 0, 0, 0), Qt::AlignVCenter, QString::fromLatin1(rows[i].title));
        }
        // Footer: divider, icon buttons and the save status.
        const qreal fy = height() - 34;
        p.fillRect(QRectF(0, fy - 6, width(), 1), colors::separator());
        qreal x = 10;
        for (const char* s : {"gearshape", "bubble.left", "checkmark.icloud", "display.2"}) {
            // Each symbol sits in a 26-pixel square cell, inset by 4 across and 5 down, which
            // centres its 16 pixels vertically in the band. The left edges fall at 14, 40, 66 and
            // 92.
            SymbolRegistry::instance().paint(p, QRectF(x + 4, fy + 5, 16, 16), QString::fromLatin1(s),
                                             colors::secondaryLabel());
            x += 26;
        }
        p.setFont(textFont(TextStyle::Caption));
        p.setPen(colors::secondaryLabel());
        // The box stops 12 pixels short of the sidebar's right edge and the text is aligned to its
        // right, so a longer status would grow leftwards, towards the symbols.
        p.drawText(QRectF(0, fy, width() - 12, 26), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Saved: 14:05"));
    }
};

/// The detail area's coral wash behind the cards.
class Detail : public QWidget {
protected:
    // Paints an opaque background and then a wash of fixed height. Unlike the sidebar's, this
    // gradient does not stretch with the widget: it reaches zero at y = 320, exactly where its
    // rectangle ends, so no edge shows there.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), colors::windowBackground());
        QLinearGradient wash(0, 0, 0, 320);
        wash.setColorAt(0, colors::withOpacity(colors::brandCoral(), 0.10));
        wash.setColorAt(1, Qt::transparent);
        p.fillRect(QRectF(0, 0, width(), 320), wash);
    }
};

// Starts a card with a symbol and a headline, pushed to the left by the stretch. Callers append
// their own rows to body(), below this header. The card has no parent yet and belongs to the
// window once it is added to a layout there.
Card* titledCard(const QString& title, const QString& symbol) {
    auto* card = new Card;
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(new SymbolIcon(symbol, 15, colors::secondaryLabel()));
    header->addWidget(text(title, TextStyle::Headline));
    header->addStretch();
    card->body()->addLayout(header);
    card->body()->addSpacing(2);
    return card;
}

// Lays out one row per control size, with the same button kinds in the same columns, so that sizes
// compare downwards and styles across. Both out pointers are written through without a check, so
// neither may be null. The buttons they receive still belong to the widget tree and live only as
// long as it does.
Card* buttonsCard(Button** prominentOut, Button** gearOut) {
    Card* card = titledCard(QStringLiteral("Buttons"), QStringLiteral("rectangle.on.rectangle"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    const struct {
        ControlSize size;
        const char* name;
    } sizes[] = {{ControlSize::Small, "Small"}, {ControlSize::Regular, "Regular"}, {ControlSize::Large, "Large"}};
    for (int r = 0; r < 3; ++r) {
        const ControlSize size = sizes[r].size;
        grid->addWidget(text(QString::fromLatin1(sizes[r].name), TextStyle::Subheadline, colors::secondaryLabel()), r,
                        0);
        grid->addWidget(new Button(QStringLiteral("Cancel"), ButtonStyle::Bordered, size), r, 1);
        auto* prominent = new Button(QStringLiteral("Save Folio"), ButtonStyle::Prominent, size);
        prominent->setSymbol(QStringLiteral("tray.and.arrow.down"));
        // Only the middle row's button is handed back, so the caller gets one definite button for
        // its colour check even though three are made.
        if (size == ControlSize::Regular) *prominentOut = prominent;
        grid->addWidget(prominent, r, 2);
        auto* borderless = new Button(QStringLiteral("Add Photos"), ButtonStyle::Borderless, size);
        borderless->setSymbol(QStringLiteral("plus"));
        grid->addWidget(borderless, r, 3);
        auto* destructive = new Button(QStringLiteral("Clear"), ButtonStyle::Borderless, size);
        destructive->setSymbol(QStringLiteral("trash"));
        destructive->setDestructive(true);
        grid->addWidget(destructive, r, 4);
        // With an empty title the button has only its symbol to show. The Regular one becomes the
        // anchor of the popover in the test.
        auto* gear = new Button({}, ButtonStyle::Plain, size);
        gear->setSymbol(QStringLiteral("gearshape"));
        if (size == ControlSize::Regular) *gearOut = gear;
        grid->addWidget(gear, r, 5);
        auto* disabled = new Button(QStringLiteral("Export"), ButtonStyle::Bordered, size);
        disabled->setSymbol(QStringLiteral("square.and.arrow.up"));
        disabled->setEnabled(false);
        grid->addWidget(disabled, r, 6);
    }
    // Columns 0 to 6 hold widgets and have no stretch. The empty column 7 takes the spare width,
    // which keeps the buttons packed to the left instead of spread over the card.
    grid->setColumnStretch(7, 1);
    card->body()->addLayout(grid);
    return card;
}

// Two rows of chips: checkable filters with counts above, small coloured tags and one large chip
// below. The stretch that ends each row keeps the chips at their natural width.
Card* chipsCard() {
    Card* card = titledCard(QStringLiteral("Chips"), QStringLiteral("tag"));
    auto* filters = new QHBoxLayout;
    filters->setSpacing(6);
    const struct {
        const char* name;
        QColor color;
        qint64 count;
        bool on;
    } buckets[] = {{"All", QColor(), 48, false},
                   {"Yes", colors::green(), 21, true},
                   {"Maybe", colors::orange(), 9, false},
                   {"No", colors::red(), 18, false}};
    for (const auto& b : buckets) {
        auto* chip = new Chip(QString::fromLatin1(b.name));
        chip->setColor(b.color);
        chip->setCheckable(true);
        chip->setChecked(b.on);
        chip->setCount(b.count);
        filters->addWidget(chip);
    }
    auto* fav = new Chip(QStringLiteral("Favourites"));
    fav->setSymbol(QStringLiteral("heart.fill"));
    fav->setColor(colors::pink());
    // An unfilled chip without a count, next to the filters for contrast. It is not made checkable
    // either.
    fav->setFilled(false);
    filters->addWidget(fav);
    filters->addStretch();
    card->body()->addLayout(filters);

    auto* tags = new QHBoxLayout;
    tags->setSpacing(4);
    const struct {
        const char* name;
        QColor color;
    } tagRows[] = {{"Family", colors::blue()},
                   {"Wall art", QColor(0xAF, 0x52, 0xDE)},
                   {"Album", colors::brandCoral()},
                   {"Print", colors::gray()}};
    for (const auto& t : tagRows) {
        auto* chip = new Chip(QString::fromLatin1(t.name));
        chip->setColor(t.color);
        // Small tags and the Large chip that follows share one row, so a wrong height or vertical
        // alignment between control sizes is easy to spot.
        chip->setControlSize(ControlSize::Small);
        tags->addWidget(chip);
    }
    tags->addSpacing(10);
    auto* large = new Chip(QStringLiteral("Framed"));
    large->setSymbol(QStringLiteral("photo.artframe"));
    large->setColor(colors::accent());
    large->setFilled(false);
    large->setControlSize(ControlSize::Large);
    tags->addWidget(large);
    tags->addStretch();
    card->body()->addLayout(tags);
    return card;
}

// Shows 24 symbols as two rows of twelve, each tinted from a repeating list unless its name calls
// for a particular colour.
Card* symbolsCard() {
    Card* card = titledCard(QStringLiteral("Symbols"), QStringLiteral("sparkles"));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(14);
    const char* names[] = {"trash",
                           "cart.badge.plus",
                           "photo.on.rectangle",
                           "gearshape",
                           "play.fill",
                           "square.and.arrow.up",
                           "folder.fill",
                           "heart.fill",
                           "star.fill",
                           "xmark.circle.fill",
                           "checkmark.circle.fill",
                           "tag.fill",
                           "display",
                           "person.crop.circle",
                           "magnifyingglass",
                           "slider.horizontal.3",
                           "music.note",
                           "printer",
                           "film",
                           "square.grid.2x2",
                           "arrow.uturn.backward",
                           "info.circle",
                           "exclamationmark.triangle.fill",
                           "house.fill"};
    const QColor tints[] = {colors::label(), colors::accent(), colors::brandCoral(), colors::secondaryLabel()};
    for (int i = 0; i < 24; ++i) {
        // The tint cycles through four colours, and twelve columns are a multiple of four, so both
        // rows repeat the same pattern: symbols 0 and 12 both get the label colour.
        QColor tint = tints[i % 4];
        // The three name tests replace the cycled tint. "heart.fill" is number 7 and would be
        // secondary (7 % 4 = 3) but turns pink; the checkmark at 10 and the triangle at 22 would
        // both be coral and turn green and orange.
        if (QByteArray(names[i]).startsWith("heart")) tint = colors::pink();
        if (QByteArray(names[i]).startsWith("checkmark")) tint = colors::green();
        if (QByteArray(names[i]).startsWith("exclamation")) tint = colors::orange();
        // Division gives the row and the remainder the column: number 13 lands in row 1, column 1.
        // Centring keeps the icon in the middle of a cell that is wider than it.
        grid->addWidget(new SymbolIcon(QString::fromLatin1(names[i]), 20, tint), i / 12, i % 12, Qt::AlignCenter);
    }
    card->body()->addLayout(grid);
    return card;
}

// One label per text style, largest first, each written in the style it names.
Card* typographyCard() {
    Card* card = titledCard(QStringLiteral("Text styles"), QStringLiteral("textformat"));
    // The spacing belongs to the whole body layout, so it also tightens the gap under the header
    // that titledCard has already added.
    card->body()->setSpacing(3);
    const struct {
        TextStyle style;
        const char* name;
    } styles[] = {{TextStyle::LargeTitle, "Large Title"}, {TextStyle::Title, "Title"},
                  {TextStyle::Title2, "Title 2"},         {TextStyle::Title3, "Title 3"},
                  {TextStyle::Headline, "Headline"},      {TextStyle::Body, "Body — the quick brown fox"},
                  {TextStyle::Callout, "Callout"},        {TextStyle::Subheadline, "Subheadline"},
                  {TextStyle::Footnote, "Footnote"},      {TextStyle::Caption, "Caption"}};
    for (const auto& s : styles) {
        // The three smaller supporting styles are shown in the secondary colour. The names are
        // read as UTF-8 because the body sample holds a long dash, which Latin-1 decoding would
        // turn into three wrong characters.
        const bool minor =
            s.style == TextStyle::Footnote || s.style == TextStyle::Caption || s.style == TextStyle::Subheadline;
        card->body()->addWidget(
            text(QString::fromUtf8(s.name), s.style, minor ? colors::secondaryLabel() : colors::label()));
    }
    card->body()->addStretch();
    return card;
}

// A tinted card without the usual symbol header: a description, then a price on the left and the
// main button on the right, held apart by a stretch.
Card* actionCard() {
    auto* card = new Card(CardStyle::tinted(colors::brandCoral()));
    card->body()->addWidget(
        text(QStringLiteral("Framed 16 × 20"), TextStyle::Title3, colors::label(), QFont::DemiBold));
    card->body()->addWidget(
        text(QStringLiteral("Walnut moulding · Ivory mount · 2 photos"), TextStyle::Callout, colors::secondaryLabel()));
    card->body()->addSpacing(4);
    auto* row = new QHBoxLayout;
    row->addWidget(text(QStringLiteral("£ 385.00"), TextStyle::Title2, colors::label(), QFont::Bold));
    row->addStretch();
    auto* add = new Button(QStringLiteral("Add to Cart"), ButtonStyle::Prominent, ControlSize::Large);
    add->setSymbol(QStringLiteral("cart.badge.plus"));
    // An untinted prominent button is expected to be filled with the accent, as the test checks on
    // another card. This one overrides it to match the card's coral.
    add->setTint(colors::brandCoral());
    row->addWidget(add);
    card->body()->addLayout(row);
    return card;
}

// Renders a widget at double density whatever the screen's own ratio is, so that the pixel checks
// can count on it. A 1120 × 720 window becomes 2240 × 1440 pixels. The widget must already be
// shown and laid out, as its current size decides the image's.
QImage renderAt2x(QWidget& widget) {
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    // With the ratio set before rendering, the painter keeps working in the widget's own
    // coordinates and the result is scaled up to fill the larger image.
    image.setDevicePixelRatio(2);
    // A new QImage holds undefined pixels. They are cleared to transparent so that whatever the
    // widget leaves unpainted stays see-through, which matters when the popover is laid over the
    // window.
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Takes a position in widget coordinates and doubles it, since pixelColor counts device pixels. It
// is only right for images from renderAt2x: the point (100, 5) reads pixel (200, 10).
QColor pixelAt(const QImage& image, QPoint logical) { return image.pixelColor(logical * 2); }

// Compares channel by channel with the limit included: with a tolerance of 40, a difference of 40
// passes and 41 fails. Alpha is not compared.
bool near(const QColor& a, const QColor& b, int tolerance) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace

// Builds the window, shows it so that the layouts settle, opens the popover, and only then
// renders, saves and samples pixels. The picture is saved before the colour checks, so a failed
// check still leaves it to look at.
TEST(GalleryTest, RendersTheKitAsAWindow) {
    applyTheme(*qApp);
    QWidget window;
    window.resize(1120, 720);
    auto* outer = new QHBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new Sidebar);
    auto* detail = new Detail;
    outer->addWidget(detail, 1);

    auto* column = new QVBoxLayout(detail);
    // The side margins leave 892 of the detail area's 920 pixels for the cards. The stretch
    // factors 5 and 3 then share them out at roughly 557 to 335, as far as the cards' minimum
    // widths allow.
    column->setContentsMargins(14, 26, 14, 8);
    column->setSpacing(2);
    auto* title = new QHBoxLayout;
    title->setContentsMargins(12, 0, 12, 0);
    title->addWidget(text(QStringLiteral("Buy"), TextStyle::LargeTitle, colors::label(), QFont::Bold));
    title->addStretch();
    column->addLayout(title);
    auto* subtitle = text(QStringLiteral("Design products for the client, price them and add them to the cart."),
                          TextStyle::Callout, colors::secondaryLabel());
    subtitle->setContentsMargins(12, 0, 12, 0);
    column->addWidget(subtitle);
    column->addSpacing(10);

    // Two columns of cards; the cards' shadow room makes the gaps between them.
    Button* prominent = nullptr;
    // Both pointers are filled in by buttonsCard. The gear is needed later as the popover's anchor
    // and the prominent button for a colour sample.
    Button* gear = nullptr;
    auto* columns = new QHBoxLayout;
    columns->setSpacing(0);
    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    Card* buttons = buttonsCard(&prominent, &gear);
    left->addWidget(buttons);
    left->addWidget(chipsCard());
    left->addWidget(symbolsCard());
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->setSpacing(0);
    right->addWidget(typographyCard());
    right->addWidget(actionCard());
    right->addStretch();
    columns->addLayout(left, 5);
    columns->addLayout(right, 3);
    column->addLayout(columns, 1);

    window.show();
    // Positions mapped to the window and the popover's placement depend on the finished layout, so
    // nothing is measured before the window is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // A popover opened from the gear button, composited where the screen would show it.
    Popover popover(&window);
    auto* content = new QWidget;
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(0, 0, 0, 0);
    form->addWidget(text(QStringLiteral("Slideshow settings"), TextStyle::Headline));
    form->addWidget(
        text(QStringLiteral("Playback, intro slides and music"), TextStyle::Subheadline, colors::secondaryLabel()));
    auto* auto_ = new Chip(QStringLiteral("Timed to the song"));
    auto_->setSymbol(QStringLiteral("music.note"));
    auto_->setColor(colors::accent());
    auto_->setFilled(false);
    form->addWidget(auto_);
    auto* done = new Button(QStringLiteral("Done"), ButtonStyle::Prominent, ControlSize::Small);
    form->addWidget(done, 0, Qt::AlignRight);
    popover.setContent(content);
    // The content is set before this call, and the gear is already visible, so the popover can be
    // placed from its real position.
    popover.showFor(gear, Qt::BottomEdge);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));

    // The popover is a window of its own, and rendering a widget leaves out child windows. It is
    // therefore rendered separately and painted on top.
    QImage image = renderAt2x(window);
    {
        // The inner block ends the painter before the image is saved and read; a QImage should not
        // be used while a painter is still active on it.
        QPainter painter(&image);
        // The offset is the difference of two screen positions, in logical units. Both images have
        // a ratio of 2, so the popover keeps its scale: an offset of (300, 200) lands at pixel
        // (600, 400).
        painter.drawImage(QPointF(popover.pos() - window.pos()), renderAt2x(popover));
    }
    const QString path = galleryPath(QStringLiteral("corvane-ui-gallery.png"));
    ASSERT_TRUE(image.save(path)) << path.toStdString();
    std::cout << "gallery: " << path.toStdString() << std::endl;

    // The pieces drew: the prominent button is filled with the accent, the card is white inside its
    // border, the sidebar carries the coral wash, and the shadow darkens the window just below a card.
    const QPoint prominentCentre = prominent->mapTo(&window, prominent->rect().center()) + QPoint(0, 5);
    EXPECT_TRUE(near(pixelAt(image, prominentCentre), colors::accent(), 40))
        << pixelAt(image, prominentCentre).name().toStdString();
    // cardRect() is in the card's own coordinates and leaves out the shadow room around it. Adding
    // the card's origin gives window coordinates, which pixelAt expects.
    const QRect cardBox = buttons->cardRect().toRect().translated(buttons->mapTo(&window, QPoint()));
    EXPECT_TRUE(near(pixelAt(image, cardBox.topLeft() + QPoint(40, 40)), Qt::white, 2));
    // QRect::bottom() is the last row inside the rectangle, so adding 3 samples the third row
    // below the card, in the room kept for its shadow. A box with top 100 and height 200 ends at
    // 299 and is sampled at 302.
    const QColor belowCard = pixelAt(image, QPoint(cardBox.center().x(), cardBox.bottom() + 3));
    EXPECT_LT(belowCard.lightness(), colors::windowBackground().lightness()) << "no shadow under the card";
    // The point lies above the word mark, where only the base and the wash are painted. The base
    // grey has equal red and blue, so any surplus of red comes from the coral.
    const QColor sidebarTop = pixelAt(image, QPoint(100, 5));
    EXPECT_GT(sidebarTop.red(), sidebarTop.blue()) << "no coral wash on the sidebar";
}

// Shows the dialog without a nested event loop, so the test goes on to render it and inspect its
// buttons.
TEST(GalleryTest, RendersAnAlert) {
    applyTheme(*qApp);
    // The order of this list matters: the indexes given to button() below follow it, with 0 for
    // Save and 2 for Cancel.
    corvane::platform::Prompt prompt{
        QStringLiteral("Save the current Folio?"),
        QStringLiteral("You have unsaved photo and cart work. Save it before opening this Folio?"),
        {{QStringLiteral("Save"), corvane::platform::PromptRole::Default},
         {QStringLiteral("Don't Save"), corvane::platform::PromptRole::Normal},
         {QStringLiteral("Cancel"), corvane::platform::PromptRole::Cancel}}};
    AlertDialog alert(prompt);
    alert.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&alert));
    const QImage image = renderAt2x(alert);
    const QString path = galleryPath(QStringLiteral("corvane-ui-alert.png"));
    ASSERT_TRUE(image.save(path));
    std::cout << "alert: " << path.toStdString() << std::endl;
    // Three buttons stack in the given order, the default one prominent.
    ASSERT_NE(alert.button(2), nullptr);
    // Strictly growing y values prove a vertical stack; buttons side by side would share one y and
    // fail.
    EXPECT_LT(alert.button(0)->y(), alert.button(1)->y());
    EXPECT_LT(alert.button(1)->y(), alert.button(2)->y());
    EXPECT_EQ(alert.button(0)->buttonStyle(), ButtonStyle::Prominent);
}
