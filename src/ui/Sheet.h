#pragma once
// A sheet: a dialog modal to its parent's window only, holding one content widget inside the sheet
// padding. It sits centred over that window, which is dimmed behind it, and is drawn as a panel with a
// hairline edge that casts a soft shadow onto the dimmed window. Inside it the accent is the brand coral
// (the palette's highlight role), so its buttons, links and selections wear the brand and not the system
// blue. However it closes (a button, Escape, code) it emits `closed()` once, so that the state flag that
// showed it is always cleared. Main thread; owned by its parent.

#include <QDialog>
#include <QPointer>

class QAbstractButton;

namespace corvane::ui {

class SheetBackdrop;

class Sheet : public QDialog {
    Q_OBJECT
public:
    /// Space between the sheet's edge and its content unless `setPadding` says otherwise.
    static constexpr int kDefaultPadding = 20;

    explicit Sheet(QWidget* parent = nullptr);
    ~Sheet() override;

    /// The sheet's content (owned by the sheet; a previous content is deleted).
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    /// Space between the sheet's edge and its content; 0 for content that lays out its own margins (the
    /// hairline edge stays free all the same).
    void setPadding(int padding);
    /// The button that Return and Enter click (the sheet's default action); none: those keys do nothing.
    void setDefaultButton(QAbstractButton* button);
    /// Whether Escape closes the sheet (it does unless a sheet closes only through its own buttons).
    void setEscapeCloses(bool closes) { m_escapeCloses = closes; }
    /// The button that Escape clicks instead of closing the sheet: for a sheet whose one way out is a button
    /// with an effect of its own. None: Escape closes the sheet as `setEscapeCloses` says.
    void setEscapeButton(QAbstractButton* button);
    /// Shows the sheet over its parent's window and returns at once; `closed()` tells when it is gone.
    void present();
    bool isOpen() const { return m_open; }
    /// The dimmed layer over the parent's window while the sheet is open; null otherwise.
    QWidget* backdrop() const;

Q_SIGNALS:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void markClosed();
    /// Centres the sheet over its parent's window (never above its top) and follows it with the backdrop.
    void place();
    QWidget* host() const;

    QWidget* m_content = nullptr;
    QPointer<SheetBackdrop> m_backdrop;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_escapeButton;
    bool m_escapeCloses = true;
    bool m_open = false;
};

}  // namespace corvane::ui
