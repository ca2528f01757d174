#pragma once
// A request to open the Buy screen designing one photo, and the shell's inbox that holds it until the Buy
// section takes it: the photo menu asks the shell (ShellRequests::openDesign), the shell posts the request
// here and shows the Buy section, which takes it when it is shown, or at once when it is shown already.
// The inbox belongs to the shell; main thread.

#include "model/ProductCategory.h"

#include <QObject>
#include <QUuid>

#include <optional>

namespace corvane::ui {

struct DesignRequest {
    QUuid id = QUuid::createUuid();
    QUuid imageID;
    ProductCategory category = ProductCategory::framed;
    std::optional<ProductKind> framedKind;
    bool operator==(const DesignRequest&) const = default;
};

class DesignRequestInbox : public QObject {
    Q_OBJECT
public:
    /// Holds `request` in place of any earlier one and announces it.
    void post(DesignRequest request);
    /// The pending request, which leaves the inbox; none when there is none.
    std::optional<DesignRequest> take();
    const std::optional<DesignRequest>& pending() const { return m_pending; }

Q_SIGNALS:
    void posted();

private:
    std::optional<DesignRequest> m_pending;
};

}  // namespace corvane::ui
