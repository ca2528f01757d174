/*
 * Shows and edits the selected box and the layout as a whole in one pane built from the editor's
 * state. Changes in the layout, the selection or snapping arrive at one slot, which compares a key
 * describing the needed controls with the key of the last build. If they differ the whole content
 * is replaced; if not, callbacks collected during the build write the current values into the
 * existing controls. The controls change nothing in the pane themselves: they act on the editor,
 * and the result returns through its signals.
 */
#include "designer/DesignerInspector.h"

#include "designer/NumberEntry.h"
#include "designer/TextInspector.h"
#include "designer/model/LayoutEditor.h"
#include "designer/model/LayoutEdits.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvane::designer {

namespace {

QLabel* sectionTitle(const QString& text) {
    return ui::makeLabel(text.toUpper(), ui::textFont(ui::TextStyle::Caption2, QFont::DemiBold),
                         ui::colors::secondaryLabel());
}

QLabel* secondary(const QString& text) {
    return ui::makeLabel(text, ui::textFont(ui::TextStyle::Body), ui::colors::secondaryLabel());
}

// Passing the host to the constructor installs the layout on it, so the host owns the returned
// column. The host must not have a layout yet.
QVBoxLayout* stack(QWidget* host, int spacing) {
    auto* column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

// The picker casts its index straight to CellShape and back, so these names must stay in the order
// of that enum's values.
const QStringList& shapeNames() {
    static const QStringList names{QStringLiteral("Rectangle"), QStringLiteral("Rounded"), QStringLiteral("Oval"),
                                   QStringLiteral("Circle")};
    return names;
}

}  // namespace

DesignerInspector::DesignerInspector(LayoutEditor& editor, QWidget* parent) : QWidget(parent), m_editor(editor) {
    // A click on an empty part of the pane takes the keyboard away from the field that had it.
    setFocusPolicy(Qt::ClickFocus);
    m_column = stack(this, 0);
    connect(&editor, &LayoutEditor::layoutChanged, this, &DesignerInspector::follow);
    connect(&editor, &LayoutEditor::selectionChanged, this, &DesignerInspector::follow);
    connect(&editor, &LayoutEditor::snapEnabledChanged, this, &DesignerInspector::follow);
    rebuild();
}

// Describes which controls the pane needs, not the values they show. The selected id is part of it
// because the controls are bound to one box. For a text box only the step between one line and
// several counts: going from 1 line to 2 changes the key, while 2 and 3 both end in "lines1". For
// a photo box it counts whether it has its own mount, not how wide that is. Any new condition on
// which controls are built has to be added here, or the pane will not rebuild when it changes.
QString DesignerInspector::shapeKey() const {
    const CustomLayout& l = m_editor.layout();
    QString key = m_editor.selected() ? m_editor.selected()->toString() : QStringLiteral("-");
    key += QStringLiteral("|%1|%2|%3").arg(int(l.kind)).arg(l.lockSize).arg(m_editor.isTextSelected());
    if (const LayoutText* text = m_editor.selectedText()) key += QStringLiteral("|lines%1").arg(text->lines >= 2);
    if (const LayoutCell* cell = m_editor.selectedCell())
        key += QStringLiteral("|mount%1").arg(cell->mountInches.has_value());
    return key;
}

// After a rebuild there is nothing left to refresh, since rebuild() runs the new callbacks itself.
void DesignerInspector::follow() {
    if (shapeKey() != m_shape) return rebuild();
    for (const auto& refresh : m_refreshers) refresh();
}

// Often runs inside a signal from a control it is about to remove: a click on Lock size edits the
// layout, which changes the key and leads here. That is why the old content is hidden at once but
// deleted through deleteLater(); deleting it directly would destroy the checkbox while its click
// is still being handled.
void DesignerInspector::rebuild() {
    if (m_content) {
        // Keep the keyboard out of the next window field (the layout's name) when a control being used goes.
        if (m_content->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
        m_column->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // The callbacks point at controls of the old content, so they are dropped before the new
    // sections register theirs.
    m_refreshers.clear();
    // Stored with the build it describes, so the next follow() compares against the controls that
    // are really there.
    m_shape = shapeKey();
    m_content = new QWidget(this);
    QVBoxLayout* column = stack(m_content, 16);
    column->addWidget(selectionSection());
    column->addWidget(new ui::Divider(Qt::Horizontal));
    column->addWidget(layoutSection());
    column->addStretch(1);
    m_column->addWidget(m_content);
    // Checkboxes, the shape picker and the count label are created without their values; this
    // first run fills them in.
    for (const auto& refresh : m_refreshers) refresh();
}

// Builds the upper section for one of three states: a text box, nothing selected, or a photo box.
// Text is tested first, so the photo box controls are reached only when there is a selection that
// is not text. Duplicate and Delete are created in each state, and the member pointers then refer
// to the newest buttons.
QWidget* DesignerInspector::selectionSection() {
    auto* section = new QWidget;
    QVBoxLayout* column = stack(section, 8);
    const LayoutText* text = m_editor.selectedText();
    column->addWidget(sectionTitle(text ? QStringLiteral("Selected text") : QStringLiteral("Selected box")));
    if (text) {
        auto* inspector = new TextInspector(m_editor, text->id);
        m_refreshers.push_back([inspector] { inspector->refresh(); });
        column->addWidget(inspector);
    } else if (!m_editor.selected()) {
        QLabel* hint = secondary(QStringLiteral("Click a box or text to edit it."));
        hint->setWordWrap(true);
        column->addWidget(hint);
    } else {
        column->addWidget(photoBoxGroups());
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_duplicate = new ui::Button(QStringLiteral("Duplicate"));
    m_duplicate->setSymbol(QStringLiteral("plus.square.on.square"));
    m_delete = new ui::Button(QStringLiteral("Delete"));
    m_delete->setSymbol(QStringLiteral("trash"));
    m_delete->setDestructive(true);
    // Set once per build. That is enough, because gaining or losing the selection changes the key
    // and brings a rebuild.
    m_duplicate->setEnabled(m_editor.selected().has_value());
    m_delete->setEnabled(m_editor.selected().has_value());
    connect(m_duplicate, &QAbstractButton::clicked, &m_editor, &LayoutEditor::duplicateSelection);
    connect(m_delete, &QAbstractButton::clicked, &m_editor, [this] { m_editor.deleteSelection(); });
    row->addWidget(m_duplicate);
    row->addWidget(m_delete);
    row->addStretch(1);
    column->addLayout(row);
    return section;
}

// Needs a selection: the id is read from the optional without a check, and selectionSection()
// calls this only after making sure there is one.
QWidget* DesignerInspector::photoBoxGroups() {
    auto* groups = new QWidget;
    QVBoxLayout* column = stack(groups, 8);
    LayoutEditor& editor = m_editor;
    // Copied into the callbacks, so a control keeps editing the box it was built for, even if the
    // selection has moved by the time its value is delivered.
    const QUuid id = *editor.selected();
    const CustomLayout& layout = editor.layout();
    const QFont caption = ui::textFont(ui::TextStyle::Caption);
    // Clusters get a mount field in place of the shape picker.
    if (layout.kind != ProductKind::cluster) {
        auto* shape = new QWidget;
        QVBoxLayout* shapeColumn = stack(shape, 6);
        shapeColumn->addWidget(secondary(QStringLiteral("Shape")));
        auto* picker = new QComboBox;
        picker->addItems(shapeNames());
        connect(picker, &QComboBox::activated, &editor, [&editor, id](int index) {
            editor.edit(QStringLiteral("Shape"), [&](CustomLayout& l) { setCellShape(l, id, CellShape(index)); });
        });
        // With no selected photo box the picker falls back to the rectangle. Setting the index in
        // code does not emit activated, so a refresh makes no edit.
        m_refreshers.push_back([&editor, picker] {
            const LayoutCell* cell = editor.selectedCell();
            picker->setCurrentIndex(int(cell ? cell->shape : CellShape::rectangle));
        });
        shapeColumn->addWidget(picker);
        column->addWidget(shape);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(secondary(QStringLiteral("Mount")));
        row->addStretch(1);
        // The mount is shown in the display unit and converted to inches on the way back, before
        // mountFromTyped() turns it into the value that is stored.
        auto* mount =
            new NumberEntry([&editor, id] { return toUnits(cellMountInches(editor.layout(), id), editor.units()); },
                            [&editor, id](double v) {
                                editor.edit(QStringLiteral("Mount"), [&](CustomLayout& l) {
                                    setCellMountInches(l, id, mountFromTyped(toInches(v, editor.units())));
                                });
                            },
                            50);
        m_refreshers.push_back([mount] { mount->refresh(); });
        row->addWidget(mount);
        row->addWidget(ui::makeLabel(lengthSuffix(editor.units()), caption, ui::colors::secondaryLabel()));
        column->addLayout(row);
        const LayoutCell* cell = editor.selectedCell();
        // The link is offered only while the box has a mount of its own. That state is part of the
        // key, so the link comes and goes through a rebuild.
        if (cell && cell->mountInches) {
            auto* link = new ui::LinkButton(QStringLiteral("Use default mount"), caption);
            connect(link, &QAbstractButton::clicked, &editor, [&editor, id] {
                editor.edit(QStringLiteral("Use default mount"), [&](CustomLayout& l) { useDefaultMount(l, id); });
            });
            column->addWidget(link, 0, Qt::AlignLeft);
        }
    }
    // These fields exist only while the size is locked; the lock is part of the key, so switching
    // it adds or removes them.
    if (layout.lockSize) {
        auto* group = new QWidget;
        QVBoxLayout* sizeColumn = stack(group, 4);
        sizeColumn->addWidget(secondary(QStringLiteral("Size (") + lengthSuffix(editor.units()) + QStringLiteral(")")));
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        // Builds the width or the height field. The flag is copied into both callbacks, so reading
        // and writing concern the same side.
        const auto side = [&](bool width) {
            auto* field = new NumberEntry(
                [&editor, id, width] {
                    const double inches =
                        width ? exactWidthInches(editor.layout(), id) : exactHeightInches(editor.layout(), id);
                    return toUnits(inches, editor.units());
                },
                [&editor, id, width](double v) {
                    editor.edit(QStringLiteral("Box size"), [&](CustomLayout& l) {
                        const double inches = toInches(v, editor.units());
                        width ? setExactWidthInches(l, id, inches) : setExactHeightInches(l, id, inches);
                    });
                },
                54, Qt::AlignRight, width ? QStringLiteral("W") : QStringLiteral("H"));
            m_refreshers.push_back([field] { field->refresh(); });
            return field;
        };
        row->addWidget(side(true));
        row->addWidget(secondary(QStringLiteral("×")));
        row->addWidget(side(false));
        row->addStretch(1);
        sizeColumn->addLayout(row);
        sizeColumn->addWidget(ui::makeLabel(QStringLiteral("Type an exact size instead of dragging."),
                                            ui::textFont(ui::TextStyle::Caption2), ui::colors::tertiaryLabel()));
        column->addWidget(group);
    }
    return groups;
}

QWidget* DesignerInspector::layoutSection() {
    auto* section = new QWidget;
    QVBoxLayout* column = stack(section, 8);
    LayoutEditor& editor = m_editor;
    column->addWidget(sectionTitle(QStringLiteral("Layout")));
    // Ties a checkbox to a getter and a setter: the getter is registered as a refresher, the
    // setter runs on a click. It listens to clicked and not to toggled, because setChecked()
    // during a refresh emits toggled and would send the value back as a new edit.
    const auto checkbox = [&](const QString& title, const QString& tip, std::function<bool()> get,
                              std::function<void(bool)> set) {
        auto* box = new QCheckBox(title);
        box->setToolTip(tip);
        connect(box, &QCheckBox::clicked, this, [set](bool on) { set(on); });
        m_refreshers.push_back([box, get] { box->setChecked(get()); });
        column->addWidget(box);
        return box;
    };
    m_lockSize = checkbox(
        QStringLiteral("Lock size"),
        QStringLiteral("Fix the real-world size — it can't be resized in the Buy designer."),
        [&editor] { return editor.layout().lockSize; },
        [&editor](bool on) { editor.edit(QStringLiteral("Lock size"), [on](CustomLayout& l) { l.lockSize = on; }); });
    // Needs no refresh of its own presence, since the kind is part of the key.
    if (editor.layout().kind == ProductKind::artPanel)
        checkbox(
            QStringLiteral("Transparent bg"),
            QStringLiteral("Render the area behind the photos transparent (no backing board)."),
            [&editor] { return editor.layout().transparentBackground; },
            [&editor](bool on) {
                editor.edit(QStringLiteral("Transparent bg"), [on](CustomLayout& l) { l.transparentBackground = on; });
            });
    // Snapping is set on the editor and not through a layout edit, so its change comes back
    // through snapEnabledChanged.
    checkbox(
        QStringLiteral("Snap"), QStringLiteral("Snap edges to the canvas and to other boxes when moving/resizing."),
        [&editor] { return editor.snapEnabled(); }, [&editor](bool on) { editor.setSnapEnabled(on); });

    auto* mountRow = new QWidget;
    mountRow->setToolTip(QStringLiteral("The mount width applied to the frames when this layout is used in Buy."));
    auto* row = new QHBoxLayout(mountRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(secondary(QStringLiteral("Default mount")));
    row->addStretch(1);
    // Works on the layout's default in inches, with the same conversion as a single box's mount.
    auto* mount = new NumberEntry([&editor] { return toUnits(editor.layout().defaultMountInches, editor.units()); },
                                  [&editor](double v) {
                                      editor.edit(QStringLiteral("Default mount"), [&](CustomLayout& l) {
                                          l.defaultMountInches = mountFromTyped(toInches(v, editor.units()));
                                      });
                                  },
                                  50);
    m_refreshers.push_back([mount] { mount->refresh(); });
    row->addWidget(mount);
    row->addWidget(ui::makeLabel(lengthSuffix(editor.units()), ui::textFont(ui::TextStyle::Caption),
                                 ui::colors::secondaryLabel()));
    column->addWidget(mountRow);
    QLabel* count = secondary(QString());
    // Counts the photo boxes in cells; the label is made empty and gets its text from this
    // callback.
    m_refreshers.push_back([&editor, count] { count->setText(cellCountText(editor.layout().cells.size())); });
    column->addWidget(count);
    return section;
}

}  // namespace corvane::designer
