#pragma once
// The prompter of the running application: shows each prompt as a modal `AlertDialog` over the active
// window. `install()` makes it the process-wide prompter. Main thread.

#include "platform/Prompter.h"

namespace corvane::ui {

class WidgetPrompter : public platform::Prompter {
public:
    int ask(const platform::Prompt& prompt) override;

    /// Installs one application-lifetime widget prompter as the process-wide prompter.
    static void install();
};

}  // namespace corvane::ui
