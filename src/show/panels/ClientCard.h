#pragma once
// The client card of the Show screen's top row: a capsule naming the viewing's client ("Add client" when
// there is no name) with the nickname and e-mail address below, and the editor it opens in a popover. Every
// keystroke in the editor changes the order book at once; closing the editor, however it closes, marks the Folio
// changed and schedules the save. Main thread; owned by the Show screen; the open Folio outlives it.

#include "show/panels/ClientDetails.h"

#include <QAbstractButton>

namespace corvane::ui {
class Popover;
}

namespace corvane::show {

class ClientCard : public QAbstractButton {
    Q_OBJECT
public:
    ClientCard(store::OrderBook& orders, store::FolioActions& folio, QWidget* parent = nullptr);

    const ClientCardFace& face() const { return m_face; }
    /// Opens the editor below the card (nothing while it is open).
    void openEditor();
    bool isEditorOpen() const;
    ui::Popover* editorPopover() const { return m_popover; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    QFont titleFont() const;
    QFont detailFont() const;

    store::OrderBook& m_orders;
    store::FolioActions& m_folio;
    ClientDetails m_opened;  ///< the details as the editor last opened
    ClientCardFace m_face;
    ui::Popover* m_popover;
};

/// The editor in the card's popover: "Client name", "Email" and "Nickname (for slideshow)".
QWidget* makeClientEditor(store::OrderBook& orders, QWidget* parent = nullptr);

}  // namespace corvane::show
