/*
 * Checks the writing of numbers, dates and masked digits by picture, and the reading of date text
 * back into stored dates. A stored date is a double that counts days, with the time of day as its
 * fraction. Most checks run down a table whose rows hold an input, a picture and the exact text
 * wanted, and the trace names the row that fails. The reading tests take a clock fixed in 2026,
 * because a date written without its year gets the clock's year.
 */
#include "core/format.h"
#include "core/records.h"
#include "platform/clock.h"
#include "support/qt_printers.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

#include <gtest/gtest.h>

using namespace wf;

namespace {

// In a picture a 0 is a digit that is written even when it is zero, and a # is left out: 0.5 gives
// 0.50 by ##0.00 but .50 by ###,###.00. Halves round away from zero, so 2.5 gives 3 and -2.5 gives
// -3. Rounding goes by the decimal value as written: 2.675 gives 2.68 although the double nearest
// to it lies a little below. Sections parted by semicolons serve positive, negative and zero
// values in that order.
struct NumberCase {
    double value;
    const char* picture;
    const char* expected;
};

// What the old platform's Format gave for each value and picture.
const NumberCase NumberCases[] = {
    {1234.5, "##,##0.00", "1,234.50"},
    {0, "##,##0.00", "0.00"},
    {1234567.891, "###,##0", "1,234,568"},
    {999.999, "###,##0", "1,000"},
    {5.555, "##0.00", "5.56"},
    {2.675, "##0.00", "2.68"},
    {1.005, "##0.00", "1.01"},
    {0.5, "#0", "1"},
    {1.5, "#0", "2"},
    {2.5, "#0", "3"},
    {-0.5, "#0", "-1"},
    {-2.5, "#0", "-3"},
    {12.34, "#0.0", "12.3"},
    {12, "#0.0", "12.0"},
    {0.05, "#0.0", "0.1"},
    {1234.5, "###,###.00", "1,234.50"},
    {0.5, "###,###.00", ".50"},
    {5, "$###.00", "$5.00"},
    {0, "$###.00", "$.00"},
    {-5, "$###.00", "-$5.00"},
    {7.5, "$##0.00", "$7.50"},
    {1234567.5, "$###,###,##0.00", "$1,234,567.50"},
    {12.5, "$###,###,##0.00", "$12.50"},
    {5, "00000", "00005"},
    {123456, "00000", "123456"},
    {-42, "00000", "-00042"},
    {3.14159, "00.0", "03.1"},
    {0.1234, ".000", ".123"},
    {1.5, ".000", "1.500"},
    {0, "#.0#", ".0"},
    {1.25, "#.0#", "1.25"},
    {1.2, "#.0#", "1.2"},
    {1.004, "#.0#", "1.0"},
    {1.999, "#.0#", "2.0"},
    {5.25, "0#.0", "05.3"},
    {123.4, "0#.0", "123.4"},
    {1234, "#,###", "1,234"},
    {999.5, "#,###", "1,000"},
    {0, "#,###", ""},
    {1234.5, "##,###0.00", "1,234.50"},
    {-1234.5, "Currency", "($1,234.50)"},
    {1234.5, "Currency", "$1,234.50"},
    {0, "currency", "$0.00"},
    {1234.567, "Fixed", "1234.57"},
    {-0.5, "Fixed", "-0.50"},
    {1234.567, "Standard", "1,234.57"},
    {0.125, "Percent", "12.50%"},
    {0.5, "0%", "50%"},
    {5, "0;(0);\"nil\"", "5"},
    {-5, "0;(0);\"nil\"", "(5)"},
    {0, "0;(0);\"nil\"", "nil"},
    {42, "\"No. \"0", "No. 42"},
};

TEST(FormatByPicture, NumbersAsTheOldPlatformWroteThem)
{
    for (const NumberCase& c : NumberCases) {
        SCOPED_TRACE(testing::Message() << c.value << " in '" << c.picture << "'");
        EXPECT_EQ(FormatNumber(c.value, QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected));
    }
}

TEST(FormatByPicture, NumbersIgnoreTheMachineLocale)
{
    const QLocale before;
    // German swaps the two marks, so a formatter that followed the default locale would write
    // 1.234,50 here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatNumber(1234.5, QStringLiteral("##,##0.00")), QStringLiteral("1,234.50"));
    EXPECT_EQ(FormatNumber(-1234.5, QStringLiteral("Currency")), QStringLiteral("($1,234.50)"));
    // The default locale holds for the whole process, so it is put back for the tests that follow.
    // The checks above are EXPECT and not ASSERT, so a failing one still reaches this line.
    QLocale::setDefault(before);
}

// An m means minutes behind an hour and the month elsewhere: h:mm gives 2:05 and m/d gives 4/19.
// An am/pm mark switches the hour to twelve-hour counting and gives its own letter case to the
// result. A lone y is the day of the year: 31 + 29 + 31 + 19 = 110 for 19 April 2000.
struct DateCase {
    QDateTime moment;
    const char* picture;
    const char* expected;
};

// Minute 5 and second 7 have one digit, so that padding shows. Both moments must stay above
// DateCases, which copies them while it is being set up.
const QDateTime Afternoon(QDate(2000, 4, 19), QTime(14, 5, 7));  // a Wednesday
const QDateTime Morning(QDate(2007, 1, 5), QTime(9, 3, 0));      // a Friday

const DateCase DateCases[] = {
    {Afternoon, "mm/dd/yy", "04/19/00"},
    {Afternoon, "m/d/yy", "4/19/00"},
    {Afternoon, "m/d/yyyy", "4/19/2000"},
    {Afternoon, "mmm d, yyyy", "Apr 19, 2000"},
    {Afternoon, "mmmm dd, yyyy", "April 19, 2000"},
    {Afternoon, "h:nn am/pm", "2:05 pm"},
    {Afternoon, "ddd, h:mm am/pm", "Wed, 2:05 pm"},
    {Afternoon, "ddd m/d/yy h:mm am/pm", "Wed 4/19/00 2:05 pm"},
    {Afternoon, "m/d ddd", "4/19 Wed"},
    {Afternoon, "d ddd", "19 Wed"},
    {Afternoon, "mmddyy", "041900"},
    {Afternoon, "dddd, m/d/yy", "Wednesday, 4/19/00"},
    {Afternoon, "hh:nn:ss AM/PM", "02:05:07 PM"},
    {Afternoon, "h:nn", "14:05"},
    {Afternoon, "h:mm a/p", "2:05 p"},
    {Afternoon, "y", "110"},
    {Afternoon, "MM/DD/YY", "04/19/00"},
    {Afternoon, "m/d/yy \"at\" h:nn", "4/19/00 at 14:05"},
    {Morning, "mm/dd/yy", "01/05/07"},
    {Morning, "h:nn am/pm", "9:03 am"},
    {Morning, "dd-mmm-yy", "05-Jan-07"},
    {Morning, "hh:mm", "09:03"},
    {Morning, "dddd mmmm d", "Friday January 5"},
    {Morning, "m/d/yy h:nn AM/PM", "1/5/07 9:03 AM"},
    {QDateTime(QDate(2000, 4, 19), QTime(0, 30)), "h:nn AM/PM", "12:30 AM"},
    {QDateTime(QDate(2000, 4, 19), QTime(12, 0)), "h:nn am/pm", "12:00 pm"},
    {QDateTime(QDate(2000, 4, 19), QTime(23, 59)), "hh:nn", "23:59"},
};

TEST(FormatByPicture, DatesAndTimesAsTheOldPlatformWroteThem)
{
    for (const DateCase& c : DateCases) {
        SCOPED_TRACE(testing::Message() << c.moment.toString(Qt::ISODate).toStdString() << " in '" << c.picture << "'");
        EXPECT_EQ(FormatDate(c.moment, QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected));
    }
}

TEST(FormatByPicture, StoredDatesShowToTheNearestSecond)
{
    // 36635 is 19 April 2000; .5 is noon.
    EXPECT_EQ(FormatDate(36635.5, QStringLiteral("m/d/yy h:nn am/pm")), QStringLiteral("4/19/00 12:00 pm"));
    // Rounding 59.7 seconds carries into the minute and gives 14:06:00; cutting the fraction off
    // would show 14:05:59.
    const double justBefore = toStoredDate(QDateTime(QDate(2000, 4, 19), QTime(14, 5, 59, 700)));
    EXPECT_EQ(FormatDate(justBefore, QStringLiteral("h:nn:ss")), QStringLiteral("14:06:00"));
    // A date without a time counts as midnight, and without an am/pm mark that hour is written 0,
    // not 12.
    EXPECT_EQ(FormatDate(QDate(2000, 4, 19), QStringLiteral("ddd h:nn")), QStringLiteral("Wed 0:00"));
}

// A date that is no date (a damaged stored field) shows the picture's literal text and
// nothing of its fields.
TEST(FormatByPicture, ADateThatIsNoDateShowsOnlyThePicturesLiterals)
{
    struct Case {
        const char* picture;
        const char* expected;
    };
    const Case cases[] = {
        {"dddd mmmm d", "  "},
        {"ddd, mmm d yyyy", ",   "},
        {"mm/dd/yy", "//"},
        {"m/d/yy \"at\" h:nn am/pm", "// at : "},
        {"y hh:mm:ss AM/PM", " :: "},
    };
    // Not a number, far too large, far too small, and the first day past 31 December 9999. The
    // last check of this test holds the other side of that limit: 2958465.5 is noon on the last
    // valid day.
    const double damaged[] = {std::nan(""), 1e300, -1e12, 2958466.0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const QString picture = QString::fromLatin1(c.picture);
        EXPECT_EQ(FormatDate(QDate(), picture), QString::fromLatin1(c.expected));
        for (const double stored : damaged)
            EXPECT_EQ(FormatDate(stored, picture), QString::fromLatin1(c.expected)) << stored;
    }
    EXPECT_EQ(FormatDate(2958465.5, QStringLiteral("mm/dd/yyyy h:nn")), QStringLiteral("12/31/9999 12:00"));
}

// Digits fill the mask from its right end. In 00/00/00 the five digits 41900 get a zero in front
// and give 04/19/00, while the seven of 1234567 leave the surplus digit in the first group,
// 123/45/67. Text that is not digits, or is empty, comes back unchanged.
struct MaskCase {
    const char* digits;
    const char* mask;
    const char* expected;
};

const MaskCase MaskCases[] = {
    {"041900", "00/00/00", "04/19/00"},
    {"41900", "00/00/00", "04/19/00"},
    {"1234567", "00/00/00", "123/45/67"},
    {"5551234", "000-0000", "555-1234"},
    {"123456789", "000-00-0000", "123-45-6789"},
    {"ABC", "00/00/00", "ABC"},
    {"", "00/00/00", ""},
};

TEST(FormatByPicture, MasksSetDigitsBetweenTheirLiterals)
{
    for (const MaskCase& c : MaskCases) {
        SCOPED_TRACE(testing::Message() << "'" << c.digits << "' in '" << c.mask << "'");
        EXPECT_EQ(FormatMask(QString::fromLatin1(c.digits), QString::fromLatin1(c.mask)),
                  QString::fromLatin1(c.expected));
    }
}

// Fixes the date so that results do not change with the day the tests run on.
ProgramClock clockIn2026()
{
    ProgramClock clock;
    clock.setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    return clock;
}

TEST(ReadingFormattedDates, WhatIsWrittenReadsBackToTheSameValue)
{
    const ProgramClock clock = clockIn2026();
    // No moment has seconds, since none of the pictures shows them. The years stay within what two
    // digits can bring back: 2045 is the last one, as 46 is read as 1946.
    const QDateTime moments[] = {
        QDateTime(QDate(2000, 4, 19), QTime(14, 5)), QDateTime(QDate(2026, 12, 15), QTime(0, 30)),
        QDateTime(QDate(1999, 12, 31), QTime(12, 0)), QDateTime(QDate(2045, 2, 28), QTime(23, 59)),
        QDateTime(QDate(1990, 1, 1), QTime(0, 0)),
    };
    const char* const pictures[] = {
        "m/d/yy h:nn am/pm", "ddd m/d/yy h:mm am/pm", "mm/dd/yy hh:nn AM/PM", "m/d/yyyy h:nn",
        "mmm d, yyyy h:nn am/pm", "mmmm dd, yyyy", "dddd, m/d/yy", "mm/dd/yy", "m/d/yy h:mm a/p",
    };
    for (const QDateTime& moment : moments) {
        for (const char* picture : pictures) {
            const QString written = FormatDate(moment, QString::fromLatin1(picture));
            SCOPED_TRACE(testing::Message() << "'" << picture << "' wrote '" << written.toStdString() << "'");
            const QString pictureText = QString::fromLatin1(picture);
            // A picture without an hour loses the time of day, so midnight of the same date is
            // what reading can give back.
            const bool hasTime = pictureText.contains(QLatin1Char('h'));
            const QDateTime shown = hasTime ? moment : QDateTime(moment.date(), QTime(0, 0));
            const std::optional<double> read = ReadDateText(written, clock);
            ASSERT_TRUE(read.has_value());
            // The doubles are compared exactly, so the reader must arrive at the very value that
            // toStoredDate gives for the moment shown.
            EXPECT_EQ(*read, toStoredDate(shown));
        }
    }
}

struct ReadCase {
    const char* text;
    QDateTime expected;  // invalid: not a date
};

// A time alone falls on 30 December 1899, day zero of the stored dates, so its value is just the
// fraction: 2:05:07 PM is 50707 / 86400, about 0.587. The weekday word is passed over without
// being checked: 19 April 2026 is a Sunday, yet "4/19 Wed" is read. An hour of 13 with pm, a
// minute of 65 or an unknown word refuses the whole text.
TEST(ReadingFormattedDates, TwoDigitYearsTimesAloneAndRefusals)
{
    const ProgramClock clock = clockIn2026();
    const ReadCase cases[] = {
        {"4/19/00 2:05 pm", QDateTime(QDate(2000, 4, 19), QTime(14, 5))},
        {"4/19/00 2:05PM", QDateTime(QDate(2000, 4, 19), QTime(14, 5))},
        {"1/2/45", QDateTime(QDate(2045, 1, 2), QTime(0, 0))},
        {"1/2/46", QDateTime(QDate(1946, 1, 2), QTime(0, 0))},
        {"01-01-90", QDateTime(QDate(1990, 1, 1), QTime(0, 0))},
        {"Apr 19, 46 9:00 am", QDateTime(QDate(1946, 4, 19), QTime(9, 0))},
        {"4/19 Wed", QDateTime(QDate(2026, 4, 19), QTime(0, 0))},
        {"12:30 am", QDateTime(QDate(1899, 12, 30), QTime(0, 30))},
        {"2:05:07 PM", QDateTime(QDate(1899, 12, 30), QTime(14, 5, 7))},
        {"13/40/00", QDateTime()},
        {"4/19/00 13:05 pm", QDateTime()},
        {"4/19/00 2:65 pm", QDateTime()},
        {"4/19/00 2:05 xm", QDateTime()},
        {"4/19/00 soon", QDateTime()},
        {"Smarch 4, 2000", QDateTime()},
        {"", QDateTime()},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.text << "'");
        const std::optional<double> read = ReadDateText(QString::fromLatin1(c.text), clock);
        if (!c.expected.isValid()) {
            EXPECT_FALSE(read.has_value());
            // A refused text has no value to compare, and reading the empty optional below would
            // be undefined.
            continue;
        }
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(*read, toStoredDate(c.expected));
    }
}

} // namespace
