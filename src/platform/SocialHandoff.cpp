/*
 * Looks on disk for the sibling's desktop entry and section list, and turns photo paths into a
 * custom-scheme URL. add() collects the query items and passes them to open(), which has
 * handoffUrl() build the URL and gives it to the replaceable opener or to QDesktopServices.
 * Neither step asks isInstalled(), so a caller that cares must check first. The opener is the only
 * state kept between calls, and no lock guards it.
 */
#include "platform/SocialHandoff.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTextStream>

namespace corvane::platform {
namespace {

// Returned by reference so that setUrlOpener() can swap the function in place; it starts empty,
// which open() takes as the desktop's default.
SocialHandoff::UrlOpener& opener() {
    static SocialHandoff::UrlOpener current;
    return current;
}

// The "/" is left as it is, so "/a b+c" becomes "/a%20b%2Bc".
QByteArray encoded(const QString& text) { return QUrl::toPercentEncoding(text, QByteArrayLiteral("/")); }

/// True when the desktop entry at `path` handles `mime` and is meant to be used: a [Desktop Entry] whose
/// MimeType list names it, not Hidden.
bool entryHandles(const QString& path, const QString& mime) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&file);
    bool inMainGroup = false;
    bool handles = false;
    bool hidden = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as desktop actions, can carry keys of their own, so each header
            // switches reading on or off.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("MimeType"))
            handles = value.split(QLatin1Char(';'), Qt::SkipEmptyParts).contains(mime);
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
    }
    // Decided only after the last line, because Hidden may stand before or after MimeType.
    return handles && !hidden;
}

}  // namespace

QString SocialHandoff::scheme() { return QStringLiteral("corvanesocial"); }

bool SocialHandoff::isInstalled() {
    const QString mime = QStringLiteral("x-scheme-handler/") + scheme();
    // An entry in an earlier folder (the user's own) hides one of the same name further down.
    QStringList seen;
    for (const QString& dir : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator it(dir, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString id = QDir(dir).relativeFilePath(path);
            if (seen.contains(id)) continue;
            // Noted before the entry is judged, so a user's copy with Hidden=true also keeps the
            // system's entry of that name from counting.
            seen.append(id);
            if (entryHandles(path, mime)) return true;
        }
    }
    return false;
}

std::optional<QString> SocialHandoff::folder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) return std::nullopt;
    const QString path = QDir(base).filePath(QStringLiteral("Corvane Social"));
    if (!QFileInfo::exists(path)) return std::nullopt;
    return path;
}

std::vector<SocialSection> SocialHandoff::defaultSections() {
    std::vector<SocialSection> out;
    for (const char* name : {"Social Media", "Competition", "Blog", "Misc"})
        out.push_back({QString::fromLatin1(name), QString::fromLatin1(name)});
    return out;
}

std::vector<SocialSection> SocialHandoff::sections() {
    const auto dir = folder();
    if (!dir) return defaultSections();
    QFile file(QDir(*dir).filePath(QStringLiteral("library.json")));
    if (!file.open(QIODevice::ReadOnly)) return defaultSections();
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Malformed JSON gives a null document, so this covers a failed parse as well as a top-level
    // array.
    if (!doc.isObject()) return defaultSections();
    const QJsonValue list = doc.object().value(QStringLiteral("sections"));
    if (!list.isArray()) return defaultSections();
    std::vector<SocialSection> out;
    for (const QJsonValue& entry : list.toArray()) {
        // The list must be made of objects; one stray value means it is not the list we know.
        if (!entry.isObject()) return defaultSections();
        const QJsonObject object = entry.toObject();
        const QJsonValue name = object.value(QStringLiteral("name"));
        // An object without a text name is skipped alone; the sections around it stay.
        if (!name.isString()) continue;
        const QJsonValue folderName = object.value(QStringLiteral("folderName"));
        // An entry with only the name "Blog" gets "Blog" as its folder too.
        out.push_back({name.toString(), folderName.isString() ? folderName.toString() : name.toString()});
    }
    // Reached by an empty array or by one whose objects all lack a text name.
    if (out.empty()) return defaultSections();
    return out;
}

QUrl SocialHandoff::handoffUrl(const QString& host, const QList<QueryItem>& items, const QStringList& files) {
    if (host.isEmpty()) return {};
    QByteArray query;
    const auto append = [&query](const QString& name, const QString& value) {
        if (!query.isEmpty()) query += '&';
        query += encoded(name) + '=' + encoded(value);
    };
    for (const auto& [name, value] : items) append(name, value);
    for (const QString& file : files) append(QStringLiteral("path"), file);
    QUrl url;
    url.setScheme(scheme());
    url.setHost(host);
    // The query is already percent-encoded ASCII, so Latin-1 loses nothing and strict mode takes
    // it without repairs. Section "Blog" with the file "/p/a b.jpg" gives
    // "section=Blog&path=/p/a%20b.jpg".
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url.isValid() ? url : QUrl();
}

void SocialHandoff::open(const QString& host, const QList<QueryItem>& items, const QStringList& files) {
    if (files.isEmpty()) return;
    const QUrl url = handoffUrl(host, items, files);
    if (!url.isValid()) return;
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void SocialHandoff::add(const QStringList& files, const QString& section, const QString& customer) {
    if (files.isEmpty()) return;
    // The section item is sent even when its value is empty, unlike the customer.
    QList<QueryItem> items{{QStringLiteral("section"), section}};
    const QString trimmed = customer.trimmed();  // white space and line breaks
    if (!trimmed.isEmpty()) items.append({QStringLiteral("customer"), trimmed});
    open(QStringLiteral("add"), items, files);
}

SocialHandoff::UrlOpener SocialHandoff::setUrlOpener(UrlOpener replacement) {
    // The old opener is handed back so that a test can restore it afterwards.
    return std::exchange(opener(), std::move(replacement));
}

}  // namespace corvane::platform
