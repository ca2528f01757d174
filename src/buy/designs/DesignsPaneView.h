#pragma once
// The Designs pane's content beside the designer: the "Designs" header, a scrolling column of the saved
// designs (DesignPaneCell) as the order book holds them, and "Compare All" below a divider. It also runs the
// automatic update of the saved design being edited (designSnapshotChanged, on every designChanged). The Buy screen's
// frame hosts it (its width, its divider, and showing it only while there are saved designs) and makes it once per
// visit; main thread.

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

    /// The row of the saved design `id`, or null (tests).
    DesignPaneCell* cell(const QUuid& id) const;
    ui::Button* compareAllButton() const { return m_compareAll; }

private:
    /// Brings the rows up to date with the order book's records: rows whose design went are removed, new
    /// designs get rows, and a row is redrawn only when what it shows changed.
    void syncRows();

    BuyState& m_state;
    QVBoxLayout* m_rows = nullptr;
    std::map<QUuid, DesignPaneCell*> m_cells;
    ui::Button* m_compareAll = nullptr;
};

}  // namespace corvane::buy
