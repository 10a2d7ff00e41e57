/*
 * Checks the text helpers that pick words and pieces out of a line, replace and pad text, and
 * compare keys. Nearly all tests are tables of inputs and expected results, run through one loop
 * each. Several helpers also change the variable passed to them, usually by trimming it, so those
 * tables record the text left behind as well as the result. Edge cases such as a missing word, an
 * empty item or a text without the separator fill much of the tables, because the helpers differ
 * in what they return then.
 */
#include "core/text.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace wf;

namespace {

using InPlaceWord = QString (*)(QString&);

// One call of a helper that takes its text by reference: what it returns, and what the variable
// holds afterwards.
struct InPlaceCase {
    const char* name;
    InPlaceWord function;
    QString text;
    QString result;
    QString variableAfter;
};

// Fills the first two members of a case, the printed name and the function. The cast picks the
// overload taking a changeable QString, since these helpers also accept constants; without it the
// address would be ambiguous.
#define WORD_FN(f) #f, static_cast<InPlaceWord>(&f)

} // namespace

// The leading-word helpers on empty, one-word, trailing-blank and many-blank texts, with
// what each leaves in the caller's variable.
TEST(TextWords, LeadingWordsAndWhatTheyLeaveInTheVariable)
{
    // A missing word does not always give an empty result. The second word of "AB" is "AB", yet
    // that of "AB " is empty, and the third word of "A B" falls back to "B". GetFirstWord trims
    // just the leading blanks of the variable, while GetLastWord trims both ends. CollapseBlanks
    // returns the collapsed text but leaves the inner blanks in the variable, where
    // CollapseBlanksInPlace stores the result there too.
    const InPlaceCase cases[] = {
        {WORD_FN(GetFirstWord), "", "", ""},
        {WORD_FN(GetFirstWord), "ABC", "ABC", "ABC"},
        {WORD_FN(GetFirstWord), "  AB CD", "AB", "AB CD"},
        {WORD_FN(GetFirstWord), "AB ", "AB", "AB "},
        {WORD_FN(GetFirstWord), "   ", "", ""},
        {WORD_FN(GetFirstWord), "A\tB C", "A\tB", "A\tB C"},  // a tab is no blank
        {WORD_FN(GetTextAfterFirstBlank), "ABC", "ABC", "ABC"},
        {WORD_FN(GetTextAfterFirstBlank), "  AB", "", "AB"},
        {WORD_FN(GetTextAfterFirstBlank), " AB   CD  EF ", "CD  EF", "AB   CD  EF "},
        {WORD_FN(GetSecondWord), "AB", "AB", "AB"},
        {WORD_FN(GetSecondWord), "AB ", "", "AB "},
        {WORD_FN(GetSecondWord), "AB  CD", "CD", "AB  CD"},
        {WORD_FN(GetSecondWord), "  AB CD", "CD", "AB CD"},
        {WORD_FN(GetSecondWord), "", "", ""},
        {WORD_FN(GetThirdWord), "A B", "B", "A B"},
        {WORD_FN(GetThirdWord), "A B C D", "C", "A B C D"},
        {WORD_FN(GetThirdWord), "  A  B   C", "C", "A  B   C"},
        {WORD_FN(GetThirdWord), "A B ", "B", "A B "},  // the rest is trimmed, so "B" stands whole
        {WORD_FN(GetFourthWord), "A B C D E", "D", "A B C D E"},
        {WORD_FN(GetFourthWord), "A B C", "C", "A B C"},
        {WORD_FN(GetLastWord), " A B ", "B", "A B"},
        {WORD_FN(GetLastWord), "  ABC  ", "ABC", "ABC"},
        {WORD_FN(GetLastWord), "", "", ""},
        {WORD_FN(GetLastWord), "A   B", "B", "A   B"},
        {WORD_FN(CollapseBlanks), " A   B ", "A B", "A   B"},
        {WORD_FN(CollapseBlanksInPlace), " A   B ", "A B", "A B"},
        {WORD_FN(CollapseBlanksInPlace), "   ", "", ""},
    };
    for (const InPlaceCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "('" + c.text.toStdString() + "')");
        // A fresh copy, since the call may change it and the table text must stay as written.
        QString variable = c.text;
        EXPECT_EQ(c.function(variable), c.result);
        EXPECT_EQ(variable, c.variableAfter);
    }
}

// A constant or an expression is never changed; the same text in a variable is.
TEST(TextWords, OnlyAVariableIsChanged)
{
    const QString fixed = QStringLiteral("  AB CD");
    EXPECT_EQ(GetFirstWord(fixed), QStringLiteral("AB"));
    EXPECT_EQ(fixed, QStringLiteral("  AB CD"));
    // A temporary cannot bind to a changeable reference, so this call also takes the overload that
    // leaves its argument alone.
    EXPECT_EQ(GetSecondWord(QStringLiteral("  AB") + QStringLiteral(" CD")), QStringLiteral("CD"));
    QString list = QStringLiteral(" a, b ");
    EXPECT_EQ(GetCommaItem(list, 2), QStringLiteral("b"));
    EXPECT_EQ(list, QStringLiteral("a, b"));
}

TEST(TextWords, CountedWords)
{
    struct Case {
        QString text;
        int count;
        QStringList words;  // GetNthWord for n = 1 .. count
    };
    // Runs of blanks separate words like a single one, and a tab belongs to the word around it.
    const Case cases[] = {
        {"", 0, {}},
        {"   ", 0, {}},
        {"ABC", 1, {"ABC"}},
        {"  A   B  ", 2, {"A", "B"}},
        {"one two  three   four", 4, {"one", "two", "three", "four"}},
        {"tab\there x", 2, {"tab\there", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString variable = c.text;
        EXPECT_EQ(CountWords(variable), c.count);
        for (int n = 1; n <= c.count; ++n)
            EXPECT_EQ(GetNthWord(variable, n), c.words.at(n - 1)) << "n = " << n;
        // Unlike GetSecondWord and its relatives, GetNthWord does not fall back to an earlier
        // word: a number outside 1 to count gives an empty text.
        EXPECT_EQ(GetNthWord(variable, c.count + 1), QString());
        EXPECT_EQ(GetNthWord(variable, 0), QString());
        EXPECT_EQ(GetNthWord(variable, -1), QString());
        EXPECT_EQ(variable, c.text) << "counted words never change the text";
    }
    // The time is the third word; the double blank before it does not count as an extra word.
    EXPECT_EQ(GetAppointmentTimePart(QStringLiteral(" 4/12 Tue  8-12 AM")), QStringLiteral("8-12"));
}

TEST(TextWords, RemoveLastWordAndProperCase)
{
    // The text is trimmed and then cut at its last blank, so "A  B" keeps one trailing blank. With
    // no blank left there is nothing to cut and "ABC" stays whole.
    const std::pair<QString, QString> removeLast[] = {
        {"A B C", "A B"}, {"ABC", "ABC"}, {"A  B", "A "}, {"  ", ""}, {" AB CD ", "AB"},
    };
    for (const auto& [text, expected] : removeLast)
        EXPECT_EQ(RemoveLastWord(text), expected) << text.toStdString();

    // Runs of blanks shrink to one, and a capital follows a blank but not an apostrophe: "o'NEIL"
    // becomes "O'neil".
    const std::pair<QString, QString> proper[] = {
        {"JOHN   SMITH", "John Smith"},
        {"mary ann  o'NEIL", "Mary Ann O'neil"},
        {"  x ", "X"},
        {"", ""},
    };
    for (const auto& [text, expected] : proper)
        EXPECT_EQ(ProperCase(text), expected) << text.toStdString();
}

TEST(TextPieces, CommaItems)
{
    struct Case {
        QString list;
        int n;
        QString item;
    };
    // Items are trimmed, and an empty item between commas keeps its number, so item 3 of "a,,c" is
    // "c". A comma at the very start does not end the first item: item 1 of ",b" is ",b" and item
    // 2 is empty. Numbers below 1 or past the last item give an empty text.
    const Case cases[] = {
        {"a, b ,c", 1, "a"},  {"a, b ,c", 2, "b"},   {"a, b ,c", 3, "c"}, {"a, b ,c", 4, ""},
        {"a, b ,c", 0, ""},   {"a, b ,c", -2, ""},   {"a,,c", 2, ""},     {"a,,c", 3, "c"},
        {",b", 1, ",b"},      {",b", 2, ""},         {"", 1, ""},         {"", 2, ""},
        {"a,", 2, ""},        {"a,", 3, ""},         {" , x", 1, ", x"},  {"solo", 1, "solo"},
        {"solo", 2, ""},      {"a , , c ,", 3, "c"}, {"a , , c ,", 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.list.toStdString() + "' n = " + std::to_string(c.n));
        QString list = c.list;
        EXPECT_EQ(GetCommaItem(list, c.n), c.item);
        EXPECT_EQ(list, TrimBlanks(c.list)) << "the list is trimmed in place";
    }
    // Counts the commas themselves, not the items, so a trailing comma counts too.
    EXPECT_EQ(CountCommas(QStringLiteral("a,,c,")), 3);
    // Keeps the blanks around the name, unlike GetCommaItem, and returns the whole text when there
    // is no comma.
    EXPECT_EQ(GetTextBeforeComma(QStringLiteral(" Smith , J")), QStringLiteral(" Smith "));
    EXPECT_EQ(GetTextBeforeComma(QStringLiteral("Smith")), QStringLiteral("Smith"));
}

TEST(TextPieces, GapsBracketsAndSlashes)
{
    struct Case {
        const char* name;
        QString (*function)(const QString&);
        QString text;
        QString result;
    };
    // The helpers differ when their separator is missing: GetTextBeforeBar still trims, whereas
    // GetTextBeforeTripleBlank and GetTextBeforeBracketOrGap return " AB " and " Smith " with
    // their blanks. A bracket in the first place does not end the text, so "[A]B  C" is cut at the
    // gap. A bracket is blanked out when the star stands inside it, not after it.
    // RemoveParenthesized also takes one neighbouring blank, leaving a single one between the
    // names.
    const Case cases[] = {
        {"GetTextBeforeBar", &GetTextBeforeBar, " 555-1234 | 22", "555-1234"},
        {"GetTextBeforeBar", &GetTextBeforeBar, " 555-1234 ", "555-1234"},
        {"GetTextBeforeDoubleBlank", &GetTextBeforeDoubleBlank, "SMITH  JOHN", "SMITH"},
        {"GetTextBeforeDoubleBlank", &GetTextBeforeDoubleBlank, "SMITH JOHN", "SMITH JOHN"},
        {"GetTextBeforeDoubleBlank", &GetTextBeforeDoubleBlank, " SMITH JOHN  ", "SMITH JOHN"},
        {"GetTextBeforeDoubleBlank", &GetTextBeforeDoubleBlank, "  SMITH  JOHN", "SMITH"},
        {"GetTextBeforeTripleBlank", &GetTextBeforeTripleBlank, "AB   CD", "AB"},
        {"GetTextBeforeTripleBlank", &GetTextBeforeTripleBlank, " AB ", " AB "},
        {"GetTextBeforeTripleBlank", &GetTextBeforeTripleBlank, "AB  CD", "AB  CD"},
        {"GetTextBeforeBracketOrGap", &GetTextBeforeBracketOrGap, "Smith [owner]  x", "Smith"},
        {"GetTextBeforeBracketOrGap", &GetTextBeforeBracketOrGap, "[A]B  C", "[A]B"},
        {"GetTextBeforeBracketOrGap", &GetTextBeforeBracketOrGap, " Smith ", " Smith "},
        {"GetTextInBrackets", &GetTextInBrackets, "[Print this]Rest", "Print this"},
        {"GetTextInBrackets", &GetTextInBrackets, "[]Rest", ""},
        {"GetTextInBrackets", &GetTextInBrackets, "Rest", ""},
        {"GetTextInBrackets", &GetTextInBrackets, "]x[y", ""},
        {"BlankOutStarredBracket", &BlankOutStarredBracket, "NAME [A*B] X", "NAME       X"},
        {"BlankOutStarredBracket", &BlankOutStarredBracket, "NAME [AB] X", "NAME [AB] X"},
        {"BlankOutStarredBracket", &BlankOutStarredBracket, "NAME [AB] *X", "NAME [AB] *X"},
        {"RemoveParenthesized", &RemoveParenthesized, "SMITH (OWNER) JOHN", "SMITH JOHN"},
        {"RemoveParenthesized", &RemoveParenthesized, "SMITH )OWNER( JOHN", "SMITH )OWNER( JOHN"},
        {"RemoveFirstFourChars", &RemoveFirstFourChars, "ABCDEF", "EF"},
        {"RemoveFirstFourChars", &RemoveFirstFourChars, "ABCD", ""},
        {"GetTextAfterLastSlash", &GetTextAfterLastSlash, "a/b/c.txt", "c.txt"},
        {"GetTextAfterLastSlash", &GetTextAfterLastSlash, "c.txt", "c.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.function(c.text), c.result) << c.name << "('" << c.text.toStdString() << "')";

    // The five characters "[A*B]" turn into five blanks, so the length stays 12 and the X keeps
    // its column.
    EXPECT_EQ(BlankOutStarredBracket(QStringLiteral("NAME [A*B] X")).size(), 12);
    // A blank prefix adds no brackets at all, and both parts are trimmed before they are joined.
    EXPECT_EQ(PrefixInBrackets(QStringLiteral("  "), QStringLiteral(" Rest ")), QStringLiteral("Rest"));
    EXPECT_EQ(PrefixInBrackets(QStringLiteral(" Print "), QStringLiteral(" Rest ")), QStringLiteral("[Print]Rest"));
    EXPECT_EQ(GetTextInBrackets(PrefixInBrackets(QStringLiteral("P1"), QStringLiteral("x"))), QStringLiteral("P1"));
    // Positions count from 1, which leaves 0 free to mean that there is no slash.
    EXPECT_EQ(FindLastSlash(QStringLiteral("a/b/c")), 4);
    EXPECT_EQ(FindLastSlash(QStringLiteral("abc")), 0);
    // The chosen text comes back untrimmed; blanks matter just for deciding whether it counts as
    // filled.
    EXPECT_EQ(GetFirstNonBlank(QStringLiteral("  "), QStringLiteral(" b "), QStringLiteral("c")), QStringLiteral(" b "));
    EXPECT_EQ(GetFirstNonBlank(QString(), QStringLiteral(" "), QStringLiteral("c")), QStringLiteral("c"));
}

TEST(TextReplace, ReplacesWithoutRescanningItsOutput)
{
    struct Case {
        QString text, find, replacement, result;
    };
    // The search goes on behind each match in the original text, so inserted text is not looked at
    // again. That is why "aaa" with "a" replaced by "aa" ends at six letters instead of growing
    // without end.
    const Case cases[] = {
        {"aXbx", "x", "-", "a-b-"},
        {"A   B", "  ", " ", "A  B"},       // three blanks become two: no second pass
        {"A    B", "  ", " ", "A  B"},      // four become two
        {"aaa", "a", "aa", "aaaaaa"},       // the replacement holds find and is not searched
        {"aBAb", "ab", "b", "bb"},          // the search ignores case
        {"xxx", "xx", "y", "yx"},           // matches do not overlap
        {"Smith", "", "z", "Smith"},        // empty find leaves the text
        {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.find, c.replacement), c.result)
            << c.text.toStdString() << " / " << c.find.toStdString();
    // Qt tells a null string from an empty one; a null input must still give a result that is not
    // null.
    EXPECT_FALSE(ReplaceAll(QString(), QStringLiteral("a"), QStringLiteral("b")).isNull());
}

TEST(TextReplace, PadAndJoinToWidth)
{
    EXPECT_EQ(PadToLength(QStringLiteral("ABCDEF"), 4), QStringLiteral("ABCD"));
    EXPECT_EQ(PadToLength(QStringLiteral("AB"), 4), QStringLiteral("AB  "));
    EXPECT_EQ(PadToLength(QStringLiteral("AB"), 0), QString());

    struct Case {
        QString left, right;
        int width;
        QString result, leftAfter, rightAfter;
    };
    // The left text has priority and the right one takes what room remains, pushed to the right
    // edge. With width 10 and eight letters on the left, "XYZ" is cut to "XY"; twelve letters on
    // the left are cut to ten and leave the right empty. In the second row both texts are trimmed
    // to two letters, and two blanks fill the gap to width 6.
    const Case cases[] = {
        {"ABCDEFGH", "XYZ", 10, "ABCDEFGHXY", "ABCDEFGH", "XY"},
        {" AB", "YZ ", 6, "AB  YZ", "AB", "YZ"},
        {"ABCDEFGHIJKL", "XYZ", 10, "ABCDEFGHIJ", "ABCDEFGHIJ", ""},
        {"", "", 3, "   ", "", ""},
    };
    for (const Case& c : cases) {
        // Both sides are passed as variables because the call writes the trimmed and cut texts
        // back to them.
        QString left = c.left;
        QString right = c.right;
        const QString joined = JoinToWidth(left, right, c.width);
        EXPECT_EQ(joined, c.result);
        EXPECT_EQ(joined.size(), c.width);
        EXPECT_EQ(left, c.leftAfter);
        EXPECT_EQ(right, c.rightAfter);
    }
}

TEST(TextCompare, CharByCharKeysAndWildcards)
{
    struct Case {
        QString a, b;
        int plain, prefixEqual;
    };
    // Case and outer blanks do not count. The prefix mode is one-sided: "AB" against "ABC" becomes
    // 0, but "ABC" against "AB" stays 1, so exchanging the arguments is not just a change of sign.
    const Case cases[] = {
        {"abc", "ABD", -1, -1}, {"AB", "ABC", -1, 0}, {"ABC", "AB", 1, 1}, {"abc", "ABC", 0, 0},
        {" AB ", "ab", 0, 0},   {"B", "a", 1, 1},     {"", "A", -1, 0},    {"9", "A", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.toStdString() + " vs " + c.b.toStdString());
        EXPECT_EQ(CompareCharByChar(c.a, c.b, false), c.plain);
        EXPECT_EQ(CompareCharByChar(c.a, c.b, true), c.prefixEqual);
    }

    // The padding decides here: the blank after "SMITH" sorts before the "S" of "SMITHSON".
    // Without padding, as in the next check, the key merely begins the other and is not before it.
    EXPECT_TRUE(IsKeyBefore(QStringLiteral("SMITH   "), QStringLiteral("SMITHSON")));
    EXPECT_FALSE(IsKeyBefore(QStringLiteral("SMITH"), QStringLiteral("SMITHSON")))
        << "an unfilled key that begins the other is not before it";
    EXPECT_TRUE(IsKeyBefore(QStringLiteral("jones"), QStringLiteral("SMITH")));
    EXPECT_FALSE(IsKeyBefore(QStringLiteral("SMITH"), QStringLiteral("smith")));

    struct Match {
        QString pattern, text;
        bool shorterOnly, matches;
    };
    // A star stands for one character, and text beyond the end of the pattern is ignored, so "A*C"
    // matches "ABCDEF". Stars left over when the text ends still match, as "A**" does with "A",
    // but a left-over letter does not. With shorterOnly the comparison stops at the end of the
    // shorter text, which lets "A*C" match "AB". An empty pattern matches "x" because there is
    // nothing to compare.
    const Match matches[] = {
        {"A*C", "ABC", false, true},   {"A*C", "axc", false, true}, {"A*C", "ABCDEF", false, true},
        {"A*C", "AB", false, false},   {"A*C", "AB", true, true},   {"A**", "A", false, true},
        {"A*C", "ABD", false, false},  {"", "x", false, true},
    };
    for (const Match& m : matches)
        EXPECT_EQ(MatchesWildcard(m.pattern, m.text, m.shorterOnly), m.matches)
            << m.pattern.toStdString() << " ~ " << m.text.toStdString() << (m.shorterOnly ? " shorter" : "");
}
