/*
 * Turns a telephone number as shown into a modem command. PrepareDialNumber settles area code and
 * "1-" prefix, and IsDialableNumber must have accepted the result before DialCommand wraps it,
 * since DialCommand checks nothing itself.
 */
#include "callsheets/dialing.h"

#include <QByteArray>

namespace wf {

QString PrepareDialNumber(const QString& number, const DialingRules& rules)
{
    QString dial = number;
    QString areaCode;
    // Length tells the forms apart: "555-1234" has 8 characters, so anything longer is taken to
    // begin with an area code. Dropping "303-" removes 4.
    if (dial.size() > 8) {
        areaCode = dial.left(3);
        if (!rules.TenDigitDialing && areaCode.compare(rules.OwnAreaCode, Qt::CaseInsensitive) == 0)
            dial = dial.mid(4);
    } else if (rules.TenDigitDialing) {
        dial = rules.OwnAreaCode + QLatin1Char('-') + dial;
        areaCode = rules.OwnAreaCode;
    }
    QString prefix = dial.size() > 9 ? QStringLiteral("1-") : QString();
    if (!areaCode.isEmpty())
        for (const QString& code : rules.Non1AreaCodes)
            if (areaCode.compare(code, Qt::CaseInsensitive) == 0)
                prefix.clear();
    return prefix + dial;
}

QChar KeypadCharacter(QChar c)
{
    static const char keys[] = "22233344455566671778889991";  // A to Z; Q and Z on the 1 key
    // The range test keeps the index within 0 to 25; "r" gives 17, the key 7.
    const QChar upper = c.toUpper();
    if (upper < QLatin1Char('A') || upper > QLatin1Char('Z'))
        return c;
    return QLatin1Char(keys[upper.unicode() - 'A']);
}

bool IsDialableNumber(const QString& number)
{
    for (const QChar c : number)
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && !QStringLiteral("*#,W-").contains(c, Qt::CaseInsensitive))
            return false;
    return !number.isEmpty();
}

QByteArray DialCommand(const QString& number)
{
    return "ATDT" + number.toLatin1() + ";\r";
}

} // namespace wf
