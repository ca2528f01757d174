#pragma once
// The Designs pane's content beside the designer: the "Designs" header, a scrolling column of the saved
// designs (DesignPaneCell), and "Compare All" below a divider. It also runs the automatic update of the
// entry being edited (designSnapshotChanged). The Buy screen's frame hosts it (its width, its divider, and
// showing it only while the pane has entries) and makes it once per visit; main thread.

#include <QUuid>
#include <QWidget>

#include <map>

class QScrollArea;
class QVBoxLayout;

namespace corvane::ui {
class Button;
}

namespace corvane::buy {

class BuyState;
class DesignPaneCell;

class DesignsPaneView : public QWidget {
    Q_OBJECT
public:
    explicit DesignsPaneView(BuyState& state, QWidget* parent = nullptr);

    /// The row of the entry `id`, or null (tests).
    DesignPaneCell* cell(const QUuid& id) const;
    ui::Button* compareAllButton() const { return m_compareAll; }

private:
    /// Brings the rows up to date: rows whose entry went are removed, new entries get rows, and a row is
    /// redrawn only when what it shows changed.
    void syncRows();

    BuyState& m_state;
    QVBoxLayout* m_rows = nullptr;
    std::map<QUuid, DesignPaneCell*> m_cells;
    ui::Button* m_compareAll = nullptr;
};

}  // namespace corvane::buy
