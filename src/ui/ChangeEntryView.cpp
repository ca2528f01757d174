#include "ui/ChangeEntryView.h"

#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace corvane::ui {

QString ChangeEntryView::dateText(const Date& date) {
    return QLocale().toString(date.toDateTime().date(), QStringLiteral("d MMM yyyy"));
}

ChangeEntryView::ChangeEntryView(const ChangeEntry& entry, bool showVersionHeader, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (showVersionHeader) {
        auto* header = new QHBoxLayout;
        header->addWidget(
            makeLabel(QStringLiteral("Version ") + entry.version, textFont(TextStyle::Headline), colors::label(), this),
            0, Qt::AlignBaseline);
        header->addStretch(1);
        header->addWidget(makeLabel(dateText(entry.date), textFont(TextStyle::Caption), colors::secondaryLabel(), this),
                          0, Qt::AlignBaseline);
        column->addLayout(header);
    }
    // Each change behind its check mark; the text wraps and keeps its whole height.
    auto* changes = new QGridLayout;
    changes->setHorizontalSpacing(8);
    changes->setVerticalSpacing(8);
    changes->setColumnStretch(1, 1);
    int row = 0;
    for (const QString& change : entry.changes) {
        auto* mark = new SymbolIcon(QStringLiteral("checkmark.circle.fill"), 11, colors::brandCoral(), this);
        auto* text = makeLabel(change, textFont(TextStyle::Body), colors::label(), this);
        text->setWordWrap(true);
        text->setTextFormat(Qt::PlainText);
        changes->addWidget(mark, row, 0, Qt::AlignTop);
        changes->addWidget(text, row, 1);
        ++row;
    }
    column->addLayout(changes);
}

}  // namespace corvane::ui
