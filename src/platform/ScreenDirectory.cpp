#include "platform/ScreenDirectory.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <mutex>

namespace corvane::platform {
namespace {
std::mutex g_screensMutex;
std::function<std::vector<ScreenEntry>()> g_provider;
}  // namespace

bool isSameScreen(const ScreenEntry& a, const ScreenEntry& b) {
    if (a.screen || b.screen) return a.screen == b.screen;
    return a.id == b.id && a.name == b.name && a.geometry == b.geometry;
}

quint32 ScreenDirectory::screenID(const QScreen* screen) {
    if (!screen) return 0;
    const QByteArray key = (screen->name() + QLatin1Char('\n') + screen->manufacturer() + QLatin1Char('\n') +
                            screen->model() + QLatin1Char('\n') + screen->serialNumber())
                               .toUtf8();
    const QByteArray digest = QCryptographicHash::hash(key, QCryptographicHash::Sha1);
    return (quint32(quint8(digest[0])) << 24) | (quint32(quint8(digest[1])) << 16) | (quint32(quint8(digest[2])) << 8) |
           quint32(quint8(digest[3]));
}

std::vector<ScreenEntry> ScreenDirectory::screens() {
    {
        std::lock_guard lock(g_screensMutex);
        if (g_provider) return g_provider();
    }
    std::vector<ScreenEntry> out;
    QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&out](QScreen* s) { out.push_back(ScreenEntry{screenID(s), s->name(), s->geometry(), s}); };
    if (primary) add(primary);
    for (QScreen* s : QGuiApplication::screens())
        if (s != primary) add(s);
    return out;
}

std::optional<ScreenEntry> ScreenDirectory::mainScreen() {
    const auto all = screens();
    if (all.empty()) return std::nullopt;
    if (const QWindow* focus = QGuiApplication::focusWindow()) {
        for (const auto& entry : all)
            if (entry.screen && entry.screen == focus->screen()) return entry;
    }
    return all.front();
}

std::optional<ScreenEntry> ScreenDirectory::find(quint32 id) {
    if (id == 0) return std::nullopt;
    for (const auto& entry : screens())
        if (entry.id == id) return entry;
    return std::nullopt;
}

bool ScreenDirectory::isAttached(const ScreenEntry& screen) {
    const auto all = screens();
    return std::any_of(all.begin(), all.end(), [&](const ScreenEntry& s) { return isSameScreen(s, screen); });
}

void ScreenDirectory::setProviderForTesting(std::function<std::vector<ScreenEntry>()> provider) {
    std::lock_guard lock(g_screensMutex);
    g_provider = std::move(provider);
}

}  // namespace corvane::platform
