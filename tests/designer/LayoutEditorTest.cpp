/*
 * Tests the editor behind the designer without any widgets: what opening does, how edits become
 * undo commands, and how drags and typed sizes change the layout. Changes go through a
 * LayoutEditor, which adds its own reactions, such as refitting boxes, to the command that caused
 * them. The number of commands on the undo stack is therefore checked as often as the layout
 * itself. Drags consist of repeated move calls and must be closed with endDrag.
 */
#include "DesignerTestLayouts.h"

#include "designer/model/LayoutEditor.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::designer;
using namespace corvane::designer::testing;

namespace {

class LayoutEditorTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    // Built from the directory's path, so m_dir must stay declared above it. Each test gets its
    // own directory, and thus its own preferences.
    platform::Preferences m_preferences{m_dir.filePath(QStringLiteral("prefs.ini"))};
};

}  // namespace

TEST_F(LayoutEditorTest, opensRefittedWithSnappingFromThePreferences) {
    // Must be set before the editor is made, since the editor takes its snapping from here.
    m_preferences.setValue(QString::fromLatin1(kLayoutSnapKey), false);
    LayoutEditor editor(layoutWith(1, 1, {{0.8, 0, 0.5, 0.5}}), m_preferences);
    EXPECT_DOUBLE_EQ(editor.layout().cells[0].w, 0.2) << "the appear reaction refits the boxes";
    EXPECT_FALSE(editor.snapEnabled());
    EXPECT_EQ(editor.undoStack().count(), 0) << "opening is not an edit";
    editor.setSnapEnabled(true);
    // The fallback is false, so true can only come from a value the editor has written.
    EXPECT_TRUE(m_preferences.boolValue(QString::fromLatin1(kLayoutSnapKey), false));
}

TEST_F(LayoutEditorTest, everyEditIsOneUndoableCommand) {
    LayoutEditor editor(layoutWith(1, 1, {}), m_preferences);
    editor.addBox(CellShape::rectangle, 1, 1);
    ASSERT_TRUE(editor.selected());
    const QUuid box = *editor.selected();
    editor.addText();
    EXPECT_TRUE(editor.isTextSelected());
    // The three edits share the merge key "name", which lets them fold into one command. With the
    // box and the text, that makes three.
    for (const QString& typed : {QStringLiteral("W"), QStringLiteral("Wa"), QStringLiteral("Wall")})
        editor.edit(
            QStringLiteral("Name"), [&](CustomLayout& l) { l.name = typed; }, QStringLiteral("name"));
    EXPECT_EQ(editor.undoStack().count(), 3) << "typing into one field is one command";

    // A drag of many steps is one command, and follows the anchor without drift.
    for (int step = 1; step <= 5; ++step) editor.moveCellDrag(box, QPointF(step * 2.0, 0), {100, 100});
    editor.endDrag();
    EXPECT_NEAR(editor.layout().cells[0].x, 0.15, 1e-12);
    EXPECT_EQ(editor.selected(), box) << "dragging a box selects it";
    EXPECT_EQ(editor.undoStack().count(), 4);

    editor.undoStack().undo();
    EXPECT_NEAR(editor.layout().cells[0].x, 0.05, 1e-12);
    editor.undoStack().undo();
    EXPECT_EQ(editor.layout().name, QStringLiteral("Test"));
    editor.undoStack().redo();
    EXPECT_EQ(editor.layout().name, QStringLiteral("Wall"));
    EXPECT_TRUE(editor.deleteSelection());
    EXPECT_FALSE(editor.selected());
    EXPECT_FALSE(editor.deleteSelection()) << "nothing selected: the key passes on";
}

// Reactions belong to the command that sets them off. The preset turns the canvas to 16:9, where
// the square box at y = 0.5 has 0.5 of the height left and shrinks to 0.5 × 9 ÷ 16 = 0.28125.
// Locking then replaces the aspect 16 with 30 inches, and a single undo has to bring back both the
// switch and the 16.
TEST_F(LayoutEditorTest, reactionsRunInsideTheEdit) {
    LayoutEditor editor(layoutWith(1, 1, {{0, 0.5, 0.5, 0.5}}), m_preferences);
    editor.applyAspectPreset(kAspectPresets[5]);
    EXPECT_DOUBLE_EQ(editor.layout().aspectW, 16);
    EXPECT_DOUBLE_EQ(editor.layout().cells[0].w, 0.28125) << "a new proportion refits the boxes";
    editor.edit(QStringLiteral("Lock size"), [](CustomLayout& l) { l.lockSize = true; });
    EXPECT_DOUBLE_EQ(editor.layout().lockedWidthInches, 30);
    EXPECT_DOUBLE_EQ(editor.layout().lockedHeightInches, 16.875);
    editor.undoStack().undo();
    EXPECT_FALSE(editor.layout().lockSize);
    EXPECT_DOUBLE_EQ(editor.layout().aspectW, 16) << "one undo takes back the switch and its reaction";
}

TEST_F(LayoutEditorTest, canvasDragRoundsOnReleaseAndExactSizeUsesTheDisplayUnit) {
    LayoutEditor editor(layoutWith(2, 1, {}), m_preferences);
    // Two units on 200 points make 0.01 per point, so the width reaches 2.12345 and is rounded to
    // 2.12 when the drag ends.
    editor.resizeCanvasDrag(CanvasEdge::right, {12.345, 0}, {200, 100});
    EXPECT_TRUE(editor.isCanvasDragging());
    editor.endDrag();
    EXPECT_DOUBLE_EQ(editor.layout().aspectW, 2.12);
    EXPECT_FALSE(editor.isCanvasDragging());

    LayoutEditor locked(lockedLayout(16, 16, {{0, 0, 0.25, 0.25}}), m_preferences);
    locked.setUnits(LengthUnit::centimetres);
    const QUuid id = locked.layout().cells[0].id;
    locked.beginExactSizeEdit(id);
    EXPECT_EQ(locked.editingCellID(), id);
    EXPECT_NEAR(locked.editBoxW(), 4 * 2.54, 1e-12);
    // Typed in centimetres: 20.32 is 8 of 16 inches and 25.4 is 10 of 16, which gives the
    // fractions 0.5 and 0.625.
    locked.setEditBoxW(20.32);
    locked.setEditBoxH(25.4);
    locked.applyBoxSize();
    EXPECT_FALSE(locked.editingCellID());
    EXPECT_NEAR(locked.layout().cells[0].w, 0.5, 1e-12);
    EXPECT_NEAR(locked.layout().cells[0].h, 0.625, 1e-12);
}

TEST_F(LayoutEditorTest, tenThousandBoxesOpenAndDragWithoutStalling) {
    CustomLayout many = layoutWith(1, 1, {});
    for (int i = 0; i < 10000; ++i) many.cells.push_back(cellAt({(i % 100) / 100.0, (i / 100) / 100.0, 0.01, 0.01}));
    LayoutEditor editor(std::move(many), m_preferences);
    // Read from the editor, whose boxes are already cut to the limit, so the id belongs to a box
    // that is still there.
    const QUuid first = editor.layout().cells[0].id;
    editor.moveCellDrag(first, {30, 30}, {500, 500});
    editor.endDrag();
    EXPECT_EQ(editor.layout().cells.size(), kMaxLayoutBoxes) << "the boxes beyond what a wall holds are cut";
    // The one command is the drag; cutting the surplus boxes on opening must not be undoable.
    EXPECT_EQ(editor.undoStack().count(), 1);
}
