#pragma once

#include <QString>

namespace wf {

// The installation ini beside the program: line 1 the business name, line 2 the
// map-set code.
inline constexpr const char* InstallationIniName = "wrenfeld.ini";

// The business name from the installation ini, or an empty text when it cannot be read.
QString readBusinessName(const QString& installFolder);

} // namespace wf
