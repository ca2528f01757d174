/*
 * Sorts an order's cart lines into digital files, sized prints, other products and extras, then
 * turns each list into blocks in the order a page shows them. Helpers cut a list into rows of
 * cells and gather its notes into one block below them. Print lines are grouped under a key built
 * from the size in their title, and that key also decides the order of the groups. The height
 * estimates at the end are what planPages reserves when it fills pages, so the blocks and their
 * heights have to change together.
 */
#include "make/documents/OrderBlocks.h"

#include "make/documents/SizeInTitle.h"
#include "platform/Text.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace corvane::make {
namespace {

constexpr std::size_t kCellsPerRow = 6;

QString idText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// The ids are joined without a separator; each is 36 characters long, so the result still tells
// different rows apart.
QString lineIds(const std::vector<CartItem>& lines) {
    QString out;
    for (const CartItem& line : lines) out += idText(line.id);
    return out;
}

double lineTotal(const CartItem& line) { return line.price * static_cast<double>(line.quantity); }

/// Rows of up to six cells of `lines`, in order.
void appendRows(std::vector<PDFBlock>& blocks, PDFBlock::Kind kind, const std::vector<CartItem>& lines) {
    // Fourteen lines give starts 0, 6 and 12, so rows of 6, 6 and 2; the min keeps the last row's
    // end inside the vector. An empty list adds no block.
    for (std::size_t start = 0; start < lines.size(); start += kCellsPerRow) {
        const auto end = lines.begin() + std::ptrdiff_t(std::min(lines.size(), start + kCellsPerRow));
        blocks.push_back({.kind = kind, .lines = {lines.begin() + std::ptrdiff_t(start), end}});
    }
}

void appendNotes(std::vector<PDFBlock>& blocks, const std::vector<CartItem>& lines) {
    auto notes = noteRefs(lines);
    if (!notes.empty()) blocks.push_back({.kind = PDFBlock::Kind::digitalNotes, .notes = std::move(notes)});
}

// The prefix test is case-sensitive. Requiring a size key as well is what lets orderBlocks
// dereference the key of each print line without checking it.
bool isPrintLine(const CartItem& line) {
    return line.kind == CartLineKind::product && line.title.startsWith(QLatin1String("Print")) &&
           printSizeKey(line.title).has_value();
}

}  // namespace

QString PDFBlock::id() const {
    switch (kind) {
        case Kind::line:
            return QStringLiteral("l-") + (lines.empty() ? QString() : idText(lines.front().id));
        case Kind::digitalHeader:
            return QStringLiteral("dh");
        case Kind::digitalRow:
            return QStringLiteral("dr-") + lineIds(lines);
        // Built from the references because noteRefs gives its notes new random ids on each call,
        // which would change the block's identity every time the order is laid out.
        case Kind::digitalNotes: {
            QStringList references;
            for (const NoteRef& note : notes) references << note.reference;
            return QStringLiteral("dn-") + references.join(QLatin1Char(','));
        }
        case Kind::printHeader:
            return QStringLiteral("ph-") + size;
        case Kind::printRow:
            return QStringLiteral("pr-") + lineIds(lines);
    }
    return {};
}

std::optional<QString> printSizeKey(const QString& title) {
    const auto size = sizeInTitle(title);
    if (!size) return std::nullopt;
    const auto& [a, b] = *size;
    const double first = a.toDouble();  // a number in digits of another script reads as 0
    const double second = b.toDouble();
    // Numbers are only compared; the key keeps the typed text. "8x10" and "10x8" both become
    // "10×8" and so land in one group.
    return second > first ? b + QChar(0x00D7) + a : a + QChar(0x00D7) + b;
}

double printSizeArea(const QString& key) {
    static const QRegularExpression separators(QStringLiteral("[×x]"));
    const QStringList pieces = key.split(separators, Qt::SkipEmptyParts);
    // "10×8" gives two pieces and an area of 80, while "10×" leaves one piece and gives 0, which
    // sorts last.
    if (pieces.size() != 2) return 0;
    bool firstOk = false;
    bool secondOk = false;
    const double area = pieces[0].toDouble(&firstOk) * pieces[1].toDouble(&secondOk);
    return firstOk && secondOk ? area : 0;
}

std::vector<NoteRef> noteRefs(const std::vector<CartItem>& lines) {
    std::vector<NoteRef> notes;
    for (const CartItem& line : lines) {
        QString note = line.notes.trimmed();
        if (note.isEmpty()) continue;
        notes.push_back({QUuid::createUuid(), line.detail.isEmpty() ? line.title : line.detail, std::move(note)});
    }
    return notes;
}

std::int64_t wrappedLineCount(const QString& text, double charactersPerLine) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return 0;
    // Works from length alone: at 80 per line, 80 characters take 1 line and 81 take 2. The
    // divisor must be above zero.
    const double lines = std::ceil(static_cast<double>(platform::characterCount(trimmed)) / charactersPerLine);
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(lines));
}

// The map orders its keys as text, not by print size, so orderBlocks looks groups up here but
// keeps its own sorted key list. Lines without a size key are dropped.
std::map<QString, std::vector<CartItem>> groupPrintLines(const std::vector<CartItem>& printLines) {
    std::map<QString, std::vector<CartItem>> groups;
    for (const CartItem& line : printLines)
        if (auto key = printSizeKey(line.title)) groups[*key].push_back(line);
    return groups;
}

std::vector<PDFBlock> orderBlocks(const std::vector<CartItem>& lines) {
    std::vector<CartItem> digital;
    std::vector<CartItem> prints;
    std::vector<CartItem> otherProducts;
    std::vector<CartItem> extras;
    for (const CartItem& line : lines) {
        switch (line.kind) {
            case CartLineKind::digital:
                digital.push_back(line);
                break;
            case CartLineKind::product:
                (isPrintLine(line) ? prints : otherProducts).push_back(line);
                break;
            case CartLineKind::collection:
            case CartLineKind::custom:
                extras.push_back(line);
                break;
        }
    }

    std::vector<PDFBlock> blocks;
    if (!digital.empty()) {
        double total = 0;
        for (const CartItem& line : digital) total += lineTotal(line);
        // The count here is the number of digital lines, whatever their quantities; print headers
        // add up quantities instead.
        blocks.push_back(
            {.kind = PDFBlock::Kind::digitalHeader, .count = std::int64_t(digital.size()), .total = total});
        appendRows(blocks, PDFBlock::Kind::digitalRow, digital);
        appendNotes(blocks, digital);
    }

    // Size groups from the largest print down; groups of equal area keep the order of their first line.
    const auto groups = groupPrintLines(prints);
    std::vector<QString> keys;
    for (const CartItem& line : prints) {
        const QString key = *printSizeKey(line.title);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    }
    // Keys 8×6, 10×8 and 12×4 have areas 48, 80 and 48, so they come out as 10×8, 8×6, 12×4. A
    // plain sort could swap the two equal ones.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const QString& a, const QString& b) { return printSizeArea(a) > printSizeArea(b); });
    for (const QString& key : keys) {
        const std::vector<CartItem>& group = groups.at(key);
        // A size with a single line gets no heading or cells. It becomes an ordinary line block,
        // whose height already makes room for its note, so no notes block follows.
        if (group.size() == 1) {
            blocks.push_back({.kind = PDFBlock::Kind::line, .lines = group});
            continue;
        }
        std::int64_t quantity = 0;
        double total = 0;
        for (const CartItem& line : group) {
            quantity += line.quantity;
            total += lineTotal(line);
        }
        blocks.push_back({.kind = PDFBlock::Kind::printHeader, .size = key, .count = quantity, .total = total});
        appendRows(blocks, PDFBlock::Kind::printRow, group);
        appendNotes(blocks, group);
    }

    for (const auto* rest : {&otherProducts, &extras})
        for (const CartItem& line : *rest) blocks.push_back({.kind = PDFBlock::Kind::line, .lines = {line}});
    // Numbered once the list is complete, so the index equals the position; planPages copies the
    // block for each part of a split row, and the number goes with it.
    for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i].index = i;
    return blocks;
}

double blockHeight(const PDFBlock& block) {
    switch (block.kind) {
        case PDFBlock::Kind::line:
            // A line without notes takes 52 points; a note of 81 characters wraps to 2 lines and
            // makes it 72.
            return 52 + 10 * double(wrappedLineCount(block.lines.empty() ? QString() : block.lines.front().notes, 80));
        case PDFBlock::Kind::digitalHeader:
        case PDFBlock::Kind::printHeader:
            return 28;
        case PDFBlock::Kind::digitalRow:
        case PDFBlock::Kind::printRow:
            return 66;
        case PDFBlock::Kind::digitalNotes: {
            // Each note takes at least one line of 11 points: a single note of 95 characters needs
            // 2 lines, so 6 + 22 = 28.
            double height = 6;
            for (const NoteRef& note : block.notes)
                height += 11 * std::max(1.0, std::ceil(double(platform::characterCount(note.note.trimmed())) / 90));
            return height;
        }
    }
    return 0;
}

}  // namespace corvane::make
