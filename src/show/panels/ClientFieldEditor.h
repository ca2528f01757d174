#pragma once
// One labelled text field bound to a detail of the viewing's client (name, e-mail address or nickname): each
// keystroke is written to the order book at once, and a change made elsewhere (the cart, another editor) shows
// here without moving the cursor. Used by the client card's editor and the ingest onboarding sheet.
// Main thread; owned by its parent; the order book outlives it.

#include "show/panels/ClientDetails.h"

#include <QWidget>

class QLineEdit;

namespace corvane::show {

struct ClientFieldLook {
    QFont::Weight labelWeight = QFont::Normal;
    int spacing = 4;      ///< between the label and the field
    int fieldWidth = -1;  ///< fixed width of the field; -1: as wide as the editor
};

class ClientFieldEditor : public QWidget {
    Q_OBJECT
public:
    ClientFieldEditor(store::OrderBook& orders, ClientField field, const QString& label, const QString& placeholder,
                      const ClientFieldLook& look, QWidget* parent = nullptr);

    QLineEdit* lineEdit() const { return m_edit; }

private:
    void showStored();

    store::OrderBook& m_orders;
    ClientField m_field;
    QLineEdit* m_edit;
};

}  // namespace corvane::show
