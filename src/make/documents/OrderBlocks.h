#pragma once
// The order PDF's blocks: the cart lines of an order arranged as the rows a page shows (single lines, the
// digital-files section, print size groups with their headings, rows of up to six cells and their notes),
// each with the fixed height that pagination reserves for it. Pure functions on values, any thread.

#include "make/documents/RowStrips.h"
#include "model/CustomerOrder.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane::make {

/// A line's note as listed under a group of cells.
struct NoteRef {
    QUuid id = QUuid::createUuid();
    QString reference;  ///< the line's detail, or its title when the detail is empty
    QString note;       ///< the line's notes, trimmed; never empty
};

struct PDFBlock {
    enum class Kind { line, digitalHeader, digitalRow, digitalNotes, printHeader, printRow };

    Kind kind = Kind::line;
    std::vector<CartItem> lines;  ///< line: the one line; rows: up to six lines side by side
    std::vector<NoteRef> notes;   ///< digitalNotes
    QString size;                 ///< printHeader: the size key
    std::int64_t count = 0;       ///< headers: digital lines counted, print quantities summed
    double total = 0;             ///< headers: the sum of price × quantity
    StripRange part;              ///< the part of the row this block draws: all of it, unless the row is taller
                                  ///< than a page and carries on over the next
    std::size_t index = 0;        ///< its place among the blocks of its order, which every part of it keeps

    /// The identity of the block's row: "l-", "dh", "dr-", "dn-", "ph-" or "pr-" and what tells it apart.
    QString id() const;
};

/// The larger number of the title's first size, "×", the smaller, each as typed ("Print 8x10" → "10×8").
std::optional<QString> printSizeKey(const QString& title);
/// Width × height of a size key; 0 when it is not two numbers.
double printSizeArea(const QString& key);
/// The notes of `lines` that are not blank, in order.
std::vector<NoteRef> noteRefs(const std::vector<CartItem>& lines);
/// Lines `text` (trimmed) takes at `charactersPerLine`: 0 when blank, else at least 1.
std::int64_t wrappedLineCount(const QString& text, double charactersPerLine);
/// The print lines by size key, each group in cart order.
std::map<QString, std::vector<CartItem>> groupPrintLines(const std::vector<CartItem>& printLines);

/// The blocks of an order's cart lines: the digital section, the print size groups from the largest print
/// down (equal areas in the order their first line comes in the cart), the other products, then the
/// collection and custom lines.
std::vector<PDFBlock> orderBlocks(const std::vector<CartItem>& lines);

/// The height in points reserved for `block` when pages are split (an estimate; rows are never measured).
double blockHeight(const PDFBlock& block);

}  // namespace corvane::make
