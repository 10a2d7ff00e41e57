#pragma once

#include "files/earningsrates.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

struct StationList;
struct TechList;

// The rates window's working copy: one row a list entry (the station people, the
// separator, the technicians), each with the eight fields and its FirstInstance
// marker, growing with the lists.
inline const QString EarningsListSeparator = QString(37, QLatin1Char('-'));

struct PersonRatesRow {
    QString name;  // the list entry's text
    // -1 for the first entry of a name; for a later one the position of the last
    // earlier entry with that text; 0 for the separator.
    int FirstInstance = -1;
    EarningsRatesEntry read;  // as the file gave it
    EarningsRatesEntry now;   // as edited
};

struct PersonRatesTable {
    QList<PersonRatesRow> rows;
    int separator = -1;  // the separator's position

    // The list (trimmed station names, the separator, trimmed technician names) and
    // their markers, every row empty.
    static PersonRatesTable FromLists(const StationList& stations, const TechList& techs);
    // Every row whose name equals a line's name (exactly) takes the line's fields.
    void take(const EarningsRatesFile& file);
    // The people a save writes, in list order: the rows whose marker is -1.
    QList<EarningsRatesPerson> peopleToSave() const;
    // Whether a row has been edited since it was read.
    bool changed() const;
    // The position to edit instead of `row` (the first instance of its name, the
    // separator's 0), or nothing when `row` may be edited itself. A name listed three
    // times leads to its first instance, not to the second, whose row no save writes.
    std::optional<int> editedInstead(int row) const;
    // The row whose rates the list entry `row` shows: a later instance shows its first
    // instance's (as edited there), the separator its own empty row.
    int shownRow(int row) const;
};

inline const QString EarningsSecondInstanceMessage =
    QStringLiteral("There are two instances of this name in the list.  You can only edit under the first instance.");

// What a ratio box's text is: a fraction being started (a lone "."), a ratio to
// store (empty, or a number from 0 to 1 without blanks, commas or "$", which would
// break the line), or refused.
enum class RatioText { Started, Stored, Refused };
RatioText CheckRatioText(const QString& text);
// The message a refused ratio box shows: "10" for the merchandise and parts boxes,
// "45" for the service-call and labour boxes.
QString RatioRefusal(bool merchandiseOrParts);
// A wage text to store: empty, or numeric without blanks, commas or "$".
bool WageTextStored(const QString& text);
inline const QString WageRefusal = QStringLiteral("You must specify a numeric amount");

} // namespace wf
