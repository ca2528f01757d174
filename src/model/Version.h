#pragma once
// Comparison of dotted version texts such as "1.61" (release notes, update checks).

#include <QStringView>

namespace corvane {

/// True when version `a` is older than version `olderThan`. Each text is split at "." into its non-empty
/// pieces; each piece is a signed decimal integer, anything else (or one out of 64-bit range) counting
/// as 0. The number lists are compared from the left, a missing position counting as 0; equal lists give
/// false. So "1.9" is older than "1.10", "1.59" is not older than "1.59.0", and "" is older than "0.1".
/// Never fails.
bool isVersion(QStringView a, QStringView olderThan);

}  // namespace corvane
