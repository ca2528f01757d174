#include "show/screen/ShowEmptyState.h"

#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/SymbolIcon.h"
#include "ui/Tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvane::show {

namespace {
constexpr int kSymbolSize = 52;
constexpr int kTextWidth = 420;
}  // namespace

ShowEmptyState::ShowEmptyState(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setSpacing(14);
    column->addStretch();
    auto* symbol =
        new ui::SymbolIcon(QStringLiteral("photo.on.rectangle.angled"), kSymbolSize, ui::colors::tertiaryLabel());
    column->addWidget(symbol, 0, Qt::AlignHCenter);
    column->addWidget(
        ui::makeLabel(QStringLiteral("No images yet"), ui::textFont(ui::TextStyle::Title3), ui::colors::label()), 0,
        Qt::AlignHCenter);
    QLabel* hint =
        ui::makeLabel(QStringLiteral("Drag JPGs or a folder here, or use Import. They\u2019ll be resized for "
                                     "smooth playback; your originals are never changed."),
                      ui::textFont(ui::TextStyle::Callout), ui::colors::secondaryLabel());
    hint->setWordWrap(true);
    hint->setAlignment(Qt::AlignHCenter);
    hint->setFixedWidth(kTextWidth);
    hint->setMinimumHeight(hint->heightForWidth(kTextWidth));
    column->addWidget(hint, 0, Qt::AlignHCenter);
    auto* import = new ui::Button(QStringLiteral("Import Images"), ui::ButtonStyle::Prominent);
    import->setSymbol(QStringLiteral("square.and.arrow.down"));
    connect(import, &QAbstractButton::clicked, this, &ShowEmptyState::importRequested);
    column->addWidget(import, 0, Qt::AlignHCenter);
    column->addStretch();
}

}  // namespace corvane::show
