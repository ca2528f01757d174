/*
 * Decodes in one stateless pass, so a sequence cut off at the end is an error too.
 */
#include "services/TextRules.h"

#include <QStringDecoder>

namespace corvane::services {

std::optional<QString> strictUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

}  // namespace corvane::services
