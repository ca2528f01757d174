#pragma once
// The cards of the digital-files designer's photo area: the header of a panel (symbol, title, count and an
// optional Clear) and the photo panel itself (header, the grid or a hint, and the add-to-cart control of its
// photos). Main thread; owned by the designer.

#include "model/ImageItem.h"
#include "ui/Button.h"
#include "ui/Card.h"

#include <QWidget>

#include <vector>

class QBoxLayout;
class QLabel;

namespace corvane::ui {
class ShellRequests;
class ThumbnailLoader;
class VerticalScroll;
}  // namespace corvane::ui
namespace corvane::buy {
class DigitalCartControl;
}

namespace corvane::buy {

class BuyState;
class DigitalPhotoGrid;

/// The cards of the photo area: rounded 14, control background, accent outline at 12 %, 14-point inset.
ui::CardStyle digitalPanelStyle();

/// A panel's header: the symbol in the accent colour, the title in the headline font, "(count)" in secondary,
/// then, when Clear is offered and the count is not 0, a plain "Clear" button.
class DigitalPanelHeader : public QWidget {
    Q_OBJECT
public:
    DigitalPanelHeader(const QString& symbol, const QString& title, bool offersClear, QWidget* parent = nullptr);
    void setCount(std::size_t count);
    QLabel* countLabel() const { return m_count; }
    ui::Button* clearButton() const { return m_clear; }

Q_SIGNALS:
    void clearClicked();

private:
    QLabel* m_count;
    ui::Button* m_clear = nullptr;
};

/// A header and its panel's control on one line, the control taking the rest of the width; on two lines, the
/// control under the header, where the width holds the two only squeezed.
class HeaderBesideControl : public QWidget {
    Q_OBJECT
public:
    /// Takes `header` and `control` (owned from now on).
    HeaderBesideControl(QWidget* header, QWidget* control, QWidget* parent = nullptr);
    /// As wide as the wider of the two (narrower than both side by side, it stands them one above the other),
    /// as tall as the present form.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QBoxLayout* m_row;
    QWidget* m_header;
    QWidget* m_control;
};

/// A photo panel: header, then the grid of its photos (or, empty, the hint when one is given), then its
/// add-to-cart control. The grid scrolls inside the panel when the panel is given less height than its photos
/// need, so the control keeps its place under them whatever their number.
class DigitalPhotoPanel : public QWidget {
    Q_OBJECT
public:
    DigitalPhotoPanel(BuyState& state, ui::ShellRequests& shell, ui::ThumbnailLoader& thumbnails, const QString& symbol,
                      const QString& title, bool offersClear, const QString& emptyHint, QWidget* parent = nullptr);
    void setPhotos(std::vector<ImageItem> photos);

    DigitalPanelHeader* header() const { return m_header; }
    DigitalPhotoGrid* grid() const { return m_grid; }
    /// The scroll area the grid scrolls in.
    ui::VerticalScroll* photoScroll() const { return m_photos; }
    QLabel* hint() const { return m_hint; }
    DigitalCartControl* control() const { return m_control; }

private:
    DigitalPanelHeader* m_header;
    DigitalPhotoGrid* m_grid;
    ui::VerticalScroll* m_photos;
    QLabel* m_hint = nullptr;
    DigitalCartControl* m_control;
};

}  // namespace corvane::buy
