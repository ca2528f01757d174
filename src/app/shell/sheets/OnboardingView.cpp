#include "app/shell/sheets/OnboardingView.h"

#include "app/shell/sheets/SheetParts.h"
#include "ui/BrandLogo.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Shapes.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"
#include "ui/section/MenuCommands.h"
#include "ui/section/SectionContext.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace corvane::app {

namespace {

using namespace corvane::ui;

/// The 42-point tile of a section's symbol: coral at 15 % behind the symbol in coral.
class IconTile : public QWidget {
public:
    IconTile(const QString& symbol, const QColor& coral, QWidget* parent) : QWidget(parent), m_coral(coral) {
        setFixedSize(42, 42);
        auto* icon = new SymbolIcon(symbol, 20, coral, this);
        icon->move(11, 11);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(continuousRoundedRect(QRectF(rect()), 10), colors::withOpacity(m_coral, 0.15));
    }

private:
    QColor m_coral;
};

QWidget* sectionRow(const QString& symbol, const QString& title, const QString& description, const QColor& coral) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(14);
    line->addWidget(new IconTile(symbol, coral, row), 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    text->addWidget(makeLabel(title, textFont(TextStyle::Headline), colors::label(), row));
    text->addWidget(wrappingLabel(description, textFont(TextStyle::Callout), colors::secondaryLabel(), row));
    line->addLayout(text, 1);
    return row;
}

/// A next step: symbol, title and subtitle, chevron, on a bordered rounded face; the whole face clicks.
class SuggestionButton : public QAbstractButton {
public:
    SuggestionButton(const QString& symbol, const QString& title, const QString& subtitle, const QColor& coral) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setText(title);
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 12, 12, 12);
        line->setSpacing(12);
        auto* icon = new SymbolIcon(symbol, 18, coral, this);
        icon->setFixedWidth(22);
        line->addWidget(icon, 0, Qt::AlignVCenter);
        auto* text = new QVBoxLayout;
        text->setSpacing(1);
        text->addWidget(makeLabel(title, textFont(TextStyle::Callout, QFont::Medium), colors::label(), this));
        text->addWidget(makeLabel(subtitle, textFont(TextStyle::Caption), colors::secondaryLabel(), this));
        line->addLayout(text, 1);
        line->addWidget(new SymbolIcon(QStringLiteral("chevron.right"), 10, colors::tertiaryLabel(), this), 0,
                        Qt::AlignVCenter);
        for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(continuousRoundedRect(r, 10), isDown() ? QColor(246, 246, 247) : colors::controlBackground());
        p.setPen(QPen(colors::withOpacity(colors::label(), 0.06), 1));
        p.drawPath(continuousRoundedRect(r, 10));
    }
};

}  // namespace

OnboardingView::OnboardingView(ShellRequests& shell, CommandRegistry& commands, std::function<void()> onClose,
                               const QColor& coral, QWidget* parent)
    : QWidget(parent), m_onClose(std::move(onClose)) {
    setObjectName(QStringLiteral("onboarding"));
    setFixedSize(kSize);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(0, 28, 0, 18);
    header->setSpacing(6);
    auto* logo = new BrandLogo(42, this);
    logo->setAccessibleName(QStringLiteral("Corvane View"));
    header->addWidget(logo, 0, Qt::AlignHCenter);
    header->addWidget(makeLabel(QStringLiteral("Your in-person photo sales studio"), textFont(TextStyle::Callout),
                                colors::secondaryLabel(), this),
                      0, Qt::AlignHCenter);
    column->addLayout(header);

    auto* content = new QWidget;
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(28, 28, 28, 28);
    stack->setSpacing(20);
    stack->addWidget(makeLabel(QStringLiteral("How it works"), textFont(TextStyle::Headline), colors::label()));
    const struct {
        const char *symbol, *title, *description;
    } sections[] = {
        {"play.rectangle.on.rectangle", "Show", "Play a beautiful slideshow for your client on a second screen."},
        {"checklist", "Choose", "Review the photos together and shortlist the favourites."},
        {"cart", "Buy", "Design frames, collages, wall art, prints and albums \u2014 and build the order."},
        {"hammer", "Make", "Wrap up the sale: tidy the files, the order PDF, and export the slideshow as a video."},
    };
    for (const auto& s : sections)
        stack->addWidget(sectionRow(QString::fromUtf8(s.symbol), QString::fromUtf8(s.title),
                                    QString::fromUtf8(s.description), coral));
    auto* divider = new QVBoxLayout;
    divider->setContentsMargins(0, 4, 0, 4);
    divider->addWidget(new Divider);
    stack->addLayout(divider);
    stack->addWidget(wrappingLabel(
        QStringLiteral(
            "We've included some sample frames and a sample slideshow song. You can get started right away!"),
        textFont(TextStyle::Callout), colors::label()));
    stack->addWidget(makeLabel(QStringLiteral("We suggest:"), textFont(TextStyle::Headline), colors::label()));
    m_setUpProducts = new SuggestionButton(QStringLiteral("cart"), QStringLiteral("Set up products"),
                                           QStringLiteral("Tell Corvane what you sell and for how much."), coral);
    m_importPhotos =
        new SuggestionButton(QStringLiteral("square.and.arrow.down"), QStringLiteral("Import your first photos"),
                             QStringLiteral("Drag in a folder, or use Import (Ctrl+I)."), coral);
    stack->addWidget(m_setUpProducts);
    stack->addWidget(m_importPhotos);
    stack->addStretch(1);
    column->addWidget(makeSheetScroll(content, this), 1);
    column->addWidget(new Divider);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->addWidget(makeLabel(QStringLiteral("You can reopen this from Settings \u2192 Account."),
                                textFont(TextStyle::Caption2), colors::tertiaryLabel(), this),
                      0, Qt::AlignVCenter);
    footer->addStretch(1);
    m_getStarted = new Button(QStringLiteral("Get started"), ButtonStyle::Prominent, ControlSize::Large, this);
    m_getStarted->setTint(coral);
    footer->addWidget(m_getStarted, 0, Qt::AlignVCenter);
    column->addLayout(footer);

    // Each button closes the sheet first and only then leads on.
    connect(m_getStarted, &QAbstractButton::clicked, this, [this] { m_onClose(); });
    connect(m_setUpProducts, &QAbstractButton::clicked, this, [this, &shell] {
        m_onClose();
        shell.openSettings(SettingsTab::products, std::nullopt);
    });
    connect(m_importPhotos, &QAbstractButton::clicked, this, [this, &commands] {
        m_onClose();
        commands.trigger(ui::commands::importImages);
    });
}

}  // namespace corvane::app
