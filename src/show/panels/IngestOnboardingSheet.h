#pragma once
// The sheet that greets a new viewing after its photos came in: the brand logo, how many photos the Folio
// holds, the client's name, e-mail address and nickname (written to the order book at each keystroke, so they stay
// whatever the answer), "Not now" and "Save Folio". However it closes, the Folio is marked changed and the
// save scheduled. "Save Folio" closes it once the Folio file is written; a failed write is told and the sheet
// stays open. Main thread; the Show screen creates and presents it; the open Folio outlives it.

#include "show/panels/ClientDetails.h"
#include "ui/Sheet.h"

#include <QString>

#include <cstdint>
#include <memory>

class QLabel;

namespace corvane::store {
class FolioActions;
class OrderBook;
class PhotoLibrary;
}  // namespace corvane::store
namespace corvane::ui {
class Button;
}

namespace corvane::show {

/// "1 photo imported", "N photos imported" (0 included).
QString importedCountText(std::int64_t photoCount);
/// "Save Folio" needs a name that is not empty once spaces and tabs are trimmed.
bool canSaveFolio(const QString& customerName);

class IngestOnboardingSheet : public ui::Sheet {
    Q_OBJECT
public:
    IngestOnboardingSheet(store::PhotoLibrary& photos, store::OrderBook& orders, store::FolioActions& folio,
                          QWidget* parent = nullptr);

    ui::Button* notNowButton() const { return m_notNow; }
    ui::Button* saveButton() const { return m_save; }
    QString countText() const;
    /// True from "Save Folio" until the file is written or the write failed.
    bool isSaving() const { return m_saving; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void save();
    void setSaving(bool saving);

    store::PhotoLibrary& m_photos;
    store::OrderBook& m_orders;
    store::FolioActions& m_folio;
    QLabel* m_count;
    ui::Button* m_notNow;
    ui::Button* m_save;
    bool m_saving = false;
    /// The client's details as the Folio file last held them (as the sheet opened, or as it saved them); shared
    /// with the close handler, which runs when the sheet itself is gone.
    std::shared_ptr<ClientDetails> m_kept;
};

}  // namespace corvane::show
