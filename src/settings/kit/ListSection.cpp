#include "settings/kit/ListSection.h"

#include "settings/fields/AddButton.h"
#include "settings/kit/SectionForm.h"
#include "ui/Button.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace corvane::settings {

ui::Button* trashButton() {
    auto* button = new ui::Button({}, ui::ButtonStyle::Borderless);
    button->setSymbol(QStringLiteral("trash"));
    button->setDestructive(true);
    button->setAccessibleName(QStringLiteral("Delete"));
    return button;
}

QLineEdit* textField(const QString& placeholder, std::function<void(const QString&)> write) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    QObject::connect(field, &QLineEdit::textEdited, field, std::move(write));
    return field;
}

void showText(QLineEdit* field, const QString& text) {
    if (field->text() == text) return;
    field->setText(text);
    // A text longer than its field is read from its start, as a name is, while nobody types in it: setting it
    // leaves the cursor, and so the view, at its end.
    if (!field->hasFocus()) field->setCursorPosition(0);
}

ListSection::ListSection(store::StudioCatalogue& catalogue, std::uint8_t groups, Texts texts, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_rows([this](const QUuid& id, std::size_t) { return makeRow(id); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (!texts.topCaption.isEmpty()) column->addWidget(helpText(texts.topCaption));
    if (!texts.emptyCaption.isEmpty()) {
        m_emptyCaption = helpText(texts.emptyCaption);
        column->addWidget(m_emptyCaption);
    }
    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    column->addLayout(m_rowsLayout);
    m_add = makeAddButton(texts.addTitle);
    connect(m_add, &QAbstractButton::clicked, this, [this] { add(); });
    column->addWidget(m_add, 0, Qt::AlignLeft);
    if (!texts.bottomCaption.isEmpty()) column->addWidget(helpText(texts.bottomCaption));

    followSettingsGroups(catalogue, groups, this, [this] { showList(); });
}

void ListSection::showList() {
    // Only an add, a delete or a change from elsewhere changes the ids; the rows are cheap to make again.
    m_rows.show(*m_rowsLayout, ids());
    for (ListRow* row : m_rows.rows()) row->showStored();
    if (m_emptyCaption) m_emptyCaption->setVisible(m_rows.rows().empty());
}

}  // namespace corvane::settings
