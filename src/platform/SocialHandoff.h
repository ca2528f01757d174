#pragma once
// The hand-off of a photo to the sibling application "Corvane Social": whether it is installed (an XDG
// desktop entry handles its URL scheme "corvanesocial"), its sections as its own "library.json" lists them,
// and the "add" and "edit" URLs that carry a photo's file path to it. Nothing here writes a file or copies a
// photo, and nothing reports an error: a missing or malformed library gives the built-in sections, and a URL
// nobody accepts is dropped. Main thread (the URL opener may be swapped by tests).

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::platform {

/// One section of the sibling application: the name shown in the menu and the folder name it is sent as.
struct SocialSection {
    QString name;
    QString folder;
    bool operator==(const SocialSection&) const = default;
};

/// A query item of a hand-off URL: name and value, encoded when the URL is built.
using QueryItem = std::pair<QString, QString>;

class SocialHandoff {
public:
    /// The URL scheme the sibling application answers.
    static QString scheme();
    /// True when a desktop entry in the XDG application folders lists "x-scheme-handler/corvanesocial" among
    /// its MIME types (and is not hidden).
    static bool isInstalled();
    /// The sibling's folder, "Corvane Social" in the generic data location, when it exists; else none.
    static std::optional<QString> folder();
    /// The sections read from "library.json" in `folder()`; the built-in four ("Social Media", "Competition",
    /// "Blog", "Misc") when there is no usable list. Never empty. Read afresh on every call.
    static std::vector<SocialSection> sections();
    /// The built-in sections, in their order.
    static std::vector<SocialSection> defaultSections();

    /// "corvanesocial://<host>?…": `items`, then one "path" item per file, in order. Names and values are
    /// percent-encoded as UTF-8 with everything but unreserved characters and "/" escaped, so that a "+",
    /// "&", "=", "#" or space in a path or name arrives as itself. Invalid (empty) when `host` is empty.
    static QUrl handoffUrl(const QString& host, const QList<QueryItem>& items, const QStringList& files);
    /// Opens `handoffUrl(host, items, files)`; does nothing for an empty list of files. The opener's answer is
    /// not reported.
    static void open(const QString& host, const QList<QueryItem>& items, const QStringList& files);
    /// The "add" hand-off: "section" = `section`, then "customer" = `customer` trimmed of white space and line
    /// breaks when anything is left, then the files. Does nothing for an empty list of files.
    static void add(const QStringList& files, const QString& section, const QString& customer);

    /// Opens URLs; the default hands them to the desktop (QDesktopServices). Returns the one it replaces;
    /// an empty function restores the default. Tests record the URLs through it.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static UrlOpener setUrlOpener(UrlOpener opener);
};

}  // namespace corvane::platform
