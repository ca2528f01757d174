#pragma once
// The Buy screen's keyboard: Escape closes the product compare or clears the photo comparison (even while
// a field is being edited), Command-A and -D act on the strip (Command-Z is Edit ▸ Undo), "+", "=", "-" and "0"
// zoom the photo comparison, V switches black and white, Q opens the quick tag, 1, 2 and 3 decide, F
// favourites and a tag's letter toggles that tag. The decision is made at once from the state at key time;
// the change is returned as `later`, for the caller to hand to the key monitor's later(), which runs it after
// the event and before the next press is judged. Command is Control here, Control is Meta and Option is
// Alt. Plain functions; main thread.
//
// The keys are declared with their chords in the command registry (ui/section/SectionCommands.h), which this
// screen asks which command's chord a press is, and read here for the reasons choose/ChooseKeys.h gives; Escape must
// also reach the screen while a field is being edited. Save new design (Ctrl+E) is a command the framed designer
// answers.

#include "choose/ChooseKeys.h"
#include "buy/screen/StripActions.h"

namespace corvane::buy {

class BuyState;

/// Decides whether the Buy screen takes `press` and what it does; `prefetch` preloads the photos a decision
/// walk steps onto.
choose::ChooseKeyResult handleBuyKey(BuyState& state, const choose::ChooseKeyPress& press, Prefetch prefetch = {});

}  // namespace corvane::buy
