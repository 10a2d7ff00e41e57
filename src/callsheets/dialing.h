#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wf {

// What the dialer needs of the settings to turn a shown telephone number into the
// digits to dial.
struct DialingRules {
    QString OwnAreaCode;
    QStringList Non1AreaCodes;
    bool TenDigitDialing = false;
};

// The number to dial for a number as the windows show it ("303-555-1234",
// "555-1234"), already trimmed: the own area code dropped (or added with ten-digit
// dialling), "1-" in front of a long-distance number unless its area code is
// dialled without it.
QString PrepareDialNumber(const QString& number, const DialingRules& rules);

// The digit of a letter's key on a telephone keypad (Q and Z on "1"); any other
// character unchanged.
QChar KeypadCharacter(QChar c);

// True when every character can be sent to the modem as part of a number:
// digits, "*", "#", ",", "W" and "-". Nothing else (a ";" or a modem command) may
// reach the dial command.
bool IsDialableNumber(const QString& number);

// The tone-dial command that leaves the modem in command mode once dialled, with
// its carriage return.
QByteArray DialCommand(const QString& number);

} // namespace wf
