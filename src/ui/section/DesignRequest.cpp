/*
 * Holds at most one request, stored before the signal so that a slot can take it immediately.
 */
#include "ui/section/DesignRequest.h"

#include <utility>

namespace corvane::ui {

void DesignRequestInbox::post(DesignRequest request) {
    m_pending = std::move(request);
    Q_EMIT posted();
}

std::optional<DesignRequest> DesignRequestInbox::take() { return std::exchange(m_pending, std::nullopt); }

}  // namespace corvane::ui
