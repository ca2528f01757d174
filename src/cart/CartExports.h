#pragma once
// The cart's exports of the active customer's order: the order PDF saved where the user chooses and opened,
// the Light Blue XML file, and the hand-off to the studio's CRM (the PDF and the XML to the hosted backend).
// What each reads from the order book and the settings, the names it proposes and the sentences the "Order" alert
// shows; the files are written by the order-document writers, the PDF as a job. Main thread; owned by the cart screen,
// whose state outlives it.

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
namespace corvane::store {
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::cart {

class CartScreenState;

struct CartExportHooks {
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

    /// "Order PDF…": asks where, writes the PDF there (replacing a file, refusing a link, a folder or a pipe)
    /// and opens it.
    void saveOrderPDF();
    /// "Light Blue…": asks where and writes the order's Light Blue XML there (replacing a file, refusing a link,
    /// a folder or a pipe).
    void exportLightBlueXML();
    /// "Send to Corvane CRM": writes the PDF to a temporary file, then hands the order over in the background.
    void makeCRMOrderPDF();
    /// Waits for the PDF job under way and delivers it (tests).
    void waitForPdf();

private:
    QDateTime now() const;

    const store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    CartScreenState& m_state;
    CartExportHooks m_hooks;
    std::shared_ptr<jobs::Job> m_pdfJob;
    QNetworkAccessManager* m_network = nullptr;
};

}  // namespace corvane::cart
