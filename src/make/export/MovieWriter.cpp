#include "make/export/MovieWriter.h"

#include "platform/LazyModule.h"

namespace corvane::make {

std::expected<std::unique_ptr<MovieWriter>, QString> MovieWriter::open(const QString& path, QSize size,
                                                                       const MovieEncoding& encoding) {
    static const auto entry = platform::moduleFunction<OpenMovieEntry>("media", kOpenMovieEntry);
    if (!entry) return std::unexpected(QStringLiteral("the video encoder could not be loaded"));
    return entry(path, size, encoding);
}

}  // namespace corvane::make
