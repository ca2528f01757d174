#pragma once
// The plain pages the shell shows where a screen has not been built yet: a page headed by its title
// (a section, the settings page) and a sheet body with its title and a "Done" button that closes it.
// Main thread; owned by whoever shows them.

#include <QWidget>

namespace corvane::app {

class TitledPage : public QWidget {
    Q_OBJECT
public:
    explicit TitledPage(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);
    QString title() const { return m_title; }

private:
    QString m_title;
};

/// A sheet's body: title, and "Done", which emits `done()`.
class SheetPage : public QWidget {
    Q_OBJECT
public:
    explicit SheetPage(const QString& title, QWidget* parent = nullptr);

Q_SIGNALS:
    void done();
};

/// The detail column's background: the window colour with a soft coral wash at the top.
class DetailBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit DetailBackdrop(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace corvane::app
