#pragma once

#include "files/cstmrdbs.h"

#include <QString>

#include <array>

namespace wf {

// The technician window's customer lookup: the indexes tried in turn (names, then
// addresses, then telephones; the first that gives lines wins) and the fewest
// characters that start a search.
inline constexpr std::array<int, 3> TechLookupIndexOrder{cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx};
constexpr int TechLookupMinimumCharacters = 2;

// What choosing a line of the match list does, by the line's source letter.
enum class TechLookupChoice {
    Overflow,  // 'N', the list-is-full line: a beep
    Advisory,  // 'B', a problem-customer advisory
    Job        // 'C' or 'A', a current or archived job
};
TechLookupChoice ClassifyTechLookupLine(char source);

} // namespace wf
