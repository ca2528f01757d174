#include "make/order/OrderFolderRun.h"

#include "make/documents/OrderPdf.h"
#include "make/order/FolderTemplate.h"
#include "make/order/OrderDocumentNames.h"
#include "make/order/OrderFolderRules.h"
#include "platform/DestinationFile.h"
#include "store/FolioActions.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/cart/OrderTotals.h"

#include <QFileInfo>
#include <QPointer>

#include <atomic>

namespace corvane::make {

/// Carries the copy's progress to the run on the main thread; the run's cancel reaches the job through it.
class OrderFolderRun::Sink : public jobs::ProgressSink {
public:
    explicit Sink(OrderFolderRun* run) : m_run(run) {}
    void setRange(int, int maximum) override {
        if (m_run) m_run->m_maximum = maximum, Q_EMIT m_run->progressChanged();
    }
    void setValue(int value) override {
        if (m_run) m_run->m_value = value, Q_EMIT m_run->progressChanged();
    }
    void setStatus(const QString& text) override {
        if (m_run) m_run->m_file = text, Q_EMIT m_run->progressChanged();
    }
    bool isCanceled() const override { return m_canceled.load(); }
    void cancel() { m_canceled = true; }

private:
    QPointer<OrderFolderRun> m_run;
    std::atomic<bool> m_canceled{false};
};

OrderFolderRun::OrderFolderRun(const store::PhotoLibrary& photos, const store::OrderBook& orders,
                               const store::StudioCatalogue& catalogue, store::FolioActions& folio, Hooks hooks,
                               QObject* parent)
    : QObject(parent),
      m_photos(photos),
      m_orders(orders),
      m_catalogue(catalogue),
      m_folio(folio),
      m_hooks(std::move(hooks)) {
    // The order book replaces its designs exactly when another Folio is opened or made.
    connect(&m_orders, &store::OrderBook::savedDesignsReplaced, this, [this] {
        if (m_running) m_folioReplaced = true;
    });
}

OrderFolderRun::~OrderFolderRun() {
    if (m_job) {
        m_job->cancel();
        m_job->waitForDone();
    }
}

QDateTime OrderFolderRun::now() const { return m_hooks.now ? m_hooks.now() : QDateTime::currentDateTime(); }

QString OrderFolderRun::currentFolderName() const {
    const AppSettings& settings = m_catalogue.settings();
    return resolveFolderName(settings.makeFolderTemplate, m_orders.activeOrder().customerName, settings.makeLabel,
                             now());
}

bool OrderFolderRun::start(const QString& destinationFolder, const QString& folderName,
                           const std::optional<QString>& source) {
    if (m_running) return false;
    // The order is the one at the click: the customer or the cart may change while the photos are copied.
    // Pictures still being drawn for its lines are waited for when its PDF is written, without holding the
    // window now.
    m_order = std::make_unique<OrderPdfRequest>(orderAsItIs(now()));
    m_folderName = folderName;
    m_takenName.reset();
    MakeRunner::CopyRequest request;
    request.photos = m_photos.items();
    request.orderedIDs = m_orders.orderedImageIDs();
    request.tags = m_photos.allTags();
    request.copyOrdered = m_catalogue.settings().makeCopyOrdered;
    for (const QString& key : m_catalogue.settings().makeSubfolders) request.subfolderKeys.append(key);
    const CustomerOrder& order = m_orders.activeOrder();
    const OrderFolderOwner owner{order.id, order.customerName};
    request.owner = owner;

    m_running = true;
    m_cancelled = false;
    m_value = m_maximum = 0;
    m_file.clear();
    m_extras.clear();
    m_notes.clear();
    m_troubles.clear();
    m_folioNote.clear();
    m_folioReplaced = false;
    m_sink = std::make_shared<Sink>(this);
    Q_EMIT runningChanged();
    Q_EMIT progressChanged();
    jobs::JobOptions options;
    options.progress = m_sink;
    m_job = jobs::start(
        this,
        [request, destinationFolder, folderName, source,
         owner](jobs::Job& job) -> std::expected<MakeRunner::Result, MakeRunner::CopyError> {
            // Another order's folder of this name is never written into: the order takes a free name.
            auto folder = MakeRunner::orderFolderFor(destinationFolder, folderName, owner);
            if (!folder) return std::unexpected(folder.error());
            MakeRunner::CopyRequest copy = request;
            copy.destination = *folder;
            copy.sourceFolder = source.value_or(*folder);
            return MakeRunner::copyOrderedImages(copy, &job);
        },
        [this](std::expected<MakeRunner::Result, MakeRunner::CopyError> outcome) { copied(std::move(outcome)); },
        options);
    return true;
}

void OrderFolderRun::cancel() {
    if (!m_running) return;
    // Whatever step the run is at, nothing starts after this: no order PDF, no Folio copy.
    m_cancelled = true;
    if (m_sink) m_sink->cancel();
    if (m_job) m_job->cancel();
}

void OrderFolderRun::waitForDone() {
    // The PDF job is started from the copy's completion, so keep finishing until no job is left.
    while (m_job && !m_job->isDelivered()) {
        const auto job = m_job;
        job->finish();
        if (m_job == job) break;
    }
}

void OrderFolderRun::copied(std::expected<MakeRunner::Result, MakeRunner::CopyError> outcome) {
    m_job.reset();
    if (!outcome) return end(failMessage(outcome.error()), platform::PromptStyle::Warning);
    m_result = std::move(*outcome);
    const QString orderFolder = m_result.destination;
    if (const QString taken = QFileInfo(orderFolder).fileName(); taken != m_folderName) {
        m_takenName = taken;
        m_notes.append(takenNameNote(m_folderName, taken));
    }
    // A cancelled or stopped copy is not a made order: nothing is added to it and nothing is revealed.
    if (m_result.cancelled || m_cancelled || m_result.stoppedBy) return endCancelledOrStopped();
    const AppSettings& settings = m_catalogue.settings();
    if (m_folioReplaced && (settings.makeIncludeOrderPDF || settings.makeIncludeFolio))
        m_troubles.append(
            QStringLiteral("Nothing else was saved into it: another Folio was opened while the photos "
                           "were copied."));
    writeOrderPdf(orderFolder, [this, orderFolder](bool written) {
        if (written) m_extras.append(QStringLiteral("order PDF"));
        if (m_cancelled) return endCancelledOrStopped();
        saveFolioCopy(orderFolder, [this, orderFolder](bool saved) {
            if (saved) m_extras.append(QStringLiteral("Folio"));
            if (m_cancelled) return endCancelledOrStopped();
            const QString message = finishMessage(m_result, m_extras, notes());
            if (m_catalogue.settings().makeRevealInFinder && m_hooks.reveal) m_hooks.reveal(orderFolder);
            end(message, finishStyle());
        });
    });
}

void OrderFolderRun::endCancelledOrStopped() {
    // What was made before the cancel is told as made; the rest is said not to be.
    if (m_cancelled) m_result.cancelled = true;
    end(finishMessage(m_result, m_extras, notes()), finishStyle());
}

QStringList OrderFolderRun::notes() const {
    // The copy being the open Folio is said first, since every later save goes there.
    QStringList notes = m_folioNote.isEmpty() ? QStringList{} : QStringList{m_folioNote};
    return notes + m_notes + m_troubles;
}

platform::PromptStyle OrderFolderRun::finishStyle() const {
    return finishedWithTrouble(m_result) || !m_troubles.isEmpty() ? platform::PromptStyle::Warning
                                                                  : platform::PromptStyle::Informational;
}

OrderPdfRequest OrderFolderRun::orderAsItIs(const QDateTime& when) const {
    const CustomerOrder& order = m_orders.activeOrder();
    OrderPdfRequest request;
    request.lines = order.cart;
    request.settings = m_catalogue.settings();
    request.orderNotes = order.orderNotes;
    request.dateText = longDateText(when);
    request.orderNumber = orderNumber(when, std::int64_t(order.cart.size()));
    request.customerName = order.customerName;
    request.payments = order.payments;
    request.totals = m_orders.orderTotals();
    return request;
}

void OrderFolderRun::writeOrderPdf(const QString& orderFolder, std::function<void(bool)> done) {
    if (!m_catalogue.settings().makeIncludeOrderPDF || !m_order || m_order->lines.empty() || m_folioReplaced)
        return done(false);
    // The lines' pictures still being drawn are part of the order: they are waited for, the window answering.
    m_orders.whenPicturesDelivered(this, [this,
                                          path = orderFolder + QLatin1Char('/') + m_takenName.value_or(m_folderName) +
                                                 QStringLiteral(".pdf"),
                                          done = std::move(done)]() mutable {
        // Cancelled meanwhile: as a PDF job cancelled while it writes, nothing is written.
        if (m_cancelled) return done(false);
        OrderPdfRequest request = std::move(*m_order);
        request.lines = m_orders.withDeliveredPictures(std::move(request.lines));
        m_job = startOrderPDF(
            this, std::move(request), path, [this, done = std::move(done)](std::expected<void, DocumentError> written) {
                m_job.reset();
                if (!written && written.error().kind == DocumentError::Kind::refused)
                    m_troubles.append(QStringLiteral("The order PDF was not saved: ") + written.error().reason);
                done(written.has_value());
            });
    });
}

void OrderFolderRun::saveFolioCopy(const QString& orderFolder, std::function<void(bool)> done) {
    if (!m_catalogue.settings().makeIncludeFolio || m_folioReplaced) return done(false);
    const QString path =
        orderFolder + QLatin1Char('/') + m_takenName.value_or(currentFolderName()) + QStringLiteral(".cvf");
    // The Folio's writer replaces a link rather than writing through it; one planted here is refused all the
    // same, as the order PDF's place is.
    if (auto writable = platform::checkWritableDestination(path); !writable) {
        m_troubles.append(QStringLiteral("The Folio copy was not saved: ") + writable.error());
        return done(false);
    }
    const QPointer<OrderFolderRun> alive(this);
    m_job =
        m_folio.startSaveFolio(path, [this, alive, path, done = std::move(done)](const store::FolioFileResult& saved) {
            if (!alive) return;
            m_job.reset();
            if (saved) {
                m_folioNote = openFolioNote(path);
                if (const QString notes = store::savedFolioNotesText(*saved, QStringLiteral("The Folio copy"));
                    !notes.isEmpty())
                    m_troubles.append(notes);
            } else if (!saved.error().canceled)
                m_troubles.append(QStringLiteral("The Folio copy was not saved. ") + saved.error().reason);
            done(saved.has_value());
        });
}

void OrderFolderRun::end(const QString& message, platform::PromptStyle style) {
    m_running = false;
    m_sink.reset();
    m_order.reset();
    Q_EMIT runningChanged();
    Q_EMIT finished(message, style);
}

}  // namespace corvane::make
