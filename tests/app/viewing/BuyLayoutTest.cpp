// The Buy screen laid out in the whole window, at the size the window opens with and at the smallest it
// allows, over a Folio of a few photos and the starter catalogue, for every product the "Product" picker
// offers: every control shown stands inside its parent, overlaps none of its neighbours and shows its whole
// text, before and after a photo is placed (when a framed or flat design saves itself into the Designs pane),
// and whatever product was shown before; the cart buttons and the preview's tool buttons stay where the
// pointer went for them; the "Product" switch keeps one arrangement in one place for every product; the
// options card leaves room for several options under the switch; the wheel over the options card scrolls
// it, never the control under the pointer; and in a studio whose own names are long, Add to Cart, View Cart,
// the switch and the preview's tool buttons keep one place across products, none of those buttons over a
// card; names too long for their controls shorten themselves and move nothing, a long layout name chosen moves
// nothing, and the digital files' Add to Cart of the selection stays in view however many photos are selected.
#include "ShellFixture.h"
#include "buy/album/AlbumToolbar.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/core/FlatSizes.h"
#include "buy/designs/DesignPaneCell.h"
#include "buy/digital/DigitalCart.h"
#include "buy/digital/DigitalDesigner.h"
#include "buy/digital/DigitalPanels.h"
#include "buy/digital/DigitalPhotoGrid.h"
#include "buy/framed/FramedDesigner.h"
#include "buy/preview/PreviewDrops.h"
#include "buy/preview/PreviewToolbar.h"
#include "buy/screen/BuyCategories.h"
#include "buy/screen/BuyPage.h"
#include "buy/screen/BuyView.h"
#include "buy/screen/ProductArea.h"
#include "buy/state/BuyState.h"
#include "support/EventWaits.h"
#include "store/StudioCatalogue.h"
#include "support/NamedPhotos.h"
#include "buy/controls/DesignChoices.h"
#include "buy/controls/LayoutChoices.h"
#include "ui/Button.h"
#include "ui/Card.h"
#include "ui/ElidedLabel.h"
#include "ui/Theme.h"
#include "ui/VerticalScroll.h"
#include "ui/account/AccountControls.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace corvane::test {
namespace {

using app::AppSection;

/// How a widget is named in a fault: its class, its text when it has one, and its parent's class.
QString describe(const QWidget* widget) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    else if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        text = combo->currentText();
    else if (const auto* segments = qobject_cast<const ui::SegmentedControl*>(widget))
        text = segments->segments().join(u'|');
    QString name = QString::fromLatin1(widget->metaObject()->className());
    if (!text.isEmpty()) name += QStringLiteral(" \"") + text + u'"';
    if (const QWidget* parent = widget->parentWidget())
        name += QStringLiteral(" in ") + QString::fromLatin1(parent->metaObject()->className());
    return name;
}

/// Controls that draw their own parts: what lies inside them is theirs to arrange.
bool isComposite(const QWidget* widget) {
    return qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const ui::SegmentedControl*>(widget);
}

/// Whether a studio's name may be shown shortened (a long name shortens itself, read whole as its tooltip) or
/// must be whole (the starter catalogue's names fit).
enum class Names { whole, mayShorten };

/// The text `widget` cannot show whole at its size, or nothing. With `names` mayShorten, a name shortened
/// where its whole text is the tooltip is no fault; a control's own words still are.
std::optional<QString> cutText(const QWidget* widget, Names names = Names::whole) {
    const bool mayShorten = names == Names::mayShorten;
    if (const auto* elided = qobject_cast<const ui::ElidedLabel*>(widget)) {
        if (elided->text() == elided->fullText()) return std::nullopt;
        return mayShorten && elided->toolTip() == elided->fullText() ? std::nullopt : std::optional(elided->fullText());
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap() || label->text().isEmpty()) return std::nullopt;
        return label->sizeHint().width() > label->width() ? std::optional(label->text()) : std::nullopt;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().isEmpty()) return std::nullopt;
        return button->sizeHint().width() > button->width() ? std::optional(button->text()) : std::nullopt;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
        if (needed <= field.width()) return std::nullopt;
        return mayShorten && combo->toolTip() == combo->currentText() ? std::nullopt
                                                                      : std::optional(combo->currentText());
    }
    if (const auto* segments = qobject_cast<const ui::SegmentedControl*>(widget)) {
        // The product switch shortens a name too long for its cell and gives it whole as its tooltip.
        if (segments->showsWholeTexts() || (mayShorten && qobject_cast<const buy::ProductCategoryPicker*>(widget)))
            return std::nullopt;
        return segments->segments().join(u'|');
    }
    if (const auto* design = qobject_cast<const buy::DesignPaneCell*>(widget))
        return design->drawnSizeText() == design->item().sizeText ? std::nullopt
                                                                  : std::optional(design->item().sizeText);
    return std::nullopt;
}

/// What is wrong with the layout under `root`: a widget outside its parent, two neighbours over each other,
/// a text that does not fit. Each fault is one line.
QStringList layoutFaults(const QWidget* root, Names names = Names::whole) {
    QStringList faults;
    std::function<void(const QWidget*)> audit = [&](const QWidget* parent) {
        std::vector<const QWidget*> shown;
        for (const QObject* object : parent->children()) {
            const auto* child = qobject_cast<const QWidget*>(object);
            if (!child || child->isWindow() || !child->isVisibleTo(root) || child->geometry().isEmpty()) continue;
            shown.push_back(child);
        }
        // A scroll area's content may run past its viewport in a direction the area scrolls, and only there.
        const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
        const bool viewport = area && parent == area->viewport();
        const bool scrollsAcross = viewport && area->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        const bool scrollsDown = viewport && area->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const QWidget* child = shown[i];
            const QRect box = child->geometry();
            const bool acrossFits = scrollsAcross || (box.left() >= 0 && box.right() < parent->width());
            const bool downFits = scrollsDown || (box.top() >= 0 && box.bottom() < parent->height());
            if (!acrossFits || !downFits) faults << describe(child) + QStringLiteral(" stands outside its parent");
            // A child that covers its whole parent is the backdrop (a preview) that the others lie over.
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                if (child->geometry().intersects(shown[j]->geometry()) && child->geometry() != parent->rect() &&
                    shown[j]->geometry() != parent->rect())
                    faults << describe(child) + QStringLiteral(" overlaps ") + describe(shown[j]);
            if (const std::optional<QString> text = cutText(child, names))
                faults << describe(child) + QStringLiteral(" cuts its text \"") + *text + u'"';
            if (!isComposite(child)) audit(child);
        }
    };
    audit(root);
    return faults;
}

/// A product the "Product" picker offers (with the framed kinds), and whether its design saves itself into
/// the Designs pane once it holds a photo.
struct ProductCase {
    const char* id;
    ProductCategory category;
    ProductKind framedKind;
    bool savesItself;
};
constexpr ProductCase kProducts[] = {
    {"FramedSingle", ProductCategory::framed, ProductKind::single, true},
    {"FramedCollage", ProductCategory::framed, ProductKind::collage, true},
    {"FramedCluster", ProductCategory::framed, ProductKind::cluster, true},
    {"Print", ProductCategory::print, ProductKind::single, true},
    {"Canvas", ProductCategory::canvas, ProductKind::single, true},
    {"WallArt", ProductCategory::artPanel, ProductKind::single, true},
    {"Album", ProductCategory::album, ProductKind::single, false},
    {"PrintBox", ProductCategory::printBox, ProductKind::single, false},
    {"Digital", ProductCategory::digital, ProductKind::single, false},
};

/// Where each widget stands on the screen, for a comparison before and after a change.
using Places = std::vector<std::pair<QString, QRect>>;
using buy::ProductPane;

QString place(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/// The widgets of `before` that moved in `after` (matched by name, in order), one line each.
QStringList moved(const Places& before, const Places& after) {
    QStringList lines;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto match =
            std::find_if(after.begin(), after.end(), [&](const auto& p) { return p.first == before[i].first; });
        if (match == after.end())
            lines << before[i].first + QStringLiteral(" is gone");
        else if (match->second != before[i].second)
            lines << before[i].first + QStringLiteral(" moved from ") + place(before[i].second) +
                         QStringLiteral(" to ") + place(match->second);
    }
    return lines;
}

/// A notch of the mouse wheel towards the user over `target` at `at`, handed from parent to parent until a
/// widget takes it, as the application hands the wheel of a mouse.
void turnWheel(QWidget* target, QPointF at) {
    // The application first gives the focus to a control that takes it from the wheel (a drop-down).
    if ((target->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus) target->setFocus(Qt::MouseFocusReason);
    const QPointF global = target->mapToGlobal(at);
    for (QWidget* widget = target; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        QWheelEvent wheel(widget->mapFromGlobal(global), global, QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        if (QApplication::sendEvent(widget, &wheel) && wheel.isAccepted()) return;
    }
}

class BuyScreenTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        ui::applyTheme(*qApp);
        m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/prefs.ini"));
        m_prefs->setValue(QStringLiteral("vmv.onboarded"), true);
        // The starter catalogue a first run seeds: its frames and mount colours are what the designer shows.
        store::StoreHooks hooks;
        hooks.preferences = m_prefs.get();
        hooks.reportError = [](const QString&, const QString&, const QString&) {};
        hooks.audioDuration = [](const QString&) { return 0.0; };
        m_store = std::make_unique<store::FolioDocument>(std::move(hooks));
        named_photos::set(*m_store, {"IMG_0001", "IMG_0002", "IMG_0003", "IMG_0004", "IMG_0005", "IMG_0006"});
        gate.setSignedIn(true);
        m_folio = std::make_unique<app::FolioCommands>(app::storeFolioOps(*m_store), gate);
    }
    void TearDown() override {
        m_window.reset();
        m_folio.reset();
        m_store.reset();
        m_prefs.reset();
        IsolatedTest::TearDown();
    }

    /// The main window on the Buy section, at the size it opens with or at the smallest it allows.
    void openBuyScreen(bool smallest) {
        app::SectionFactories sections;
        sections[AppSection::buy] = &buy::makeBuySection;
        m_window = std::make_unique<app::MainWindow>(*m_store, *m_folio, app::AppMenuActions{}, sections);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        if (smallest) m_window->resize(m_window->minimumSize());
        m_window->contentView()->selectSection(AppSection::buy);
        settle();
    }
    buy::BuyView& view() {
        auto* page = m_window->findChild<buy::BuyPage*>();
        EXPECT_TRUE(page && page->view());
        return *page->view();
    }
    /// Where the buttons that add to the cart stand on the screen (each designer has its own, the digital
    /// files two), and whether each is enabled.
    std::vector<std::pair<QRect, bool>> cartButtons() {
        std::vector<std::pair<QRect, bool>> found;
        for (const auto* button : view().findChildren<ui::Button*>())
            if (button->isVisibleTo(&view()) && button->symbol() == QStringLiteral("cart.badge.plus"))
                found.emplace_back(globalRect(*button), button->isEnabled());
        return found;
    }
    /// Where View Cart and the tool buttons of the preview (its bottom-trailing column) stand.
    Places fixedButtons() {
        Places found;
        for (const auto* button : view().findChildren<ui::Button*>())
            if (button->isVisibleTo(&view()) && button->symbol() == QStringLiteral("cart"))
                found.emplace_back(QStringLiteral("View Cart"), globalRect(*button));
        for (const QWidget* column : view().findChildren<buy::ToolColumn*>()) {
            if (!column->isVisibleTo(&view())) continue;
            for (const auto* button : column->findChildren<QAbstractButton*>())
                if (button->isVisibleTo(&view()))
                    found.emplace_back(QString::fromLatin1(button->metaObject()->className()) + u' ' +
                                           button->toolTip().section(u' ', 0, 1),
                                       globalRect(*button));
        }
        return found;
    }
    /// The "Product" switch shown, with where it and each of its segments stand.
    Places productSwitch() {
        Places found;
        for (const auto* picker : view().findChildren<buy::ProductCategoryPicker*>()) {
            if (!picker->isVisibleTo(&view())) continue;
            found.emplace_back(QStringLiteral("switch"), globalRect(*picker));
            for (int i = 0; i < int(picker->segments().size()); ++i) {
                const QRect segment = picker->segmentRect(i).toAlignedRect();
                found.emplace_back(picker->segments()[i], segment.translated(picker->mapToGlobal(QPoint(0, 0))));
            }
        }
        return found;
    }
    QRect globalRect(const QWidget& widget) { return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()); }
    /// Lets every posted relayout run: a change climbs the widget tree one event-loop pass per level.
    void settle() {
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
    }
    void choose(const ProductCase& product) {
        view().state().editDesign([&](BuyDesignSnapshot& design) {
            design.category = product.category;
            design.framedKind = product.framedKind;
        });
        settle();
    }
    /// Puts the first photo into the current design as a drop on the preview (or a pick in the strip) does;
    /// a framed or flat design then saves itself into the Designs pane, which is waited for, and the screen
    /// lays itself out again.
    void placePhoto(const ProductCase& product) {
        buy::BuyState& state = view().state();
        const QUuid photo = m_store->photoLibrary().items().front().id;
        switch (product.category) {
            case ProductCategory::album: {
                AlbumDesign album = state.album();
                album.coverImageID = photo;
                state.setAlbum(std::move(album));
                break;
            }
            case ProductCategory::digital:
                state.setDigitalSelection({photo});
                break;
            default:
                buy::setPhoto(state, photo, 0);
                break;
        }
        if (product.savesItself) {
            ASSERT_TRUE(waitUntil([&] { return !m_store->orderBook().savedDesigns().empty(); }));
            ASSERT_TRUE(waitUntil([&] { return !state.autoUpdatePending(); }));
        }
        settle();
    }

    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<store::FolioDocument> m_store;
    app::SignInGate gate;
    std::unique_ptr<app::FolioCommands> m_folio;
    std::unique_ptr<app::MainWindow> m_window;
};

/// The window at the size it opens with (false) or at the smallest it allows (true), and the product shown.
using LayoutCase = std::tuple<bool, ProductCase>;

class BuyLayoutTest : public BuyScreenTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(BuyLayoutTest, everyControlFitsAndTheCartButtonsStayPutWhenAPhotoIsPlaced) {
    const auto& [smallest, product] = GetParam();
    openBuyScreen(smallest);
    const QSize size = m_window->size();
    EXPECT_EQ(size, smallest ? QSize(1000, 680) : QSize(1280, 800));
    choose(product);
    EXPECT_EQ(layoutFaults(&view()).join(u'\n').toStdString(), "") << "before a photo is placed";
    const std::vector<std::pair<QRect, bool>> before = cartButtons();
    ASSERT_FALSE(before.empty());
    const Places fixedBefore = fixedButtons();
    ASSERT_FALSE(fixedBefore.empty());

    placePhoto(product);
    EXPECT_EQ(m_window->size(), size);
    EXPECT_EQ(layoutFaults(&view()).join(u'\n').toStdString(), "") << "after the photo was placed";
    const std::vector<std::pair<QRect, bool>> after = cartButtons();
    ASSERT_EQ(after.size(), before.size());
    // The digital files list the chosen photos above their buttons, so those move as photos are picked in
    // the strip; every other designer keeps its cart buttons where they were.
    if (product.category != ProductCategory::digital) {
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(place(after[i].first).toStdString(), place(before[i].first).toStdString());
    }
    // View Cart and the preview's tool buttons stay too (the album's cover set, a framed design saved); a
    // button that appears with the photo takes a place of its own.
    EXPECT_EQ(moved(fixedBefore, fixedButtons()).join(u'\n').toStdString(), "");
    // The design is complete once it holds the photo: Add to Cart is there to be clicked.
    if (product.savesItself) {
        EXPECT_TRUE(after.front().second);
    }
}

/// The window at the size it opens with (false) or at the smallest it allows (true).
class BuyLayoutAcrossProductsTest : public BuyScreenTest, public ::testing::WithParamInterface<bool> {
protected:
    /// The cards of the designer shown: its options card on the left, its actions or cart card on the right.
    std::pair<QWidget*, QWidget*> shownCards() {
        for (auto* framed : view().findChildren<buy::FramedDesigner*>())
            if (framed->isVisibleTo(&view())) return {framed->optionsPanel(), framed->actionsPanel()};
        for (auto* row : view().findChildren<buy::DesignerBottomRow*>())
            if (row->isVisibleTo(&view())) return {row->left(), row->right()};
        return {nullptr, nullptr};
    }
    /// The options card's scroll area shown (the framed, album and print-box designers have one).
    ui::VerticalScroll* optionsScroll() {
        for (auto* scroll : view().findChildren<ui::VerticalScroll*>())
            if (scroll->isVisibleTo(&view())) return scroll;
        return nullptr;
    }
};

TEST_P(BuyLayoutAcrossProductsTest, theProductSwitchHoldsStillAndNoCardRunsUnderAnotherWhateverCameBefore) {
    openBuyScreen(GetParam());
    choose(kProducts[0]);
    const Places first = productSwitch();
    ASSERT_EQ(first.size(), 8u) << "the switch and its seven products";
    for (const ProductCase& from : kProducts) {
        for (const ProductCase& to : kProducts) {
            SCOPED_TRACE(std::string(from.id) + " then " + to.id);
            choose(from);
            choose(to);
            EXPECT_EQ(layoutFaults(&view()).join(u'\n').toStdString(), "");
            EXPECT_EQ(moved(first, productSwitch()).join(u'\n').toStdString(), "");
        }
    }
}

TEST_P(BuyLayoutAcrossProductsTest, theWheelOverTheOptionsCardScrollsItAndLeavesItsControlsAlone) {
    openBuyScreen(GetParam());
    int scrolled = 0;
    for (const ProductCase& product : kProducts) {
        SCOPED_TRACE(product.id);
        choose(product);
        ui::VerticalScroll* scroll = optionsScroll();
        if (!scroll || scroll->verticalScrollBar()->maximum() == 0) continue;
        // The first control in view that turns with the wheel (a drop-down or a slider), the pointer over it.
        QWidget* control = nullptr;
        QPointF at;
        for (auto* candidate : scroll->widget()->findChildren<QWidget*>()) {
            const bool turns = qobject_cast<QComboBox*>(candidate) ||
                               (qobject_cast<QAbstractSlider*>(candidate) && !qobject_cast<QScrollBar*>(candidate));
            const QRect shown = QRect(candidate->mapTo(scroll->viewport(), QPoint(0, 0)), candidate->size());
            if (turns && candidate->isVisibleTo(scroll) && scroll->viewport()->rect().intersects(shown)) {
                control = candidate;
                // The pointer over the part of it in view.
                at = QRectF(scroll->viewport()->rect().intersected(shown).translated(-shown.topLeft())).center();
                break;
            }
        }
        // Else whatever stands in the middle of the card's view.
        if (!control) {
            const QPoint middle = scroll->viewport()->rect().center();
            QWidget* under = scroll->viewport()->childAt(middle);
            control = under ? under : scroll->viewport();
            at = control->mapFrom(scroll->viewport(), QPointF(middle));
        }
        const auto valueOf = [](const QWidget* w) {
            if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->currentIndex();
            if (const auto* slider = qobject_cast<const QAbstractSlider*>(w)) return slider->value();
            return 0;
        };
        const int value = valueOf(control);
        for (int notch = 0; notch < 3; ++notch) turnWheel(control, at);
        settle();
        EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the card scrolled";
        EXPECT_EQ(valueOf(control), value) << describe(control).toStdString() << " kept its value";
        ++scrolled;
    }
    EXPECT_GT(scrolled, 0) << "the framed options run below the fold";
}

TEST_P(BuyLayoutAcrossProductsTest, theOptionsCardShowsSeveralRowsOfOptionsUnderTheProductSwitch) {
    openBuyScreen(GetParam());
    // Room for a few options (each a caption over its control) in view at once under the switch, so that a
    // studio on a small screen does not scroll for every option.
    constexpr int kLeastShown = 120;
    int checked = 0;
    for (const ProductCase& product : kProducts) {
        SCOPED_TRACE(product.id);
        choose(product);
        const ui::VerticalScroll* scroll = optionsScroll();
        if (!scroll) continue;
        EXPECT_GE(scroll->viewport()->height(), kLeastShown);
        ++checked;
    }
    EXPECT_GT(checked, 0) << "the framed, album and print-box designers have an options card that scrolls";
}

// Product names are the studio's own and may be of any length: a long one shortens itself (read whole as its
// tooltip), and the cards keep the width their controls need, so that at every window size every control is
// shown whole and the cards and the switch stand where they do with the starter names.
TEST_P(BuyLayoutAcrossProductsTest, longProductNamesShortenThemselvesAndMoveNoCard) {
    openBuyScreen(GetParam());
    const auto cards = [this] {
        std::vector<std::string> lines;
        for (const ProductCase& product : kProducts) {
            choose(product);
            const auto [left, right] = shownCards();
            EXPECT_TRUE(left && right);
            if (!left || !right) continue;
            const QRect picker = productSwitch().front().second;
            lines.push_back(std::string(product.id) + ": options " + place(globalRect(*left)).toStdString() +
                            ", switch at " + std::to_string(picker.x()) + " " + std::to_string(picker.width()) +
                            " wide, right " + place(globalRect(*right)).toStdString());
        }
        return lines;
    };
    const std::vector<std::string> starterNames = cards();
    // The names as a sync brings them, to a window opened afresh: one too long for any cell, others that a cell
    // of the switch at the card's width cannot show whole but a wider one could.
    m_window.reset();
    m_store->catalogue().editSettings([](AppSettings& s) {
        s.productCategoryNames = {{"Framed", "Museum-framed heirloom portraits for family walls"},
                                  {"Print", "Fine art giclée prints"},
                                  {"Print box", "Keepsake memory box"},
                                  {"Digital", "Digital files"}};
    });
    openBuyScreen(GetParam());
    EXPECT_EQ(cards(), starterNames);
    for (const ProductCase& product : kProducts) {
        SCOPED_TRACE(product.id);
        choose(product);
        placePhoto(product);
        EXPECT_EQ(layoutFaults(&view(), Names::mayShorten).join(u'\n').toStdString(), "");
    }
}

/// The window at the size it opens with (false) or at the smallest it allows (true), in a studio whose own
/// names (mouldings, mounts, albums, print boxes, digital products and the products themselves) are long.
class BuyStudioNamesTest : public BuyLayoutAcrossProductsTest {
protected:
    void SetUp() override {
        BuyLayoutAcrossProductsTest::SetUp();
        store::StudioCatalogue& catalogue = m_store->catalogue();
        std::vector<FrameStyle> frames = catalogue.frames();
        for (const char* name : {"Hand-finished walnut with a gilded inner slip and linen liner",
                                 "Museum black ash, deep profile, hand-waxed"}) {
            FrameStyle frame;
            frame.name = QString::fromLatin1(name);
            frame.widthInchesParsed = 1.75;
            frames.push_back(frame);
        }
        catalogue.setFrames(std::move(frames));
        catalogue.editSettings([](AppSettings& s) {
            s.mountColours.front().name = QStringLiteral("Antique white conservation board with black core");
            s.albumTypes.front().name = QStringLiteral("Heirloom lay-flat leather album with presentation box");
            s.printBoxTypes.front().name = QStringLiteral("Handmade linen folio box with magnetic closure");
            s.digitalOptions.front().name = QStringLiteral("Full-resolution digital file with print release");
            s.productCategoryNames = {{"Framed", "Museum-framed heirloom portraits for family walls"},
                                      {"Print", "Fine art prints"},
                                      {"Canvas", "Gallery canvas"},
                                      {"Wall Art", "Wall art panels"},
                                      {"Album", "Heirloom album"},
                                      {"Print box", "Keepsake box"},
                                      {"Digital", "Digital files"}};
        });
    }
    /// The right card of the designer shown (actions, or the digital files' cart card).
    QWidget* rightCard() {
        for (auto* framed : view().findChildren<buy::FramedDesigner*>())
            if (framed->isVisibleTo(&view())) return framed->actionsPanel();
        for (auto* row : view().findChildren<buy::DesignerBottomRow*>())
            if (row->isVisibleTo(&view())) return row->right();
        return nullptr;
    }
    /// The shown buttons of the right card that have `symbol`.
    std::vector<QRect> cardButtons(const QString& symbol) {
        std::vector<QRect> found;
        QWidget* card = rightCard();
        if (!card) return found;
        for (const auto* button : card->findChildren<ui::Button*>())
            if (button->isVisibleTo(&view()) && button->symbol() == symbol) found.push_back(globalRect(*button));
        return found;
    }
    /// The preview's tool buttons shown, each named by what it does (the same button of two designers has one
    /// name).
    Places toolButtons() {
        const auto role = [](const QAbstractButton* button) {
            const QString word = button->toolTip().section(u' ', 0, 0);
            if (word == QLatin1String("View") || word == QLatin1String("Back")) return QStringLiteral("3D");
            if (word == QLatin1String("Colour") || word == QLatin1String("Black")) return QStringLiteral("colour");
            if (word == QLatin1String("Crop")) return QStringLiteral("crop");
            if (word == QLatin1String("Customer") || word == QLatin1String("Connect"))
                return QStringLiteral("customer display");
            return QString::fromLatin1(button->metaObject()->className());
        };
        Places found;
        for (const QWidget* column : view().findChildren<buy::ToolColumn*>()) {
            if (!column->isVisibleTo(&view())) continue;
            for (const auto* button : column->findChildren<QAbstractButton*>())
                if (button->isVisibleTo(&view())) found.emplace_back(role(button), globalRect(*button));
        }
        return found;
    }
    /// Where the switch, Add to Cart and View Cart stand as each product is chosen in turn, one line a product.
    std::vector<std::string> placesAcrossProducts() {
        std::vector<std::string> lines;
        for (const ProductCase& product : kProducts) {
            choose(product);
            QStringList parts;
            for (const auto& [name, rect] : productSwitch()) parts << name + u' ' + place(rect);
            for (const QRect& rect : cardButtons(QStringLiteral("cart.badge.plus")))
                parts << "Add to Cart " + place(rect);
            for (const QRect& rect : cardButtons(QStringLiteral("cart"))) parts << "View Cart " + place(rect);
            lines.push_back(std::string(product.id) + ": " + parts.join(QStringLiteral(", ")).toStdString());
        }
        return lines;
    }
    /// How many of the four designers the visit under way has made.
    int designersMade() {
        int made = 0;
        for (const ProductPane pane :
             {ProductPane::framed, ProductPane::album, ProductPane::printBox, ProductPane::digital})
            if (view().productArea()->pane(pane)) ++made;
        return made;
    }
    /// Leaves the Buy section, does `meanwhile`, and comes back to a new visit.
    void visitAgain(const std::function<void()>& meanwhile = {}) {
        m_window->contentView()->selectSection(AppSection::choose);
        settle();
        if (meanwhile) meanwhile();
        m_window->contentView()->selectSection(AppSection::buy);
    }
    /// Each shown tool button that lies over a card, one line each.
    QStringList toolsOverCards() {
        QStringList lines;
        for (const auto& [name, rect] : toolButtons())
            for (const auto* card : view().findChildren<ui::Card*>())
                if (card->isVisibleTo(&view()) && globalRect(*card).intersects(rect))
                    lines << name + QStringLiteral(" over a card at ") + place(globalRect(*card));
        return lines;
    }
};

TEST_P(BuyStudioNamesTest, theCartButtonsTheSwitchAndTheToolsHoldStillAcrossProducts) {
    openBuyScreen(GetParam());
    // A photo in every design, so that every tool button that a photo brings is shown.
    for (const ProductCase& product : kProducts) {
        choose(product);
        placePhoto(product);
    }
    choose(kProducts[0]);
    const Places firstSwitch = productSwitch();
    ASSERT_EQ(firstSwitch.size(), 8u) << "the switch and its seven products";
    std::optional<QRect> addToCart, viewCart;
    std::map<QString, QRect> tools;
    // Across the switch and back, each product chosen by a click where its segment first stood.
    std::vector<ProductCase> route(std::begin(kProducts), std::end(kProducts));
    route.push_back(kProducts[3]);
    route.push_back(kProducts[0]);
    for (const ProductCase& product : route) {
        SCOPED_TRACE(product.id);
        buy::ProductCategoryPicker* shown = nullptr;
        for (auto* candidate : view().findChildren<buy::ProductCategoryPicker*>())
            if (candidate->isVisibleTo(&view())) shown = candidate;
        ASSERT_TRUE(shown);
        const auto offered = shown->offered();
        const auto at = std::find(offered.begin(), offered.end(), product.category);
        ASSERT_NE(at, offered.end());
        const QPoint target = firstSwitch[std::size_t(at - offered.begin()) + 1].second.center();
        QTest::mouseClick(shown, Qt::LeftButton, {}, shown->mapFromGlobal(target));
        settle();
        EXPECT_EQ(view().state().design().category, product.category) << "the click chose the segment under it";
        choose(product);

        EXPECT_EQ(moved(firstSwitch, productSwitch()).join(u'\n').toStdString(), "") << "the switch";
        const std::vector<QRect> adds = cardButtons(QStringLiteral("cart.badge.plus"));
        if (product.category == ProductCategory::digital) {
            EXPECT_TRUE(adds.empty()) << "the digital files add from their photo panels";
        } else {
            ASSERT_EQ(adds.size(), 1u);
            if (!addToCart) addToCart = adds.front();
            EXPECT_EQ(place(adds.front()).toStdString(), place(*addToCart).toStdString()) << "Add to Cart";
        }
        const std::vector<QRect> views = cardButtons(QStringLiteral("cart"));
        ASSERT_EQ(views.size(), 1u);
        if (!viewCart) viewCart = views.front();
        EXPECT_EQ(place(views.front()).toStdString(), place(*viewCart).toStdString()) << "View Cart";
        for (const auto& [name, rect] : toolButtons()) {
            const auto [seen, added] = tools.try_emplace(name, rect);
            EXPECT_EQ(place(rect).toStdString(), place(seen->second).toStdString()) << name.toStdString();
        }
        EXPECT_EQ(toolsOverCards().join(u'\n').toStdString(), "");
    }
    EXPECT_GE(tools.size(), 4u) << "the customer display, 3D, colour and crop buttons at least";
}

TEST_P(BuyStudioNamesTest, aLaterVisitMakesOnlyTheDesignerItShowsAndKeepsEveryButtonWhereTheFirstHadIt) {
    openBuyScreen(GetParam());
    EXPECT_EQ(designersMade(), 4) << "the first visit measures every designer before its first painting";
    const std::vector<std::string> firstVisit = placesAcrossProducts();
    choose(kProducts[0]);

    visitAgain();
    EXPECT_EQ(designersMade(), 1) << "a later visit makes the designer it shows before its first painting";
    QCoreApplication::processEvents();
    EXPECT_EQ(designersMade(), 2) << "and the others after it, one a turn of the event loop";
    settle();
    EXPECT_EQ(designersMade(), 4) << "so that a product switch makes none";
    EXPECT_EQ(placesAcrossProducts(), firstVisit) << "each other designer made in the room kept";
    choose(kProducts[0]);

    visitAgain();
    view().state().editDesign([](BuyDesignSnapshot& design) { design.category = ProductCategory::album; });
    EXPECT_NE(view().productArea()->pane(ProductPane::album), nullptr) << "a designer shown before its turn";
    EXPECT_EQ(designersMade(), 2);
    settle();
    EXPECT_EQ(designersMade(), 4);
    EXPECT_EQ(placesAcrossProducts(), firstVisit);
    choose(kProducts[0]);

    // What a designer shows changes while the section is left: the next visit's first painting keeps the room
    // measured before, and every designer is measured again right after it, so the visit holds still from then on.
    visitAgain([this] {
        m_store->catalogue().editSettings([](AppSettings& s) {
            s.albumTypes.front().name = QStringLiteral("Heirloom lay-flat leather album with presentation box, linen");
        });
    });
    EXPECT_EQ(designersMade(), 1);
    settle();
    EXPECT_EQ(designersMade(), 4);
    const std::vector<std::string> afterTheChange = placesAcrossProducts();
    EXPECT_EQ(placesAcrossProducts(), afterTheChange);
    choose(kProducts[0]);
    visitAgain();
    EXPECT_EQ(designersMade(), 1) << "what was measured after the change is kept";
    settle();
    EXPECT_EQ(placesAcrossProducts(), afterTheChange);
}

// A product name too long for the switch's cells in the rows the card can spare is shortened, never pushed out
// of view with the products after it, nor does it widen the card: every product of the switch stays in view and
// under a click, whatever product is shown, and the shortened name is read whole as its tooltip.
TEST_P(BuyStudioNamesTest, everyProductOfTheSwitchStaysInViewWhenANameIsTooLongForItsCells) {
    const auto shownSwitch = [this] {
        buy::ProductCategoryPicker* shown = nullptr;
        for (auto* candidate : view().findChildren<buy::ProductCategoryPicker*>())
            if (candidate->isVisibleTo(&view())) shown = candidate;
        return shown;
    };
    openBuyScreen(GetParam());
    ASSERT_TRUE(shownSwitch());
    const int width = shownSwitch()->width();
    const QString longest = QStringLiteral("Fine art giclée prints on cotton rag, hand-signed");
    visitAgain([&] {
        m_store->catalogue().editSettings(
            [&](AppSettings& s) { s.productCategoryNames[QStringLiteral("Print")] = longest; });
    });
    settle();
    for (const ProductCase& product : kProducts) {
        SCOPED_TRACE(product.id);
        choose(product);
        buy::ProductCategoryPicker* shown = shownSwitch();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width(), width) << "the long name widens nothing";
        const QRegion inView = shown->visibleRegion();
        QStringList hidden;
        for (int i = 0; i < int(shown->segments().size()); ++i)
            if (!(QRegion(shown->segmentRect(i).toAlignedRect()) - inView).isEmpty()) hidden << shown->segments()[i];
        EXPECT_EQ(hidden.join(u',').toStdString(), "") << "products out of view";
        const int print = int(shown->segments().indexOf(longest));
        ASSERT_GE(print, 0);
        const QPoint at = shown->segmentRect(print).center().toPoint();
        QHelpEvent help(QEvent::ToolTip, at, shown->mapToGlobal(at));
        QApplication::sendEvent(shown, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), longest.toStdString());
        QToolTip::hideText();
    }
}

/// The part of `widget` its parents leave in view (a scroll area's viewport among them), in the window's
/// coordinates.
QRect shownPart(const QWidget* widget) {
    QRect shown = widget->rect();
    for (const QWidget* at = widget; at && !at->isWindow(); at = at->parentWidget())
        shown = shown.translated(at->pos()).intersected(at->parentWidget()->rect());
    return shown;
}

/// Whether all of `widget` lies in view: inside each of its parents up to the window.
bool wholeInView(const QWidget* widget) { return shownPart(widget).size() == widget->size(); }

/// Whether a scroll area holding `widget` shows its vertical bar.
bool anAncestorScrolls(const QWidget* widget) {
    for (const QWidget* at = widget->parentWidget(); at && !at->isWindow(); at = at->parentWidget())
        if (auto* area = qobject_cast<const QAbstractScrollArea*>(at); area && area->verticalScrollBar()->isVisible())
            return true;
    return false;
}

// With every name of the studio long (mouldings, mounts, albums, print boxes, digital products, products), every
// control of every designer is shown whole at both sizes: the names shorten themselves, read whole as tooltips.
TEST_P(BuyStudioNamesTest, everyControlIsWholeWhileTheNamesShortenThemselves) {
    openBuyScreen(GetParam());
    for (const ProductCase& product : kProducts) {
        SCOPED_TRACE(product.id);
        choose(product);
        placePhoto(product);
        EXPECT_EQ(layoutFaults(&view(), Names::mayShorten).join(u'\n').toStdString(), "");
    }
}

// A design's chosen value is shown within its control's width: a custom layout's long name chosen in a framed
// collage moves no card, no switch and no pane, on this visit or a later one.
TEST_P(BuyStudioNamesTest, aLongLayoutNameChosenMovesNothing) {
    CustomLayout clark;
    clark.name = QStringLiteral("Clark two-up with caption");
    clark.kind = ProductKind::collage;
    clark.aspectW = 3;
    clark.aspectH = 2;
    clark.cells = {LayoutCell{QUuid::createUuid(), 0.05, 0.1, 0.4, 0.6},
                   LayoutCell{QUuid::createUuid(), 0.55, 0.1, 0.4, 0.6}};
    clark.texts = {LayoutText{}};
    m_store->catalogue().setCustomLayouts({clark});
    openBuyScreen(GetParam());
    const auto places = [this] {
        Places found = productSwitch();
        for (const QRect& rect : cardButtons(QStringLiteral("cart.badge.plus")))
            found.emplace_back("Add to Cart", rect);
        for (const QRect& rect : cardButtons(QStringLiteral("cart"))) found.emplace_back("View Cart", rect);
        for (auto* framed : view().findChildren<buy::FramedDesigner*>())
            if (framed->isVisibleTo(&view())) found.emplace_back("options card", globalRect(*framed->optionsPanel()));
        found.emplace_back("product area", globalRect(*view().productArea()));
        return found;
    };
    choose(kProducts[1]);
    const Places before = places();
    buy::chooseLayout(view().state(), ProductKind::collage, buy::customLayoutKey(clark.id));
    settle();
    ASSERT_EQ(view().state().design().collage.customLayoutID, std::optional<QUuid>(clark.id));
    EXPECT_EQ(moved(before, places()).join(u'\n').toStdString(), "");
    EXPECT_EQ(layoutFaults(&view(), Names::mayShorten).join(u'\n').toStdString(), "");
    visitAgain();
    settle();
    EXPECT_EQ(moved(before, places()).join(u'\n').toStdString(), "") << "a later visit";
}

// The Selected panel's control, which orders the photos selected, stays in view however many are selected: the
// photos scroll above it.
TEST_P(BuyStudioNamesTest, theSelectionsAddToCartStaysInViewWhateverTheNumberSelected) {
    QStringList names;
    for (int i = 1; i <= 14; ++i) names << QStringLiteral("IMG_%1").arg(i, 4, 10, QChar(u'0'));
    named_photos::set(*m_store, names);
    openBuyScreen(GetParam());
    choose(kProducts[8]);
    buy::DigitalDesigner* digital = view().findChild<buy::DigitalDesigner*>();
    ASSERT_TRUE(digital);
    const std::vector<ImageItem> photos = m_store->photoLibrary().itemsByFilename();
    for (const int count : {0, 1, 4, 12, 14}) {
        SCOPED_TRACE(count);
        IdSet selection;
        for (int i = 0; i < count; ++i) selection.insert(photos[std::size_t(i)].id);
        view().state().setDigitalSelection(selection);
        settle();
        const QWidget* control = digital->selectionPanel()->control();
        ASSERT_TRUE(control->isVisibleTo(&view()));
        EXPECT_TRUE(wholeInView(control)) << control->property("text").toString().toStdString() << " at "
                                          << place(globalRect(*control)).toStdString();
        EXPECT_TRUE(wholeInView(digital->buyAllControl()));
        // The selected photos take the pane's free height: a whole row of them shows at the opening size, most
        // of one at the smallest, and only their own grid scrolls, never the pane around it as well.
        const buy::DigitalPhotoPanel* panel = digital->selectionPanel();
        EXPECT_FALSE(anAncestorScrolls(panel));
        if (count == 0) continue;
        const double side = buy::GridColumns::forWidth(panel->grid()->width()).side;
        const int shown = shownPart(panel->grid()).height();
        const double least = GetParam() ? side * 3 / 4 : side;
        EXPECT_GE(shown, std::min(double(panel->grid()->height()), std::floor(least))) << "a row is " << side;
    }
}

// Beside photos tagged "Digital", the selection's column is half as wide: All Digitals stands on two lines there
// rather than push the columns past the pane, and every control is shown whole.
TEST_P(BuyStudioNamesTest, theDigitalPanelsFitBesideTaggedPhotos) {
    QStringList names;
    for (int i = 1; i <= 14; ++i) names << QStringLiteral("IMG_%1").arg(i, 4, 10, QChar(u'0'));
    named_photos::set(*m_store, names);
    const auto tag = buy::tagNamed(m_store->catalogue().settings().tags, QStringLiteral("Digital"));
    ASSERT_TRUE(tag);
    std::vector<ImageItem> items = m_store->photoLibrary().items();
    for (std::size_t i = 0; i < 5; ++i) items[i].tagIDs.push_back(tag->id);
    m_store->photoLibrary().setItems(items);
    openBuyScreen(GetParam());
    choose(kProducts[8]);
    IdSet selection;
    for (const ImageItem& photo : m_store->photoLibrary().items()) selection.insert(photo.id);
    view().state().setDigitalSelection(selection);
    settle();
    EXPECT_EQ(layoutFaults(&view(), Names::mayShorten).join(u'\n').toStdString(), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, BuyStudioNamesTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "smallest" : "opening");
});

INSTANTIATE_TEST_SUITE_P(Sizes, BuyLayoutAcrossProductsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "smallest" : "opening");
                         });

INSTANTIATE_TEST_SUITE_P(Products, BuyLayoutTest, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kProducts)),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(std::get<0>(info.param) ? "smallest" : "opening") +
                                    std::get<1>(info.param).id;
                         });

}  // namespace
}  // namespace corvane::test
