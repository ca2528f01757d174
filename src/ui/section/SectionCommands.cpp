#include "ui/section/SectionCommands.h"

namespace corvane::ui {

namespace {

/// A key the section's key monitor reads; `keys` when the row shows more than the one chord.
CommandSpec monitored(CommandId id, const char* text, QKeySequence chord, ShortcutCard card, QStringList keys = {}) {
    return {id, QString::fromUtf8(text), chord, false, false, KeyBinding::keyMonitor, {card, std::move(keys), {}}};
}

/// A chord the window answers: the section attaches the handler.
CommandSpec chorded(CommandId id, const char* text, QKeySequence chord, ShortcutCard card) {
    return {id, QString::fromUtf8(text), chord, false, false, KeyBinding::shortcut, {card, {}, {}}};
}

/// A click with `modifier` held, which the section's photo grid reads.
CommandSpec pointer(CommandId id, const char* text, const QString& modifier, ShortcutCard card) {
    return {id, QString::fromUtf8(text), {}, false, false, KeyBinding::pointer, {card, {modifier, caps::click}, {}}};
}

QKeySequence chord(QKeyCombination combination) { return QKeySequence(combination); }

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

void declareSectionCommands(CommandRegistry& registry) {
    namespace cmd = commands;
    const QString left = QStringLiteral("\u2190");
    const QString right = QStringLiteral("\u2192");
    const QStringList digits{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    const QStringList zoom{QStringLiteral("+"), caps::minus};
    const QString backspace = QStringLiteral("\u232B");
    const auto choose = ShortcutCard::choose;
    const auto buy = ShortcutCard::buy;
    const auto unlisted = ShortcutCard::none;
    const CommandSpec specs[] = {
        // The Show screen's key monitor (show/screen/ShowScreenRules.h) and the slideshow's read these; the
        // sheet leaves them out.
        monitored(cmd::showRemoveSelected, "Remove the selected photos", chord(Qt::Key_Backspace), unlisted),
        monitored(cmd::showBlackAndWhite, "Black & white the selected photos", chord(Qt::Key_V), unlisted),
        monitored(cmd::showStopSlideshow, "Stop the slideshow", chord(Qt::Key_Escape), unlisted),

        // The Choose screen's key monitor (choose/ChooseKeys.h) reads its keys: bare keys are typed into a
        // text field when one has the focus, what each does depends on what is compared at the press, and a
        // popup, menu or dialog in front keeps its keys. Escape ends a presentation on the customer screen
        // first (render/display/PresentationController.h).
        pointer(cmd::chooseCompareClick, "Add / remove a photo from the comparison", caps::control, choose),
        pointer(cmd::chooseRangeClick, "Highlight a range", caps::shift, choose),
        monitored(cmd::chooseSelectAll, "Select all visible", chord(Qt::CTRL | Qt::Key_A), choose),
        monitored(cmd::chooseDeselectAll, "Deselect all", chord(Qt::CTRL | Qt::Key_D), choose),
        monitored(cmd::chooseStep, "Step through photos (single-photo review)", chord(Qt::Key_Right), choose,
                  {left, right}),
        monitored(cmd::chooseBucket, "Bucket Yes / Maybe / No", chord(Qt::Key_1), choose, digits),
        monitored(cmd::chooseZoom, "Zoom the enlarged photo (0 = fit \u00B7 drag to pan)", chord(Qt::Key_Plus), choose,
                  zoom),
        monitored(cmd::chooseFavourite, "Favourite", chord(Qt::Key_F), choose),
        monitored(cmd::chooseBlackAndWhite, "Black & white", chord(Qt::Key_V), choose),
        monitored(cmd::chooseQuickTag, "Quick-tag the selected photos", chord(Qt::Key_Q), choose),
        monitored(cmd::chooseRemove, "Remove the selected photos from the folio", chord(Qt::Key_Backspace), choose,
                  {backspace}),
        monitored(cmd::chooseStopPresenting, "Stop presenting on the customer screen", chord(Qt::Key_Escape), choose),

        // The Buy screen's key monitor (buy/screen/BuyKeys.h) reads its keys for the same reasons; Escape
        // there closes what is open even while a field is being edited. Saving a design is a plain chord.
        pointer(cmd::buyCompareClick, "Compare photos side by side", caps::control, buy),
        pointer(cmd::buyRangeClick, "Compare a range of photos", caps::shift, buy),
        monitored(cmd::buyCompareAll, "Compare all visible photos", chord(Qt::CTRL | Qt::Key_A), buy),
        monitored(cmd::buyDeselectAll, "Deselect all", chord(Qt::CTRL | Qt::Key_D), buy),
        chorded(cmd::buySaveDesign, "Save new design", chord(Qt::CTRL | Qt::Key_E), buy),
        monitored(cmd::buyBucket, "Bucket the selected photo Yes / Maybe / No", chord(Qt::Key_1), buy, digits),
        monitored(cmd::buyZoom, "Zoom the enlarged photo (0 = fit \u00B7 drag to pan)", chord(Qt::Key_Plus), buy, zoom),
        monitored(cmd::buyFavourite, "Favourite the selected photo", chord(Qt::Key_F), buy),
        monitored(cmd::buyBlackAndWhite, "Black & white the selected photo", chord(Qt::Key_V), buy),
        monitored(cmd::buyQuickTag, "Quick-tag the selected photos", chord(Qt::Key_Q), buy),
        // The cart's key monitor (cart/CartKeys.h) reads the arrows while the cart is open over the screen.
        monitored(cmd::cartStepDisplay, "Step the customer display through the cart", chord(Qt::Key_Down), buy,
                  {QStringLiteral("\u2191"), QStringLiteral("\u2193")}),
        monitored(cmd::buyLeaveComparison, "Leave the side-by-side comparison", chord(Qt::Key_Escape), buy),
        monitored(cmd::cartRemoveSelected, "Remove the ticked lines", chord(Qt::Key_Backspace), unlisted),
    };
    for (const CommandSpec& spec : specs) registry.declare(spec);
}

}  // namespace corvane::ui
