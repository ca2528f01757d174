#pragma once
// The built-in manual as a sheet: the topics in a list on the left, the chosen topic's sections as cards
// on the right, always shown from the top when another topic is chosen. Links in the text open in the web
// browser and leave the sheet open; without a browser an alert gives the address. "Done" (or Return)
// closes it. Built each time it is shown, starting at the first topic; main thread.

#include "app/shell/WebPage.h"
#include "app/shell/sheets/HelpTopics.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
#include <vector>

class QScrollArea;

namespace corvane::ui {
class Button;
}

namespace corvane::app {

class HelpView : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{860, 640};

    /// `topics`: the manual (the compiled-in one unless a test gives its own).
    HelpView(std::function<void()> onClose, WebOpener openWebPage, std::vector<HelpTopic> topics = loadHelpTopics(),
             QWidget* parent = nullptr);

    int selection() const { return m_selection; }
    /// Shows topic `index` from its top; an index outside the list, or the topic shown, changes nothing.
    void select(int index);

    ui::Button* doneButton() const { return m_done; }
    const std::vector<HelpTopic>& topics() const { return m_topics; }
    /// The list row of topic `index`.
    QAbstractButton* topicRow(int index) const;
    QScrollArea* page() const { return m_page; }
    /// Opens a link of the text as a click on it does.
    void openLink(const QString& url);

private:
    void showTopic();

    std::vector<HelpTopic> m_topics;
    WebOpener m_openWebPage;
    int m_selection = 0;
    ui::Button* m_done = nullptr;
    std::vector<QAbstractButton*> m_rows;
    QScrollArea* m_page = nullptr;
};

}  // namespace corvane::app
