#include "make/documents/LightBlueXml.h"

#include "make/documents/SizeInTitle.h"
#include "model/TaxText.h"
#include "platform/Format.h"
#include "platform/Log.h"
#include "platform/DestinationFile.h"
#include "store/cart/TaxSplit.h"

#include <QStringEncoder>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <functional>

namespace corvane::make::MakeRunner {
namespace {

using platform::format::f2;

/// True for a code point an XML 1.0 document may hold.
bool allowedInXml(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

/// `text` with "&", "<", ">" and the double quote written as entities (apostrophes stay), without the
/// characters XML 1.0 cannot carry.
QString escaped(const QString& text) {
    const auto plain = [](QChar c) {
        return c.unicode() >= 0x20 && c.unicode() < 0xD800 && c != u'&' && c != u'<' && c != u'>' && c != u'"';
    };
    if (std::all_of(text.begin(), text.end(), plain)) return text;  // most names and titles: nothing to change
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out.append(c).append(text[i + 1]);
            ++i;
            continue;
        }
        if (c.isSurrogate() || !allowedInXml(c.unicode())) continue;
        switch (c.unicode()) {
            case '&':
                out.append(QLatin1String("&amp;"));
                break;
            case '<':
                out.append(QLatin1String("&lt;"));
                break;
            case '>':
                out.append(QLatin1String("&gt;"));
                break;
            case '"':
                out.append(QLatin1String("&quot;"));
                break;
            default:
                out.append(c);
        }
    }
    return out;
}

/// "%.2f" of an amount; one that is not a finite number (an old Folio may hold one) counts as 0, and one that
/// rounds to zero is "0.00" whatever its sign (a typed "-0" or a credit's tax share of a zero price).
QString money(double amount) {
    QString text = f2(std::isfinite(amount) ? amount : 0);
    if (text == QLatin1String("-0.00")) text.remove(0, 1);
    return text;
}

double finiteOrZero(double value) { return std::isfinite(value) ? value : 0; }

/// Appends one line: `tabs` tab characters, the text, a line feed.
void line(QString& out, int tabs, QLatin1String text) {
    out.append(QLatin1String("\t\t\t\t\t", tabs)).append(text).append(QLatin1Char('\n'));
}

/// Appends a leaf element on a line of its own: start tag (with `attributes`), value, end tag.
void leaf(QString& out, int tabs, QLatin1String name, const QString& value, QLatin1String attributes = {}) {
    out.append(QLatin1String("\t\t\t\t\t", tabs))
        .append(QLatin1Char('<'))
        .append(name)
        .append(attributes)
        .append(QLatin1Char('>'))
        .append(value)
        .append(QLatin1String("</"))
        .append(name)
        .append(QLatin1String(">\n"));
}

/// What stays the same in every item block of one document.
struct TaxTerms {
    QString tax1Attributes;  ///< the attributes of Tax1, escaped
};

struct ItemValues {
    QString itemType;
    QString description;
    QString productName;
    double extendedPrice = 0;
    qsizetype number = 0;
    double unitPrice = 0;
    std::int64_t quantity = 1;
    QString notes;
    QString size;
};

/// Appends the block of `item`, whose tax is `taxAmount`.
void appendItem(QString& out, const ItemValues& item, const TaxTerms& tax, double taxAmount) {
    const double extended = finiteOrZero(item.extendedPrice);
    const QString taxText = money(taxAmount);
    line(out, 4, QLatin1String("<Ordered_Item>"));
    leaf(out, 5, QLatin1String("ItemType"), escaped(item.itemType));
    leaf(out, 5, QLatin1String("Total_Discount"), QStringLiteral("0.00"));
    leaf(out, 5, QLatin1String("Description"), escaped(item.description));
    leaf(out, 5, QLatin1String("Product_Name"), escaped(item.productName));
    leaf(out, 5, QLatin1String("Product_Code"), {});
    leaf(out, 5, QLatin1String("Extended_Price"), money(extended));
    leaf(out, 5, QLatin1String("ID"), QString::number(item.number));
    leaf(out, 5, QLatin1String("Price"), money(item.unitPrice));
    leaf(out, 5, QLatin1String("Quantity"), QString::number(item.quantity));
    leaf(out, 5, QLatin1String("Item_Notes"), escaped(item.notes));
    leaf(out, 5, QLatin1String("Size"), escaped(item.size));
    leaf(out, 5, QLatin1String("Images"), {});
    leaf(out, 5, QLatin1String("Tax"), taxText, QLatin1String(" taxable=\"true\""));
    out.append(QLatin1String("\t\t\t\t\t<Tax1"))
        .append(tax.tax1Attributes)
        .append(QLatin1Char('>'))
        .append(taxText)
        .append(QLatin1String("</Tax1>\n"));
    leaf(out, 5, QLatin1String("Tax2"), QStringLiteral("0"), QLatin1String(" label=\"\" rate=\"0\""));
    leaf(out, 5, QLatin1String("ProductLineName"), QStringLiteral("Studio Pricing"), QLatin1String(" code=\"A\""));
    line(out, 4, QLatin1String("</Ordered_Item>"));
}

/// A cart line's price × quantity, a price that is not a finite number counting as 0.
double extendedPriceOf(const CartItem& cartLine) {
    return finiteOrZero(cartLine.price) * static_cast<double>(cartLine.quantity);
}

ItemValues itemOf(const CartItem& cartLine, qsizetype number) {
    ItemValues item;
    item.itemType = lightBlueItemType(cartLine);
    item.description =
        cartLine.subtitle.isEmpty() ? cartLine.title : cartLine.title + QStringLiteral(" / ") + cartLine.subtitle;
    item.productName = cartLine.title;
    item.extendedPrice = extendedPriceOf(cartLine);
    item.number = number;
    item.unitPrice = finiteOrZero(cartLine.price);
    item.quantity = cartLine.quantity;
    item.notes = cartLine.detail;
    item.size = lightBlueSizeText(cartLine.title);
    return item;
}

ItemValues adjustmentOf(double adjustment, const QString& orderNotes, qsizetype number) {
    ItemValues item;
    item.itemType = QStringLiteral("Order Extra");
    item.description = orderNotes.isEmpty() ? QStringLiteral("Adjustment") : orderNotes;
    item.productName = QStringLiteral("Adjustment");
    item.extendedPrice = adjustment;
    item.number = number;
    item.unitPrice = adjustment;
    return item;
}

void appendPayment(QString& out, const Payment& payment, const QString& dateText) {
    const QString method = escaped(payment.method);
    line(out, 4, QLatin1String("<Payment>"));
    leaf(out, 5, QLatin1String("Amount"), money(payment.amount));
    leaf(out, 5, QLatin1String("Type"), method);
    leaf(out, 5, QLatin1String("Method"), method);
    leaf(out, 5, QLatin1String("Date"), dateText);
    line(out, 4, QLatin1String("</Payment>"));
}

}  // namespace

std::pair<QString, QString> splitCustomerName(const QString& name) {
    const QString trimmed = name.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    if (space < 0) return {trimmed, QString()};
    return {trimmed.left(space), trimmed.mid(space + 1)};
}

QString lightBlueAlbumID(const QString& text) {
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, lower);
    qsizetype start = 0;
    for (qsizetype end = graphemes.toNextBoundary(); end >= 0; end = graphemes.toNextBoundary()) {
        const char32_t first = QStringView(lower).mid(start, end - start).toUcs4().value(0);
        if (QChar::isLetter(first) || QChar::isNumber(first))
            out.append(QStringView(lower).mid(start, end - start));
        else
            out.append(QLatin1Char('_'));
        start = end;
    }
    return out;
}

QString lightBlueItemType(const CartItem& line) {
    switch (line.kind) {
        case CartLineKind::collection:
        case CartLineKind::custom:
            return QStringLiteral("Order Extra");
        case CartLineKind::digital:
            return QStringLiteral("DigitalFile");
        case CartLineKind::product:
            break;
    }
    const QString title = line.title.toLower();
    if (title.contains(QLatin1String("canvas"))) return QStringLiteral("Canvas");
    for (const char* word : {"frame", "collage", "cluster", "wall art"})
        if (title.contains(QLatin1String(word))) return QStringLiteral("Framed Print");
    return QStringLiteral("Print");
}

QString lightBlueSizeText(const QString& title) {
    const auto size = sizeInTitle(title);
    return size ? size->first + QLatin1Char('x') + size->second : QString();
}

namespace {

/// The values one document is made of, as the public operations take them.
struct OrderValues {
    const std::vector<CartItem>& lines;
    const AppSettings& settings;
    const QString& customerName;
    const QString& customerEmail;
    const QString& orderNotes;
    double orderTotal;
    double priceAdjustment;
    const std::vector<Payment>& payments;
    const QDateTime& orderDate;
};

/// The tax of each item block, in the order of the blocks (the adjustment's last, when there is one): the
/// order's tax in whole units of the currency (cents, or yen) shared out over them, so that they add up to it
/// (store/cart/TaxSplit.h gives the rule).
std::vector<double> itemTaxes(const OrderValues& order) {
    std::vector<double> amounts;
    amounts.reserve(order.lines.size() + 1);
    for (const CartItem& cartLine : order.lines) amounts.push_back(extendedPriceOf(cartLine));
    if (finiteOrZero(order.priceAdjustment) != 0) amounts.push_back(finiteOrZero(order.priceAdjustment));
    const int decimals = order.settings.moneyDecimals();
    std::vector<double> taxes;
    taxes.reserve(amounts.size());
    for (const double units : store::splitTaxInUnits(amounts, order.settings.vatRatePercent, decimals))
        taxes.push_back(store::amountOfUnits(units, decimals));
    return taxes;
}

/// Takes the text composed so far (at the end of a block, never inside one; `last` after the end tag) and may
/// empty it; false stops the composing.
using Drain = std::function<bool(QString& pending, bool last)>;

/// Composes the document of `order` into `out`, block by block: the head, each item block, each payment block,
/// the tail. After each block `drain`, when given, may take what `out` holds, so the text never has to be
/// held whole. False when `drain` stopped it.
bool composeLightBlueXML(const OrderValues& order, QString& out, const Drain& drain) {
    const auto drained = [&](bool last = false) { return !drain || drain(out, last); };
    const QString rateText = taxRateNumber(order.settings.vatRatePercent);
    const QString label = taxName(order.settings) + QStringLiteral(" (") + rateText + QStringLiteral("%)");
    const TaxTerms tax{QStringLiteral(" label=\"") + escaped(label) + QStringLiteral("\" rate=\"") + rateText +
                       QStringLiteral("\" priceIncludesTax=\"true\"")};
    const auto [firstName, lastName] = splitCustomerName(order.customerName);
    const QString albumID =
        lightBlueAlbumID(order.customerName.isEmpty() ? QStringLiteral("order") : order.customerName) +
        QStringLiteral("-1");
    const QDateTime local = order.orderDate.toLocalTime();
    const QString dateText = local.toString(QStringLiteral("MM/dd/yyyy"));
    const QString sqlDate = local.toString(QStringLiteral("yyyy-MM-dd"));
    double paid = 0;
    for (const Payment& payment : order.payments) paid += finiteOrZero(payment.amount);

    line(out, 0, QLatin1String("<?xml version=\"1.0\"?>"));
    line(out, 0, QLatin1String("<Client format=\"xmlstd\" proselectversion=\"25.1.4\">"));
    leaf(out, 1, QLatin1String("Album_Name"), escaped(order.customerName));
    for (const char* empty : {"Client_ID", "Street", "Street2", "City"}) leaf(out, 1, QLatin1String(empty), {});
    leaf(out, 1, QLatin1String("Email_Address"), escaped(order.customerEmail));
    leaf(out, 1, QLatin1String("First_Name"), escaped(firstName));
    leaf(out, 1, QLatin1String("Last_Name"), escaped(lastName));
    for (const char* empty :
         {"Home_Phone", "Work_Phone", "Cell_Phone", "State", "Zip_Code", "Client_Notes", "Album_Path"})
        leaf(out, 1, QLatin1String(empty), {});
    line(out, 2, QLatin1String("<Order>"));
    leaf(out, 3, QLatin1String("Units"), QStringLiteral("inches"));
    leaf(out, 3, QLatin1String("Date"), dateText);
    leaf(out, 3, QLatin1String("DateSQL"), sqlDate);
    leaf(out, 3, QLatin1String("Album_ID"), escaped(albumID));
    leaf(out, 3, QLatin1String("Order_Notes"), escaped(order.orderNotes));
    leaf(out, 3, QLatin1String("Total_Amount"), money(order.orderTotal));
    for (const char* empty : {"Shipping_Name", "Shipping_Street", "Shipping_City", "Shipping_Date", "Shipping_DateSQL",
                              "Shipping_Phone", "Shipping_State", "Shipping_Zip_Code"})
        leaf(out, 3, QLatin1String(empty), {});
    leaf(out, 3, QLatin1String("Total_Paid"), money(paid));
    line(out, 3, QLatin1String("<Ordered_Items>"));
    if (!drained()) return false;

    // The file carries no tax of the whole order: a reader adds up the lines' taxes, and finds the order's.
    const std::vector<double> taxes = itemTaxes(order);
    qsizetype number = 0;
    for (const CartItem& cartLine : order.lines) {
        appendItem(out, itemOf(cartLine, number + 1), tax, taxes[std::size_t(number)]);
        ++number;
        if (!drained()) return false;
    }
    if (finiteOrZero(order.priceAdjustment) != 0) {
        appendItem(out, adjustmentOf(finiteOrZero(order.priceAdjustment), order.orderNotes, number + 1), tax,
                   taxes.back());
        if (!drained()) return false;
    }
    line(out, 3, QLatin1String("</Ordered_Items>"));
    line(out, 3, QLatin1String("<Payments>"));
    for (const Payment& payment : order.payments) {
        appendPayment(out, payment, dateText);
        if (!drained()) return false;
    }
    line(out, 3, QLatin1String("</Payments>"));
    line(out, 3, QLatin1String("<Refunds>"));
    line(out, 3, QLatin1String("</Refunds>"));
    line(out, 2, QLatin1String("</Order>"));
    out.append(QLatin1String("</Client>"));
    return drained(true);
}

/// Logs a failed save and gives its error.
DocumentError loggedSaveFailure(DocumentError error) {
    platform::logLine(QStringLiteral("Corvane: LightBlue export failed: ") + error.reason);
    return error;
}

}  // namespace

QString writeLightBlueXML(const std::vector<CartItem>& lines, const AppSettings& settings, const QString& customerName,
                          const QString& customerEmail, const QString& orderNotes, double orderTotal,
                          double priceAdjustment, const std::vector<Payment>& payments, const QDateTime& orderDate) {
    QString out;
    out.reserve(1078 + 607 * qsizetype(lines.size() + 1) + 121 * qsizetype(payments.size()) + 256);
    composeLightBlueXML(
        {lines, settings, customerName, customerEmail, orderNotes, orderTotal, priceAdjustment, payments, orderDate},
        out, {});
    return out;
}

std::expected<void, DocumentError> saveLightBlueXML(const QString& text, const QString& path) {
    if (auto written = platform::writeDestinationFile(path, text.toUtf8()); !written)
        return std::unexpected(loggedSaveFailure(documentWriteError(path, written.error())));
    return {};
}

std::expected<void, DocumentError> saveLightBlueXML(const std::vector<CartItem>& lines, const AppSettings& settings,
                                                    const QString& customerName, const QString& customerEmail,
                                                    const QString& orderNotes, double orderTotal,
                                                    double priceAdjustment, const std::vector<Payment>& payments,
                                                    const QDateTime& orderDate, const QString& path) {
    auto file = platform::DestinationFile::create(path);
    if (!file) return std::unexpected(loggedSaveFailure(documentWriteError(path, file.error())));
    QIODevice& device = (*file)->device();
    // The text goes out in pieces of about this many characters, each encoded into one reused buffer.
    constexpr qsizetype kPieceChars = 32 * 1024;
    QStringEncoder utf8(QStringEncoder::Utf8);
    QByteArray bytes;
    const auto drain = [&](QString& pending, bool last) {
        if (pending.size() < kPieceChars && !last) return true;
        bytes.resize(utf8.requiredSpace(pending.size()));
        const qsizetype size = utf8.appendToBuffer(bytes.data(), pending) - bytes.data();
        pending.resize(0);
        return device.write(bytes.constData(), size) == size;
    };
    QString pending;
    pending.reserve(kPieceChars + 4096);
    if (!composeLightBlueXML({lines, settings, customerName, customerEmail, orderNotes, orderTotal, priceAdjustment,
                              payments, orderDate},
                             pending, drain)) {
        const QString reason = device.errorString();
        (*file)->discard();
        return std::unexpected(loggedSaveFailure(documentWriteError(path, {false, reason})));
    }
    if (auto committed = (*file)->commit(); !committed)
        return std::unexpected(loggedSaveFailure(documentWriteError(path, committed.error())));
    return {};
}

}  // namespace corvane::make::MakeRunner
