#include "platform/Text.h"

namespace corvane::platform {

QString trimSpacesAndTabs(const QString& text) {
    return trimmedBy(text, [](QChar c) { return c == u' ' || c == u'\t'; });
}

}  // namespace corvane::platform
