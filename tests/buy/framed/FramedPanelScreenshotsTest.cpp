// Pictures of the framed designer's row for a person to look at: written to the folder named by
// CORVANE_SCREENSHOT_DIR (skipped without it), one per product kind.

#include "buy/state/BuyStateFixture.h"

#include "buy/framed/ClusterLayoutOptions.h"
#include "buy/controls/FrameNumberBadge.h"
#include "buy/framed/FramedDesigner.h"
#include "store/StudioCatalogue.h"
#include "ui/Popover.h"

#include <QDir>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;
using namespace buy;

class FramedPanelScreenshots : public BuyStateTest {
protected:
    // GTEST_SKIP() returns from SetUp() at once, so without a folder neither the state is set up
    // nor a test body run.
    void SetUp() override {
        m_folder = qEnvironmentVariable("CORVANE_SCREENSHOT_DIR");
        if (m_folder.isEmpty()) GTEST_SKIP() << "CORVANE_SCREENSHOT_DIR not set";
        BuyStateTest::SetUp();
        QDir().mkpath(m_folder);
    }
    void save(QWidget* widget, const QString& name) {
        // Runs the event loop for 50 ms, so that layout and painting left over from the last
        // change of state can happen before the grab.
        QTest::qWait(50);
        const QPixmap picture = widget->grab();
        // What the picture shows is left to the person looking; the checks catch only a widget 100
        // pixels wide or less, or a file that could not be written.
        EXPECT_GT(picture.width(), 100) << name.toStdString();
        EXPECT_TRUE(picture.save(m_folder + u'/' + name + QStringLiteral(".png"))) << name.toStdString();
    }
    QString m_folder;
};

TEST_F(FramedPanelScreenshots, EachKind) {
    addOakFrame();
    const CustomLayout family = saveFamilyNamesLayout();

    QWidget window;
    window.resize(1100, 330);
    // The window less a margin of 16 on each side: 1100 − 32 = 1068 wide, and below 330 − 32 = 298
    // high.
    state->setRowWidth(1068);
    OptionsParts parts;
    parts.categoryPicker = [](QWidget* parent) { return new QWidget(parent); };
    auto* designer = new FramedDesigner(*state, parts, {}, &window);
    designer->setGeometry(16, 16, 1068, 298);
    window.show();
    save(&window, QStringLiteral("framed-single"));
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
    save(&window, QStringLiteral("framed-collage"));
    CollageDesign collage = state->design().collage;
    // The kind is already collage, so only the layout changes between this picture and the one
    // before.
    collage.customLayoutID = family.id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    window.resize(1100, 460);
    // The taller window keeps the same margins: 460 − 32 = 428.
    designer->resize(1068, 428);
    save(&window, QStringLiteral("framed-collage-custom"));
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
    save(&window, QStringLiteral("framed-cluster"));
    state->setShowFrameMounts(true);
    if (auto* popover = designer->findChild<ui::Popover*>()) save(popover, QStringLiteral("frame-mounts-popover"));
    // Turned off again before the category changes, so the remaining pictures are taken without
    // the mounts showing.
    state->setShowFrameMounts(false);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    save(&window, QStringLiteral("print"));
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
    save(&window, QStringLiteral("wall-art"));
}

TEST_F(FramedPanelScreenshots, FrameNumberBadges) {
    QImage picture(160, 60, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xE8, 0xE2, 0xD6));
    QPainter painter(&picture);
    // Numbers 1, 2 and 3 at x = 30, 80 and 130, which leaves 30 pixels to either edge of the 160
    // wide picture.
    for (int i = 0; i < 3; ++i) paintFrameNumberBadge(painter, QPointF(30 + 50 * i, 30), i + 1);
    painter.end();
    EXPECT_TRUE(picture.save(m_folder + QStringLiteral("/frame-number-badges.png")));
}

}  // namespace
}  // namespace corvane::test
