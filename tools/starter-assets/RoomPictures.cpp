// The starter room photographs. Each room is drawn through a camera set from the room's calibration: the
// back wall has exactly the calibration's pixels per inch, and the picture's hanging point (the middle of
// the calibration line) falls on a free stretch of wall, so products shown in the room sit at true scale.
#include "DrawnAsset.h"
#include "RoomKit.h"
#include "Rooms.h"

namespace corvane::starter {
namespace {

struct RoomShot {
    const char* asset;
    double pixelsPerInch;
    double lineMidX;    ///< fraction of the width
    double lineMidY;    ///< fraction of the height
    double hangHeight;  ///< inches from the floor up to the hanging point
    double eye;         ///< camera height, inches
    double distance;    ///< camera distance from the back wall, inches
    void (*draw)(QPainter&, const room::Camera&);
};

// The calibrations are those the store seeds with these pictures; the other numbers place the camera.
constexpr RoomShot kShots[] = {
    {"StarterRoomLivingTraditional", 6.446286674332251, 0.4933880110432331, 0.19682996553884713, 62, 46, 260,
     room::livingTraditional},
    {"StarterRoomLivingModern", 7.574671418851302, 0.4871761924342105, 0.2173500156641604, 58, 44, 250,
     room::livingModern},
    {"StarterRoomBedroom", 7.385387189289998, 0.4928446604793233, 0.3166950579573935, 70, 50, 280, room::bedroom},
    {"StarterRoomNursery", 7.8629582418327795, 0.47269296287593987, 0.2730165256892231, 58, 46, 260, room::nursery},
    {"StarterRoomKitchen", 7.902075981101811, 0.5127687382518797, 0.33931508458646614, 60, 54, 260, room::kitchen},
    {"StarterRoomStairs", 7.425574331020391, 0.5622099682800752, 0.36434347587719296, 74, 62, 240, room::stairs},
};

// Room photographs are drawn smoothly shaded, which PNG stores poorly; colours are rounded as far as needed
// to keep each file within this.
constexpr qint64 kMaxBytes = 250 * 1024;

QImage photograph(const RoomShot& shot) {
    room::Camera cam;
    cam.ppi = shot.pixelsPerInch;
    cam.hang = QPointF(shot.lineMidX * room::kWidth, shot.lineMidY * room::kHeight);
    cam.hangHeight = shot.hangHeight;
    cam.eye = shot.eye;
    cam.distance = shot.distance;
    QImage image(room::kWidth, room::kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    shot.draw(p, cam);
    return image;
}

}  // namespace

std::vector<DrawnAsset> roomPictures() {
    std::vector<DrawnAsset> pictures;
    for (const RoomShot& shot : kShots)
        pictures.push_back(
            {QString::fromLatin1(shot.asset), "png", -1, kMaxBytes, [&shot] { return photograph(shot); }});
    return pictures;
}

}  // namespace corvane::starter
