#include "show/panels/IngestOnboardingSheet.h"

#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "platform/Text.h"
#include "show/panels/ClientDetails.h"
#include "show/panels/ClientFieldEditor.h"
#include "show/panels/PanelControls.h"
#include "show/panels/SaveViewingAsFolio.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "ui/BrandLogo.h"
#include "ui/Button.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace corvane::show {

namespace {

constexpr int kSheetWidth = 420;
constexpr int kPadding = 28;

}  // namespace

QString importedCountText(std::int64_t photoCount) {
    return QString::number(photoCount) + (photoCount == 1 ? QStringLiteral(" photo") : QStringLiteral(" photos")) +
           QStringLiteral(" imported");
}

bool canSaveFolio(const QString& customerName) { return !platform::trimSpacesAndTabs(customerName).isEmpty(); }

IngestOnboardingSheet::IngestOnboardingSheet(store::PhotoLibrary& photos, store::OrderBook& orders,
                                             store::FolioActions& folio, QWidget* parent)
    : ui::Sheet(parent), m_photos(photos), m_orders(orders), m_folio(folio) {
    setPadding(kPadding);
    auto* content = new QWidget;
    content->setFixedWidth(kSheetWidth - 2 * kPadding);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);

    auto* logo = new ui::BrandLogo(52, content);
    column->addWidget(logo, 0, Qt::AlignHCenter);

    auto* heading = new QVBoxLayout;
    heading->setSpacing(3);
    heading->addWidget(
        makeTextLabel(QStringLiteral("New viewing"), ui::TextStyle::Headline, ui::colors::label(), content), 0,
        Qt::AlignHCenter);
    m_count = makeTextLabel({}, ui::TextStyle::Caption, ui::colors::secondaryLabel(), content);
    heading->addWidget(m_count, 0, Qt::AlignHCenter);
    column->addLayout(heading);

    auto* fields = new QVBoxLayout;
    fields->setSpacing(12);
    const ClientFieldLook look{QFont::Normal, 4, -1};
    fields->addWidget(new ClientFieldEditor(orders, ClientField::name, QStringLiteral("Customer name"),
                                            QStringLiteral("Full name"), look, content));
    fields->addWidget(new ClientFieldEditor(orders, ClientField::email, QStringLiteral("Email (optional)"),
                                            QStringLiteral("name@example.com"), look, content));
    fields->addWidget(new ClientFieldEditor(orders, ClientField::nickname,
                                            QStringLiteral("Nickname for slideshow (optional)"),
                                            QStringLiteral("e.g. The Millers"), look, content));
    column->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    m_notNow = new ui::Button(QStringLiteral("Not now"), ui::ButtonStyle::Bordered, ui::ControlSize::Regular, content);
    m_save = new ui::Button(QStringLiteral("Save Folio"), ui::ButtonStyle::Prominent, ui::ControlSize::Large, content);
    m_save->setSymbol(QStringLiteral("tray.and.arrow.down"));
    buttons->addWidget(m_notNow);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    column->addLayout(buttons);
    setContent(content);
    setDefaultButton(m_save);
    setWindowTitle(QStringLiteral("New viewing"));

    connect(m_notNow, &QAbstractButton::clicked, this, &QDialog::close);
    connect(m_save, &QAbstractButton::clicked, this, &IngestOnboardingSheet::save);
    // Whatever was typed is kept, so every way out saves it with the Folio. The sheet also announces its
    // closing from its base destructor, when this part of it is gone: the handler needs only the Folio, the
    // orders and what it holds itself.
    m_kept = std::make_shared<ClientDetails>(clientDetails(orders));
    connect(this, &ui::Sheet::closed, this,
            [&folio, &orders, kept = m_kept] { saveClientDetails(folio, orders, *kept); });
    connect(&photos, &store::PhotoLibrary::itemsChanged, this, &IngestOnboardingSheet::refresh);
    followClientDetails(orders, this, [this] { refresh(); });
    refresh();
}

QString IngestOnboardingSheet::countText() const { return m_count->text(); }

void IngestOnboardingSheet::refresh() {
    m_count->setText(importedCountText(std::int64_t(m_photos.items().size())));
    m_save->setEnabled(!m_saving && canSaveFolio(m_orders.activeOrder().customerName));
    m_notNow->setEnabled(!m_saving);
}

void IngestOnboardingSheet::save() {
    if (m_saving || !canSaveFolio(m_orders.activeOrder().customerName)) return;
    const bool started = saveViewingAsFolio(
        {m_orders, m_folio, platform::FileChooser::instance(), platform::Prompter::instance()}, this,
        [this] {
            setSaving(false);
            // The Folio file now holds the details: closing changes nothing more.
            *m_kept = clientDetails(m_orders);
            close();
        },
        [this] { setSaving(false); });
    if (started) setSaving(true);
}

void IngestOnboardingSheet::setSaving(bool saving) {
    m_saving = saving;
    refresh();
}

void IngestOnboardingSheet::paintEvent(QPaintEvent* event) {
    ui::Sheet::paintEvent(event);
    QPainter painter(this);
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0, ui::colors::withOpacity(ui::colors::accentCoral(), 0.10));
    wash.setColorAt(1, Qt::transparent);
    // Inside the sheet's hairline edge.
    painter.fillRect(rect().adjusted(1, 1, -1, -1), wash);
}

}  // namespace corvane::show
