#pragma once
// What the comparison draws over and under each photo: the favourite heart, the tag chips, the highlight
// border, and the file-name caption coloured by the decision. Plain paint functions; main thread (they use
// fonts and the symbol registry).

#include "model/ImageItem.h"
#include "model/TagDef.h"

#include <QColor>
#include <QRectF>

#include <vector>

class QFont;
class QPainter;
class QStaticText;

namespace corvane::choose {

/// The caption's colour for `decision`: secondary text while undecided, green, orange and red.
QColor captionColour(Decision decision);

/// The marks over a photo frame `frame` (in the painter's coordinates, before magnification): the heart in
/// the top-trailing corner when `favourite`, the chips of `tags` in the bottom-leading corner, and the accent
/// border inside the frame when `highlighted`.
void paintFrameMarks(QPainter& painter, const QRectF& frame, bool favourite, const std::vector<TagDef>& tags,
                     bool highlighted);

/// A file name laid out on one line (shortened in the middle to the caption's width: CellNames), centred at
/// the top of `caption`, in `font` and the colour of `decision`.
void paintCaption(QPainter& painter, const QRectF& caption, const QStaticText& name, const QFont& font,
                  Decision decision);

}  // namespace corvane::choose
