#include "services/sync/AssetRecord.h"

#include "store/core/AtomicFile.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::services::sync {

namespace {

const QString kSize = QStringLiteral("size");
const QString kSha256 = QStringLiteral("sha256");

/// The whole file as an object of accounts; empty when missing or not such an object.
QJsonObject readAll(const QString& path) {
    const auto bytes = store::readWholeFile(path);
    if (!bytes) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes);
    return doc.isObject() ? doc.object() : QJsonObject();
}

}  // namespace

AssetRecord::AssetRecord(QString path, QString account) : m_path(std::move(path)), m_account(std::move(account)) {
    const QJsonObject keys = readAll(m_path).value(m_account).toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        const QJsonValue size = entry.value(kSize);
        const QByteArray hash = QByteArray::fromHex(entry.value(kSha256).toString().toLatin1());
        // An entry that does not read as a size and a whole hash is not known: that file is uploaded again.
        if (!size.isDouble() || size.toDouble() < 0 || hash.size() != 32) continue;
        m_held.insert(it.key(), Held{qint64(size.toDouble()), hash});
    }
}

AssetRecord::Held AssetRecord::heldOf(const QByteArray& bytes) {
    return Held{bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

bool AssetRecord::holds(const QString& key, const QByteArray& bytes) const {
    const auto it = m_held.constFind(key);
    // The size first: a file of another size is changed without reading its hash.
    return it != m_held.cend() && it->size == bytes.size() && *it == heldOf(bytes);
}

void AssetRecord::note(const QString& key, const QByteArray& bytes) {
    m_notedThisRun.insert(key);
    const Held held = heldOf(bytes);
    const auto it = m_held.find(key);
    if (it != m_held.end() && *it == held) return;
    m_held.insert(key, held);
    m_changed = true;
}

void AssetRecord::keepOnlyThisRun() {
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (m_notedThisRun.contains(it.key())) {
            ++it;
        } else {
            it = m_held.erase(it);
            m_changed = true;
        }
    }
}

void AssetRecord::save() {
    if (!m_changed) return;
    QJsonObject keys;
    for (auto it = m_held.cbegin(); it != m_held.cend(); ++it)
        keys.insert(it.key(),
                    QJsonObject{{kSize, double(it->size)}, {kSha256, QString::fromLatin1(it->sha256.toHex())}});
    QJsonObject all = readAll(m_path);
    all.insert(m_account, keys);
    if (store::writeFileAtomically(m_path, QJsonDocument(all).toJson(QJsonDocument::Compact))) m_changed = false;
}

}  // namespace corvane::services::sync
