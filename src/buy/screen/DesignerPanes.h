#pragma once
// The Buy screen's seams for the album, print-box and digital-files designers: the pane factories the frame
// hosts by category, each made with the visit's state, the section's shell, the frame's "Product" picker and
// the customer display's mode button, and the part that gives a newly picked album or print-box type its
// defaults for the whole visit. Main thread.

#include "buy/screen/BuyPanes.h"

namespace corvane::buy {

QWidget* makeAlbumDesignerPane(const BuyPaneContext& context, QWidget* parent);
QWidget* makePrintBoxDesignerPane(const BuyPaneContext& context, QWidget* parent);
QWidget* makeDigitalDesignerPane(const BuyPaneContext& context, QWidget* parent);

/// Makes the visit's state follow album and print-box type changes with the type's defaults; makes no part.
QObject* followDesignTypes(const BuyPaneContext& context, QObject* parent);

}  // namespace corvane::buy
