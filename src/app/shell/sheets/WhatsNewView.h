#pragma once
// The What's New sheet after an update: "What's new", the version updated to, and each change-log entry
// since the version last seen (with its version line only when there are several), in a list that scrolls
// beyond 320 points; "Continue" (or Return) dismisses it. No state; main thread.

#include "model/ChangeLog.h"

#include <QWidget>

#include <functional>
#include <vector>

namespace corvane::ui {
class Button;
}

namespace corvane::app {

class WhatsNewView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 440;
    static constexpr int kListMaxHeight = 320;

    WhatsNewView(std::vector<ChangeEntry> entries, std::function<void()> onDismiss, QWidget* parent = nullptr);

    ui::Button* continueButton() const { return m_continue; }
    /// The scrolling list of entries.
    QWidget* list() const { return m_list; }

private:
    ui::Button* m_continue = nullptr;
    QWidget* m_list = nullptr;
};

}  // namespace corvane::app
