#include "ui/section/SectionCommands.h"

namespace corvane::ui {

namespace {

/// A key the section's key monitor reads, with every chord it answers (the first is its shortcut); `keys` when
/// the sheet's row shows more than that one chord.
CommandSpec monitored(CommandId id, const char* text, QList<KeyChord> chords, ShortcutCard card,
                      QStringList keys = {}) {
    const QKeySequence first(QKeyCombination(chords.front().held, chords.front().key));
    return {id,
            QString::fromUtf8(text),
            first,
            false,
            false,
            KeyBinding::keyMonitor,
            {card, std::move(keys), {}},
            std::move(chords)};
}

/// A chord the window answers: the section attaches the handler.
CommandSpec chorded(CommandId id, const char* text, QKeySequence chord, ShortcutCard card) {
    return {id, QString::fromUtf8(text), chord, false, false, KeyBinding::shortcut, {card, {}, {}}};
}

/// A click with `modifier` held, which the section's photo grid reads.
CommandSpec pointer(CommandId id, const char* text, const QString& modifier, ShortcutCard card) {
    return {id, QString::fromUtf8(text), {}, false, false, KeyBinding::pointer, {card, {modifier, caps::click}, {}}};
}

/// The key alone or with Shift: Shift is how some keyboards type a sign or a digit, and a letter or a delete
/// key means the same either way.
KeyChord orShifted(Qt::Key key) { return {key, {}, Qt::ShiftModifier}; }
/// The key with nothing held.
KeyChord alone(Qt::Key key) { return {key, {}, {}}; }
/// The key whatever is held with it.
KeyChord anyHeld(Qt::Key key) {
    return {key, {}, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier};
}
/// Control and the key, and `alsoHeld` if they are held too.
KeyChord withControl(Qt::Key key, Qt::KeyboardModifiers alsoHeld = {}) { return {key, Qt::ControlModifier, alsoHeld}; }

}  // namespace

QStringList shortcutCaps(const QKeySequence& shortcut) {
    if (shortcut.isEmpty()) return {};
    const QKeyCombination chord = shortcut[0];
    QStringList keys;
    if (chord.keyboardModifiers().testFlag(Qt::ShiftModifier)) keys << caps::shift;
    if (chord.keyboardModifiers().testFlag(Qt::ControlModifier)) keys << caps::control;
    if (chord.key() == Qt::Key_Minus)
        keys << caps::minus;
    else
        keys << QKeySequence(chord.key()).toString(QKeySequence::PortableText);
    return keys;
}

QStringList sheetCaps(const CommandSpec& spec) {
    return spec.sheet.keys.isEmpty() ? shortcutCaps(spec.shortcut) : spec.sheet.keys;
}

const QList<CommandSpec>& sectionCommandSpecs() {
    static const QList<CommandSpec> specs = [] {
        namespace cmd = commands;
        const QString left = QStringLiteral("\u2190");
        const QString right = QStringLiteral("\u2192");
        const QStringList digits{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        const QStringList zoom{QStringLiteral("+"), caps::minus};
        const QString backspace = QStringLiteral("\u232B");
        const auto choose = ShortcutCard::choose;
        const auto buy = ShortcutCard::buy;
        const auto unlisted = ShortcutCard::none;
        // Yes, Maybe, No in this order.
        const QList<KeyChord> buckets{orShifted(Qt::Key_1), orShifted(Qt::Key_2), orShifted(Qt::Key_3)};
        // In ("+", or "=" on the same key), out, to fit.
        const QList<KeyChord> zooms{orShifted(Qt::Key_Plus), orShifted(Qt::Key_Equal), orShifted(Qt::Key_Minus),
                                    orShifted(Qt::Key_0)};
        const QList<KeyChord> deletes{orShifted(Qt::Key_Backspace), orShifted(Qt::Key_Delete)};
        const QList<KeyChord> escape{anyHeld(Qt::Key_Escape)};
        return QList<CommandSpec>{
            // The Show screen's key monitor (show/screen/ShowScreenRules.h) and the slideshow's read these; the
            // sheet leaves them out.
            monitored(cmd::showRemoveSelected, "Remove the selected photos", deletes, unlisted),
            monitored(cmd::showBlackAndWhite, "Black & white the selected photos", {orShifted(Qt::Key_V)}, unlisted),
            monitored(cmd::showStopSlideshow, "Stop the slideshow", escape, unlisted),

            // The Choose screen's key monitor (choose/ChooseKeys.h) reads its keys: bare keys are typed into a
            // text field when one has the focus, what each does depends on what is compared at the press, and a
            // popup, menu or dialog in front keeps its keys. Escape ends a presentation on the customer screen
            // first (render/display/PresentationController.h).
            pointer(cmd::chooseCompareClick, "Add / remove a photo from the comparison", caps::control, choose),
            pointer(cmd::chooseRangeClick, "Highlight a range", caps::shift, choose),
            monitored(cmd::chooseSelectAll, "Select all visible",
                      {withControl(Qt::Key_A, Qt::AltModifier | Qt::MetaModifier)}, choose),
            monitored(cmd::chooseDeselectAll, "Deselect all",
                      {withControl(Qt::Key_D, Qt::AltModifier | Qt::MetaModifier)}, choose),
            // Back, then on.
            monitored(cmd::chooseStep, "Step through photos (single-photo review)",
                      {alone(Qt::Key_Left), alone(Qt::Key_Right)}, choose, {left, right}),
            monitored(cmd::chooseBucket, "Bucket Yes / Maybe / No", buckets, choose, digits),
            monitored(cmd::chooseZoom, "Zoom the enlarged photo (0 = fit \u00B7 drag to pan)", zooms, choose, zoom),
            monitored(cmd::chooseFavourite, "Favourite", {orShifted(Qt::Key_F)}, choose),
            monitored(cmd::chooseBlackAndWhite, "Black & white", {orShifted(Qt::Key_V)}, choose),
            monitored(cmd::chooseQuickTag, "Quick-tag the selected photos", {orShifted(Qt::Key_Q)}, choose),
            monitored(cmd::chooseRemove, "Remove the selected photos from the folio", deletes, choose, {backspace}),
            monitored(cmd::chooseStopPresenting, "Stop presenting on the customer screen", escape, choose),

            // The Buy screen's key monitor (buy/screen/BuyKeys.h) reads its keys for the same reasons; Escape
            // there closes what is open even while a field is being edited. Saving a design is a plain chord.
            pointer(cmd::buyCompareClick, "Compare photos side by side", caps::control, buy),
            pointer(cmd::buyRangeClick, "Compare a range of photos", caps::shift, buy),
            monitored(cmd::buyCompareAll, "Compare all visible photos", {withControl(Qt::Key_A, Qt::ShiftModifier)},
                      buy),
            // Control-Shift-D is the menu's switch to one screen.
            monitored(cmd::buyDeselectAll, "Deselect all", {withControl(Qt::Key_D)}, buy),
            chorded(cmd::buySaveDesign, "Save new design", QKeySequence(Qt::CTRL | Qt::Key_E), buy),
            monitored(cmd::buyBucket, "Bucket the selected photo Yes / Maybe / No", buckets, buy, digits),
            monitored(cmd::buyZoom, "Zoom the enlarged photo (0 = fit \u00B7 drag to pan)", zooms, buy, zoom),
            monitored(cmd::buyFavourite, "Favourite the selected photo", {orShifted(Qt::Key_F)}, buy),
            monitored(cmd::buyBlackAndWhite, "Black & white the selected photo", {orShifted(Qt::Key_V)}, buy),
            // Q quick-tags here as in Choose; the sheet lists it on the Choose card only.
            monitored(cmd::buyQuickTag, "Quick-tag the selected photos", {orShifted(Qt::Key_Q)}, unlisted),
            // The cart's key monitor (cart/CartKeys.h) reads the arrows while the cart is open over the screen:
            // back, then on.
            monitored(cmd::cartStepDisplay, "Step the customer display through the cart",
                      {orShifted(Qt::Key_Up), orShifted(Qt::Key_Down)}, buy,
                      {QStringLiteral("\u2191"), QStringLiteral("\u2193")}),
            monitored(cmd::buyLeaveComparison, "Leave the side-by-side comparison", escape, buy),
            monitored(cmd::cartRemoveSelected, "Remove the ticked lines", deletes, unlisted),
        };
    }();
    return specs;
}

void declareSectionCommands(CommandRegistry& registry) {
    for (const CommandSpec& spec : sectionCommandSpecs()) registry.declare(spec);
}

std::optional<qsizetype> sectionChord(CommandId id, int key, Qt::KeyboardModifiers modifiers) {
    for (const CommandSpec& spec : sectionCommandSpecs())
        if (spec.id == id) return chordIndex(spec, key, modifiers);
    return std::nullopt;
}

}  // namespace corvane::ui
