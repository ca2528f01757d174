#pragma once
// What the ProSelect import reads from one album file (".psa"): its photos, source folders, customer and
// order, and the outcome of an import (a summary or an error). Plain values, made on the importing thread
// and handed to the main thread whole.

#include "model/ImageItem.h"
#include "store/photos/ImportReport.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane::store::ProSelectImporter {

/// Why an album could not be imported, with the sentence the user sees.
struct ImportError {
    enum class Code { notADatabase, noImages, fileSystem };
    Code code = Code::notADatabase;
    QString description;

    static ImportError notADatabase();
    static ImportError noImages();
    /// The extraction folder could not be made; `description` is the file system's own text.
    static ImportError fileSystem(QString description);
};

/// One photo as the album lists it.
struct PSAImage {
    QString name;                   ///< file name as stored in the album (never empty)
    /// The name its file and its photo take: `name` made safe (ProSelectImporter::nameFiles); empty when
    /// `name` is refused.
    QString fileName;
    std::int64_t sourceFolder = 1;  ///< index of the source folder that held the file
    std::int64_t albumImageID = 0;  ///< row of the stored copy in the album's image table; 0: none
    bool favourite = false;
    std::int64_t set = 0;          ///< 1 Yes, 2 Maybe, 3 No; anything else: no selection
    std::optional<CropRect> crop;  ///< absent: the full frame
};

/// One ordered item of the album.
struct PSAOrderLine {
    QString title;
    std::int64_t qty = 1;
    double price = 0;
    QStringList imageNames;  ///< photos placed in the item, template order, each once
};

/// Everything read from one album.
struct Parsed {
    QString albumUID;
    std::vector<PSAImage> images;
    std::map<std::int64_t, QString> sourceFolders;
    QString customerName;
    std::vector<PSAOrderLine> orderLines;
    QString extractedDir;  ///< data folder / "ProSelect" / album identity
};

/// What a successful import added.
struct Summary {
    std::int64_t photosAdded = 0;
    QString customerName;
    std::int64_t cartLinesAdded = 0;
    /// The album's photos that were not added, by their album names, in album order, each with its reason.
    std::vector<LeftOut> photosLeftOut;
};

}  // namespace corvane::store::ProSelectImporter
