#pragma once
// The symbol registry lives in render, so product drawings draw the same symbols as the widgets; the widgets
// keep using it by its ui name.

#include "render/SymbolRegistry.h"

namespace corvane::ui {

using corvane::SymbolRegistry;

}  // namespace corvane::ui
