#pragma once
// The contents of the "Export files" tab's step cards: the source folder with its check (step 1), what to
// copy (step 2), the destination with the folder name, its preview and the reveal option (step 3), and the
// row with the Make button. Each redraws from `update` with the tab's inputs; each edit goes through the
// callbacks the tab gives (which change the store). Widgets on the main thread, owned by their cards.

#include "make/order/OrderFolderRules.h"

#include <QWidget>

#include <functional>
#include <map>
#include <optional>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace corvane::ui {
class Button;
class ElidedLabel;
class Popover;
class ProgressSpinner;
class SymbolIcon;
}  // namespace corvane::ui

namespace corvane::make {

class MakeFolderButton;
class SourceBadgeBox;

/// Step 1: the source folder and its badge, or the note that the originals are gone and the locate button.
class SourceStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit SourceStatusPanel(std::function<void()> choose, QWidget* parent = nullptr);
    void update(const OrderFolderInputs& in);
    /// The status badge's text; empty without a folder, and while nothing is ordered (no badge is shown then).
    QString badgeText() const;
    /// The sentence shown in place of a folder (originals gone); empty beside a folder.
    QString noteText() const;
    /// The status badge: the capsule holding its symbol and text.
    QWidget* badge() const;
    ui::Button* locateButton() const { return m_locate; }

private:
    QWidget* m_missing = nullptr;
    QLabel* m_missingText = nullptr;
    QWidget* m_found = nullptr;
    ui::Button* m_locate = nullptr;
    ui::ElidedLabel* m_path = nullptr;
    QLabel* m_badge = nullptr;
    ui::SymbolIcon* m_badgeSymbol = nullptr;
    SourceBadgeBox* m_badgeBox = nullptr;
};

/// Step 2: the three include options and the subfolder options by category and by tag.
class CopyOptionsPanel : public QWidget {
    Q_OBJECT
public:
    struct Edits {
        std::function<void(std::function<void(AppSettings&)>)> settings;
        std::function<void(const QString& key, bool on)> subfolder;
    };
    CopyOptionsPanel(Edits edits, QWidget* parent = nullptr);
    void update(const OrderFolderInputs& in);
    /// The subfolder option of `key` ("yes", "tag:…"); null when not shown.
    QCheckBox* subfolderBox(const QString& key) const;
    QCheckBox* copyOrderedBox() const { return m_copyOrdered; }
    QCheckBox* orderPdfBox() const { return m_orderPdf; }
    QCheckBox* folioBox() const { return m_folio; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    /// Makes `box` the subfolder option of `key`: ticking it writes the key into the settings.
    QCheckBox* makeSubfolderBox(const QString& key, QCheckBox* box);
    void rebuildTags(const std::vector<TagDef>& tags);
    /// Shows `tags`: rebuilt when the tags themselves change, relabelled when only names or colours do.
    void showTags(const std::vector<TagDef>& tags);
    void layoutTags();

    Edits m_edits;
    QCheckBox* m_copyOrdered = nullptr;
    QCheckBox* m_orderPdf = nullptr;
    QCheckBox* m_folio = nullptr;
    std::map<QString, QCheckBox*> m_boxes;
    QLabel* m_noTags = nullptr;
    QLabel* m_tagsHeading = nullptr;
    QWidget* m_tagGrid = nullptr;
    QGridLayout* m_tagLayout = nullptr;
    std::vector<TagDef> m_shownTags;
    std::vector<QWidget*> m_tagCells;
    int m_columns = 0;
};

/// Step 3: where the order folder goes, its name template and label, the date tip, the preview of the
/// folder, and "Reveal in Finder when done".
class DestinationPanel : public QWidget {
    Q_OBJECT
public:
    struct Edits {
        std::function<void(std::function<void(AppSettings&)>)> settings;
        std::function<void()> chooseDestination;
    };
    DestinationPanel(Edits edits, QWidget* parent = nullptr);
    /// `folderName`: the order folder's name now; `destination`: where it goes (none: no preview).
    void update(const OrderFolderInputs& in, const QString& folderName, const std::optional<QString>& destination);
    QLineEdit* templateField() const { return m_template; }
    QLineEdit* labelField() const { return m_label; }
    QWidget* previewBox() const { return m_preview; }
    QCheckBox* sameAsSourceBox() const { return m_sameAsSource; }
    bool isDateTipOpen() const;

private:
    QWidget* buildFolderNameSection();
    QWidget* buildPreviewBox();
    void fillPreview(const std::vector<PreviewRow>& rows);

    Edits m_edits;
    QCheckBox* m_sameAsSource = nullptr;
    QWidget* m_destinationRow = nullptr;
    ui::ElidedLabel* m_destinationText = nullptr;
    QLineEdit* m_template = nullptr;
    QLineEdit* m_label = nullptr;
    ui::Popover* m_dateTip = nullptr;
    QWidget* m_preview = nullptr;
    QLabel* m_previewName = nullptr;
    ui::ElidedLabel* m_previewPath = nullptr;
    QVBoxLayout* m_previewRows = nullptr;
    std::vector<PreviewRow> m_shownRows;
    bool m_rowsShown = false;
    QCheckBox* m_reveal = nullptr;
};

/// The row under the cards: the status (copying with progress, why not ready, or ready), Cancel while a run
/// copies, and the Make button.
class MakeActionRow : public QWidget {
    Q_OBJECT
public:
    MakeActionRow(std::function<void()> make, std::function<void()> cancel, QWidget* parent = nullptr);
    /// `progress`: "Copying…" and how far, while running.
    void update(bool running, bool ready, const QString& message, const QString& progress);
    MakeFolderButton* makeButton() const { return m_make; }
    ui::Button* cancelButton() const { return m_cancel; }
    QString statusText() const;

private:
    ui::ProgressSpinner* m_spinner = nullptr;
    ui::SymbolIcon* m_symbol = nullptr;
    QLabel* m_status = nullptr;
    ui::Button* m_cancel = nullptr;
    MakeFolderButton* m_make = nullptr;
};

}  // namespace corvane::make
