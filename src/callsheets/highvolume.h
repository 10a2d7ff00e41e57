#pragma once

#include "callsheets/quickentries.h"
#include "core/stationvalues.h"

#include <QString>

#include <optional>

namespace wf {

class Station;

// The high-volume clients: the quick-entry templates that carry an abbreviation, as
// the station's table (LoadHvcAbbreviations) holds them. Texts compare without regard
// to letter case.

// A client's servicer numbers and default amounts, from the first template whose first
// 20 characters of name equal the first 20 characters of the name as passed (a shorter
// name matches only when passed blank-filled to 20). At a match the ids get the
// template's ids without blanks around them and the amounts their shortest decimal
// text (45, 37.5, 0); without one the outputs keep what was passed. Then, matched or
// not, an amount below 0 or above 500 becomes "0". Returns the template matched, so
// that the claim form's name-block substitution never uses another client's.
std::optional<QuickEntryRecord> GetQuickEntryClientDefaults(Station& station, const QString& clientName,
                                                            QString& servicerId, QString& stateId,
                                                            QString& serviceCallAmount, QString& laborAmount);

// The client's abbreviation when the first 12 characters of the name (blank-filled by
// ten) equal a table entry's name, else the first 5 characters of its surname.
QString AbbreviateCustomerName(const HvcAbbreviationTable& table, const QString& name);
// The abbreviation of the name is one of the table's (a customer whose surname begins
// with an abbreviation counts too).
bool IsHighVolumeClient(const HvcAbbreviationTable& table, const QString& name);
// The text holds a "-" and what stands before the first one is an abbreviation.
bool StartsWithHvcAbbreviation(const HvcAbbreviationTable& table, const QString& text);
// A short label of a job: for a client's job at a location (no "[" from the 6th
// character of the customer address on, one in the location address) the client's
// abbreviation, "/" and the first word of the location's surname; otherwise the
// customer's surname.
QString MakeShortJobName(const HvcAbbreviationTable& table, const QString& customerName,
                         const QString& customerAddress, const QString& locationName,
                         const QString& locationAddress);

} // namespace wf
