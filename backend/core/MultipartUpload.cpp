#include "core/MultipartUpload.h"

#include <QCryptographicHash>
#include <QRegularExpression>

namespace corvane::backend {

namespace {

constexpr qint64 kReadPiece = 1024 * 1024;
/// The most a preamble or a part's header block may take.
constexpr qsizetype kMaxHeaderBytes = 16 * 1024;

/// The body read forward through a window that holds what has not been taken yet.
class Window {
public:
    explicit Window(QIODevice& in) : m_in(in) {}

    /// Reads until at least `count` bytes are held; false when the body ends first.
    bool hold(qsizetype count) {
        while (m_bytes.size() - m_at < count) {
            if (m_at > 0) {
                m_bytes.remove(0, m_at);
                m_at = 0;
            }
            const QByteArray more = m_in.read(kReadPiece);
            if (more.isEmpty()) return false;
            m_bytes += more;
        }
        return true;
    }
    /// Reads more; false at the end of the body.
    bool more() { return hold(held() + 1); }
    qsizetype held() const { return m_bytes.size() - m_at; }
    QByteArrayView view() const { return QByteArrayView(m_bytes).sliced(m_at); }
    void take(qsizetype count) { m_at += count; }

private:
    QIODevice& m_in;
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

struct PartHead {
    bool isFile = false;
    QByteArray contentType;
};

PartHead readPartHead(QByteArrayView block) {
    static const QRegularExpression fileName(QStringLiteral(R"(;\s*filename\*?\s*=)"),
                                             QRegularExpression::CaseInsensitiveOption);
    PartHead head;
    for (const QByteArray& line : block.toByteArray().split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-disposition") head.isFile = fileName.match(QString::fromLatin1(value)).hasMatch();
        if (name == "content-type") head.contentType = value;
    }
    return head;
}

}  // namespace

std::optional<QByteArray> formDataBoundary(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    if (parts.first().trimmed().toLower() != "multipart/form-data") return std::nullopt;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts[i].trimmed();
        if (!parameter.toLower().startsWith("boundary=")) continue;
        QByteArray boundary = parameter.mid(9);
        if (boundary.size() >= 2 && boundary.startsWith('"') && boundary.endsWith('"'))
            boundary = boundary.mid(1, boundary.size() - 2);
        if (boundary.isEmpty() || boundary.size() > 200) return std::nullopt;
        return boundary;
    }
    return std::nullopt;
}

std::expected<UploadedFile, MultipartError> extractUploadedFile(QIODevice& body, const QByteArray& boundary,
                                                                const QString& folder) {
    const QByteArray first = "--" + boundary;
    const QByteArray delimiter = "\r\n--" + boundary;
    const auto malformed = std::unexpected(MultipartError::Malformed);
    Window in(body);

    // The first delimiter opens the body, or follows a preamble.
    in.hold(kMaxHeaderBytes);
    if (in.view().startsWith(first)) {
        in.take(first.size());
    } else {
        const qsizetype at = in.view().indexOf(delimiter);
        if (at < 0) return malformed;
        in.take(at + delimiter.size());
    }

    for (;;) {
        // After a delimiter: "--" closes the body; else (past optional padding) a line end opens a part.
        if (!in.hold(2)) return malformed;
        if (in.view().startsWith("--")) return std::unexpected(MultipartError::NoFile);
        while (in.hold(1) && (in.view()[0] == ' ' || in.view()[0] == '\t')) in.take(1);
        if (!in.hold(2) || !in.view().startsWith("\r\n")) return malformed;
        in.take(2);

        PartHead head;
        in.hold(kMaxHeaderBytes);
        if (in.view().startsWith("\r\n")) {
            in.take(2);  // a part without header fields
        } else {
            const qsizetype end = in.view().indexOf("\r\n\r\n");
            if (end < 0 || end > kMaxHeaderBytes) return malformed;
            head = readPartHead(in.view().first(end));
            in.take(end + 4);
        }

        UploadedFile out;
        QCryptographicHash md5(QCryptographicHash::Md5);
        if (head.isFile) {
            out.file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/part-XXXXXX"));
            if (!out.file->open()) return malformed;
        }
        // The part's content runs to the next delimiter; what could be the start of one stays held.
        for (;;) {
            in.hold(delimiter.size());
            const qsizetype at = in.view().indexOf(delimiter);
            const qsizetype safe = at >= 0 ? at : std::max<qsizetype>(0, in.held() - delimiter.size() + 1);
            if (out.file) {
                const QByteArrayView content = in.view().first(safe);
                md5.addData(content);
                if (out.file->write(content.data(), content.size()) != content.size()) return malformed;
            }
            in.take(safe);
            if (at >= 0) {
                in.take(delimiter.size());
                break;
            }
            if (!in.more()) return malformed;
        }
        if (!out.file) continue;
        if (!out.file->flush() || !out.file->seek(0)) return malformed;
        out.contentType = head.contentType;
        out.md5Hex = md5.result().toHex();
        return out;
    }
}

}  // namespace corvane::backend
