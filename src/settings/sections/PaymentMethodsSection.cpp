#include "settings/sections/PaymentMethodsSection.h"

#include "settings/fields/AddButton.h"
#include "settings/kit/SettingsPageContext.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane::settings {

void addPaymentMethod(AppSettings& settings) { settings.paymentMethods.push_back(QStringLiteral("New method")); }

void removePaymentMethod(AppSettings& settings, qsizetype position) {
    auto& methods = settings.paymentMethods;
    if (position >= 0 && position < qsizetype(methods.size())) methods.erase(methods.begin() + position);
}

void renamePaymentMethod(AppSettings& settings, qsizetype position, const QString& name) {
    auto& methods = settings.paymentMethods;
    if (position >= 0 && position < qsizetype(methods.size())) methods[std::size_t(position)] = name;
}

QWidget* paymentsSection(SettingsPageContext& context) { return new PaymentMethodsSection(context.catalogue); }

PaymentMethodsSection::PaymentMethodsSection(store::StudioCatalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    QLabel* hint = ui::makeLabel(QStringLiteral("Offered when you record a payment in the cart."),
                                 ui::textFont(ui::TextStyle::Caption), ui::colors::secondaryLabel());
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_add = makeAddButton(QStringLiteral("Add method"));
    connect(m_add, &QAbstractButton::clicked, this, [this] { m_catalogue.editSettings(addPaymentMethod); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(hint);
    layout->addLayout(m_rowsLayout);
    layout->addWidget(m_add, 0, Qt::AlignLeft);

    connect(&catalogue, &store::StudioCatalogue::pricingSettingsChanged, this, &PaymentMethodsSection::showMethods);
    showMethods();
}

PaymentMethodsSection::Row PaymentMethodsSection::makeRow(qsizetype position) {
    auto* holder = new QWidget;
    auto* name = new QLineEdit(holder);
    name->setPlaceholderText(QStringLiteral("Method"));
    name->setAccessibleName(QStringLiteral("Method"));
    name->setMinimumWidth(220);
    // Every keystroke is stored as typed. The position is checked on writing, so a field whose row has just
    // gone can never write past the end of the list.
    connect(name, &QLineEdit::textEdited, this, [this, position](const QString& text) {
        m_catalogue.editSettings([&](AppSettings& s) { renamePaymentMethod(s, position, text); });
    });
    auto* remove = new ui::Button({}, ui::ButtonStyle::Borderless, ui::ControlSize::Regular, holder);
    remove->setSymbol(QStringLiteral("trash"));
    remove->setDestructive(true);
    remove->setAccessibleName(QStringLiteral("Remove method"));
    connect(remove, &QAbstractButton::clicked, this, [this, position] {
        m_catalogue.editSettings([position](AppSettings& s) { removePaymentMethod(s, position); });
    });
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(name, 0, Qt::AlignVCenter);
    row->addWidget(remove, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return {holder, name, remove};
}

void PaymentMethodsSection::showMethods() {
    const std::vector<QString>& methods = m_catalogue.settings().paymentMethods;
    // Rows stand for positions, so only the last ones come and go; the names shown move up instead. A row
    // may go while its own trash button is still delivering the click, hence the deferred delete.
    while (m_rows.size() > methods.size()) {
        QWidget* holder = m_rows.back().holder;
        m_rows.pop_back();
        holder->hide();
        holder->deleteLater();
    }
    while (m_rows.size() < methods.size()) {
        m_rows.push_back(makeRow(qsizetype(m_rows.size())));
        m_rowsLayout->addWidget(m_rows.back().holder);
    }
    for (std::size_t i = 0; i < methods.size(); ++i)
        // Only a changed name is set, so the cursor of someone typing stays where it is.
        if (m_rows[i].name->text() != methods[i]) m_rows[i].name->setText(methods[i]);
}

}  // namespace corvane::settings
