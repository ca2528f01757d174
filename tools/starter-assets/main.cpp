// corvane-make-starter-assets: draws the starter content the application ships as resources.
//
//     corvane-make-starter-assets OUTPUT-FOLDER NAME...
//
// For each asset NAME it writes OUTPUT-FOLDER/NAME.jpg or NAME.png (pictures: frame-moulding swatches and
// room photographs) or OUTPUT-FOLDER/NAME.ffgraph (songs: an ffmpeg filter graph that the build renders to
// MP3). An unknown name, or a file that cannot be written, fails the run with exit status 1.
#include "DrawnAsset.h"
#include "StarterMusic.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>

namespace {

bool fail(const QString& message) {
    std::fprintf(stderr, "corvane-make-starter-assets: %s\n", qPrintable(message));
    return false;
}

QByteArray encode(const QImage& image, const char* format, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (quality >= 0) writer.setQuality(quality);
    return writer.write(image) ? bytes : QByteArray();
}

/// `image` with every colour channel rounded to a multiple of `step` (no dithering: flat runs compress well).
QImage posterised(QImage image, int step) {
    image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const auto round = [step](int v) { return std::min(255, (v + step / 2) / step * step); };
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(round(qRed(line[x])), round(qGreen(line[x])), round(qBlue(line[x])));
    }
    return image;
}

/// The file bytes of a drawn picture. A PNG with a size limit keeps full colour when it fits and otherwise
/// rounds its colours to steps of 2, 3, then 4 levels, taking the first that fits (the largest step when
/// none does, with a warning).
QByteArray pictureBytes(const corvane::starter::DrawnAsset& asset, const QImage& image) {
    // PNG quality 0 asks for the strongest compression.
    const int quality = QLatin1String(asset.format) == QLatin1String("png") ? 0 : asset.quality;
    QByteArray bytes = encode(image, asset.format, quality);
    if (asset.maxBytes <= 0 || bytes.size() <= asset.maxBytes) return bytes;
    for (const int step : {2, 3, 4}) {
        bytes = encode(posterised(image, step), asset.format, quality);
        if (bytes.size() <= asset.maxBytes) return bytes;
    }
    std::fprintf(stderr, "corvane-make-starter-assets: warning: %s is %lld bytes, over its %lld\n",
                 qPrintable(asset.name), static_cast<long long>(bytes.size()), static_cast<long long>(asset.maxBytes));
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return fail(path + QStringLiteral(": ") + file.errorString());
    return true;
}

bool writePicture(const corvane::starter::DrawnAsset& asset, const QString& folder) {
    const QString path = folder + QLatin1Char('/') + asset.name + QLatin1Char('.') + QLatin1String(asset.format);
    const QByteArray bytes = pictureBytes(asset, asset.draw());
    if (bytes.isEmpty()) return fail(path + QStringLiteral(": the picture could not be encoded"));
    return writeFile(path, bytes);
}

bool writeGraph(const QString& name, const QByteArray& graph, const QString& folder) {
    return writeFile(folder + QLatin1Char('/') + name + QStringLiteral(".ffgraph"), graph);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: corvane-make-starter-assets OUTPUT-FOLDER NAME...\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        fail(folder + QStringLiteral(": cannot create the folder"));
        return 1;
    }

    auto pictures = corvane::starter::frameSwatches();
    for (auto& room : corvane::starter::roomPictures()) pictures.push_back(std::move(room));

    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        const auto picture =
            std::find_if(pictures.begin(), pictures.end(), [&](const auto& a) { return a.name == name; });
        if (picture != pictures.end())
            ok = writePicture(*picture, folder) && ok;
        else if (const auto graph = corvane::starter::musicGraph(name))
            ok = writeGraph(name, *graph, folder) && ok;
        else
            ok = fail(name + QStringLiteral(": no such starter asset"));
    }
    return ok ? 0 : 1;
}
