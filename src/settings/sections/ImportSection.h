#pragma once
// The content of the "Import" section of the Display & Presentation tab: the size of the display copies that
// the photo import makes, a studio setting, with a caption on what it costs. Built by the page each time the
// section opens; main thread.

#include <QWidget>

class QComboBox;

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::settings {

struct SettingsPageContext;

class ImportSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` belongs to the page and outlives the section.
    explicit ImportSection(store::StudioCatalogue& catalogue, QWidget* parent = nullptr);

    /// "1920 px", "2560 px", "3840 px (4K)", each holding its pixel count.
    QComboBox* sizePicker() const { return m_size; }

private:
    void showSettings();

    store::StudioCatalogue& m_catalogue;
    QComboBox* m_size;
};

/// The section's content as the page builds it.
QWidget* importSection(SettingsPageContext& context);

}  // namespace corvane::settings
