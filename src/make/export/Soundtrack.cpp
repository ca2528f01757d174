#include "make/export/Soundtrack.h"

#include "platform/LazyModule.h"

namespace corvane::make {

std::expected<void, QString> writeWithSoundtrack(const QString& silentMovie, const QString& output,
                                                 const std::vector<AudioClip>& clips, const MusicFade& fade) {
    static const auto entry = platform::moduleFunction<SoundtrackEntry>("media", kSoundtrackEntry);
    if (!entry) return std::unexpected(QStringLiteral("the audio encoder could not be loaded"));
    return entry(silentMovie, output, clips, fade);
}

}  // namespace corvane::make
