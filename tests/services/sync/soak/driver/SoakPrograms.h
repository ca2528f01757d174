#pragma once
// The programs of this build that the soak runs: the backend stand-in and the soak's computer.

#include <QString>

namespace corvane::test::soak {

QString backendProgramPath();
QString computerProgramPath();

}  // namespace corvane::test::soak
