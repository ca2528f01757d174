#pragma once
// The Show screen's rules as plain functions: which screen the slideshow goes to, what a key press does, the import
// caption, when to offer the onboarding sheet, and what Play hands to the slideshow. Pure computation on values; any
// thread.

#include "model/AppSettings.h"
#include "platform/ScreenDirectory.h"
#include "slideshow/AutoPlan.h"

#include <QString>
#include <Qt>

#include <cstdint>
#include <optional>
#include <vector>

namespace corvane::show {

/// The customer screen when none is chosen: the second of `screens` when there are two or more, else the
/// first; none without screens or when that screen has no number.
std::optional<quint32> defaultDisplayChoice(const std::vector<platform::ScreenEntry>& screens);
/// The choice after the screen list changed: `chosen` while a screen of `screens` has that number, else the
/// default choice.
std::optional<quint32> repairedDisplayChoice(const std::vector<platform::ScreenEntry>& screens,
                                             std::optional<quint32> chosen);

/// One key press as the Show screen sees it.
struct ShowKeyPress {
    int key = 0;                     ///< Qt::Key
    bool normalWindowActive = true;  ///< an ordinary window of the application has the focus
    bool typing = false;             ///< a text field has the keyboard focus
    bool hasSelection = false;       ///< a photo of the running order is selected
    Qt::KeyboardModifiers modifiers = {};  ///< the modifiers held, which the command's chord judges
};
enum class ShowKeyAction { none, removeSelected, toggleBlackAndWhite };
/// Backspace or Delete asks to remove the selected photo; V flips its black and white; anything else, and
/// every key while typing, with a command key, in a customer window or with no selection, is not the
/// screen's. The keys are declared with their chords in the command registry (ui/section/SectionCommands.h),
/// which is asked which command's chord the press is; the screen's key monitor reads them, since a bare key
/// belongs to a text field that has the focus.
ShowKeyAction showKeyAction(const ShowKeyPress& press);

/// "Importing… 10/40": the photos done (the progress times the total, truncated) of the total; "Importing…"
/// while the total is not known yet.
QString importProgressText(double progress, std::int64_t total);

/// Whether the end of an import offers the onboarding sheet: an import has just ended (`wasImporting` and
/// not `isImporting`), the Folio has photos, the client has no name (spaces and tabs do not count), and this
/// screen has not offered it yet.
bool shouldOfferIngest(bool wasImporting, bool isImporting, bool hasPhotos, const QString& customerName,
                       bool alreadyOffered);

/// Whether Play can start a show in the settings' mode: always under manual timing, only with a ready plan
/// under Auto.
bool canPlay(const AppSettings& settings, const slideshow::AutoPlan& plan);

}  // namespace corvane::show
