/*
 * Turns the settings and the Folio's photos into the decisions around a make run, then its outcome
 * into text. A source folder is chosen first and checked by counting ordered file names in it; the
 * destination may fall back on that same folder, and readiness joins both answers. The preview
 * counts photos from memory and takes the order folder's name from its caller. Once a run has
 * ended, its `Result` goes through finishMessage and finishedWithTrouble, which read the same
 * lists of missing, refused and failed names.
 */
#include "make/order/OrderFolderRules.h"

#include "platform/SafeName.h"

#include "make/order/FolderTemplate.h"
#include "platform/Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace corvane::make {

namespace {

// The comparison is exact, case included, so a tag's key has to come from
// MakeRunner::tagSubfolderKey to match a stored one.
bool rulesHasKey(const AppSettings& settings, const QString& key) {
    return std::find(settings.makeSubfolders.begin(), settings.makeSubfolders.end(), key) !=
           settings.makeSubfolders.end();
}

// Each name is wrapped on its own before the caller joins them, which leaves the separating commas
// outside the wrapped names.
QStringList isolatedNames(const QStringList& names) {
    QStringList shown;
    for (const QString& name : names) shown.append(platform::isolated(name));
    return shown;
}

}  // namespace

QString countedNoun(std::int64_t count, const QString& noun) {
    return QString::number(count) + QLatin1Char(' ') + noun + (count == 1 ? QString() : QStringLiteral("s"));
}

// Walking the photos rather than the identifiers gives Folio order and skips an ordered identifier
// that has no photo: five identifiers with four photos present give four names.
QStringList orderedFileNames(const std::vector<ImageItem>& items, const IdSet& orderedIDs) {
    QStringList names;
    for (const ImageItem& photo : items)
        if (orderedIDs.contains(photo.id)) names.append(photo.filename);
    return names;
}

// A located folder wins without being looked at again here; without one, every call searches the
// file system for an original.
std::optional<QString> sourceFolder(const OrderFolderInputs& in) {
    if (in.locatedSource) return in.locatedSource;
    return MakeRunner::originalsFolder(in.items);
}

// A file name shared by two ordered photos counts twice on both sides, so the totals can still
// meet: names a, a, b with both files present give 3 of 3.
SourceCheck checkSourceFolder(const OrderFolderInputs& in, const QString& folder) {
    const QStringList names = orderedFileNames(in.items, in.orderedIDs);
    return {MakeRunner::countExistingFiles(names, folder), int(names.size())};
}

std::optional<SourceCheck> sourceCheck(const OrderFolderInputs& in) {
    const auto folder = sourceFolder(in);
    if (!folder) return std::nullopt;
    return checkSourceFolder(in, *folder);
}

QString sourceBadgeText(const SourceCheck& check) {
    if (check.complete())
        return QStringLiteral("All %1 ordered image%2 found here")
            .arg(check.total)
            .arg(check.total == 1 ? QString() : QStringLiteral("s"));
    return QStringLiteral("Mismatch — %1 of %2 ordered images found").arg(check.found).arg(check.total);
}

// An order without photos gives 0 of 0 and is accepted here, although complete() stays false for
// it and a run that copies images is not ready.
std::optional<QString> locateRefusal(const SourceCheck& check) {
    if (check.found == check.total) return std::nullopt;
    return QStringLiteral(
               "That folder doesn't match this order — only %1 of %2 of the ordered images were found "
               "there (checked by filename). Please choose the correct source folder.")
        .arg(check.found)
        .arg(check.total);
}

int photoCount(const std::vector<ImageItem>& items, Decision decision) {
    return int(std::count_if(items.begin(), items.end(), [&](const ImageItem& p) { return p.decision == decision; }));
}

int favouriteCount(const std::vector<ImageItem>& items) {
    return int(std::count_if(items.begin(), items.end(), [](const ImageItem& p) { return p.isFavorite; }));
}

// Searching instead of counting identifiers makes a photo count once, even if it lists the tag
// twice.
int taggedCount(const std::vector<ImageItem>& items, const QUuid& tagID) {
    return int(std::count_if(items.begin(), items.end(), [&](const ImageItem& p) {
        return std::find(p.tagIDs.begin(), p.tagIDs.end(), tagID) != p.tagIDs.end();
    }));
}

QString subfolderHelpText(int count) {
    return count == 0 ? QStringLiteral("No images in this category") : countedNoun(count, QStringLiteral("image"));
}

// Works on its own copy of the list, so the caller must store the result. Adding "yes" to "no",
// "yes" changes nothing; removing it leaves "no".
std::vector<QString> withSubfolderKey(std::vector<QString> keys, const QString& key, bool on) {
    if (on) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
    } else {
        std::erase(keys, key);
    }
    return keys;
}

// With the same-as-source setting on, a stored path is ignored, and the answer is none when no
// source folder is found. An empty stored path counts as none.
std::optional<QString> destinationFolder(const OrderFolderInputs& in) {
    if (in.settings.makeDestSameAsSource) return sourceFolder(in);
    if (in.settings.makeDestinationPath && !in.settings.makeDestinationPath->isEmpty())
        return in.settings.makeDestinationPath;
    return std::nullopt;
}

QString orderFolderName(const OrderFolderInputs& in, const QDateTime& when) {
    return resolveFolderName(in.settings.makeFolderTemplate, in.customerName, in.settings.makeLabel, when);
}

std::vector<PreviewRow> previewRows(const OrderFolderInputs& in, const QString& folderName) {
    std::vector<PreviewRow> rows;
    const AppSettings& s = in.settings;
    // This row appears even with a count of 0, unlike the subfolder rows below, which need at
    // least one photo.
    if (s.makeCopyOrdered)
        rows.push_back(
            {QStringLiteral("Ordered images (folder root)"), int(orderedFileNames(in.items, in.orderedIDs).size())});
    const std::pair<const char*, const char*> categories[] = {
        {"yes", "Yes/"}, {"maybe", "Maybe/"}, {"no", "No/"}, {"favourite", "Favourites/"}};
    for (const auto& [key, label] : categories) {
        if (!rulesHasKey(s, QLatin1String(key))) continue;
        const QString k = QLatin1String(key);
        // The last arm takes whatever the others don't match, here "no"; a new category needs its
        // own arm or it would show the count of the "no" photos.
        const int count = k == QLatin1String("favourite") ? favouriteCount(in.items)
                          : k == QLatin1String("yes")     ? photoCount(in.items, Decision::yes)
                          : k == QLatin1String("maybe")   ? photoCount(in.items, Decision::maybe)
                                                          : photoCount(in.items, Decision::no);
        if (count >= 1) rows.push_back({QLatin1String(label), count});
    }
    // Going through the tags, not the stored keys, means that a key left from a tag not in this
    // list gives no row.
    for (const TagDef& tag : in.tags) {
        if (!rulesHasKey(s, MakeRunner::tagSubfolderKey(tag.id))) continue;
        if (const int count = taggedCount(in.items, tag.id); count >= 1)
            rows.push_back(
                {platform::safeNameOrUntitled(tag.name, platform::NameKind::withoutExtension) + QLatin1Char('/'),
                 count});
    }
    // The documents carry the order folder's name and no count, since they are not photos.
    if (s.makeIncludeOrderPDF) rows.push_back({folderName + QStringLiteral(".pdf"), std::nullopt});
    if (s.makeIncludeFolio) rows.push_back({folderName + QStringLiteral(".cvf"), std::nullopt});
    return rows;
}

// Any stored subfolder key counts, even one whose category holds no photo.
bool copiesImages(const AppSettings& settings) { return settings.makeCopyOrdered || !settings.makeSubfolders.empty(); }

bool hasSomethingToMake(const AppSettings& settings) {
    return copiesImages(settings) || settings.makeIncludeOrderPDF || settings.makeIncludeFolio;
}

// The settings are tested before the ordered files are looked up. A run of documents alone needs
// no complete source, but one that copies any images needs every ordered photo found, even if only
// subfolders are chosen.
bool isReadyToMake(const OrderFolderInputs& in) {
    if (in.running || !destinationFolder(in) || !hasSomethingToMake(in.settings)) return false;
    if (!copiesImages(in.settings)) return true;
    const auto check = sourceCheck(in);
    return check && check->complete();
}

// The last text is what remains once the first two causes are ruled out, so it is right only when
// isReadyToMake has said no and nothing is running.
QString readinessMessage(const OrderFolderInputs& in) {
    if (!hasSomethingToMake(in.settings)) return QStringLiteral("Choose what to copy above.");
    if (!destinationFolder(in)) return QStringLiteral("Choose a destination folder.");
    return QStringLiteral("Verify the source folder first.");
}

// In the texts with two markers the number is filled in first and the free text last, because a
// later arg() would also replace a marker such as "%1" inside a file name.
QString finishMessage(const MakeRunner::Result& result, const QStringList& extras, const QStringList& notes) {
    QString message = result.cancelled ? QStringLiteral("Cancelled. Copied ") : QStringLiteral("Copied ");
    message += countedNoun(result.copied, QStringLiteral("file")) + QStringLiteral(" to:\n") +
               platform::isolated(QDir::toNativeSeparators(result.destination));
    if (!extras.isEmpty()) message += QStringLiteral("\n\nAlso saved: ") + extras.join(QStringLiteral(", "));
    for (const QString& note : notes) message += QStringLiteral("\n\n") + note;
    if (!result.missing.isEmpty())
        message += QStringLiteral("\n\n%1 file(s) were not found in the source folder.").arg(result.missing.size());
    if (!result.refused.isEmpty())
        message += QStringLiteral("\n\n%1 file name(s) were refused because they point outside the source folder: %2")
                       .arg(result.refused.size())
                       .arg(isolatedNames(result.refused).join(QStringLiteral(", ")));
    // A stopped run reports only its cause, not the number of failed copies. Otherwise the
    // failures are counted and the first one's reason stands for them: three failures show "3
    // file(s)" and one reason.
    if (result.stoppedBy)
        message +=
            QStringLiteral("\n\nThe copy stopped: %1. The files copied before it are kept.").arg(*result.stoppedBy);
    else if (!result.failed.empty())
        message += QStringLiteral("\n\n%1 file(s) could not be copied (%2).")
                       .arg(result.failed.size())
                       .arg(result.failed.front().reason);
    if (result.cancelled) message += QStringLiteral("\n\nThe rest of the order was not made.");
    return message;
}

// Looks at the photos' outcome alone; a note about an extra that was not saved does not count.
bool finishedWithTrouble(const MakeRunner::Result& result) {
    return !result.missing.isEmpty() || !result.refused.isEmpty() || !result.failed.empty() ||
           result.stoppedBy.has_value();
}

QString openFolioNote(const QString& folioPath) {
    return QStringLiteral("The open Folio is now “%1” in this order folder; saving writes to it from now on.")
        .arg(platform::isolated(QFileInfo(folioPath).fileName()));
}

// Both names go into one arg() call, which fills the markers in a single pass. With two chained
// calls, a planned folder called "Order %2" would have its own "%2" replaced by the taken name.
QString takenNameNote(const QString& planned, const QString& taken) {
    return QStringLiteral(
               "“%1” is another order's folder, so this order was made in “%2”; nothing of the other "
               "order was replaced.")
        .arg(platform::isolated(planned), platform::isolated(taken));
}

QString failMessage(const MakeRunner::CopyError& error) {
    return QStringLiteral("Couldn't complete: ") + error.description;
}

}  // namespace corvane::make
