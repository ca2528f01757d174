#include "cart/CartExports.h"

#include "cart/CartScreenState.h"
#include "jobs/Job.h"
#include "make/documents/LightBlueXml.h"
#include "make/documents/OrderPdf.h"
#include "make/order/OrderDocumentNames.h"
#include "platform/FileChooser.h"
#include "services/CrmHandoff.h"
#include "services/Future.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "store/cart/OrderTotals.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QUuid>

namespace corvane::cart {

namespace {

make::OrderPdfRequest cartPdfRequest(const store::OrderBook& orders, const AppSettings& settings,
                                     const QDateTime& when) {
    const CustomerOrder& order = orders.activeOrder();
    make::OrderPdfRequest request;
    request.lines = order.cart;
    request.settings = settings;
    request.orderNotes = order.orderNotes;
    request.dateText = make::longDateText(when);
    request.orderNumber = make::orderNumber(when, std::int64_t(order.cart.size()));
    request.customerName = order.customerName;
    request.payments = order.payments;
    request.totals = orders.orderTotals();
    return request;
}

/// What the CRM receives of the active order as it is now: its row and its Light Blue text.
services::CrmOrder cartCrmOrder(const store::OrderBook& orders, const AppSettings& settings, const QDateTime& when) {
    const CustomerOrder& order = orders.activeOrder();
    const store::OrderTotals totals = orders.orderTotals();
    return {
        .customerName = order.customerName,
        .customerEmail = order.customerEmail,
        .lines = order.cart,
        .notes = order.orderNotes,
        .priceAdjustment = order.priceAdjustment,
        .items = totals.items,
        .adjustment = totals.adjustment,
        .net = totals.net,
        .vat = totals.vat,
        .gross = totals.gross,
        .currency = settings.currencyCode,
        .lightBlueXml = make::MakeRunner::writeLightBlueXML(order.cart, settings, order.customerName,
                                                            order.customerEmail, order.orderNotes, totals.gross,
                                                            order.priceAdjustment, order.payments, when),
    };
}

/// The save panel for one of the order's files: `message`, the proposed base name, the day stamp and
/// `extension`. The chosen path, or none when cancelled.
std::optional<QString> cartChooseExportFile(const store::OrderBook& orders, const QDateTime& when,
                                            const QString& message, const QString& extension) {
    platform::SaveRequest request;
    request.message = message;
    request.suggestedName = make::proposedOrderBaseName(orders.activeOrder().customerName) + QLatin1Char(' ') +
                            make::dayStamp(when) + QLatin1Char('.') + extension;
    request.extensions = {extension};
    request.kind = platform::FileKind::exports;
    return platform::FileChooser::instance().chooseToSave(request);
}

/// The "Order" alert for an export that failed: `sentence`, and why when the chosen file was refused (a link,
/// a folder, a pipe), since picking another name is then the way on.
QString cartExportFailure(const QString& sentence, const make::DocumentError& error) {
    if (error.kind != make::DocumentError::Kind::refused) return sentence;
    return sentence + QStringLiteral("\n\n") + error.reason;
}

/// The "Order" alert for a hand-off to the CRM that failed, `why` being the error's description.
QString crmFailure(const QString& why) { return QStringLiteral("Couldn't send to CRM: ") + why; }

}  // namespace

CartExports::CartExports(const store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                         CartScreenState& state, CartExportHooks hooks, QObject* parent)
    : QObject(parent), m_orders(orders), m_catalogue(catalogue), m_state(state), m_hooks(std::move(hooks)) {}

CartExports::~CartExports() {
    if (m_pdfJob) m_pdfJob->waitForDone();
}

QDateTime CartExports::now() const { return m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime(); }

void CartExports::whenPicturesArrive(const QDateTime& when, std::function<void(make::OrderPdfRequest)> write) {
    // The order as it is at the click; a line added a moment before may still be waiting for its picture, which
    // the PDF shows: it is put into the request when it arrives, while the window goes on answering.
    m_awaitingPictures = true;
    m_orders.whenPicturesDelivered(this, [this, request = cartPdfRequest(m_orders, m_catalogue.settings(), when),
                                          write = std::move(write)]() mutable {
        m_awaitingPictures = false;
        request.lines = m_orders.withDeliveredPictures(std::move(request.lines));
        write(std::move(request));
    });
}

void CartExports::saveOrderPDF() {
    if (pdfUnderWay()) return;
    const QDateTime when = now();
    const auto path = cartChooseExportFile(m_orders, when, QStringLiteral("Save the order PDF"), QStringLiteral("pdf"));
    if (!path) return;
    whenPicturesArrive(when, [this, file = *path](make::OrderPdfRequest request) {
        m_pdfJob = make::startOrderPDF(
            this, std::move(request), file, [this, file](std::expected<void, make::DocumentError> written) {
                m_pdfJob.reset();
                if (written) {
                    if (m_hooks.openFile) m_hooks.openFile(file);
                    return;
                }
                m_state.exportMessage =
                    cartExportFailure(QStringLiteral("Sorry — the PDF could not be created."), written.error());
                m_state.notify();
            });
    });
}

void CartExports::exportLightBlueXML() {
    const QDateTime when = now();
    const auto path = cartChooseExportFile(m_orders, when, QStringLiteral("Export the order as a Light Blue XML"),
                                           QStringLiteral("xml"));
    if (!path) return;
    const CustomerOrder& order = m_orders.activeOrder();
    // Composed straight into the file: a long order is never held whole in memory.
    const auto saved = make::MakeRunner::saveLightBlueXML(
        order.cart, m_catalogue.settings(), order.customerName, order.customerEmail, order.orderNotes,
        m_orders.orderTotals().gross, order.priceAdjustment, order.payments, when, *path);
    if (saved) return;
    m_state.exportMessage =
        cartExportFailure(QStringLiteral("Sorry — the Light Blue export could not be created."), saved.error());
    m_state.notify();
}

void CartExports::makeCRMOrderPDF() {
    if (m_state.sendingToCRM || pdfUnderWay()) return;
    const QDateTime when = now();
    // The row, like the documents, is the order at the click: another order or Folio may be opened while the
    // PDF waits for its pictures and is written.
    services::CrmOrder crm = cartCrmOrder(m_orders, m_catalogue.settings(), when);
    // An order the CRM would refuse is told at once, before its PDF is drawn for nothing; the hand-off checks
    // again before it sends anything.
    if (const auto checked = services::checkOrderForCRM(crm); !checked) {
        m_state.exportMessage = crmFailure(checked.error().description);
        m_state.notify();
        return;
    }
    m_state.sendingToCRM = true;
    m_state.notify();
    const QString temporary = QDir::tempPath() + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                              QStringLiteral(".pdf");
    whenPicturesArrive(when, [this, temporary, crm = std::move(crm)](make::OrderPdfRequest request) mutable {
        startCRMHandoff(std::move(request), temporary, std::move(crm));
    });
}

void CartExports::startCRMHandoff(make::OrderPdfRequest request, const QString& temporary, services::CrmOrder crm) {
    m_pdfJob = make::startOrderPDF(
        this, std::move(request), temporary,
        [this, temporary, crm = std::move(crm)](std::expected<void, make::DocumentError> written) mutable {
            m_pdfJob.reset();
            std::optional<QByteArray> pdf;
            if (QFile file(temporary); written && file.open(QIODevice::ReadOnly)) pdf = file.readAll();
            const auto finish = [this, temporary](const QString& message) {
                m_state.sendingToCRM = false;
                m_state.exportMessage = message;
                m_state.notify();
                QFile::remove(temporary);
            };
            const auto token = m_hooks.accessToken ? m_hooks.accessToken() : std::nullopt;
            if (!token) return finish(crmFailure(QStringLiteral("Sign in to send orders to the CRM.")));
            if (!m_network) m_network = new QNetworkAccessManager(this);
            const services::BackendConfig backend =
                m_hooks.backend ? m_hooks.backend() : services::BackendConfig::current();
            services::then(services::sendOrderToCRM(*m_network, backend, *token, std::move(crm), std::move(pdf)), this,
                           [finish](const std::expected<void, services::BackendError>& sent) {
                               finish(sent ? QStringLiteral("Sent to CRM — finalise it there next time you log in.")
                                           : crmFailure(sent.error().description));
                           });
        });
}

void CartExports::waitForPdf() {
    if (const auto job = m_pdfJob) job->finish();
}

}  // namespace corvane::cart
