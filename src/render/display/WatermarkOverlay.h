#pragma once
// The studio's watermark over customer-display content: the text ("Copyright" and the company name) large,
// white at 28 % opacity with a faint shadow, shrunk to fit three quarters of the width on one line, centred.
// Shown while the "watermarkOn" preference is set, following it live; it never takes a click. Main thread.

#include "platform/Preferences.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace corvane::display {

/// The preference that switches the watermark on (default off).
inline constexpr const char* watermarkPreferenceKey = "watermarkOn";

class WatermarkOverlay : public QWidget {
    Q_OBJECT
public:
    /// An overlay drawing `text` while `preferences` has "watermarkOn" set; `preferences` must outlive it.
    WatermarkOverlay(platform::Preferences& preferences, QString text, QWidget* parent = nullptr);

    /// `content` (owned from now on) with a watermark laid over it, filling the returned widget.
    static std::unique_ptr<QWidget> over(std::unique_ptr<QWidget> content, platform::Preferences& preferences,
                                         const QString& text);

    /// Draws the watermark over `area` (whatever the preference says).
    static void paint(QPainter& painter, const QRectF& area, const QString& text);

    bool isOn() const;
    const QString& text() const { return m_text; }
    /// Draws `text` from now on (the studio renamed itself).
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::Preferences& m_preferences;
    QString m_text;
};

}  // namespace corvane::display
