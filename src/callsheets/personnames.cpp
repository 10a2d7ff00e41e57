/*
 * Turns a person's name around so that the last word leads, and leaves whatever looks like a
 * business, an institution or an address as it is. The test runs first, on the untrimmed name; a
 * name that passes it is trimmed and split before its last word.
 */
#include "callsheets/personnames.h"

#include "core/text.h"

#include <QStringList>

namespace wf {

namespace {

// Words that mark a name as something other than a person, each as a word of its own:
// compared exactly, in capitals, with the blank on either side.
const QStringList BusinessWords = {
    QStringLiteral(" RENT "),     QStringLiteral(" RENTALS "),  QStringLiteral(" DEALERSHIP "),
    QStringLiteral(" APARTMENT "), QStringLiteral(" APARTMENTS "), QStringLiteral(" BUILDERS "),
    QStringLiteral(" BLDRS "),    QStringLiteral(" VILLAGE "),  QStringLiteral(" SERVICE "),
    QStringLiteral(" SRVC "),     QStringLiteral(" HOME "),     QStringLiteral(" REGIONAL "),
    QStringLiteral(" SW "),       QStringLiteral(" NW "),       QStringLiteral(" SE "),
    QStringLiteral(" NE "),       QStringLiteral(" MEDICAL "),  QStringLiteral(" CLINIC "),
    QStringLiteral(" FACTORY "),  QStringLiteral(" UNIVERSITY "), QStringLiteral(" LIBRARY "),
    QStringLiteral(" SCHOOL "),
};

bool looksLikeNoPerson(const QString& name)
{
    if (name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('\'')))
        return true;
    for (const QChar c : name)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    // The added blanks let a business word match at either end of the name: "CLINIC EAST" becomes
    // " CLINIC EAST ". " SE " still does not match inside "SEARS".
    const QString padded = QLatin1Char(' ') + name + QLatin1Char(' ');
    for (const QString& word : BusinessWords)
        if (padded.contains(word, Qt::CaseSensitive))
            return true;
    return false;
}

} // namespace

QString ReorderPersonName(const QString& name)
{
    // A reordered name holds a comma, so a second call returns it unchanged.
    if (looksLikeNoPerson(name))
        return name;
    const QString trimmed = TrimBlanks(name);
    const QString last = GetLastWord(trimmed);
    // A single word has no front part: "SMITH" gives "SMITH, ".
    return last + QStringLiteral(", ") + trimmed.left(trimmed.size() - last.size());
}

} // namespace wf
