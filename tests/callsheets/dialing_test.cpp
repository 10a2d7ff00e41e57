/*
 * Checks the text steps between a shown telephone number and the bytes for the modem, without
 * window or port: area code rules, letters to digits, the check of allowed characters and the
 * finished command.
 */
#include "callsheets/dialing.h"

#include <gtest/gtest.h>

namespace wf {
namespace {

TEST(DialingTest, PreparesTheNumberToDial)
{
    // The own code is handled before the "1-" is decided: 555-1234 with ten-digit dialling becomes
    // 303-555-1234, and gets "1-" only if 303 is not in the list.
    const struct {
        const char* shown;
        bool tenDigit;
        QStringList non1;
        const char* dialled;
    } cases[] = {
        {"303-555-1234", false, {"720"}, "555-1234"},            // own area: code dropped
        {"720-555-1234", false, {"720"}, "720-555-1234"},        // dialled without "1-"
        {"212-555-1234", false, {"720"}, "1-212-555-1234"},      // long distance
        {"555-1234", false, {"720"}, "555-1234"},
        {"555-1234", true, {"720"}, "1-303-555-1234"},           // ten-digit dialling adds the own code
        {"555-1234", true, {"720", "303"}, "303-555-1234"},
        {"303-555-1234", true, {"720"}, "1-303-555-1234"},       // and keeps it
        {"555-12345", false, {}, "555-12345"},                   // nine characters: no "1-"
    };
    for (const auto& c : cases) {
        const DialingRules rules{QStringLiteral("303"), c.non1, c.tenDigit};
        EXPECT_EQ(PrepareDialNumber(QString::fromLatin1(c.shown), rules), QString::fromLatin1(c.dialled))
            << c.shown << (c.tenDigit ? " ten-digit" : "");
    }
}

TEST(DialingTest, LettersBecomeKeypadDigits)
{
    QString typed;
    for (const QChar c : QStringLiteral("555-HELP abcdefghijklmnopqrstuvwxyz Qz#*"))
        typed += KeypadCharacter(c);
    // Q and Z give 1, so "pqrs" becomes 7177; digits and signs pass unchanged.
    EXPECT_EQ(typed, QStringLiteral("555-4357 22233344455566671778889991 11#*"));
}

TEST(DialingTest, OnlyDialingCharactersReachTheModem)
{
    for (const char* good : {"555-1234", "1-212-555-1234", "9,555-1234", "*67#555w1234"})
        EXPECT_TRUE(IsDialableNumber(QString::fromLatin1(good))) << good;
    // A semicolon or carriage return inside the number would end the dial command early and let
    // the rest reach the modem as something else.
    for (const char* bad : {"", "555-1234;", "555-1234;ATH", "555 1234", "(303)555-1234", "555-1234\r"})
        EXPECT_FALSE(IsDialableNumber(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(DialCommand(QStringLiteral("555-1234")), QByteArray("ATDT555-1234;\r"));
}

} // namespace
} // namespace wf
