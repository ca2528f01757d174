/*
 * Builds the designer's window content around one LayoutEditor that the header, inspector, add
 * controls and canvas all share. Those parts change the working copy through the editor rather
 * than through each other. Frames and units come from the catalogue: they are pushed into the
 * header and editor at the start and again on its change signals, while the canvas fetches the
 * settings itself. Because the children hold references to the editor, it is created before them
 * and destroyed after them.
 */
#include "designer/LayoutDesignerView.h"

#include "designer/DesignerHeader.h"
#include "designer/DesignerInspector.h"
#include "designer/LayoutCanvas.h"
#include "designer/model/LayoutEditor.h"
#include "designer/model/LayoutEdits.h"
#include "store/StudioCatalogue.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane::designer {

namespace {

/// A full-width add control: a semibold white label with its symbol on a filled rounded rectangle.
QPushButton* addControl(const QString& text, const QString& symbol, const QColor& fill) {
    // Created without a parent; the layout it is added to gives it one. The zero-width menu
    // indicator in the style hides the arrow Qt draws on a button with a menu, so both add
    // controls look alike.
    auto* button = new QPushButton(SymbolRegistry::instance().icon(symbol, Qt::white), text);
    button->setFont(ui::textFont(ui::TextStyle::Body, QFont::DemiBold));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 7px;"
                                         " padding: 6px 0px; } QPushButton::menu-indicator { width: 0px; }")
                              .arg(fill.name()));
    return button;
}

}  // namespace

LayoutDesignerView::LayoutDesignerView(CustomLayout layout, store::StudioCatalogue& catalogue,
                                       platform::Preferences& preferences, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    // Comes before any child widget, since each part below is handed a reference to it.
    m_editor = std::make_unique<LayoutEditor>(std::move(layout), preferences);
    m_editor->setUnits(catalogue.settings().units);
    setFixedSize(kWidth, kHeight);
    setAutoFillBackground(true);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_header = new DesignerHeader(*m_editor);
    m_header->setUnits(catalogue.settings().units);
    m_header->setFrames(catalogue.frames());
    root->addWidget(m_header);
    root->addWidget(new ui::Divider(Qt::Horizontal));
    auto* main = new QHBoxLayout;
    main->setSpacing(0);
    root->addLayout(main, 1);
    main->addWidget(buildInspectorPane());
    main->addWidget(new ui::Divider(Qt::Vertical));

    auto* canvasArea = new QVBoxLayout;
    canvasArea->setSpacing(0);
    // The note tells what was repaired or cut when the layout was opened. It is made once, and
    // with no text the canvas takes the whole column.
    if (const QString text = openingNote(m_editor->repairedBoxes(), m_editor->cut()); !text.isEmpty()) {
        QLabel* note = ui::makeLabel(text, ui::textFont(ui::TextStyle::Callout), ui::colors::orange());
        note->setWordWrap(true);
        note->setContentsMargins(12, 8, 12, 8);
        canvasArea->addWidget(note);
    }
    // The spelled-out return type matters: without it the lambda would return a copy, and the
    // reference passed on by std::function would point to a destroyed object. Asking the catalogue
    // on each call gives the canvas the current settings.
    m_canvas = new LayoutCanvas(*m_editor, [this]() -> const AppSettings& { return m_catalogue.settings(); });
    canvasArea->addWidget(m_canvas, 1);
    main->addLayout(canvasArea, 1);

    // The layout is read when Save is clicked, so the signal carries the edits made up to then.
    connect(m_header, &DesignerHeader::saveClicked, this, [this] { Q_EMIT saveRequested(m_editor->layout()); });
    connect(m_header, &DesignerHeader::cancelClicked, this, &LayoutDesignerView::cancelRequested);
    connect(&catalogue, &store::StudioCatalogue::framesChanged, this,
            [this] { m_header->setFrames(m_catalogue.frames()); });
    // The editor and header keep a unit of their own and must be told of the new one; the canvas
    // reads it while painting and needs only a repaint.
    connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, this, [this] {
        m_editor->setUnits(m_catalogue.settings().units);
        m_header->setUnits(m_catalogue.settings().units);
        m_canvas->update();
    });

    auto* undo = new QShortcut(QKeySequence::Undo, this, [this] { m_editor->undoStack().undo(); });
    auto* redo =
        new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), this, [this] { m_editor->undoStack().redo(); });
    // The shortcuts fire only while the focus is inside the designer, so the same keys elsewhere
    // in the window do not touch this undo stack.
    undo->setContext(Qt::WidgetWithChildrenShortcut);
    redo->setContext(Qt::WidgetWithChildrenShortcut);
}

// The members are destroyed before the QWidget base class deletes its children. Left to the base
// class, the widgets would outlive m_editor and be destroyed holding dangling references.
LayoutDesignerView::~LayoutDesignerView() {
    // The widgets refer to the editor: they go first.
    qDeleteAll(findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
}

// Only the inspector sits in the scroll area. The add controls are placed below it in the pane's
// own column, so they stay in view however long the inspector grows.
QWidget* LayoutDesignerView::buildInspectorPane() {
    auto* pane = new QWidget;
    pane->setFixedWidth(240);
    pane->setAutoFillBackground(true);
    QPalette palette = pane->palette();
    // A factor of 104 divides the colour's brightness by 1.04, so 255 becomes about 245: just
    // enough to set the pane off from the canvas side.
    palette.setColor(QPalette::Window, ui::colors::windowBackground().darker(104));
    pane->setPalette(palette);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the pane's tint show through, as the scroll area's content would otherwise paint its
    // own background.
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* holder = new QWidget;
    auto* holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(14, 14, 14, 14);
    m_inspector = new DesignerInspector(*m_editor);
    holderColumn->addWidget(m_inspector);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);
    column->addWidget(new ui::Divider(Qt::Horizontal));
    column->addWidget(buildAddControls());
    return pane;
}

QWidget* LayoutDesignerView::buildAddControls() {
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    // Read once, while the controls are built. A cluster gets a flat menu of rectangle presets;
    // other kinds get a submenu per shape.
    const bool cluster = m_editor->layout().kind == ProductKind::cluster;
    QPushButton* addShape = addControl(cluster ? QStringLiteral("Add box") : QStringLiteral("Add shape"),
                                       QStringLiteral("plus.square"), ui::colors::orange());
    auto* menu = new QMenu(addShape);
    LayoutEditor& editor = *m_editor;
    // The actions run long after this method has returned, so they capture shape and preset by
    // value. The editor is captured by reference and is also the connection's context, which drops
    // the connection if the editor goes.
    const auto addPresets = [&editor](QMenu* into, CellShape shape) {
        for (const BoxPreset& preset : kBoxPresets)
            into->addAction(QString::fromLatin1(preset.label), &editor,
                            [&editor, shape, preset] { editor.addBox(shape, preset.aspectW, preset.aspectH); });
    };
    if (cluster) {
        addPresets(menu, CellShape::rectangle);
    } else {
        addPresets(menu->addMenu(QStringLiteral("Rectangle")), CellShape::rectangle);
        addPresets(menu->addMenu(QStringLiteral("Rounded")), CellShape::rounded);
        addPresets(menu->addMenu(QStringLiteral("Oval")), CellShape::oval);
        // A circle has only the one proportion, 1 to 1, so it is a plain action without a list of
        // presets.
        menu->addAction(QStringLiteral("Circle"), &editor, [&editor] { editor.addBox(CellShape::circle, 1, 1); });
    }
    addShape->setMenu(menu);
    column->addWidget(addShape);
    QPushButton* addText =
        addControl(QStringLiteral("Add text"), QStringLiteral("textformat"), ui::colors::brandCoral());
    connect(addText, &QPushButton::clicked, &editor, &LayoutEditor::addText);
    column->addWidget(addText);
    m_addShape = addShape;
    m_addText = addText;
    return host;
}

}  // namespace corvane::designer
