// Steps 1 and 2 of the "Export files" tab: the source folder card and the "What to copy" card.

#include "make/FilesTabPanels.h"
#include "make/MakeControls.h"
#include "model/JsonFwd.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/ElidedLabel.h"
#include "ui/KeepPlace.h"
#include "ui/Labels.h"
#include "ui/Shapes.h"
#include "ui/ShortenedCheckBox.h"
#include "ui/SymbolIcon.h"
#include "ui/TagColour.h"
#include "ui/Tokens.h"

#include <QCheckBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace corvane::make {

namespace colors = ui::colors;
using ui::TextStyle;

namespace {

QVBoxLayout* panelColumn(QWidget* owner, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

/// The tag chip's dot of a tag option: a 7-point circle in the tag's colour, shown before its name.
QIcon sourceCopyTagDot(const TagDef& tag) {
    QPixmap dot(14, 14);
    dot.setDevicePixelRatio(2);
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::tagColour(tag));
    painter.drawEllipse(QRectF(0, 0, 7, 7));
    return QIcon(dot);
}

void setOptionCount(QCheckBox* box, int count) {
    box->setEnabled(count > 0);
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(box->graphicsEffect());
    if (!dim) box->setGraphicsEffect(dim = new QGraphicsOpacityEffect(box));
    dim->setOpacity(count > 0 ? 1.0 : 0.4);
    box->setToolTip(subfolderHelpText(count));
}

void setCheckedQuietly(QCheckBox* box, bool checked) {
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

bool hasSubfolderKey(const AppSettings& settings, const QString& key) {
    return std::find(settings.makeSubfolders.begin(), settings.makeSubfolders.end(), key) !=
           settings.makeSubfolders.end();
}

}  // namespace

/// The source badge's capsule: its colour at 12 % behind the symbol and text. Painted here, not by a style
/// sheet, which would put back the text's earlier colour whenever it polished the badge again.
class SourceBadgeBox : public QWidget {
public:
    void setFill(const QColor& fill) {
        m_fill = fill;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        ui::paintCapsule(painter, rect(), m_fill);
    }

private:
    QColor m_fill;
};

SourceStatusPanel::SourceStatusPanel(std::function<void()> choose, QWidget* parent) : QWidget(parent) {
    auto* column = panelColumn(this, 0);
    m_missing = new QWidget;
    auto* missing = panelColumn(m_missing, 14);
    m_missingText = ui::makeLabel(QStringLiteral("The original files aren't where they were imported from."),
                                  ui::textFont(TextStyle::Callout), colors::secondaryLabel());
    missing->addWidget(m_missingText);
    m_locate = new ui::Button(QStringLiteral("Locate original images…"));
    m_locate->setSymbol(QStringLiteral("magnifyingglass"));
    connect(m_locate, &QAbstractButton::clicked, this, choose);
    missing->addWidget(m_locate, 0, Qt::AlignLeft);
    column->addWidget(m_missing);

    m_found = new QWidget;
    auto* found = panelColumn(m_found, 14);
    auto* folderRow = new QHBoxLayout;
    folderRow->setSpacing(8);
    folderRow->addWidget(new ui::SymbolIcon(QStringLiteral("folder.fill"), 14, coral()));
    m_path = new ui::ElidedLabel({}, TextStyle::Callout, colors::label());
    folderRow->addWidget(m_path, 1);
    auto* change = new ui::Button(QStringLiteral("Change…"));
    connect(change, &QAbstractButton::clicked, this, choose);
    folderRow->addWidget(change);
    found->addLayout(folderRow);
    m_badgeBox = new SourceBadgeBox;
    auto* badge = new QHBoxLayout(m_badgeBox);
    badge->setContentsMargins(10, 5, 10, 5);
    badge->setSpacing(5);
    m_badgeSymbol = new ui::SymbolIcon({}, 11);
    badge->addWidget(m_badgeSymbol);
    m_badge = ui::makeLabel({}, ui::textFont(TextStyle::Caption, QFont::Medium), colors::green());
    badge->addWidget(m_badge);
    found->addWidget(m_badgeBox, 0, Qt::AlignLeft);
    // Hidden while nothing is ordered, it keeps its room: the cards below stay where they were.
    ui::keepPlaceWhenHidden(m_badgeBox);
    column->addWidget(m_found);
}

void SourceStatusPanel::update(const OrderFolderInputs& in) {
    const auto folder = sourceFolder(in);
    m_missing->setVisible(!folder);
    m_found->setVisible(folder.has_value());
    if (!folder) return;
    m_path->setFullText(*folder);
    const SourceCheck check = checkSourceFolder(in, *folder);
    // Nothing ordered, nothing to find: no word either way.
    m_badgeBox->setVisible(check.total > 0);
    const QColor colour = check.complete() ? colors::green() : colors::orange();
    m_badgeSymbol->setName(check.complete() ? QStringLiteral("checkmark.circle.fill")
                                            : QStringLiteral("exclamationmark.triangle.fill"));
    m_badgeSymbol->setColor(colour);
    m_badge->setText(sourceBadgeText(check));
    QPalette palette = m_badge->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_badge->setPalette(palette);
    m_badgeBox->setFill(colors::withOpacity(colour, 0.12));
}

QString SourceStatusPanel::badgeText() const {
    return m_found->isVisibleTo(this) && m_badgeBox->isVisibleTo(this) ? m_badge->text() : QString();
}

QString SourceStatusPanel::noteText() const { return m_missing->isVisibleTo(this) ? m_missingText->text() : QString(); }

QWidget* SourceStatusPanel::badge() const { return m_badgeBox; }

CopyOptionsPanel::CopyOptionsPanel(Edits edits, QWidget* parent) : QWidget(parent), m_edits(std::move(edits)) {
    auto* column = panelColumn(this, 14);
    const auto option = [&](const QString& text, bool AppSettings::*field) {
        auto* box = new QCheckBox(text);
        connect(box, &QCheckBox::toggled, this,
                [this, field](bool on) { m_edits.settings([field, on](AppSettings& s) { s.*field = on; }); });
        column->addWidget(box);
        return box;
    };
    m_copyOrdered = option(QStringLiteral("Copy ordered images into the folder"), &AppSettings::makeCopyOrdered);
    m_orderPdf = option(QStringLiteral("Include a copy of the order PDF"), &AppSettings::makeIncludeOrderPDF);
    m_folio = option(QStringLiteral("Include a copy of the Folio (.cvf)"), &AppSettings::makeIncludeFolio);
    auto* divider = new ui::Divider(Qt::Horizontal);
    divider->setGraphicsEffect(new QGraphicsOpacityEffect(divider));
    static_cast<QGraphicsOpacityEffect*>(divider->graphicsEffect())->setOpacity(0.4);
    column->addWidget(divider);
    column->addWidget(ui::makeLabel(QStringLiteral("Include a subfolder for…"), ui::textFont(TextStyle::Caption),
                                    colors::secondaryLabel()));
    auto* categories = new QHBoxLayout;
    categories->setSpacing(18);
    for (const auto& [label, key] : {std::pair{"Yes", "yes"}, std::pair{"Maybe", "maybe"}, std::pair{"No", "no"},
                                     std::pair{"Favourites", "favourite"}}) {
        categories->addWidget(makeSubfolderBox(QLatin1String(key), new QCheckBox(QLatin1String(label))));
    }
    categories->addStretch(1);
    column->addLayout(categories);
    m_noTags = ui::makeLabel(QStringLiteral("Add tags in the Choose reviewer to copy them into subfolders."),
                             ui::textFont(TextStyle::Caption2), colors::tertiaryLabel());
    column->addWidget(m_noTags);
    m_tagsHeading = ui::makeLabel(QStringLiteral("Tags"), ui::textFont(TextStyle::Caption2), colors::tertiaryLabel());
    column->addWidget(m_tagsHeading);
    m_tagGrid = new QWidget;
    m_tagLayout = new QGridLayout(m_tagGrid);
    m_tagLayout->setContentsMargins(0, 0, 0, 0);
    m_tagLayout->setVerticalSpacing(4);
    column->addWidget(m_tagGrid);
}

QCheckBox* CopyOptionsPanel::makeSubfolderBox(const QString& key, QCheckBox* box) {
    box->setObjectName(key);
    connect(box, &QCheckBox::toggled, this, [this, key](bool on) { m_edits.subfolder(key, on); });
    m_boxes[key] = box;
    return box;
}

void CopyOptionsPanel::rebuildTags(const std::vector<TagDef>& tags) {
    for (QWidget* cell : m_tagCells) delete cell;
    m_tagCells.clear();
    for (auto it = m_boxes.begin(); it != m_boxes.end();)
        it = it->first.startsWith(QStringLiteral("tag:")) ? m_boxes.erase(it) : std::next(it);
    for (const TagDef& tag : tags) {
        QCheckBox* box = makeSubfolderBox(MakeRunner::tagSubfolderKey(tag.id), new ui::ShortenedCheckBox(tag.name));
        box->setIcon(sourceCopyTagDot(tag));
        box->setIconSize(QSize(7, 7));
        m_tagCells.push_back(box);
    }
    m_shownTags = tags;
    m_columns = 0;
    layoutTags();
}

void CopyOptionsPanel::showTags(const std::vector<TagDef>& tags) {
    const auto sameIDs = [&] {
        return std::equal(tags.begin(), tags.end(), m_shownTags.begin(), m_shownTags.end(),
                          [](const TagDef& a, const TagDef& b) { return a.id == b.id; });
    };
    if (!sameIDs()) return rebuildTags(tags);
    // The same tags in the same order: a renamed or recoloured one changes its option in place.
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if (tags[i] == m_shownTags[i]) continue;
        auto* box = static_cast<QCheckBox*>(m_tagCells[i]);
        box->setText(tags[i].name);
        box->setIcon(sourceCopyTagDot(tags[i]));
    }
    m_shownTags = tags;
}

void CopyOptionsPanel::layoutTags() {
    const int columns = std::max(1, m_tagGrid->width() / 120);
    if (columns == m_columns) return;
    // Columns of one width sharing the row, each option filling its own: a long name is shortened within its
    // column instead of widening the column, and so the card, past what the page has room for.
    for (int column = 0; column < std::max(columns, m_tagLayout->columnCount()); ++column)
        m_tagLayout->setColumnStretch(column, column < columns ? 1 : 0);
    m_columns = columns;
    for (std::size_t i = 0; i < m_tagCells.size(); ++i)
        m_tagLayout->addWidget(m_tagCells[i], int(i) / columns, int(i) % columns);
}

void CopyOptionsPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutTags();
}

void CopyOptionsPanel::update(const OrderFolderInputs& in) {
    setCheckedQuietly(m_copyOrdered, in.settings.makeCopyOrdered);
    setCheckedQuietly(m_orderPdf, in.settings.makeIncludeOrderPDF);
    setCheckedQuietly(m_folio, in.settings.makeIncludeFolio);
    showTags(in.tags);
    m_noTags->setVisible(in.tags.empty());
    m_tagsHeading->setVisible(!in.tags.empty());
    m_tagGrid->setVisible(!in.tags.empty());
    for (const auto& [key, box] : m_boxes) {
        setCheckedQuietly(box, hasSubfolderKey(in.settings, key));
        int count = 0;
        if (key == QLatin1String("yes"))
            count = photoCount(in.items, Decision::yes);
        else if (key == QLatin1String("maybe"))
            count = photoCount(in.items, Decision::maybe);
        else if (key == QLatin1String("no"))
            count = photoCount(in.items, Decision::no);
        else if (key == QLatin1String("favourite"))
            count = favouriteCount(in.items);
        else
            count = taggedCount(in.items, QUuid(key.mid(4)));
        setOptionCount(box, count);
    }
}

QCheckBox* CopyOptionsPanel::subfolderBox(const QString& key) const {
    const auto found = m_boxes.find(key);
    return found == m_boxes.end() ? nullptr : found->second;
}

}  // namespace corvane::make
