#pragma once
// The welcome sheet of the first run: the product, the four sections of a viewing, the sample content,
// two next steps (set up the products, import the first photos) and "Get started", the sheet's default
// button. Only its buttons close it (Return and Escape click "Get started"), each through `onClose` first;
// the two next steps then ask the shell for the settings page or the photo import. Keeps no state; built
// each time it is shown; main thread.

#include <QColor>
#include <QWidget>

#include <functional>

class QAbstractButton;

namespace corvane::ui {
class Button;
class CommandRegistry;
class ShellRequests;
}  // namespace corvane::ui

namespace corvane::app {

class OnboardingView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{540, 660};

    /// `shell` and `commands` must outlive the view; `coral` is the sheet's highlight colour.
    OnboardingView(ui::ShellRequests& shell, ui::CommandRegistry& commands, std::function<void()> onClose,
                   const QColor& coral, QWidget* parent = nullptr);

    QAbstractButton* setUpProductsButton() const { return m_setUpProducts; }
    QAbstractButton* importPhotosButton() const { return m_importPhotos; }
    ui::Button* getStartedButton() const { return m_getStarted; }

private:
    std::function<void()> m_onClose;
    QAbstractButton* m_setUpProducts = nullptr;
    QAbstractButton* m_importPhotos = nullptr;
    ui::Button* m_getStarted = nullptr;
};

}  // namespace corvane::app
