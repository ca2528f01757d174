#pragma once
// The cart's exports of the active customer's order: the order PDF saved where the user chooses and opened,
// the Light Blue XML file, and the hand-off to the studio's CRM (the PDF and the XML to the hosted backend).
// What each reads from the order book and the settings, the names it proposes and the sentences the "Order" alert
// shows; the files are written by the order-document writers, the PDF as a job. The PDF shows the lines' pictures,
// so it waits (without holding the window) for those still being drawn for lines just added. Main thread; owned
// by the cart screen, whose state outlives it.

#include "services/BackendConfig.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace corvane::jobs {
class Job;
}
namespace corvane::make {
struct OrderPdfRequest;
}
namespace corvane::services {
struct CrmOrder;
}
namespace corvane::store {
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::cart {

class CartScreenState;

struct CartExportHooks {
    /// The backend the CRM hand-off goes to; BackendConfig::current() when not set (tests set it).
    std::function<services::BackendConfig()> backend;
    /// Opens a saved PDF with its default application.
    std::function<void(const QString& path)> openFile;
    /// The signed-in user's access token for the CRM hand-off; none while nobody is signed in.
    std::function<std::optional<QByteArray>()> accessToken;
    /// Now (tests fix it).
    std::function<QDateTime()> now;
};

class CartExports : public QObject {
    Q_OBJECT
public:
    CartExports(const store::OrderBook& orders, const store::StudioCatalogue& catalogue, CartScreenState& state,
                CartExportHooks hooks, QObject* parent = nullptr);
    ~CartExports() override;

    /// "Order PDF…": asks where, writes the PDF of the order as it is then there (replacing a file, refusing a
    /// link, a folder or a pipe) and opens it. Pictures still being drawn for its lines are waited for first;
    /// one that could not be drawn leaves its line without one.
    void saveOrderPDF();
    /// "Light Blue…": asks where and writes the order's Light Blue XML there (replacing a file, refusing a link,
    /// a folder or a pipe).
    void exportLightBlueXML();
    /// "Send to Corvane CRM": writes the PDF to a temporary file (its lines' pictures waited for as for "Order
    /// PDF…"), then hands the order over in the background: its row, its Light Blue text and its PDF are all
    /// the order as it was at the click.
    void makeCRMOrderPDF();
    /// Waits for the PDF job under way and delivers it (tests). A PDF still waiting for pictures has no job yet.
    void waitForPdf();
    /// True from the click until the PDF under way (for "Order PDF…" or the CRM) is written.
    bool pdfUnderWay() const { return m_pdfJob || m_awaitingPictures; }

private:
    QDateTime now() const;
    /// Starts `write` with the order PDF request of the active order as it is now, once the pictures still being
    /// drawn for its lines have arrived and been put in; at once when none is being drawn.
    void whenPicturesArrive(const QDateTime& when, std::function<void(make::OrderPdfRequest)> write);
    /// Writes the PDF of `request` to `temporary`, then sends it with `crm`, the order's row.
    void startCRMHandoff(make::OrderPdfRequest request, const QString& temporary, services::CrmOrder crm);

    const store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    CartScreenState& m_state;
    CartExportHooks m_hooks;
    std::shared_ptr<jobs::Job> m_pdfJob;
    bool m_awaitingPictures = false;
    QNetworkAccessManager* m_network = nullptr;
};

}  // namespace corvane::cart
