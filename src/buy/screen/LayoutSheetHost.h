#pragma once
// The Buy screen's custom-layout sheet: while the state's `editingLayout` holds a layout, the layout
// designer shows it in a sheet over the screen's window. The designer's Save stores the layout and takes it
// into use (saveEditedLayout), its Cancel only closes (cancelLayoutEditing); a sheet closed any other way
// only clears `editingLayout`. A part of the Buy visit, owned by the Buy view; main thread.

#include <QObject>
#include <QPointer>

class QWidget;

namespace corvane::designer {
class LayoutDesignerSheet;
}

namespace corvane::buy {

class BuyState;

class LayoutSheetHost : public QObject {
    Q_OBJECT
public:
    /// Sheets open over `window`'s window.
    LayoutSheetHost(BuyState& state, QWidget* window, QObject* parent = nullptr);
    ~LayoutSheetHost() override;

    designer::LayoutDesignerSheet* sheet() const;

private:
    void follow();

    BuyState& m_state;
    QWidget* m_window;
    QPointer<designer::LayoutDesignerSheet> m_sheet;
};

}  // namespace corvane::buy
