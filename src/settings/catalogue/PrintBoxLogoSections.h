#pragma once
// The two print-box sections about the lid: "Logo" (the type's own logo, separate from the order-PDF logo:
// chosen through the open panel and checked before the catalogue copies it, shown in the row, then, while it
// reads, a lid preview with the logo's size and place and whether it is always added) and "Where the
// writing sits on the box" (a lid preview with sample writing and its place, and a button that centres
// it). The previews take their proportions from the type's first size and their colour from its first
// colour. Every slider move is one settings assignment; the logo's file operations are the store's. Built
// by the print-box detail; main thread.

#include "model/PrintBoxType.h"
#include "render/PrintBoxPreview.h"
#include "settings/catalogue/TypeAccess.h"

#include <QImage>
#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;
class QVBoxLayout;

namespace corvane::platform {
class FileChooser;
}
namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

/// A lid preview at a fixed width, centred in the row.
class LidPreview : public QWidget {
    Q_OBJECT
public:
    explicit LidPreview(QWidget* parent = nullptr);
    void showBox(const PrintBoxPreview& box);
    const PrintBoxPreview& box() const { return m_box; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PrintBoxPreview m_box;
};

/// A caption 76 points wide and a continuous slider over [minimum, maximum] bound to one double of the
/// type; no value is shown.
class LidSlider : public QWidget {
    Q_OBJECT
public:
    LidSlider(const QString& label, double minimum, double maximum, std::function<void(double)> write,
              QWidget* parent = nullptr);
    void showValue(double value);
    QSlider* slider() const { return m_slider; }
    /// The value the slider stands for now.
    double value() const;
    void setValue(double value);

private:
    double m_minimum;
    double m_maximum;
    std::function<void(double)> m_write;
    QSlider* m_slider;
};

/// The sample writing of the writing-position preview.
inline const char* const kSampleWriting = "The Harrington Family";

/// Adds the logo section's rows to `column`; they follow the type themselves.
class PrintBoxLogoSection : public QObject {
    Q_OBJECT
public:
    PrintBoxLogoSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, TypeRef<PrintBoxType> type,
                        QVBoxLayout* column, QWidget* owner);

    /// "Choose…": the open panel, then the file checked and, when it reads, copied in by the catalogue.
    void chooseLogo();

    QLabel* logoThumb() const { return m_thumb; }
    ui::Button* chooseButton() const { return m_choose; }
    ui::Button* removeButton() const { return m_remove; }
    /// Why the last chosen file was not used; hidden otherwise.
    QLabel* problemText() const { return m_problem; }
    LidPreview* preview() const { return m_preview; }
    LidSlider* sizeSlider() const { return m_size; }
    LidSlider* xSlider() const { return m_x; }
    LidSlider* ySlider() const { return m_y; }
    QCheckBox* alwaysToggle() const { return m_always; }

private:
    void showStored();

    store::StudioCatalogue& m_catalogue;
    platform::FileChooser& m_files;
    TypeRef<PrintBoxType> m_type;
    QLabel* m_thumb;
    ui::Button* m_choose;
    ui::Button* m_remove;
    QLabel* m_problem;
    QWidget* m_logoRows;
    LidPreview* m_preview;
    LidSlider* m_size;
    LidSlider* m_x;
    LidSlider* m_y;
    QCheckBox* m_always;
    std::optional<QString> m_shownPath;
    bool m_loaded = false;
    QImage m_logo;
};

/// Adds the writing-position section's rows to `column`.
class PrintBoxWritingSection : public QObject {
    Q_OBJECT
public:
    PrintBoxWritingSection(store::StudioCatalogue& catalogue, TypeRef<PrintBoxType> type, QVBoxLayout* column,
                           QWidget* owner);
    LidPreview* preview() const { return m_preview; }
    LidSlider* xSlider() const { return m_x; }
    LidSlider* ySlider() const { return m_y; }
    ui::Button* centreButton() const { return m_centre; }

private:
    void showStored();

    TypeRef<PrintBoxType> m_type;
    LidPreview* m_preview;
    LidSlider* m_x;
    LidSlider* m_y;
    ui::Button* m_centre;
};

}  // namespace corvane::settings
