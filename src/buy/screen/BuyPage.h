#pragma once
// The Buy section's page in the main window: it keeps the saved designs' pictures, the photo strip's pictures and
// what every designer needs for the window's life and makes a fresh Buy screen each time the section is shown,
// dropping it when the section is left, so that a visit starts from the initial state while the preferences, the
// store and what the page keeps carry over (a return to the section shows the strip's photos at once and makes only
// the designer it shows).
// Built once by the main window; main thread.

#include "buy/state/BuyCompareSession.h"

#include <QWidget>

namespace corvane::ui {
struct SectionContext;
class ThumbnailLoader;
}  // namespace corvane::ui

namespace corvane::buy {

class BuyView;
class KeptDesignerNeeds;
struct BuyPanes;

class BuyPage : public QWidget {
    Q_OBJECT
public:
    /// `context` and `panes` must outlive the page.
    BuyPage(const ui::SectionContext& context, const BuyPanes& panes, QWidget* parent = nullptr);
    ~BuyPage() override;

    BuyCompareSession& designs() { return m_designs; }
    /// The screen of the visit under way; null while the section is not shown.
    BuyView* view() const { return m_view; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    const ui::SectionContext& m_context;
    const BuyPanes& m_panes;
    BuyCompareSession m_designs;
    ui::ThumbnailLoader* m_thumbnails = nullptr;
    KeptDesignerNeeds* m_designerNeeds = nullptr;
    BuyView* m_view = nullptr;
};

/// The section factory the main window is given for the Buy section.
QWidget* makeBuySection(const ui::SectionContext& context);

}  // namespace corvane::buy
