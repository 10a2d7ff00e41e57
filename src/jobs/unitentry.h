#pragma once

#include <QString>
#include <QStringList>

namespace wf {

class UnitInfoDatabase;
struct UnitRecord;

// The rules of entering a unit that need no window: pseudo serial numbers, the
// type-ahead match and the "/" rule of texts taken from a caller.

// "PSEUDO" followed by a whole number: the serial given to a unit whose real serial
// cannot be read.
inline const QString PseudoSerialPrefix = QStringLiteral("PSEUDO");

// True when the serial begins with "PSEUDO", ignoring case.
bool IsPseudoSerial(const QString& serial);

// The next free pseudo serial: one more than the number of the last unit in table
// order with a pseudo serial (nothing readable after the prefix counts as 0), passed
// over while a unit already has it; "PSEUDO1" when there is none. Connection open.
QString NextPseudoSerial(UnitInfoDatabase& db);

// Adds the unit with a freshly drawn pseudo serial and returns its number, the serial
// it got in `unit`. When another station takes the drawn number between the draw and
// the insert, the store refuses the duplicate and the number is drawn again, so two
// stations never end with the same pseudo serial. Store failures are thrown.
qint32 AddUnitWithPseudoSerial(UnitInfoDatabase& db, UnitRecord& unit);

// The first entry, in the list's order, whose first `presentLength` characters,
// trimmed, equal the target ignoring case; empty when the target is empty or none fits.
QString FindListMatch(const QStringList& entries, int presentLength, const QString& target);

// True when the text holds a "/" at its third character or later: such a type or make
// taken from a caller is a combined description that no list entry stands for.
bool HasSlashFromThirdCharacter(const QString& text);

} // namespace wf
