#pragma once
// The import's progress in the Show screen's top row: a 140-wide bar, "Importing… 10/40" beside it, and a
// Cancel button that stops the import (photos already made stay). Follows the import's job (the store's
// newest import) through the job sheet's progress; shown only while an import runs. Owned by the Show
// screen's view; main thread.

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;

namespace corvane::jobs {
class Job;
}

namespace corvane::show {

class ShowScreen;

class ImportProgressRow : public QWidget {
    Q_OBJECT
public:
    explicit ImportProgressRow(ShowScreen& screen, QWidget* parent = nullptr);

    QString caption() const;

private:
    /// Follows the store's newest import, once per job.
    void follow();
    void refresh();

    ShowScreen& m_screen;
    QProgressBar* m_bar = nullptr;
    QLabel* m_caption = nullptr;
    std::weak_ptr<jobs::Job> m_followed;
};

}  // namespace corvane::show
