/*
 * Keeps a widget of rows in step with the ids its owner supplies, asking for them afresh at each
 * refresh.
 */
#include "settings/kit/RowList.h"

#include <QVBoxLayout>

namespace corvane::settings {

RowList::RowList(std::function<std::vector<QUuid>()> ids, std::function<ListRow*(const QUuid&)> make, int spacing,
                 QWidget* parent)
    : QWidget(parent),
      m_ids(std::move(ids)),
      m_layout(new QVBoxLayout(this)),
      m_rows([make = std::move(make)](const QUuid& id, std::size_t) { return make(id); }) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
}

void RowList::refresh() {
    const bool made = m_rows.show(*m_layout, m_ids());
    for (ListRow* row : m_rows.rows()) row->showStored();
    // The first show returns true even for no ids, so a list that starts empty is hidden.
    if (made) setVisible(!m_rows.rows().empty());
}

}  // namespace corvane::settings
