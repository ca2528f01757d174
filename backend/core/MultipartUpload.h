#pragma once
// The file of a "multipart/form-data" upload, as browser-side clients of hosted storage send one: the
// body is read once, a piece at a time, and the first part that carries a file name is copied into a
// file of its own (its content type kept, its MD5 taken on the way). Other parts (cache settings and
// the like) are skipped. Free functions; any thread.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QTemporaryFile>

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>

namespace corvane::backend {

struct UploadedFile {
    std::unique_ptr<QTemporaryFile> file;  ///< the part's bytes, open for reading at their start
    QByteArray contentType;                ///< the part's own, empty when it gave none
    QByteArray md5Hex;
};

enum class MultipartError {
    Malformed,  ///< not framed as the content type's boundary says
    NoFile,     ///< well framed, but no part carries a file
};

/// The boundary of a "multipart/form-data" content type; none for any other type or a missing boundary.
std::optional<QByteArray> formDataBoundary(const QByteArray& contentType);

/// Finds the file of a multipart body framed by `boundary` and copies it into a new file in `folder`.
/// Fails when the body is malformed, has no file part, or the copy cannot be written (Malformed).
std::expected<UploadedFile, MultipartError> extractUploadedFile(QIODevice& body, const QByteArray& boundary,
                                                                const QString& folder);

}  // namespace corvane::backend
