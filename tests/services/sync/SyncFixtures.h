#pragma once
// What the sync tests share: the local backend's stand-in key, a small real image for swatches, and a scripted
// server's answers to the bucket's folder listings.

#include "../ScriptedServer.h"
#include "support/PngBytes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace corvane::test {

inline constexpr const char* kLocalBackendKey = "cv_publishable_localbackend_standin_0123456789";

/// A 4 × 4 PNG: passes the image check a downloaded swatch must pass.
inline QByteArray swatchPng() { return pngBytes({4, 4}, Qt::darkGreen); }

/// A folder listing of the asset bucket holding the files `names`.
inline QByteArray listingHolding(const QStringList& names) {
    QJsonArray entries;
    for (const QString& name : names)
        entries.append(QJsonObject{{QStringLiteral("name"), name},
                                   {QStringLiteral("id"), name},
                                   {QStringLiteral("metadata"), QJsonObject{{QStringLiteral("size"), 1}}}});
    return httpAnswer(200, QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

/// Answers every folder listing `server` is asked for, at once, with one holding `names`.
inline void listFolders(ScriptedServer& server, const QStringList& names) {
    server.route("POST", "/storage/v1/object/list/",
                 [answer = listingHolding(names)](const ReceivedRequest&) { return answer; });
}

}  // namespace corvane::test
