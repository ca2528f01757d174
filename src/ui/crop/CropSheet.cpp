#include "ui/crop/CropSheet.h"

#include "platform/Text.h"
#include "store/photos/ImageCache.h"
#include "ui/Button.h"
#include "ui/Labels.h"
#include "ui/Sheet.h"
#include "ui/Tokens.h"
#include "ui/crop/CropArea.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace corvane::ui {

CropSheet::CropSheet(const ImageItem& photo, ImageCache& images, QWidget* parent) : QWidget(parent) {
    // Holds the keyboard focus so that Return and Escape reach its shortcuts.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    auto* title = makeLabel(QStringLiteral("Crop — ") + platform::isolated(photo.filename),
                            textFont(TextStyle::Headline), colors::label(), this);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignHCenter);
    auto* hint = makeLabel(QStringLiteral("Drag inside the box to move it, or a corner to resize."),
                           textFont(TextStyle::Caption), colors::secondaryLabel(), this);
    hint->setAlignment(Qt::AlignHCenter);
    m_area = new CropArea(photo.crop, this);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_reset = new Button(QStringLiteral("Reset"), ButtonStyle::Bordered, ControlSize::Regular, this);
    m_cancel = new Button(QStringLiteral("Cancel"), ButtonStyle::Bordered, ControlSize::Regular, this);
    m_apply = new Button(QStringLiteral("Apply Crop"), ButtonStyle::Prominent, ControlSize::Regular, this);
    buttons->addWidget(m_reset);
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);

    layout->addWidget(title);
    layout->addWidget(hint);
    layout->addWidget(m_area, 1);
    layout->addLayout(buttons);

    connect(m_reset, &QAbstractButton::clicked, m_area, &CropArea::reset);
    connect(m_cancel, &QAbstractButton::clicked, this, &CropSheet::cancelled);
    connect(m_apply, &QAbstractButton::clicked, this, &CropSheet::apply);
    // Shortcuts go before the dialog's own Escape handling, so Escape is the sheet's "Cancel".
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &CropSheet::cancelled);
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, &CropSheet::apply);
    }

    QPointer<CropArea> area = m_area;
    images.thumbnail(photo.originalPath, 1800, this, [area](const QImage& image) {
        if (area) area->setImage(image);
    });
}

void CropSheet::apply() { Q_EMIT applied(m_area->editor().result()); }

Sheet* presentCropSheet(QWidget* parent, const ImageItem& photo, ImageCache& images,
                        std::function<void(std::optional<CropRect>)> apply, std::function<void()> cancel) {
    auto* sheet = new Sheet(parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setFixedSize(CropSheet::sheetSize);
    auto* content = new CropSheet(photo, images);
    sheet->setContent(content);
    // However the sheet goes without a choice (Escape reaching the dialog, its close box), it counts as "Cancel".
    auto decided = std::make_shared<bool>(false);
    QObject::connect(content, &CropSheet::applied, sheet, [apply, decided](std::optional<CropRect> crop) {
        *decided = true;
        apply(crop);
    });
    QObject::connect(content, &CropSheet::cancelled, sheet, [cancel, decided] {
        *decided = true;
        cancel();
    });
    QObject::connect(sheet, &Sheet::closed, sheet, [cancel, decided] {
        if (!*decided) cancel();
    });
    sheet->present();
    content->setFocus();
    return sheet;
}

}  // namespace corvane::ui
