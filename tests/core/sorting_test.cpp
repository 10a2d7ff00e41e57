/*
 * Checks the text sort and the numeric sort, both of which leave the keys' order as a list of
 * record numbers, along with the progress they report. Small helpers load keys into the arrays,
 * run one sort and return the resulting order, so the table tests need only keys and expected
 * positions. A larger random run is compared with the standard stable sort. The remaining tests
 * cover gauge values and captions, the running of pending events during a sort, and the limits of
 * the arrays.
 */
#include "core/errors.h"
#include "core/sorting.h"
#include "core/text.h"
#include "support/qt_printers.h"
#include "support/recording_progress.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

using namespace wf;
using wf::test::RecordingProgressGauge;

namespace {

// Slots count from 1, so key j comes from keys[j - 1]. The arrays must be resized before a key is
// set.
SortArrays arraysOf(const QStringList& keys)
{
    SortArrays arrays;
    arrays.resize(int(keys.size()));
    for (int j = 1; j <= keys.size(); ++j)
        arrays.setKey(j, keys[j - 1]);
    return arrays;
}

// Skips slot 0. Entry k of the result is the arrival number of the key that sorts into place k:
// keys "b", "A" give 2, 1. The arrays must hold at least count keys.
std::vector<qint32> orderOf(const SortArrays& arrays, int count)
{
    return std::vector<qint32>(arrays.SortRecordNumbers.begin() + 1, arrays.SortRecordNumbers.begin() + 1 + count);
}

// Base 0 and span 1 give this sort the whole gauge; without a gauge it runs silently.
std::vector<qint32> sortText(const QStringList& keys, ProgressGauge* gauge = nullptr)
{
    SortArrays arrays = arraysOf(keys);
    SortKeysWithProgress(arrays, int(keys.size()), 0, 1, QString(), gauge);
    return orderOf(arrays, int(keys.size()));
}

std::vector<qint32> sortNumbers(const QStringList& keys, ProgressGauge* gauge = nullptr)
{
    SortArrays arrays = arraysOf(keys);
    SortNumbersWithProgress(arrays, int(keys.size()), 0, 1, QString(), gauge);
    return orderOf(arrays, int(keys.size()));
}

struct OrderCase {
    const char* name;
    QStringList keys;
    // Arrival numbers in sorted order, not the rank of each key.
    std::vector<qint32> order;
};

} // namespace

TEST(SortKeys, OrdersByTrimmedCaseBlindTextAndKeepsEqualKeysInOrder)
{
    // All three keys built from this are alike in their first 30 characters, so they tie and stay
    // in arrival order although "Z" comes before "A".
    const QString first30 = QString(30, QLatin1Char('K'));
    const OrderCase cases[] = {
        {"case does not count", {"b", "A"}, {2, 1}},
        {"equal keys stay in arrival order", {"x", "X", " x"}, {1, 2, 3}},
        {"shorter prefix first", {"abc", "ab"}, {2, 1}},
        {"prefix already first", {"ab", "abc"}, {1, 2}},
        {"digits before letters", {"b", "1", "a", "0z"}, {4, 2, 3, 1}},
        {"blanks before digits", {"A1", "A 1"}, {2, 1}},
        {"only the first 30 characters count", {first30 + "Z", first30 + "A", first30}, {1, 2, 3}},
        {"leading blanks ignored", {"  zed", "Adam", " mike"}, {2, 3, 1}},
        {"single key", {"solo"}, {1}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sortText(c.keys), c.order);
    }
}

TEST(SortNumbers, OrdersByTheLeadingNumberOfEachKey)
{
    // Text without a leading number counts as 0, so "abc" falls between -1 and 9. In the fourth
    // row "-" and the empty key both read as 0 and keep their arrival order, 4 then 5, ahead of 1,
    // 11.5 and 12.
    const OrderCase cases[] = {
        {"signs and non-numbers", {" 10", " 9", "-1", "abc"}, {3, 4, 2, 1}},
        {"numbers, not text", {"100", "20", "3"}, {3, 2, 1}},
        {"decimal point and exponent", {"2.5e1", "24.9", ".5", "+3"}, {3, 4, 2, 1}},
        {"reading stops at a non-number", {"12abc", "11.5.3", "1e", "-", ""}, {4, 5, 3, 2, 1}},
        {"equal values stay in arrival order", {"7", " 7 ", "7.0", "6"}, {4, 1, 2, 3}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sortNumbers(c.keys), c.order);
    }
}

TEST(SortNumbers, LeadingNumberValueReadsAsTheGeneralConversion)
{
    // Blanks are skipped even inside a number, so "1 2" reads as 12. An exponent may be written
    // with d as well as e, and one without digits is ignored: "1e+" is 1. A comma ends the number.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 10", 10},      {"-1", -1},     {"abc", 0},     {"", 0},        {"   ", 0},      {"+3", 3},
        {"- 5", -5},      {"1 2", 12},    {".5", 0.5},    {"2.5e1", 25},  {"2.5E-1", 0.25}, {"1e", 1},
        {"1e+", 1},       {"3x4", 3},     {"1,234", 1},   {"-.", 0},      {"12.", 12},     {"4d2", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(LeadingNumberValue(QString::fromLatin1(c.text)), c.value);
    }
}

// Many keys sharing their beginnings and differing only in case or blanks: the order
// must be exactly that of a stable sort by the key comparison of the searches.
TEST(SortKeys, AgreesWithAStableSortByTheKeyComparison)
{
    // The fixed seed produces the same keys on every run, so a failure can be repeated.
    std::mt19937 random(4711);
    const QString letters = QStringLiteral("aAbB 1-z");
    QStringList keys;
    for (int j = 0; j < 3000; ++j) {
        QString key;
        // Lengths run from 0 to 5 over eight characters, which makes many of the 3000 keys equal
        // once case and outer blanks are ignored. Those ties are what tests stability.
        const int length = int(random() % 6);
        for (int k = 0; k < length; ++k)
            key.append(letters.at(int(random() % letters.size())));
        keys.append(key);
    }
    SortArrays arrays = arraysOf(keys);
    RecordingProgressGauge gauge;
    SortKeysWithProgress(arrays, int(keys.size()), 0, 1, QStringLiteral("Test"), &gauge);

    std::vector<qint32> expected(keys.size());
    std::iota(expected.begin(), expected.end(), 1);
    // This reads the keys after the sort has run, using arrival numbers as indexes, so it relies
    // on the sort leaving every key in its original slot.
    std::stable_sort(expected.begin(), expected.end(), [&](qint32 a, qint32 b) {
        return CompareCharByChar(arrays.SortKeys[a], arrays.SortKeys[b], false) < 0;
    });
    EXPECT_EQ(orderOf(arrays, int(keys.size())), expected);
    EXPECT_EQ(gauge.values.back(), 100);
}

TEST(SortProgress, GaugeAdvancesOncePerWholePercentAndReaches100)
{
    // The gauge share runs from base to base + span: 0.5 and 0.25 end at 75. In doubles 0.29 * 100
    // falls just short of 29, so cutting it to a whole number gives 28.
    const struct {
        const char* name;
        int count;
        double base, span;
        int first, last;
        QList<int> missing;
    } cases[] = {
        {"200 keys", 200, 0, 1, 1, 100, {}},
        {"1000 keys", 1000, 0, 1, 1, 100, {}},
        {"100 keys never show 29", 100, 0, 1, 2, 100, {29}},
        {"a share of the gauge", 400, 0.5, 0.25, 50, 75, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList keys;
        // 7919 shares no factor with any of the counts, so each number below c.count appears
        // exactly once, in scrambled order: with 100 keys it starts 0, 19, 38.
        for (int j = 0; j < c.count; ++j)
            keys.append(QString::number((j * 7919) % c.count));
        RecordingProgressGauge gauge;
        SortArrays arrays = arraysOf(keys);
        SortKeysWithProgress(arrays, c.count, c.base, c.span, QStringLiteral("Name"), &gauge);
        ASSERT_FALSE(gauge.values.isEmpty());
        EXPECT_EQ(gauge.values.first(), c.first);
        EXPECT_EQ(gauge.values.last(), c.last);
        // Strictly rising values mean that no percentage is set twice.
        for (int k = 1; k < gauge.values.size(); ++k)
            EXPECT_GT(gauge.values[k], gauge.values[k - 1]);
        for (int m : c.missing)
            EXPECT_FALSE(gauge.values.contains(m)) << m;
        ASSERT_EQ(gauge.captions.size(), gauge.values.size());
        EXPECT_EQ(gauge.captions.last(), QStringLiteral("Name Sorting is %1 % done.").arg(c.last));
    }
}

TEST(SortProgress, OneKeyTouchesNoGaugeAndAnEmptyLabelStartsWithTheBlank)
{
    RecordingProgressGauge gauge;
    EXPECT_EQ(sortText({"only"}, &gauge), std::vector<qint32>{1});
    EXPECT_TRUE(gauge.values.isEmpty());
    EXPECT_TRUE(gauge.captions.isEmpty());

    // The same gauge can be reused because the single key left it untouched; the one value and
    // caption recorded below come from this sort alone.
    sortNumbers({"2", "1"}, &gauge);
    EXPECT_EQ(gauge.values, QList<int>{100});
    EXPECT_EQ(gauge.captions, QStringList{QStringLiteral(" Sorting is 100 % done.")});
}

// The text sort lets pending events run between setting the gauge and its caption;
// the numeric sort leaves that to the gauge.
TEST(SortProgress, TextSortRunsPendingEventsAtEachChange)
{
    for (const bool numeric : {false, true}) {
        SCOPED_TRACE(numeric ? "numeric" : "text");
        RecordingProgressGauge gauge;
        // Stays -1 if the timer has not fired, which keeps that case apart from one where it fired
        // before any value was set.
        int valuesSeen = -1;
        int captionsSeen = -1;
        QTimer::singleShot(0, [&] {
            valuesSeen = int(gauge.values.size());
            captionsSeen = int(gauge.captions.size());
        });
        if (numeric)
            sortNumbers({"3", "2", "1"}, &gauge);
        else
            sortText({"c", "b", "a"}, &gauge);
        if (numeric) {
            EXPECT_EQ(valuesSeen, -1) << "no events ran inside the numeric sort";
        } else {
            // One value but no caption: the events ran after the gauge was set and before its
            // caption was.
            EXPECT_EQ(valuesSeen, 1);
            EXPECT_EQ(captionsSeen, 0);
        }
        // Fires the timer still waiting after the numeric sort while the variables it captured by
        // reference exist; left pending, it would run later on dead ones.
        QCoreApplication::processEvents();
    }
}

TEST(SortArrays, KeysAreCutOrPaddedTo30AndACountBeyondTheArraysIsRefused)
{
    SortArrays arrays;
    arrays.resize(2);
    arrays.setKey(1, QString(40, QLatin1Char('x')));
    arrays.setKey(2, QStringLiteral("ab"));
    EXPECT_EQ(arrays.SortKeys[1], QString(30, QLatin1Char('x')));
    EXPECT_EQ(arrays.SortKeys[2], QStringLiteral("ab") + QString(28, QLatin1Char(' ')));

    // A marker that a sort would overwrite, as it would fill the record numbers; its survival
    // shows the count is checked first.
    arrays.SortRecordNumbers[1] = 77;
    try {
        SortKeysWithProgress(arrays, 3, 0, 1, QString(), nullptr);
        ADD_FAILURE() << "a count beyond the arrays was sorted";
    } catch (const FileError& e) {
        EXPECT_EQ(e.number(), err::SubscriptOutOfRange);
    }
    EXPECT_EQ(arrays.SortRecordNumbers[1], 77) << "nothing written before the refusal";
    EXPECT_THROW(SortNumbersWithProgress(arrays, 3, 0, 1, QString(), nullptr), FileError);

    arrays.release();
    // Slot 0 remains after release, so the arrays are back to holding no keys.
    EXPECT_EQ(arrays.SortKeys.size(), 1u);
    EXPECT_EQ(arrays.SortRecordNumbers.size(), 1u);
}
