/*
 * Gives the whole application one look: the Fusion style, a palette built from the colour tokens
 * and a few fixed greys, and the body font.
 */
#include "ui/Theme.h"

#include "ui/Tokens.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QToolTip>

namespace corvane::ui {

void applyTheme(QApplication& app) {
    // The factory returns null for a style it does not know, and the current style then stays; the
    // application takes ownership of the one it is given.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);

    QPalette pal;
    const QColor text = colors::label();
    pal.setColor(QPalette::Window, colors::windowBackground());
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Base, colors::controlBackground());
    pal.setColor(QPalette::AlternateBase, QColor(244, 245, 245));
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Button, colors::controlBackground());
    pal.setColor(QPalette::ButtonText, text);
    pal.setColor(QPalette::Highlight, colors::accent());
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Link, colors::accent());
    pal.setColor(QPalette::PlaceholderText, colors::tertiaryLabel());
    pal.setColor(QPalette::ToolTipBase, QColor(250, 250, 250));
    pal.setColor(QPalette::ToolTipText, text);
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Midlight, QColor(245, 245, 245));
    pal.setColor(QPalette::Mid, QColor(200, 200, 200));
    pal.setColor(QPalette::Dark, QColor(160, 160, 160));
    pal.setColor(QPalette::Shadow, QColor(0, 0, 0, 60));
    // Setting a role without a group, as above, sets it for every group, so the disabled colours
    // have to come after or they would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        pal.setColor(QPalette::Disabled, role, colors::tertiaryLabel());
    app.setPalette(pal);
    // Tool tips keep a palette of their own, so it is set separately.
    QToolTip::setPalette(pal);
    app.setFont(textFont(TextStyle::Body));
}

}  // namespace corvane::ui
