#include "core/BackendConfig.h"

#include <QDateTime>

namespace corvane::backend {

std::int64_t BackendConfig::now() const { return clock ? clock() : QDateTime::currentSecsSinceEpoch(); }

}  // namespace corvane::backend
