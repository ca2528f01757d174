#pragma once
// The "Room images" section, the Rooms tab's only one: the studio's room photos (the settings' roomScenes),
// on which the Buy screen shows products at true size. "Import…" takes photos through the open panel,
// checks each with the guarded image reading and hands those that read to the catalogue, which copies them in
// (the others are listed with their reason); each row shows the photo's thumbnail, its name (edited in
// place), its scale or "Not calibrated", "Calibrate…" (the page's calibration sheet) and delete, which asks
// nothing. Built by the page each time the section opens; main thread.

#include "platform/Prompter.h"
#include "settings/kit/ListSection.h"

class QLabel;

namespace corvane::platform {
class FileChooser;
}

namespace corvane::settings {

class PageSheets;
struct SettingsPageContext;

/// "0 rooms", "1 room", "2 rooms".
QString roomCountText(std::size_t count);
/// "Scale: %.1f px/in" of a calibrated room (C locale), "Not calibrated" otherwise.
QString roomScaleText(const RoomScene& room);
/// A photo of an import that could not be copied into the rooms folder, and the reason the system gave.
struct RoomImportFailure {
    QString fileName;
    QString reason;
};
/// The alert for the photos of one import that could not be copied in: "Loft.jpg could not be imported" (or
/// "2 room photos could not be imported"), each photo with the system's own reason.
platform::Prompt roomImportAlert(const std::vector<RoomImportFailure>& failures);

class RoomRow : public ListRow {
    Q_OBJECT
public:
    RoomRow(store::StudioCatalogue& catalogue, PageSheets* sheets, const QUuid& id, QWidget* parent = nullptr);
    void showStored() override;

    QLabel* thumbnail() const { return m_thumb; }
    QLineEdit* nameField() const { return m_name; }
    QLabel* scaleText() const { return m_scale; }
    ui::Button* calibrateButton() const { return m_calibrate; }
    ui::Button* deleteButton() const { return m_delete; }

private:
    store::StudioCatalogue& m_catalogue;
    QUuid m_id;
    QLabel* m_thumb;
    QLineEdit* m_name;
    QLabel* m_scale;
    ui::Button* m_calibrate;
    ui::Button* m_delete;
};

class RoomsSection : public ListSection {
    Q_OBJECT
public:
    RoomsSection(store::StudioCatalogue& catalogue, platform::FileChooser& files, platform::Prompter& prompter,
                 PageSheets* sheets, QWidget* parent = nullptr);

    RoomRow* row(std::size_t index) const { return static_cast<RoomRow*>(rows().at(index)); }
    QLabel* countText() const { return m_count; }
    /// The files of the last import that were not added, with their reasons; hidden when none.
    QLabel* skippedText() const { return m_skipped; }

protected:
    std::vector<QUuid> ids() const override;
    ListRow* makeRow(const QUuid& id) override;
    /// "Import…": the open panel, then each chosen photo checked and imported in the panel's order; the photos
    /// that could not be copied in are told in one alert, with the reason.
    void add() override;

private:
    platform::FileChooser& m_files;
    platform::Prompter& m_prompter;
    PageSheets* m_sheets;
    QLabel* m_count;
    QLabel* m_skipped;
};

/// The section's content as the page builds it.
QWidget* roomsSection(SettingsPageContext& context);

}  // namespace corvane::settings
