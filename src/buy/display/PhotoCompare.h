#pragma once
// The Buy screen's photo comparison (built by the strip's clicks, buy/screen/StripActions.h): a double-click
// narrows it, Previous and Next step through the comparisons left behind, and while photos are compared a
// read-only copy covers the customer screen, taking it from the product presentation and giving it back when
// the comparison ends. The comparison itself is the state's compare session. Owned by the Buy page with the
// state, which outlives it; main thread.

#include "choose/ComparisonHistory.h"

#include <QObject>
#include <QPointer>
#include <QUuid>

#include <optional>
#include <vector>

class QWidget;

namespace corvane::ui {
struct SectionContext;
}
namespace corvane::buy {

class BuyState;

class CustomerDisplay;

class PhotoCompare : public QObject {
    Q_OBJECT
public:
    /// `context` and `display` must outlive the comparison.
    PhotoCompare(BuyState& state, const ui::SectionContext& context, CustomerDisplay& display,
                 QObject* parent = nullptr);
    /// Closes the customer screen's copy; every comparison view built for it goes at once.
    ~PhotoCompare() override;

    BuyState& state() const { return m_state; }
    const ui::SectionContext& context() const { return m_context; }

    /// A double-click on a compared photo: keeps it and the highlighted photos.
    void narrow(const QUuid& id);
    /// Empties the comparison (the close button, "Show products", Escape).
    void clear();

    choose::ComparisonHistory history() const;
    void goBack();
    void goForward();
    /// Opens the customer screen's copy while photos are compared and there is a customer screen (taking
    /// the screen from the product); otherwise closes it and gives the screen back to the product.
    void updatePhotoCompareWindow();
    /// The Buy screen goes: the copy goes.
    void screenDisappeared();

Q_SIGNALS:
    void historyChanged();

private:
    void idsChanged();
    void keep(const choose::ComparisonHistory& history);
    using StepFn = std::optional<choose::ComparisonHistory::Set> (choose::ComparisonHistory::*)(
        const choose::ComparisonHistory::Set& current);
    /// Takes the comparison `move` gives from the history, and shows it.
    void step(StepFn move);

    BuyState& m_state;
    const ui::SectionContext& m_context;
    CustomerDisplay& m_display;
    std::vector<QUuid> m_before;
    /// The views built for the customer screen, which outlive a closed window until the event loop deletes it.
    std::vector<QPointer<QWidget>> m_views;
};

}  // namespace corvane::buy
