#include "app/shell/PendingOpen.h"

namespace corvane::app {

std::optional<QString> PendingOpen::take() {
    std::optional<QString> path = std::move(m_url);
    m_url.reset();
    return path;
}

}  // namespace corvane::app
