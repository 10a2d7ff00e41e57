#pragma once

#include "core/stationvalues.h"

#include <QString>

namespace wf {

// What the call sheets make of the high-volume clients' table besides what every
// subsystem uses of it (startup/hvcabbreviations.h): texts compare without regard to
// letter case.

// The text holds a "-" and what stands before the first one is an abbreviation.
bool StartsWithHvcAbbreviation(const HvcAbbreviationTable& table, const QString& text);

} // namespace wf
