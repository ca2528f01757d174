#pragma once
// The "Wording" list of the options panel: one entry per text box of the current design's custom layout
// (two fields for a two-line box), numbered when there are several, each writing the wording of its box
// into the layout slot of the current kind. Made by the options panel for a given list of boxes; main
// thread.

#include "model/CustomLayout.h"

#include <QWidget>

#include <vector>

class QLineEdit;

namespace corvane::buy {
class BoundTextField;
class BuyState;
}  // namespace corvane::buy

namespace corvane::buy {

class LayoutWordingList : public QWidget {
    Q_OBJECT
public:
    LayoutWordingList(BuyState& state, std::vector<LayoutText> boxes, QWidget* parent = nullptr);

    const std::vector<LayoutText>& boxes() const { return m_boxes; }
    /// The entry fields of box `index`: one, or two for a two-line box.
    std::vector<QLineEdit*> fields(std::size_t index) const;

private:
    struct Entry {
        QUuid box;
        BoundTextField* field;
    };
    void refresh();

    BuyState& m_state;
    std::vector<LayoutText> m_boxes;
    std::vector<Entry> m_entries;
};

}  // namespace corvane::buy
