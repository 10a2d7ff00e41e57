#pragma once

#include <QString>

namespace wf {

class Station;

// The P.O. list POList: the P.O. numbers of the jobs created, 12-character records,
// the newest last.
namespace polist {
constexpr int POList = 75;
constexpr int POListLength = 12;
// Above this many entries the P.O. list is cut back to its newest KeptPoEntries.
constexpr int PoListTrimAbove = 500;
constexpr int KeptPoEntries = 301;
} // namespace polist

// The purchase-order number carried in a customer name, or empty. A "#" at the 10th
// character or later gives the text after the first such "#"; failing that, a "$" at
// the 30th character or later together with the word DEDUCTIBLE (any case) starting
// at the 34th or later gives the text from the first "$" at the 10th character on.
// A "#" in the first nine characters does not count. The result is trimmed.
QString ExtractPoNumber(const QString& customerName);

// Adds the P.O. number of the customer name to POList, the newest last; a list of
// more than 500 entries before the addition is cut to the newest 301 (the new one
// last), the whole list kept in the local data folder's polist.tmp. No P.O. number:
// nothing is done. Throws FileError.
void AddToPOList(Station& station, const QString& customerName);

// The P.O. number of the customer name as POList keeps it: at most 12 characters,
// trimmed; empty when there is none.
QString PoListNumber(const QString& customerName);

// The same addition for a P.O. number already taken from its customer name; with
// `unlessListed`, nothing when POList (as opened, a write a stopped station left
// finished first) already holds it.
void AddPoNumberToPOList(Station& station, const QString& po, bool unlessListed = false);

} // namespace wf
