#pragma once
// Picture files for the settings sections' import tests: good JPEGs and PNGs with grain (so a file cut in
// half is cut inside its compressed data), a JPEG whose header claims a size no photo has, and a folder
// of hostile files (bomb, cut short, empty, not a picture, a pipe, a folder named like a picture).

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace corvane::test {

inline QByteArray pictureBytes(const char* format, QColor colour = QColor(140, 90, 40), QSize size = {160, 80}) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixelColor(x, y, colour.lighter(80 + (x * 7 + y * 13) % 41));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

/// A JPEG whose frame header claims `width` × `height`: the pixels are never there.
inline QByteArray jpegClaimingSize(int width, int height) {
    QByteArray jpeg = pictureBytes("JPG");
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// Writes hostile picture files into `folder` (named after what is wrong with them) and returns their paths.
inline QStringList hostilePictures(const QString& folder) {
    writeBytes(folder + "/Bomb.jpg", jpegClaimingSize(30000, 30000));
    const QByteArray jpeg = pictureBytes("JPG");
    writeBytes(folder + "/Cut.jpg", jpeg.left(jpeg.size() / 2));
    const QByteArray png = pictureBytes("PNG");
    writeBytes(folder + "/CutPng.png", png.left(png.size() / 2));
    writeBytes(folder + "/Empty.jpg", {});
    writeBytes(folder + "/Text.jpg", "not an image at all");
    QDir(folder).mkdir("Folder.png");
    EXPECT_EQ(mkfifo(QFile::encodeName(folder + "/Pipe.jpg").constData(), 0600), 0);
    QStringList paths;
    for (const char* name : {"Bomb.jpg", "Cut.jpg", "CutPng.png", "Empty.jpg", "Text.jpg", "Folder.png", "Pipe.jpg"})
        paths.append(folder + u'/' + QString::fromLatin1(name));
    return paths;
}

}  // namespace corvane::test
