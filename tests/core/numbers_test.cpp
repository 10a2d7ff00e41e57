/*
 * Holds free functions for numbers, telephone numbers, zip codes and stored names against tables
 * of inputs and expected answers. A test walks its table in a loop and names the row in the
 * failure text, so a new case usually needs just a new row. The functions share no state here, and
 * the one that depends on the time takes a clock the test has fixed. Two places work from rules of
 * their own: the float limit is recomputed from float arithmetic, and the name splitter is also
 * checked for what it leaves behind in its argument.
 */
#include "core/numbers.h"
#include "platform/clock.h"
#include "support/qt_printers.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>

using namespace wf;

// What the general conversion takes for a number, and what the checks built on it say.
TEST(Numbers, NumericTextAndTheChecksBuiltOnIt)
{
    // One input text with the answers of five functions. The flags are independent: "12.5" is
    // numeric and money but not whole, while "1e3" is all three and still no invoice number.
    struct Case {
        QString text;
        bool numeric;
        // Compared just when the conversion yields a number; the 0 in the refused rows is a
        // filler.
        double value;  // when numeric
        bool whole;
        // Two decimals at most, judged by the way the text is written: "12.50" passes and "12.505"
        // fails, but "1.5E-1" also fails although its value, 0.15, has two decimals.
        bool money;
        // In these rows an invoice number is a whole number written in five or six characters,
        // with punctuation counted. So "1,234" and "12.00" pass at five characters, "1234" fails
        // at four and "1234567" at seven.
        bool invoice;
    };
    const Case cases[] = {
        {"12", true, 12, true, true, false},
        {" 12 ", true, 12, true, true, false},
        {"1,234", true, 1234, true, true, true},
        {"1,250.00", true, 1250, true, true, false},
        {"$1,250.00", true, 1250, true, true, false},
        {"1e3", true, 1000, true, true, false},
        {"1.5E-1", true, 0.15, false, false, false},
        {"-3", true, -3, true, true, false},
        {"+7", true, 7, true, true, false},
        {".5", true, 0.5, false, true, false},
        {"12.", true, 12, true, true, false},
        {"12.0", true, 12, true, true, false},
        {"12.5", true, 12.5, false, true, false},
        {"12.50", true, 12.5, false, true, false},
        {"12.505", true, 12.505, false, false, false},
        {"12.00", true, 12, true, true, true},
        {"12345", true, 12345, true, true, true},
        {"123456", true, 123456, true, true, true},
        {"00123", true, 123, true, true, true},
        {"1234", true, 1234, true, true, false},
        {"1234567", true, 1234567, true, true, false},
        {"", false, 0, false, false, false},
        {"   ", false, 0, false, false, false},
        {"abc", false, 0, false, false, false},
        {"12345A", false, 0, false, false, false},
        {"1.2.3", false, 0, false, false, false},
        {"1e", false, 0, false, false, false},
        {"1e999", false, 0, false, false, false},
        {",5", false, 0, false, false, false},
        {"-", false, 0, false, false, false},
        {"12 34", false, 0, false, false, false},
        {"\t12", false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        // The quotes make leading and trailing blanks visible when a row fails.
        SCOPED_TRACE("'" + c.text.toStdString() + "'");
        // An empty optional stands for text that is no number, which keeps it apart from a real 0.
        // "1e999" is too large for a double and comes back empty as well, not as infinity.
        const std::optional<double> value = ConvertToNumber(c.text);
        EXPECT_EQ(IsNumeric(c.text), c.numeric);
        // A mismatch here leaves the whole test, so the rows after it are not run; the EXPECT
        // checks let the loop go on.
        ASSERT_EQ(value.has_value(), c.numeric);
        if (value) {
            EXPECT_DOUBLE_EQ(*value, c.value);
        }
        EXPECT_EQ(IsWholeNumber(c.text), c.whole);
        EXPECT_EQ(IsMoneyText(c.text), c.money);
        EXPECT_EQ(IsInvoiceNumber(c.text), c.invoice);
    }
}

TEST(Numbers, InvoiceNumbersRoundingAndCounts)
{
    // Zero stands for no invoice and shows as empty text, not as "00000".
    EXPECT_EQ(FormatInvoiceNumber(0), QString());
    EXPECT_EQ(FormatInvoiceNumber(7), QStringLiteral("00007"));
    EXPECT_EQ(FormatInvoiceNumber(123), QStringLiteral("00123"));
    EXPECT_EQ(FormatInvoiceNumber(123456), QStringLiteral("123456"));
    // Five digits is a minimum width: shorter numbers get leading zeros, longer ones are printed
    // in full and never cut.
    EXPECT_EQ(FormatInvoiceNumber(1234567), QStringLiteral("1234567"));
    // The padding is what makes this work: 7 becomes "00007", which has the five characters the
    // check asks for, while a bare "7" would be too short.
    EXPECT_TRUE(IsInvoiceNumber(FormatInvoiceNumber(7))) << "a shown invoice number reads back as one";

    // Rounding goes towards positive infinity, not away from zero: 4.01 gives 5, but -2.5 gives
    // -2. Whole values stay as they are.
    const std::pair<double, qint32> roundUp[] = {{4, 4}, {4.01, 5}, {2.1, 3}, {2, 2}, {-2.5, -2}, {0, 0}};
    for (const auto& [number, expected] : roundUp)
        EXPECT_EQ(RoundUp(number), expected) << number;

    struct Division {
        double a, b;
        qint32 result;
    };
    // A quotient of zero is lifted to 1, so 0 / 4 gives 1 where plain rounding up would give 0.
    // Negative quotients are not lifted: -9 / 4 is -2.25 and gives -2.
    const Division divisions[] = {{10, 4, 3}, {8, 4, 2}, {0, 4, 1}, {1, 4, 1}, {-9, 4, -2}};
    for (const Division& d : divisions)
        EXPECT_EQ(DivideRoundingUp(d.a, d.b), d.result) << d.a << " / " << d.b;
}

TEST(Numbers, ReadingTheNumberAtTheStartOfAText)
{
    // Reads as far as the text makes sense and gives 0 where nothing can be read, unlike
    // ConvertToNumber, which refuses the whole text. Commas, blanks, tabs and line breaks are
    // skipped even between digits, so "  12 34" is 1234. An exponent without digits is dropped
    // ("2e" is 2), a second point ends the number ("7.5.1" is 7.5), and a dollar sign is not
    // accepted in front.
    const std::pair<QString, double> cases[] = {
        {"1,234.50 total", 1234.5}, {"  12 34", 1234},  {"-5x", -5},    {"abc", 0},
        {"", 0},                    {"1e3 units", 1000}, {"2e", 2},     {"7.5.1", 7.5},
        {"\t3\n4", 34},             {"--5", 0},          {".25", 0.25}, {"$5", 0},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(ParseNumberWithCommas(text), expected) << text.toStdString();
}

// An amount is taken for a 4-byte number exactly when every amount of whole cents up to
// it comes back from the float as typed: the float's own round trip, worked here, says
// where that ends.
TEST(Numbers, AmountsAFloatFieldHoldsToTheCent)
{
    // Goes from cents to a float amount and back. A float has 24 significant bits, so from 131,072
    // (2 to the 17th) its steps are 1/64, or 0.015625, wider than a cent. 131,072.01 is stored as
    // 131,072.015625, which comes back as 13107202 cents instead of 13107201.
    const auto roundTrips = [](qint64 cents) {
        return std::llround(double(float(double(cents) / 100.0)) * 100.0) == cents;
    };
    // Stays -1 until an amount is lost; the search then stops at once, so this is the smallest
    // such amount.
    qint64 firstLost = -1;
    for (qint64 cents = 0; cents <= 20000000 && firstLost < 0; ++cents)
        if (!roundTrips(cents))
            firstLost = cents;
    // Has to stop the test on failure: with firstLost still at -1 the next loop would run no
    // rounds and check nothing.
    ASSERT_EQ(firstLost, 13107201) << "the float's steps pass a cent at 131,072.01";
    // Samples the range instead of walking through thirteen million amounts. 997 shares no factor
    // with 100, so the cents part keeps changing from one sample to the next.
    for (qint64 cents = 0; cents < firstLost; cents += 997) {
        EXPECT_TRUE(FitsSingleAmount(double(cents) / 100.0)) << cents;
        EXPECT_TRUE(FitsSingleAmount(-double(cents) / 100.0)) << cents;
    }
    // The limit applies to the amount rounded to cents: 131072.004 counts as 131,072.00 and fits,
    // 131072.01 does not. 131072.50 is refused although a float holds it exactly, because smaller
    // amounts below it are already lost. The sign plays no part, and a NaN never fits.
    const struct {
        double amount;
        bool fits;
    } cases[] = {
        {0, true},           {0.01, true},          {131071.99, true},    {131072.00, true},  {-131072.00, true},
        {131072.004, true},  {131072.01, false},    {-131072.01, false},  {131072.50, false}, {9999999.99, false},
        {1e300, false},      {std::nan(""), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FitsSingleAmount(c.amount), c.fits) << c.amount;
    EXPECT_TRUE(SingleAmountRefusal().contains(QStringLiteral("131,072.00")));
}

TEST(Numbers, HoursStampsSuffixesAndPlurals)
{
    // The digits after the point are minutes, not a fraction: 2.45 is two hours and 45 minutes, so
    // 45 / 60 gives 2.75, and 0.06 is six minutes, or 0.1.
    const std::pair<double, double> hours[] = {{1.30, 1.5}, {2.45, 2.75}, {2.15, 2.25}, {3, 3}, {0.06, 0.1}};
    for (const auto& [written, decimal] : hours)
        EXPECT_DOUBLE_EQ(ConvertHoursMinutesToDecimal(written), decimal) << written;

    ProgramClock clock;
    // The 55 seconds show that seconds are cut off, not rounded up to 14:08. Month, day and hour
    // carry no leading zero, the minutes do, and the hour runs on the 24-hour clock.
    clock.setFixed(QDateTime(QDate(2005, 3, 8), QTime(14, 7, 55)));
    EXPECT_EQ(FormatNowStamp(clock), QStringLiteral("3/8/05 14:07"));
    clock.setFixed(QDateTime(QDate(2031, 11, 23), QTime(9, 5)));
    EXPECT_EQ(FormatNowStamp(clock), QStringLiteral("11/23/31 9:05"));

    // The last two digits decide before the last one does: 11, 12, 13 and 111 take "th" although
    // they end in 1, 2 or 3, while 21 and 102 follow their last digit.
    const std::pair<qint64, const char*> suffixes[] = {
        {1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},  {11, "th"},  {12, "th"},  {13, "th"},
        {21, "st"}, {22, "nd"}, {23, "rd"}, {30, "th"}, {111, "th"}, {100, "th"}, {102, "nd"},
    };
    for (const auto& [number, suffix] : suffixes)
        EXPECT_EQ(GetOrdinalSuffix(number), QLatin1String(suffix)) << number;
    // The text form trims blanks before reading the number and answers text that is no number with
    // an empty suffix.
    EXPECT_EQ(GetOrdinalSuffix(QStringLiteral("x")), QString());
    EXPECT_EQ(GetOrdinalSuffix(QStringLiteral(" 2 ")), QStringLiteral("nd"));

    // The plural is used for counts above one, so 0 and -1 keep the singular. "was" and "this"
    // have plurals of their own, are recognised in any letter case and come back in lower case,
    // even when unchanged.
    EXPECT_EQ(MakePlural(QStringLiteral("call"), 2), QStringLiteral("calls"));
    EXPECT_EQ(MakePlural(QStringLiteral("call"), 1), QStringLiteral("call"));
    EXPECT_EQ(MakePlural(QStringLiteral("Was"), 3), QStringLiteral("were"));
    EXPECT_EQ(MakePlural(QStringLiteral("THIS"), 2), QStringLiteral("these"));
    EXPECT_EQ(MakePlural(QStringLiteral("this"), 0), QStringLiteral("this"));
    EXPECT_EQ(MakePlural(QStringLiteral("WAS"), -1), QStringLiteral("was"));

    // The underscore counts as a letter here, the brace does not, and a leading blank is not
    // skipped.
    const std::pair<QString, bool> letters[] = {
        {"Apple", true}, {"zebra", true}, {"_x", true}, {"1st", false}, {" A", false}, {"", false}, {"{", false},
    };
    for (const auto& [text, expected] : letters)
        EXPECT_EQ(StartsWithLetter(text), expected) << text.toStdString();

    // The code letter is matched in either case, and an unknown one gives an empty name.
    EXPECT_EQ(GetContactModeName(QStringLiteral("v")), QStringLiteral("Voice"));
    EXPECT_EQ(GetContactModeName(QStringLiteral("F")), QStringLiteral("Fax"));
    EXPECT_EQ(GetContactModeName(QStringLiteral("l")), QStringLiteral("Lmor"));
    EXPECT_EQ(GetContactModeName(QStringLiteral("X")), QString());
}

TEST(Telephones, NumbersDashesAndExtensions)
{
    // Seven, ten or eleven digits are accepted once outer blanks are trimmed. Single dashes may
    // separate groups, but a double dash, a letter or another digit count, such as the eight in
    // "555-12345", is refused.
    const std::pair<QString, bool> numbers[] = {
        {"555-1234", true},     {"555-123-4567", true}, {"15551234567", true}, {" 5551234 ", true},
        {"555-12345", false},   {"555--1234", false},   {"555-123", false},    {"", false},
        {"555-CALL", false},    {"1-555-123-4567", true},
    };
    for (const auto& [text, expected] : numbers)
        EXPECT_EQ(IsTelephoneNumber(text), expected) << text.toStdString();

    EXPECT_EQ(FormatTelephoneDashes(QStringLiteral("5551234")), QStringLiteral("555-1234"));
    EXPECT_EQ(FormatTelephoneDashes(QStringLiteral("5551234567")), QStringLiteral("555-123-4567"));
    // Dashes are put in for seven and ten digits. Other text is handed back untouched, including
    // eleven digits, which IsTelephoneNumber does accept.
    EXPECT_EQ(FormatTelephoneDashes(QStringLiteral("15551234567")), QStringLiteral("15551234567"));
    EXPECT_EQ(FormatTelephoneDashes(QStringLiteral("555CALL")), QStringLiteral("555CALL"));

    QLineEdit number;
    QLineEdit extension;
    extension.setText(QStringLiteral("old"));
    // The bar separates number and extension, and the blanks around it are trimmed from both
    // parts.
    SplitTelephoneAndExtension(QStringLiteral("555-123-4567 | 22"), number, extension);
    EXPECT_EQ(number.text(), QStringLiteral("555-123-4567"));
    EXPECT_EQ(extension.text(), QStringLiteral("22"));
    SplitTelephoneAndExtension(QStringLiteral(" 555-1234 "), number, extension);
    EXPECT_EQ(number.text(), QStringLiteral("555-1234"));
    EXPECT_EQ(extension.text(), QString()) << "a number without an extension empties the extension box";
}

TEST(ZipCodes, ZipCodesAndTheZipOfACityLine)
{
    // Five digits, or five and four joined by a dash; a blank in place of the dash is refused,
    // while blanks in front are ignored.
    const std::pair<QString, bool> zips[] = {
        {"12345", true},   {"12345-6789", true}, {" 12345", true}, {"1234", false},
        {"12345 6789", false}, {"", false},      {"ABCDE", false}, {"1234-56789", false},
    };
    for (const auto& [text, expected] : zips)
        EXPECT_EQ(IsZipCode(text), expected) << text.toStdString();

    // The comma in unusual places: right behind the city, with no blank after it, too early,
    // twice, or at the very end.
    const std::pair<QString, QString> cityLines[] = {
        {"MAPLETON, ST 12345", "12345"},
        {"MAPLETON, ST", ""},
        {"MAPLETON, ST 12345-6789", ""},
        {"AB, ST 12345", ""},              // the comma stands at the third character
        {"ABC, ST 12345", "12345"},        // the fourth is the first place it counts
        {"MAPLETON,ST 12345", "12345"},
        {"MAPLETON , ST 12345", "12345"},
        {"MAPLETON, ST, 12345", "12345"},
        {"A,B, ST 12345", "12345"},        // a comma too early is passed over for the next one
        {"MAPLETON,", ""},
        {"MAPLETON ST 12345", ""},
        {"MAPLETON, ST  12345", "12345"},  // the rest behind the state is trimmed
        {"MAPLETON, ST 1234", ""},
        {"", ""},
    };
    // Narrower than IsZipCode: a nine-digit zip is valid there, but behind a city it yields an
    // empty result.
    for (const auto& [line, zip] : cityLines)
        EXPECT_EQ(GetZipFromCityLine(line), zip) << line.toStdString();
}

TEST(Names, PartsOfANameStoredLastNameFirst)
{
    struct Case {
        QString name;
        QString last, first, middle;
        // What the caller's variable holds after the call: the text behind the comma, or the
        // trimmed name when no comma counts.
        QString variableAfter;
    };
    const Case cases[] = {
        {"Smith, John Allen", "Smith", "John", "Allen", "John Allen"},
        {"Smith, John", "Smith", "John", "John", "John"},  // no middle name: part 3 is the first name
        {" Smith,  John ", "Smith", "John", "John", "John"},
        {"Smith,John", "Smith", "John", "John", "John"},
        {"Smith", "Smith", "", "", "Smith"},
        {"  Smith  ", "Smith", "", "", "Smith"},
        {"Al, Bo", "Al", "Bo", "Bo", "Bo"},
        {"A, Bo", "A, Bo", "", "", "A, Bo"},  // a comma before the third character does not count
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.name.toStdString() + "'");
        const QString expected[] = {c.last, c.first, c.middle};
        for (int part = 1; part <= 3; ++part) {
            // A fresh copy for each part, because GetNamePart writes to its argument. Reusing one
            // variable would ask for part 2 of "John Allen" instead of "Smith, John Allen".
            QString variable = c.name;
            EXPECT_EQ(GetNamePart(part, variable), expected[part - 1]) << "part " << part;
            EXPECT_EQ(variable, c.variableAfter);
        }
        // A part number outside 1 to 3 gives empty text.
        EXPECT_EQ(GetNamePart(4, c.name), QString());
    }

    // Middle names are dropped, and a name without a comma is kept in its order. Two blanks in a
    // row end the name, so "SMITH  JOHN X" gives just "SMITH".
    const std::pair<QString, QString> firstLast[] = {
        {"Smith, John", "John Smith"},   {"Smith, John A", "John Smith"}, {"Van Dyke, Ann", "Ann Van Dyke"},
        {"SMITH  JOHN X", "SMITH"},       {"John Smith", "John Smith"},   {" John Smith ", "John Smith"},
        {"Smith,", "Smith"},
    };
    for (const auto& [name, expected] : firstLast)
        EXPECT_EQ(ConvertToFirstLast(name), expected) << name.toStdString();

    // The surname ends at a comma or an opening bracket, provided enough text stands before it. A
    // comma at the very start leaves the line whole.
    const std::pair<QString, QString> surnames[] = {
        {"Smith, John  123 Main", "Smith"},
        {"Smith Plumbing [A*1]", "Smith Plumbing"},
        {"Baker", "Baker"},
        {"Lee [x]", "Lee [x]"},  // a bracket this early is part of the name
        {", John", ", John"},
    };
    for (const auto& [line, expected] : surnames)
        EXPECT_EQ(GetSurname(line), expected) << line.toStdString();
}
