#pragma once
// The user's road of a ProSelect album import, from "Import from ProSelect…" to the closing alert: the
// album is chosen (".psa" in any letter case), unsaved work may be saved first, a new Folio takes the open
// one's place, the album is read while a sheet says so, and an alert tells what came across or why nothing
// did. Keeps no state; main thread (the panel and the alerts are modal).

#include "store/proselect/ProSelectImporter.h"

#include <QString>

class QWidget;

namespace corvane::platform {
struct OpenRequest;
struct Prompt;
}  // namespace corvane::platform

namespace corvane::app {

class FolioCommands;

/// The open panel of the road: one ".psa" file.
platform::OpenRequest proSelectOpenRequest();

/// The result alert of `outcome`: "ProSelect album imported" with what came across, or "Couldn't import the
/// album" with the error's own sentence.
platform::Prompt proSelectResultPrompt(const store::ProSelectImporter::Outcome& outcome);

/// Runs the road on `folio`'s store; `window` is the window the progress sheet covers (none: no sheet).
/// Returns once the import is under way (or the road stopped); the result alert comes when it ends.
void importProSelectAlbum(FolioCommands& folio, QWidget* window);

}  // namespace corvane::app
