#pragma once
// A shell that ignores every request, for a section page hosted without the main window (benchmarks and
// tests that build one page on its own).

#include "ui/section/SectionContext.h"

namespace corvane::ui {

class NoShellRequests final : public ShellRequests {
public:
    void selectSection(AppSection) override {}
    void openSettings(std::optional<SettingsTab>, std::optional<QString>) override {}
    void showCart() override {}
    void showWelcome() override {}
    void showShortcuts() override {}
    void showHelp() override {}
    void openCrop(const ImageItem&) override {}
    void showNotice(const QString&) override {}
};

}  // namespace corvane::ui
