#pragma once
// What the sections of the settings page ask of the page that shows them: the context it was opened with,
// the confirmation before overwriting or deleting data, the legal-text sheet, the objects the page keeps on
// their behalf (made on first use, alive as long as the page), and the signal that the sections shown leave
// the screen. The base of the page itself (SettingsView), which lays the sections out by tab; a section
// holds it by pointer, never the page's own type. Main thread; owned by the shell's detail area.

#include "settings/kit/SettingsPageContext.h"
#include "ui/account/LegalDoc.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <typeindex>
#include <unordered_map>

namespace corvane::ui {
class Sheet;
}

namespace corvane::settings {

class SettingsPage : public QWidget {
    Q_OBJECT
public:
    ~SettingsPage() override;

    /// The context the page gives its sections' content.
    SettingsPageContext& context() { return m_context; }

    /// The page's confirmation before overwriting or deleting data: an alert with `title`, `message` and
    /// the buttons "Continue" and "Cancel"; true only for "Continue". Blocks until answered.
    bool confirmContinue(const QString& title, const QString& message);
    /// Shows `doc` in the legal-text sheet over the page (another document replaces it).
    void showLegal(ui::LegalDoc doc);
    const std::optional<ui::LegalDoc>& showingLegal() const { return m_showingLegal; }
    ui::Sheet* legalSheet() const;

    /// The page's own object of type `T`, made on first use as `new T(*this)` and kept, the same one,
    /// until the page goes (the page owns it: T must be a QObject). For state that sections share or that
    /// must outlive a section's content, which goes whenever its section closes: the customer-screen
    /// calibration with its presentation is one. Work that must end when the section leaves the screen
    /// (while collapsing it must not end it) listens to `sectionsLeaving()`.
    template <class T>
    T& pageObject() {
        QObject*& slot = m_pageObjects[std::type_index(typeid(T))];
        if (!slot) {
            slot = new T(*this);
            slot->setParent(this);
        }
        return static_cast<T&>(*slot);
    }

Q_SIGNALS:
    /// The sections shown so far leave the screen: another tab was chosen, or the page is left.
    void sectionsLeaving();

protected:
    /// `context`'s objects must outlive the page; its `page` becomes this page.
    explicit SettingsPage(SettingsPageContext context, QWidget* parent = nullptr);

private:
    SettingsPageContext m_context;
    std::optional<ui::LegalDoc> m_showingLegal;
    QPointer<ui::Sheet> m_legalSheet;
    std::unordered_map<std::type_index, QObject*> m_pageObjects;
};

}  // namespace corvane::settings
