/*
 * Carries out the menu entry the user chose. runPhotoMenuAction picks the branch for the action's
 * type and calls the library, the order book, the shell or the social hand-off. Actions name
 * photos by id, and the helpers look them up again when they run, since the library can change
 * while a menu or a question is open. Only a quick print yields a job; the other actions leave the
 * result null.
 */
#include "ui/photomenu/PhotoMenuActions.h"

#include "jobs/Job.h"
#include "platform/Prompter.h"
#include "platform/SocialHandoff.h"
#include "platform/Text.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/photomenu/PhotoTags.h"
#include "ui/photomenu/QuickPrint.h"
#include "ui/section/SectionContext.h"

#include <QFileInfo>

#include <algorithm>

namespace corvane::ui {
namespace {

using namespace photomenu;
/// A copy of the photo as it stands now: the library's list may be replaced by the operation it is passed to.
std::optional<ImageItem> photoWithID(const store::PhotoLibrary& photos, QUuid id) {
    if (const ImageItem* photo = findPhoto(photos.items(), id)) return *photo;
    return std::nullopt;
}

/// Tags the photo "Digital" when it lacks the tag, then adds its digital-file line.
void addDigital(const PhotoMenuServices& s, QUuid photoID, const DigitalOption& option) {
    // The photo is read after the tagging, so the order book receives it as the library holds it
    // by then; a copy taken earlier would miss the new tag.
    addTagNamed(s.photos, QStringLiteral("Digital"), photoID);
    if (const auto photo = photoWithID(s.photos, photoID)) s.orders.addDigitalFile(*photo, option.name, option.price);
}

void orderDigital(const PhotoMenuServices& s, const OrderDigital& a) {
    // Checked before anything is changed, so a photo that is gone gets neither a tag nor a notice.
    if (!photoWithID(s.photos, a.photoID)) return;
    addDigital(s, a.photoID, a.option);
    s.shell.showNotice(QStringLiteral("Digital file added to ") + s.orders.activeCartName());
}

void confirmDigitalOrder(const PhotoMenuServices& s, const ConfirmDigitalOrder& a) {
    // Photos no longer in the library are dropped before the question, so its number matches what
    // can be added: 5 ids with 2 gone ask about 3.
    std::vector<QUuid> photos;
    std::copy_if(a.photoIDs.begin(), a.photoIDs.end(), std::back_inserter(photos),
                 [&](QUuid id) { return photoWithID(s.photos, id).has_value(); });
    if (photos.empty()) return;
    const QString m = QString::number(photos.size());
    const QString cart = s.orders.activeCartName();
    QString info = QStringLiteral("Each photo is added to ") + cart + QStringLiteral(" as a “") +
                   platform::isolated(a.option.name) + QStringLiteral("” digital file");
    // A price of 0 or less is left out, and the sentence then runs straight on to the tagging. The
    // amount is per photo, not a total.
    if (a.option.price > 0)
        info +=
            QStringLiteral(" at ") + s.catalogue.settings().formatCurrency(a.option.price) + QStringLiteral(" each");
    info += QStringLiteral(" and tagged Digital.");
    platform::Prompt prompt{QStringLiteral("Add ") + m + QStringLiteral(" photos as digitals to the cart?"),
                            info,
                            {{QStringLiteral("Add ") + m + QStringLiteral(" Digitals"), platform::PromptRole::Default},
                             {QStringLiteral("Cancel"), platform::PromptRole::Cancel}},
                            platform::PromptStyle::Informational};
    // The answer is the position of the button in the prompt: 0 is "Add", the first one. With
    // another answer, no tag or line is added, so the order of the buttons must not change without
    // this test.
    if (s.prompter.ask(prompt) != 0) return;
    // Passes ids rather than photos, because each addition can replace the library's list;
    // addDigital looks every photo up afresh.
    for (QUuid id : photos) addDigital(s, id, a.option);
    s.shell.showNotice(m + QStringLiteral(" digital files added to ") + s.orders.activeCartName());
}

void removeDigitalOrders(const PhotoMenuServices& s, const RemoveDigitalOrders& a) {
    // Counts photos, not cart lines: a photo with several digital lines adds 1.
    int removed = 0;
    for (QUuid id : a.photoIDs) {
        if (!photoWithID(s.photos, id)) continue;
        s.orders.removeDigitalFiles(id);
        ++removed;
    }
    // With no photo left there is nothing to report, so no notice appears.
    if (removed == 0) return;
    s.shell.showNotice(QString::number(removed) + QStringLiteral(" digital files removed from ") +
                       s.orders.activeCartName());
}

/// The photo's file for a hand-off, or none after telling the photographer.
std::optional<QString> handoffFile(const PhotoMenuServices& s, QUuid photoID) {
    // The two failures differ: a photo that has left the library ends silently, while a photo
    // without a file on disk gives a notice. Callers need only stop when nothing comes back.
    const auto photo = photoWithID(s.photos, photoID);
    if (!photo) return std::nullopt;
    auto file = locatePhotoFile(*photo);
    if (!file)
        s.shell.showNotice(
            QStringLiteral("That photo's file isn't on this computer — reconnect the original drive first"));
    return file;
}

// The kind is passed on as it is; it is empty for targets that the category alone describes, such
// as canvas.
void requestDesign(const PhotoMenuServices& s, const RequestDesign& a) {
    if (!photoWithID(s.photos, a.photoID)) return;
    s.shell.openDesign(DesignRequest{.imageID = a.photoID, .category = a.category, .framedKind = a.kind});
}

}  // namespace

std::optional<QString> locatePhotoFile(const ImageItem& photo) {
    // The order of the two paths is the preference. An empty path is skipped, and a folder at the
    // path does not count as a file.
    for (const QString& path : {photo.originalPath, photo.displayPath})
        if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    return std::nullopt;
}

std::shared_ptr<jobs::Job> runPhotoMenuAction(const PhotoMenuAction& action, const PhotoMenuServices& s) {
    store::PhotoLibrary& photos = s.photos;
    // Set by the quick-print branch alone, and handed back so that the caller can follow the work.
    std::shared_ptr<jobs::Job> job;
    // Each branch is chosen at compile time by the exact action type. There is no final else, so a
    // type newly added to the variant compiles without a branch here and does nothing when chosen.
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, Crop>) {
                // Hands over a copy, so the crop request does not depend on the library's list
                // staying as it is.
                if (const auto photo = photoWithID(photos, a.photoID)) s.shell.openCrop(*photo);
            } else if constexpr (std::is_same_v<A, SetDecision>) {
                photos.setDecision(a.decision, {a.photoID});
            } else if constexpr (std::is_same_v<A, ToggleFavourite>) {
                photos.toggleFavorite(a.photoID);
            } else if constexpr (std::is_same_v<A, ToggleTag>) {
                photos.toggleTag(a.tagID, a.photoID);
            } else if constexpr (std::is_same_v<A, OrderDigital>) {
                orderDigital(s, a);
            } else if constexpr (std::is_same_v<A, ConfirmDigitalOrder>) {
                confirmDigitalOrder(s, a);
            } else if constexpr (std::is_same_v<A, RemoveDigitalOrder>) {
                // Goes by id without a lookup, so it also works for a photo that is in the cart
                // but no longer in the library.
                s.orders.removeDigitalFiles(a.photoID);
            } else if constexpr (std::is_same_v<A, RemoveDigitalOrders>) {
                removeDigitalOrders(s, a);
            } else if constexpr (std::is_same_v<A, OrderQuickPrint>) {
                job = orderQuickPrint(s, a.photoID, a.size);
            } else if constexpr (std::is_same_v<A, RequestDesign>) {
                requestDesign(s, a);
            } else if constexpr (std::is_same_v<A, SendToSocial>) {
                // The file goes to the chosen section's folder together with the active order's
                // customer name. The notice follows only when a file was found and handed over.
                if (const auto file = handoffFile(s, a.photoID)) {
                    platform::SocialHandoff::add({*file}, a.section.folder, s.orders.activeOrder().customerName);
                    s.shell.showNotice(QStringLiteral("Sent to Corvane Social · ") +
                                       platform::isolated(a.section.name));
                }
            } else if constexpr (std::is_same_v<A, EditInSocial>) {
                if (const auto file = handoffFile(s, a.photoID))
                    platform::SocialHandoff::open(QStringLiteral("edit"), {}, {*file});
            }
        },
        action);
    return job;
}

}  // namespace corvane::ui
