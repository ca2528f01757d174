#pragma once
// One collapsible section of the settings page: a tinted header row (the symbol on an accent tile, the
// title, an optional count badge, the open/closed chevron) that takes the click over its whole width, and
// under it, only while the section is open, the section's content on a card. The content is built when the
// section opens and deleted when it closes. Made by the page, which decides what a click does; main
// thread, owned by the page.

#include "settings/kit/SettingsSection.h"
#include "ui/KeyboardFocusRing.h"

#include <QAbstractButton>
#include <QColor>
#include <QPointer>

#include <cstdint>
#include <optional>

namespace corvane::ui {
class Card;
}

namespace corvane::settings {

/// The accent of every section card (sRGB 0.93 / 0.49 / 0.36), also worn by the album and print-box panes.
QColor settingsAccent();

/// The header row of a section; clicking it anywhere emits `clicked()`.
class SectionHeader : public ui::KeyboardFocusRing<QAbstractButton> {
    Q_OBJECT
public:
    SectionHeader(const QString& symbol, const QString& title, QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    /// None shows no badge; a count, zero and negatives included, shows it in plain decimal.
    void setCount(std::optional<std::int64_t> count);
    std::optional<std::int64_t> count() const { return m_count; }
    /// The badge's text ("12"), empty without a count.
    QString countText() const;
    /// Chooses the chevron: up while open, down while closed.
    void setExpanded(bool expanded);
    QString chevronSymbol() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize badgeSize() const;

    QString m_symbol;
    std::optional<std::int64_t> m_count;
    bool m_expanded = false;
};

class SectionCard : public QWidget {
    Q_OBJECT
public:
    /// The card of `section`, closed. `context` gives the content what it needs when it is built; it must
    /// outlive the card.
    SectionCard(const SettingsSection& section, SettingsPageContext& context, QWidget* parent = nullptr);

    const SettingsSection& section() const { return m_section; }
    SectionHeader* header() const { return m_header; }
    /// Opens (builds the content) or closes (deletes it); nothing when it already is so.
    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    /// The section's content while open; null while closed.
    QWidget* content() const { return m_content; }
    /// Reads the header's count from the catalogue again.
    void refreshCount();

private:
    const SettingsSection& m_section;
    SettingsPageContext& m_context;
    SectionHeader* m_header = nullptr;
    QPointer<ui::Card> m_body;
    QPointer<QWidget> m_content;
    bool m_expanded = false;
};

}  // namespace corvane::settings
