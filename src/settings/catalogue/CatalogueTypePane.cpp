/*
 * Keeps the chip strip, the empty-state text and one detail widget in step with the catalogue. A
 * picked chip, an added type and a change of the pricing settings all lead to refresh(), which
 * asks the subclass for its chips and the index to show. The constructor does not call refresh(),
 * because the subclass's virtual functions cannot be reached until the subclass itself is being
 * built.
 */
#include "settings/catalogue/CatalogueTypePane.h"

#include "settings/kit/SectionForm.h"
#include "store/StudioCatalogue.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvane::settings {

CatalogueTypePane::CatalogueTypePane(store::StudioCatalogue& catalogue, const QString& symbol, const QString& addTitle,
                                     const QString& emptyText, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    m_strip = new TypeChipStrip(symbol, addTitle);
    connect(m_strip, &TypeChipStrip::picked, this, &CatalogueTypePane::select);
    connect(m_strip, &TypeChipStrip::addRequested, this, [this] { setSelectedID(appendType()); });
    m_empty = helpText(emptyText);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(14);
    m_column->addWidget(m_strip);
    m_column->addWidget(m_empty);
    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &CatalogueTypePane::refresh);
}

void CatalogueTypePane::select(const QUuid& id) { setSelectedID(id); }

void CatalogueTypePane::setSelectedID(std::optional<QUuid> id) {
    m_selectedID = id;
    refresh();
}

void CatalogueTypePane::refresh() {
    const std::vector<TypeChipInfo> chips = chipInfos();
    // The index is used on the chips without a range check, so a subclass must count both over the
    // same list.
    const std::optional<std::size_t> index = selectedIndex();
    m_strip->showChips(chips, index);
    m_empty->setVisible(!index);
    const std::optional<QUuid> shown = index ? std::optional(chips[*index].id) : std::nullopt;
    // While the same type stays shown its detail widget is kept, so an edit that triggers a
    // refresh does not destroy the field being typed in.
    if (shown == m_shownID && (m_detail || !shown)) return;
    // A new type shown: its detail is made afresh (a field of the old one may be what is running).
    if (m_detail) {
        // Deletion waits for the event loop, so the old detail is hidden now.
        m_detail->hide();
        m_column->removeWidget(m_detail);
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    m_shownID = shown;
    if (!shown) return;
    m_detail = makeDetail(*shown);
    m_column->addWidget(m_detail);
}

}  // namespace corvane::settings
