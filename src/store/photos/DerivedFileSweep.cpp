#include "store/photos/DerivedFileSweep.h"

#include "platform/AtomicWrite.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <utility>

namespace corvane {
namespace {

/// Longer texts between quotes are no file's path: not kept while a copy is read.
constexpr qsizetype kLongestQuotedBytes = 1 << 15;

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The four hexadecimal digits of a "\u" escape at `at`, or -1.
int escapedUnit(const QByteArray& text, qsizetype at) {
    if (at + 4 > text.size()) return -1;
    int unit = 0;
    for (qsizetype i = at; i < at + 4; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) return -1;
        unit = unit * 16 + digit;
    }
    return unit;
}

/// `quoted` (the bytes between two quotes) read as a JSON string; escapes it cannot read stay as written.
QString jsonStringText(const QByteArray& quoted) {
    if (!quoted.contains('\\')) return QString::fromUtf8(quoted);
    QString out;
    qsizetype plain = 0;
    const auto flush = [&](qsizetype end) { out += QString::fromUtf8(quoted.constData() + plain, end - plain); };
    for (qsizetype i = 0; i + 1 < quoted.size(); ++i) {
        if (quoted[i] != '\\') continue;
        flush(i);
        const char kind = quoted[i + 1];
        qsizetype next = i + 2;
        switch (kind) {
            case 'n':
                out += u'\n';
                break;
            case 't':
                out += u'\t';
                break;
            case 'r':
                out += u'\r';
                break;
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'u':
                if (const int unit = escapedUnit(quoted, i + 2); unit >= 0) {
                    out += QChar(char16_t(unit));
                    next = i + 6;
                } else {
                    out += QStringLiteral("\\u");
                }
                break;
            default:
                out += QChar::fromLatin1(kind);
                break;
        }
        plain = next;
        i = next - 1;
    }
    flush(quoted.size());
    return out;
}

/// The last "/"-separated part of `path`.
QString lastPart(const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); }

}  // namespace

void NamesInDamagedCopy::addText(const QByteArray& quoted, bool cutShort) {
    const QString name = lastPart(jsonStringText(quoted));
    if (name.isEmpty()) return;
    (cutShort ? m_cutNames : m_names).insert(name);
}

void NamesInDamagedCopy::addBytes(QByteArrayView bytes) { read(bytes, true); }

void NamesInDamagedCopy::read(QByteArrayView bytes, bool endsCopy) {
    QByteArray text;
    bool escaped = false;
    bool tooLong = false;
    for (const char c : bytes) {
        if (c == '"' && !escaped) {
            if (!tooLong) addText(text, false);
            text.clear();
            tooLong = false;
            continue;
        }
        escaped = c == '\\' && !escaped;
        if (tooLong) continue;
        if (text.size() == kLongestQuotedBytes) {
            tooLong = true;
            text.clear();
            continue;
        }
        text += c;
    }
    // What follows the last quote of the copy is the beginning of a name when the copy was cut inside one.
    if (endsCopy && !tooLong) addText(text, true);
}

void NamesInDamagedCopy::addFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    // A working copy may be hundreds of megabytes: read in blocks, with a quoted text held across their ends.
    // Only what lies between quotes matters, so a block boundary is moved back to the last quote before it.
    QByteArray carried;
    for (;;) {
        QByteArray block = file.read(1 << 20);
        if (block.isEmpty()) break;
        block.prepend(carried);
        const qsizetype lastQuote = block.lastIndexOf('"');
        if (lastQuote < 0 || block.size() - lastQuote > kLongestQuotedBytes) {
            // No quote to hold back to, or none near the end: what is carried can be no path.
            carried = block.right(kLongestQuotedBytes);
            read(QByteArrayView(block).first(block.size() - carried.size()), false);
            continue;
        }
        carried = block.mid(lastQuote + 1);
        read(QByteArrayView(block).first(lastQuote + 1), false);
    }
    addBytes(carried);
}

bool NamesInDamagedCopy::names(const QString& fileName) const {
    if (m_names.contains(fileName)) return true;
    // A photo's derived files are named by its id ("<id>_display.jpg", "<id>_thumb.jpg"): a copy that still holds
    // the id names them, also when it was cut before their paths.
    if (const qsizetype stem = fileName.lastIndexOf(u'_'); stem > 0 && m_names.contains(fileName.left(stem)))
        return true;
    for (const QString& cut : m_cutNames)
        if (fileName.startsWith(cut)) return true;
    return false;
}

void CopiesSetAside::add(const QString& path) {
    const QFileInfo copy(path);
    // Setting a copy aside renames it, which changes its status time but not its modification time; a copy brought
    // here from elsewhere has both later, which only keeps more. A copy whose times cannot be read keeps everything.
    const QDateTime changed = std::max(copy.lastModified(), copy.metadataChangeTime());
    const qint64 when = changed.isValid() ? changed.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    m_newest = std::max(m_newest.value_or(when), when);
    m_names.addFile(path);
}

bool CopiesSetAside::keeps(const QString& path) const {
    if (!m_newest) return false;
    const QFileInfo file(path);
    if (m_names.names(file.fileName())) return true;
    const QDateTime written = file.lastModified();
    return !written.isValid() || written.toMSecsSinceEpoch() <= *m_newest;
}

CacheSweep::CacheSweep(QString folder) : m_folder(std::move(folder)) {}

QStringList& CacheSweep::files() {
    // Unsorted: the order of the deletions does not matter, and sorting hundreds of thousands of names does.
    if (!m_files)
        m_files =
            QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDir::Unsorted);
    return *m_files;
}

int CacheSweep::removeTemporaryFiles() {
    const QDir folder(m_folder);
    const qsizetype before = files().size();
    // A file that would not go stays listed: the second sweep tries it again unless something names it.
    files().removeIf(
        [&](const QString& name) { return platform::isTemporaryName(name) && QFile::remove(folder.filePath(name)); });
    return int(before - files().size());
}

int CacheSweep::removeUnnamedFiles(const std::function<bool(const QString& fileName)>& isNamed) {
    const QDir folder(m_folder);
    const qsizetype before = files().size();
    files().removeIf([&](const QString& name) { return !isNamed(name) && QFile::remove(folder.filePath(name)); });
    return int(before - files().size());
}

}  // namespace corvane
