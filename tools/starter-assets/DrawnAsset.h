#pragma once
// One starter picture the generator can draw: its asset name, the file format its stored name promises,
// and the drawing itself.

#include <QImage>
#include <QString>

#include <functional>
#include <vector>

namespace corvane::starter {

struct DrawnAsset {
    QString name;                  ///< asset name, e.g. "StarterFrame01BrushedBlack"
    const char* format = "png";    ///< "jpg" or "png": what the stored file name ends in
    int quality = -1;              ///< JPEG quality, -1 for the default
    qint64 maxBytes = 0;           ///< PNG: file size to stay within by rounding colours; 0 for no limit
    std::function<QImage()> draw;  ///< makes the picture; called once per run
};

/// The eight frame-moulding swatches: landscape strips of the moulding's face, sight edge at the top.
std::vector<DrawnAsset> frameSwatches();

/// The six room photographs, drawn to the scale and hanging point of the starter room calibrations.
std::vector<DrawnAsset> roomPictures();

}  // namespace corvane::starter
