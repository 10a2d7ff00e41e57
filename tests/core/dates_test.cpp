/*
 * Checks the functions that read and write date and time texts, with a ProgramClock fixed to a
 * chosen day so that no result depends on the real date. Most tests walk a local table of cases,
 * name the current case with SCOPED_TRACE and compare a text, number or flag. The distant-date
 * tests add a ScriptedDialogHost: the answers are queued before the call, and its transcript shows
 * what was asked. A typed date that resolves to nothing gives "01-01-90", with dashes, while a
 * resolved one is written with slashes.
 */
#include "core/dates.h"
#include "core/records.h"
#include "platform/clock.h"
#include "support/qt_printers.h"
#include "support/scripted_dialogs.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::ScriptedDialogHost;

namespace {

// The clock stands still at 10:00 unless a time is passed, so a test that runs past midnight still
// sees the same "today".
ProgramClock clockAt(int year, int month, int day, int hour = 10, int minute = 0)
{
    ProgramClock clock;
    clock.setFixed(QDateTime(QDate(year, month, day), QTime(hour, minute)));
    return clock;
}

// Each case carries its own today, so one table can mix months and years. The texts are string
// literals, which outlive the table, so plain pointers are enough.
struct TypedDateCase {
    QDate today;
    const char* typed;
    const char* expected;
};

// Taking the array by reference lets the compiler deduce N. As a plain pointer the parameter would
// lose its length, and the range-based loop would not compile.
template <size_t N>
void expectResolved(const TypedDateCase (&cases)[N])
{
    for (const auto& c : cases) {
        // A failure below is reported at the same line for each case, so the trace has to name the
        // day and the typed text.
        SCOPED_TRACE(testing::Message() << "today " << c.today.toString(Qt::ISODate).toStdString() << ", typed '"
                                        << c.typed << "'");
        const ProgramClock clock = clockAt(c.today.year(), c.today.month(), c.today.day());
        EXPECT_EQ(ResolveTypedDate(QString::fromLatin1(c.typed), clock), QString::fromLatin1(c.expected));
    }
}

} // namespace

// Each case: the day "today" is, what was typed, and the date it must resolve to.
TEST(TypedDates, ResolveToTheNearestMatchingDate)
{
    // From this day "3/10" shows the year search: 10 March is a Friday in 2023, a Sunday in 2024
    // and a Thursday in 2022, so SU gives 2024, TH gives 2022 and MO gives no date.
    const QDate monday15May(2023, 5, 15);
    // "31 F" finds nothing from here, although 31 March 2023 was a Friday: the search does not
    // reach that far back.
    const QDate june10(2023, 6, 10);
    const TypedDateCase cases[] = {
        {monday15May, "20 SAT", "05/20/23"},
        {monday15May, "20 sa", "05/20/23"},
        {monday15May, "   20 SATURDAY", "05/20/23"},
        // No blank: the second word is "20" itself, which begins no weekday name.
        {monday15May, "20", "01-01-90"},
        // A trailing blank leaves an empty day name, which matches every weekday.
        {monday15May, "20 ", "05/20/23"},
        {monday15May, "20 WEDNESDAYS", "01-01-90"},
        {monday15May, "20 FRI", "01-01-90"},
        // One letter matches Tuesday and Thursday: May 15 is a Monday, June 15 a Thursday.
        {monday15May, "15 T", "06/15/23"},
        // June has 30 days: the 31st is tried in July (a Monday), then in May (a Wednesday).
        {june10, "31 W", "05/31/23"},
        {june10, "31 M", "07/31/23"},
        {june10, "31 F", "01-01-90"},
        // Month form: this year, next year, last year.
        {monday15May, "5/20 SAT", "05/20/23"},
        {monday15May, "3/10 TH", "03/10/22"},
        {monday15May, "3/10 SU", "03/10/24"},
        {monday15May, "3/10 MO", "01-01-90"},
        {monday15May, "2/30 MO", "01-01-90"},
        {monday15May, "4/19/00 WED", "01-01-90"},
        {monday15May, "SAT 20", "01-01-90"},
        {monday15May, "", "01-01-90"},
        // In December the next year's January is the nearest, into the 2030s.
        {QDate(2031, 12, 20), "1/6 TU", "01/06/32"},
        {QDate(2031, 12, 20), "6 TU", "01/06/32"},
    };
    expectResolved(cases);
}

// In a year without 29 February a day of February and the same day of March share their
// weekday; the nearer one is taken. In a leap year they never share it and nothing is skipped.
TEST(TypedDates, FebruaryMarchTieBreak)
{
    // The cases close in on both limits. Seen from February, 5 days back stays in February and 6
    // days back moves to March; seen from March, 23 days ahead stays in March and 26 days ahead
    // falls back to February.
    const TypedDateCase cases[] = {
        // 2023: no 29 February. 3 February (a Friday) is 7 days back, so 3 March is taken.
        {QDate(2023, 2, 10), "3 FR", "03/03/23"},
        // 8 February is only 2 days back.
        {QDate(2023, 2, 10), "8 WE", "02/08/23"},
        // Exactly 5 days back still counts as near.
        {QDate(2023, 2, 13), "8 WE", "02/08/23"},
        {QDate(2023, 2, 14), "8 WE", "03/08/23"},
        // 28 March is 26 days ahead of 2 March: 28 February is taken instead.
        {QDate(2023, 3, 2), "28 TU", "02/28/23"},
        // 23 days ahead is still near.
        {QDate(2023, 3, 5), "28 TU", "03/28/23"},
        // 2024 is a leap year: the tie-break is off.
        {QDate(2024, 2, 10), "3 SA", "02/03/24"},
        {QDate(2024, 3, 2), "28 TH", "03/28/24"},
    };
    expectResolved(cases);
}

TEST(TypedDates, VariableFormsLoseTheirLeadingBlanks)
{
    const ProgramClock clock = clockAt(2023, 5, 15);
    // A named variable is passed so that the change can be seen: the blanks are removed from the
    // caller's own text. The table tests pass temporaries, where such a change would be lost.
    QString typed = QStringLiteral("  20 SAT");
    EXPECT_EQ(ResolveTypedDate(typed, clock), QStringLiteral("05/20/23"));
    EXPECT_EQ(typed, QStringLiteral("20 SAT"));

    // The same holds for a text with a time frame behind the date: three leading blanks go, the
    // single blanks between the words stay.
    QString reference = QStringLiteral("   20 SAT 9-12");
    EXPECT_TRUE(IsAppointmentReference(reference, clock));
    EXPECT_EQ(reference, QStringLiteral("20 SAT 9-12"));
}

TEST(TypedDates, DateReferenceNeedsExactlyTwoWords)
{
    // Two things are needed: a day with a weekday and nothing after it, and a date that resolves.
    // "20 SAT 9-12" fails on its third word, "20 FRI" because no 20th near May 2023 is a Friday,
    // and "20" for want of a weekday.
    const ProgramClock clock = clockAt(2023, 5, 15);
    EXPECT_TRUE(IsDateReference(QStringLiteral("20 SAT"), clock));
    EXPECT_TRUE(IsDateReference(QStringLiteral("5/20 S"), clock));
    EXPECT_FALSE(IsDateReference(QStringLiteral("20 SAT 9-12"), clock));
    EXPECT_FALSE(IsDateReference(QStringLiteral("20 FRI"), clock));
    EXPECT_FALSE(IsDateReference(QStringLiteral("20"), clock));
}

// Today Wednesday 12 April 2023, so the 19th of this month is a Wednesday.
TEST(TypedDates, AppointmentReferences)
{
    const ProgramClock clock = clockAt(2023, 4, 12);
    // After a date that resolves, the rest must be "!", a clock time with minutes, or a window of
    // two times. The end of a window may be the smaller number, as in 10-1, which runs past noon.
    // Minutes need two digits and must exist, so 9:3 and 9:75 are refused.
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"4/19 WED 9-12", true},
        {"19 WED !", true},
        {"19 WED 9:30", true},
        {"19 WED 8:30-11", true},
        {"19 WED 10-1", true},
        {"19 W 9-11 PM", true},
        {"19 WED 9:30-12:15", true},
        {"19 WED 9", false},       // a single hour without ":" is neither window nor clock time
        {"19 WED 9:3-12", false},  // one minute digit
        {"19 WED 9-12:5", false},
        {"19 WED 9:75", false},
        {"19 WED 9-12-3", false},
        {"19 WED 0-4", false},
        {"19 WED", false},
        {"19 THU 9-12", false},  // resolves to no date
        {"Call me back", false},  // three words that are no reference at all
        {"back at 9-12", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsAppointmentReference(QString::fromLatin1(c.text), clock), c.expected);
    }
}

// The hours are doubles with the minutes written as hundredths: 9:30 is 9.3, not 9.5, so two of
// them must not be subtracted to get a duration. Without AM or PM a start from 1 to before 7 means
// the afternoon, so 2 gives 14 and 6:59 gives 18.59, while 7 stays 7. The end follows the start: 9
// alone would be morning, but 6-9 gives 18 to 21.
TEST(TimeFrames, AppointmentHoursOnATwentyFourHourClock)
{
    const struct {
        const char* text;
        double from;
        // Empty when the text names a single time instead of a window.
        std::optional<double> to;
    } cases[] = {
        {"19 WED 9:30-12", 9.3, 12},
        {"19 WED 10-1", 10, 13},
        {"19 WED 7-10", 7, 10},
        {"19 WED 1-4", 13, 16},
        {"19 WED 6-9", 18, 21},
        {"19 WED 9-11 PM", 21, 23},
        {"19 WED 9-11 p", 21, 23},
        {"19 WED 6-9 AM", 6, 9},
        {"19 WED 2", 14, std::nullopt},
        {"19 WED 8", 8, std::nullopt},
        {"19 WED 6:59", 18.59, std::nullopt},
        {"19 WED 7", 7, std::nullopt},
        {"19 WED 10 PM", 22, std::nullopt},
        {"19 WED 5 A", 5, std::nullopt},
        {"19 WED !", 9, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const AppointmentHours hours = GetAppointmentHours(QString::fromLatin1(c.text));
        // A value such as 18.59 may come from an addition and differ in its last bits from the
        // literal, so a plain comparison could fail.
        EXPECT_DOUBLE_EQ(hours.from, c.from);
        // ASSERT ends the test when only one side has an end. With EXPECT the next step could
        // dereference an empty optional.
        ASSERT_EQ(hours.to.has_value(), c.to.has_value());
        if (c.to)
            EXPECT_DOUBLE_EQ(*hours.to, *c.to);
    }
}

TEST(TimeFrames, TimesOfDayWindowsAndClockTimes)
{
    // No text here is both a time of day and a window. A clock time is the stricter form of a time
    // of day: it needs a colon and two valid minute digits, so "9", "9:3" and "12:75" pass the
    // first test and fail the third.
    const struct {
        const char* text;
        bool timeOfDay;
        bool window;
        bool clockTime;
    } cases[] = {
        {"9", true, false, false},
        {"1", true, false, false},
        {"9:30", true, false, true},
        {"12:00", true, false, true},
        {"23:59", true, false, true},
        {"12:75", true, false, false},  // minutes are not checked by the time-of-day test
        {"9:3", true, false, false},
        {"0:30", false, false, false},
        {"24", false, false, false},
        {"9.30", false, false, false},  // a typed "." makes the text "0"
        {"", false, false, false},
        {"9-12", false, true, false},
        {"10-1", false, true, false},
        {"8:30-11", false, true, false},
        {"9-12-1", false, false, false},
        {"-9", false, false, false},
        {"9-", false, false, false},
        {"9-0", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsTimeOfDay(text), c.timeOfDay);
        EXPECT_EQ(IsTimeWindow(text), c.window);
        EXPECT_EQ(IsClockTime(text), c.clockTime);
    }
}

TEST(TimeFrames, NormalizeTypedTimeInPlace)
{
    // The colon becomes a point, while a text holding a point, a letter or a blank becomes "0".
    // The function must therefore not run twice on one text: "9:30" gives "9.30", and "9.30" gives
    // "0". An empty text stays empty.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {{"9:30", "9.30"}, {"12", "12"}, {"9.30", "0"}, {"9:3a", "0"}, {" 9", "0"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(NormalizeTypedTime(text), QString::fromLatin1(c.expected));
        // The caller's variable must hold the same text as the returned value.
        EXPECT_EQ(text, QString::fromLatin1(c.expected));
    }
}

// GoogleTest builds a new fixture for each test, so queued answers and the transcript never carry
// over. ConfirmDistantDate returns true when the caller has to stop.
class DistantDates : public testing::Test {
protected:
    ProgramClock clock = clockAt(2023, 4, 12);  // Wednesday 12 April 2023
    ScriptedDialogHost dialogs;
};

TEST_F(DistantDates, DayFormFortyDaysAheadAsksAndNoStops)
{
    dialogs.answer(Answer::No);
    EXPECT_TRUE(ConfirmDistantDate(QStringLiteral("22 MON"), clock, dialogs));
    // ASSERT, because first() on an empty list is undefined.
    ASSERT_EQ(dialogs.transcript().size(), 1);
    const DialogRequest& asked = dialogs.transcript().first();
    // 22 April 2023 is a Saturday, so the nearest Monday the 22nd is in May: 18 days to the end of
    // April and 22 more make 40.
    EXPECT_EQ(asked.text, QStringLiteral("The nearest to now that  '22 MON'  falls in the calendar is in the month of "
                                         "May -- 40 days from now.  Is this really what you intend?"));
    EXPECT_EQ(asked.title, QStringLiteral("PLEASE BE SURE"));
    EXPECT_EQ(asked.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(asked.icon, Icon::Question);
}

TEST_F(DistantDates, AnswersDecideWhetherTheCallerStops)
{
    // The answers are used in the order they were queued. Yes lets the caller go on, and Cancel
    // stops it just as No does in the test above.
    dialogs.answer(Answer::Yes).answer(Answer::Cancel);
    EXPECT_FALSE(ConfirmDistantDate(QStringLiteral("22 MON"), clock, dialogs));
    EXPECT_TRUE(ConfirmDistantDate(QStringLiteral("22 MON"), clock, dialogs));
}

TEST_F(DistantDates, MonthFormThirteenMonthsBack)
{
    // 10 March 2023 is a Friday, so the Thursday is found in 2022, and March 2022 to April 2023
    // makes 13 months. The text given here is just the part of the question that holds the derived
    // values.
    dialogs.answer(Answer::No, QStringLiteral("Year '2022' -- all of some 13 months ago."));
    EXPECT_TRUE(ConfirmDistantDate(QStringLiteral("3/10 TH"), clock, dialogs));
}

TEST_F(DistantDates, DayFormBackwards)
{
    // 10 March 2023, a Friday, 33 days back (April and May have no Friday the 10th).
    dialogs.answer(Answer::Yes, QStringLiteral("month of March -- 33 days ago."));
    EXPECT_FALSE(ConfirmDistantDate(QStringLiteral("10 FR"), clock, dialogs));
}

// The scripted host fails the test on any question here.
TEST_F(DistantDates, NearDatesAndUnresolvedTextsAskNothing)
{
    EXPECT_FALSE(ConfirmDistantDate(QStringLiteral("2 TU"), clock, dialogs));     // 20 days ahead
    EXPECT_FALSE(ConfirmDistantDate(QStringLiteral("4/19 WED"), clock, dialogs));  // this year
    EXPECT_FALSE(ConfirmDistantDate(QStringLiteral("xyz abc"), clock, dialogs));
    // The 31st is a Wednesday in May and a Friday in March, so no date is found. False therefore
    // means "nothing to ask", not that the text holds a valid date.
    EXPECT_FALSE(ConfirmDistantDate(QStringLiteral("31 TH"), clock, dialogs));
    EXPECT_TRUE(dialogs.transcript().isEmpty());
}

TEST(TwoDigitYears, WindowOfEightyYearsBackAndNineteenAhead)
{
    // The window covers 80 years back, the current year and 19 ahead, 100 in all, so each pair of
    // digits fits one year exactly. In 2023 it runs from 1943 to 2042: 42 is still ahead, and 43
    // already falls in the last century.
    const struct {
        int digits;
        int currentYear;
        int expected;
    } cases[] = {
        {23, 2023, 2023}, {42, 2023, 2042}, {43, 2023, 1943}, {0, 2023, 2000}, {99, 2023, 1999},
        {35, 2031, 2035}, {50, 2031, 2050}, {51, 2031, 1951}, {30, 2031, 2030}, {90, 2071, 2090},
        {91, 2071, 1991}, {5, 1999, 2005},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.digits << " in " << c.currentYear);
        EXPECT_EQ(ResolveTwoDigitYear(c.digits, c.currentYear), c.expected);
    }
}

TEST(TwoDigitYears, DateTextsUseTheWindowButTheNoDateStays1990)
{
    const ProgramClock in2031 = clockAt(2031, 6, 1);
    EXPECT_EQ(ParseDateText(QStringLiteral("05/01/35"), in2031), QDate(2035, 5, 1));
    EXPECT_EQ(ParseDateText(QStringLiteral("12-31-30"), in2031), QDate(2030, 12, 31));
    // Four digits are taken as they stand, and a missing year, as in the next check, means the
    // clock's own year.
    EXPECT_EQ(ParseDateText(QStringLiteral("3/8/2005"), in2031), QDate(2005, 3, 8));
    EXPECT_EQ(ParseDateText(QStringLiteral("3/8"), in2031), QDate(2031, 3, 8));

    // In 2075 the window runs from 1995 to 2094, so 90 means 2090. The text "01-01-90" is the mark
    // for no date and must stay 1990, whatever the clock says.
    const ProgramClock in2075 = clockAt(2075, 1, 1);
    EXPECT_EQ(ParseDateText(QStringLiteral("01-01-90"), in2075), QDate(1990, 1, 1));
    EXPECT_EQ(ParseDateText(QStringLiteral("01-02-90"), in2075), QDate(2090, 1, 2));

    // Refused are days and months that do not exist, a year of three digits, mixed separators, and
    // texts with missing or non-numeric parts.
    for (const char* bad : {"2/30/23", "13/1/23", "3/8/123", "3-8/23", "abc", "", "3/x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseDateText(QString::fromLatin1(bad), in2031).isValid());
        EXPECT_FALSE(IsDateText(QString::fromLatin1(bad), in2031));
    }
    EXPECT_TRUE(IsDateText(QStringLiteral("3/8"), in2031));
    // A time alone also counts as a date text, with or without AM or PM.
    EXPECT_TRUE(IsDateText(QStringLiteral("11:42"), in2031));
    EXPECT_TRUE(IsDateText(QStringLiteral("2:05 PM"), in2031));
    // Without a year, 29 February is judged by the clock's year: 2031 has none, 2032 has one.
    EXPECT_FALSE(IsDateText(QStringLiteral("2/29"), in2031));
    EXPECT_TRUE(IsDateText(QStringLiteral("2/29"), clockAt(2032, 1, 1)));
}

TEST(DateTexts, ShortDatesAndTimes)
{
    // Stored dates count in days, so the 0.3 / 86400 taken off further down is 0.3 seconds. The
    // formatter has to round to the minute; cutting off would show 2:04 pm.
    const double april19At1405 = toStoredDate(QDateTime(QDate(2000, 4, 19), QTime(14, 5)));
    EXPECT_EQ(FormatShortDate(april19At1405), QStringLiteral("4/19/00"));
    EXPECT_EQ(FormatShortDateTime(april19At1405), QStringLiteral("4/19/00 2:05 pm"));
    EXPECT_EQ(FormatShortDateTime(toStoredDate(QDateTime(QDate(2031, 12, 3), QTime(0, 7)))),
              QStringLiteral("12/3/31 12:07 am"));
    EXPECT_EQ(FormatShortDateTime(toStoredDate(QDateTime(QDate(2031, 12, 3), QTime(12, 30)))),
              QStringLiteral("12/3/31 12:30 pm"));
    // A stored time a fraction of a second short of 2:05 shows as 2:05.
    EXPECT_EQ(FormatShortDateTime(april19At1405 - 0.3 / 86400), QStringLiteral("4/19/00 2:05 pm"));
    // Zero and negative values stand for no date and give an empty text.
    EXPECT_EQ(FormatShortDate(0), QString());
    EXPECT_EQ(FormatShortDate(-5), QString());
    EXPECT_EQ(FormatShortDateTime(0), QString());
}

TEST(DateTexts, NamesStayEnglishWhateverTheLocale)
{
    const QLocale before;
    // In German the month would be "Mai", so the question expected below would not match if names
    // came from the default locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const ProgramClock clock = clockAt(2023, 4, 12);
    EXPECT_EQ(ResolveTypedDate(QStringLiteral("22 MON"), clock), QStringLiteral("05/22/23"));
    ScriptedDialogHost dialogs;
    dialogs.answer(Answer::No, QStringLiteral("month of May"));
    EXPECT_TRUE(ConfirmDistantDate(QStringLiteral("22 MON"), clock, dialogs));
    EXPECT_EQ(FormatShortDateTime(toStoredDate(QDateTime(QDate(2000, 4, 19), QTime(14, 5)))),
              QStringLiteral("4/19/00 2:05 pm"));
    // The default locale belongs to the whole process, so later tests would run in German without
    // this. A failed EXPECT still gets here; an ASSERT added above would leave the test early and
    // skip it.
    QLocale::setDefault(before);
}

TEST(DateTexts, MinutesAndElapsedTimes)
{
    // Hours have at least two digits and do not wrap at a day: 6000 minutes are 100 hours.
    const std::pair<int, const char*> minutes[] = {{135, "02:15"}, {45, "00:45"}, {600, "10:00"}, {6000, "100:00"}, {0, "00:00"}};
    for (const auto& [value, expected] : minutes)
        EXPECT_EQ(FormatMinutesAsHours(value), QString::fromLatin1(expected)) << value;

    // An end before the start is read as a later time: 10:30 to 2:15 counts to 14:15 and gives
    // 3:45. There are two results for bad input: an empty text when either side is no time of day,
    // as "x" or "0:30", and "00:00" when both are but cannot be read as clock times, as "9" or
    // "12:75".
    const struct {
        const char* from;
        const char* to;
        const char* expected;
    } spans[] = {
        {"9:00", "11:30", "02:30"},
        {"10:30", "2:15", "03:45"},
        {"9:00", "x", ""},
        {"0:30", "2:00", ""},
        {"9", "11", "00:00"},     // times of day the time reading cannot take
        {"12:75", "1:00", "00:00"},
        {"23:00", "1:00", "02:00"},  // passes midnight: still counts forward
        {"9:15", "9:15", "00:00"},
    };
    for (const auto& s : spans) {
        SCOPED_TRACE(testing::Message() << s.from << " to " << s.to);
        EXPECT_EQ(GetElapsedTimeText(QString::fromLatin1(s.from), QString::fromLatin1(s.to)),
                  QString::fromLatin1(s.expected));
    }
}

TEST(DateTexts, SlashesAndProperCaseWithAbbreviation)
{
    QString date = QStringLiteral("04/19/00");
    EXPECT_EQ(ConvertSlashesToDashes(date), QStringLiteral("04-19-00"));
    EXPECT_EQ(date, QStringLiteral("04-19-00"));

    // The predicate decides which code keeps its capitals. It trims and ignores case, so it does
    // not depend on the form in which the code is handed over.
    const auto isAbc = [](const QString& code) { return code.trimmed().compare(QStringLiteral("ABC"), Qt::CaseInsensitive) == 0; };
    EXPECT_EQ(ProperCaseWithAbbreviation(QStringLiteral("ABC/MAIN OFFICE"), isAbc), QStringLiteral("ABC/Main Office"));
    EXPECT_EQ(ProperCaseWithAbbreviation(QStringLiteral("XYZ/MAIN OFFICE"), isAbc), QStringLiteral("Xyz/Main Office"));
    EXPECT_EQ(ProperCaseWithAbbreviation(QStringLiteral("east-WEST"), isAbc), QStringLiteral("East-West"));
    EXPECT_EQ(ProperCaseWithAbbreviation(QStringLiteral("north side"), isAbc), QStringLiteral("North Side"));
    // A null predicate is allowed and means that no code is an abbreviation, so ABC becomes Abc.
    EXPECT_EQ(ProperCaseWithAbbreviation(QStringLiteral("ABC-rear door"), nullptr), QStringLiteral("Abc-Rear Door"));
}
