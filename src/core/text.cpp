/*
 * Trims, splits, pads, joins and compares texts in which the blank is the separator. Most
 * functions rest on the trimming functions, and the word functions build on one another. Where a
 * function comes in two forms, the one taking a changeable text also trims the caller's variable,
 * while the const one works on a copy. A piece that is not found comes back as an empty text or as
 * the whole text, depending on the function, so check which before relying on it.
 */
#include "core/text.h"

#include <algorithm>

namespace wf {

namespace {

constexpr QChar Blank = QLatin1Char(' ');

// Index (from 0) of the first occurrence of what at or after from, or -1.
int findFrom(const QString& text, const QString& what, int from)
{
    // Positions count from 0, so a caller passing 1 skips the first character. A start at or past
    // the end gives -1, which lets callers search short texts without checking their length.
    if (from >= text.size())
        return -1;
    return text.indexOf(what, from);
}

int findFrom(const QString& text, QChar what, int from)
{
    if (from >= text.size())
        return -1;
    return text.indexOf(what, from);
}

QString collapsed(const QString& trimmed)
{
    // Keeps the first blank of each run and drops the others. The ends are not trimmed here, so
    // callers pass a trimmed text.
    QString result;
    result.reserve(trimmed.size());
    bool lastWasBlank = false;
    for (QChar c : trimmed) {
        if (c == Blank) {
            if (!lastWasBlank)
                result.append(c);
            lastWasBlank = true;
        } else {
            result.append(c);
            lastWasBlank = false;
        }
    }
    return result;
}

} // namespace

QString TrimBlanks(const QString& text)
{
    // Only the blank character is removed; tabs and line breaks stay, unlike with
    // QString::trimmed.
    return RTrimBlanks(LTrimBlanks(text));
}

QString LTrimBlanks(const QString& text)
{
    int start = 0;
    while (start < text.size() && text.at(start) == Blank)
        ++start;
    return text.mid(start);
}

QString RTrimBlanks(const QString& text)
{
    int end = int(text.size());
    while (end > 0 && text.at(end - 1) == Blank)
        --end;
    return text.left(end);
}

int CompareCharsNoCase(QChar a, QChar b)
{
    // Compares the upper-case code units, not a locale's alphabet. SortKeyTable promises the same
    // order from its upper-case keys, so a change here must be matched there.
    const char16_t ua = a.toUpper().unicode();
    const char16_t ub = b.toUpper().unicode();
    return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

bool EqualsNoCase(const QString& a, const QString& b)
{
    // Blanks count here, unlike in CompareCharByChar, which trims both texts first.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// ---- Words

QString GetFirstWord(QString& text)
{
    text = LTrimBlanks(text);
    const int blank = int(text.indexOf(Blank));
    return blank < 0 ? text : text.left(blank);
}

QString GetFirstWord(const QString& text)
{
    QString copy = text;
    return GetFirstWord(copy);
}

QString GetTextAfterFirstBlank(QString& text)
{
    // A text without any blank comes back whole, so GetSecondWord of "Ann" gives "Ann" and
    // GetThirdWord of "Ann Lee" gives "Lee". GetNthWord gives an empty text in such cases.
    if (!text.contains(Blank))
        return text;
    text = LTrimBlanks(text);
    const int blank = int(text.indexOf(Blank));
    // Reached when the only blanks stood in front: " Ann" has nothing after its first word.
    if (blank < 0)
        return QString();
    return TrimBlanks(text.mid(blank + 1));
}

QString GetTextAfterFirstBlank(const QString& text)
{
    QString copy = text;
    return GetTextAfterFirstBlank(copy);
}

QString GetSecondWord(QString& text)
{
    QString rest = GetTextAfterFirstBlank(text);
    return GetFirstWord(rest);
}

QString GetSecondWord(const QString& text)
{
    QString copy = text;
    return GetSecondWord(copy);
}

QString GetThirdWord(QString& text)
{
    QString rest = GetTextAfterFirstBlank(text);
    rest = GetTextAfterFirstBlank(rest);
    return GetFirstWord(rest);
}

QString GetThirdWord(const QString& text)
{
    QString copy = text;
    return GetThirdWord(copy);
}

QString GetFourthWord(QString& text)
{
    QString rest = GetTextAfterFirstBlank(text);
    rest = GetTextAfterFirstBlank(rest);
    rest = GetTextAfterFirstBlank(rest);
    return GetFirstWord(rest);
}

QString GetFourthWord(const QString& text)
{
    QString copy = text;
    return GetFourthWord(copy);
}

QString GetLastWord(QString& text)
{
    text = TrimBlanks(text);
    const int blank = int(text.lastIndexOf(Blank));
    return blank < 0 ? text : text.mid(blank + 1);
}

QString GetLastWord(const QString& text)
{
    QString copy = text;
    return GetLastWord(copy);
}

QString RemoveLastWord(const QString& text)
{
    QString trimmed = TrimBlanks(text);
    if (CountWords(trimmed) <= 1)
        return trimmed;
    const QString last = GetLastWord(trimmed);
    // One blank goes with the word, so "Ann  Lee" with two blanks between becomes "Ann " with one
    // left at the end.
    return trimmed.left(trimmed.size() - last.size() - 1);
}

int CountWords(const QString& text)
{
    const QString trimmed = TrimBlanks(text);
    if (trimmed.isEmpty())
        return 0;
    int words = 1;
    // Counts each blank that follows a non-blank. The text is trimmed, so another word follows
    // every such blank, and a run of blanks counts once.
    for (int i = 1; i < trimmed.size(); ++i)
        if (trimmed.at(i) == Blank && trimmed.at(i - 1) != Blank)
            ++words;
    return words;
}

QString GetNthWord(const QString& text, int n)
{
    if (n < 1)
        return QString();
    const QString trimmed = TrimBlanks(text);
    int word = 0;
    int i = 0;
    // Each pass starts on the first character of a word: trimming ensures it for the first, the
    // skipping of blanks below for the rest. Running off the end means there are fewer than n
    // words.
    while (i < trimmed.size()) {
        const int start = i;
        while (i < trimmed.size() && trimmed.at(i) != Blank)
            ++i;
        if (++word == n)
            return trimmed.mid(start, i - start);
        while (i < trimmed.size() && trimmed.at(i) == Blank)
            ++i;
    }
    return QString();
}

QString GetAppointmentTimePart(const QString& text)
{
    return GetNthWord(TrimBlanks(text), 3);
}

QString ProperCase(const QString& text)
{
    // Words are rejoined with single blanks, so runs of blanks vanish. Letters after the first are
    // lowered: "ANN McLEE" becomes "Ann Mclee".
    const int words = CountWords(text);
    QString result;
    for (int n = 1; n <= words; ++n) {
        const QString word = GetNthWord(text, n);
        if (n > 1)
            result.append(Blank);
        result.append(word.left(1).toUpper());
        result.append(word.mid(1).toLower());
    }
    return result;
}

QString CollapseBlanks(QString& text)
{
    // The caller's variable is only trimmed; its inner runs of blanks stay, and just the returned
    // text is collapsed. CollapseBlanksInPlace changes both.
    text = TrimBlanks(text);
    return collapsed(text);
}

QString CollapseBlanks(const QString& text)
{
    return collapsed(TrimBlanks(text));
}

QString CollapseBlanksInPlace(QString& text)
{
    text = collapsed(TrimBlanks(text));
    return text;
}

// ---- Pieces of a text

QString GetTextBeforeBar(const QString& text)
{
    const int bar = int(text.indexOf(QLatin1Char('|')));
    return TrimBlanks(bar < 0 ? text : text.left(bar));
}

QString GetTextBeforeComma(const QString& text)
{
    const int comma = int(text.indexOf(QLatin1Char(',')));
    return comma < 0 ? text : text.left(comma);
}

int CountCommas(const QString& text)
{
    return int(text.count(QLatin1Char(',')));
}

QString GetCommaItem(QString& list, int n)
{
    list = TrimBlanks(list);
    if (n < 1)
        return QString();
    // Positions from 1 as the rule is stated: prev is the comma before the item, end the one after.
    int prev = 0;
    // For item 2 of "a,b,c", the first pass sets prev to 2 and the second sets end to 4, so the
    // cut takes one character from index 2, "b".
    int end = 0;
    for (int i = 1; i <= n; ++i) {
        // prev, a position counted from 1, serves here as an index from 0 and so already points
        // just past the previous comma. Adding 1 turns the result back into a position, with 0 for
        // no comma.
        const int p = findFrom(list, QLatin1Char(','), prev) + 1;
        if (p > 1) {
            if (i < n)
                prev = p;
            else
                end = p;
        } else if (i == n) {
            // The last item has no comma after it, so end is set one past the text, as if a comma
            // stood there.
            end = int(list.size()) + 1;
        } else {
            // The commas ran out before item n, so there is no such item.
            return QString();
        }
    }
    return TrimBlanks(list.mid(prev, end - prev - 1));
}

QString GetCommaItem(const QString& list, int n)
{
    QString copy = list;
    return GetCommaItem(copy, n);
}

QString GetTextBeforeDoubleBlank(const QString& text)
{
    // The cut is made in the trimmed text, so that blanks in front of a name do not count as its gap.
    const QString trimmed = TrimBlanks(text);
    const int gap = findFrom(trimmed, QStringLiteral("  "), 1);
    return gap < 0 ? trimmed : TrimBlanks(trimmed.left(gap));
}

QString GetTextBeforeTripleBlank(const QString& text)
{
    // The text is not trimmed before the search, and without a gap it comes back with its outer
    // blanks.
    const int gap = findFrom(text, QStringLiteral("   "), 1);
    return gap < 0 ? text : TrimBlanks(text.left(gap));
}

QString GetTextBeforeBracketOrGap(const QString& text)
{
    // A bracket counts only from the fourth character on, and it wins over a gap standing before
    // it: "Ann  Lee [x]" gives "Ann  Lee".
    const int bracket = findFrom(text, QLatin1Char('['), 3);
    if (bracket >= 0)
        return TrimBlanks(text.left(bracket));
    const int gap = findFrom(text, QStringLiteral("  "), 1);
    return gap < 0 ? text : TrimBlanks(text.left(gap));
}

QString GetTextInBrackets(const QString& text)
{
    const int open = int(text.indexOf(QLatin1Char('[')));
    if (open < 0)
        return QString();
    // The search starts after the opening bracket, so an earlier closing one is ignored. The text
    // between is returned untrimmed.
    const int close = findFrom(text, QLatin1Char(']'), open + 1);
    if (close < 0)
        return QString();
    return text.mid(open + 1, close - open - 1);
}

QString PrefixInBrackets(const QString& prefix, const QString& text)
{
    const QString p = TrimBlanks(prefix);
    if (p.isEmpty())
        return TrimBlanks(text);
    return QLatin1Char('[') + p + QLatin1Char(']') + TrimBlanks(text);
}

QString BlankOutStarredBracket(const QString& text)
{
    const int open = findFrom(text, QLatin1Char('['), 3);
    const int star = findFrom(text, QLatin1Char('*'), 4);
    const int close = findFrom(text, QLatin1Char(']'), 5);
    // Only the first star from the fifth character on is looked at, and it must lie between the
    // brackets.
    if (open < 0 || star < 0 || close < 0 || !(open < star && star < close))
        return text;
    QString result = text;
    // As many blanks go in as characters come out, so whatever follows keeps its column. In "Ann
    // [A*] Lee" the four characters from index 4 are blanked and the length stays 12.
    result.replace(open, close - open + 1, QString(close - open + 1, Blank));
    return result;
}

QString RemoveParenthesized(const QString& text)
{
    const int open = findFrom(text, QLatin1Char('('), 1);
    const int close = findFrom(text, QLatin1Char(')'), 1);
    // Also covers a missing closing parenthesis, whose -1 is below any open.
    if (open < 0 || close <= open)
        return text;
    const QString removed = text.left(open) + text.mid(close + 1);
    // Taking "(x)" out of "Ann (x) Lee" leaves two blanks, which become one. Double blanks
    // elsewhere in the text are halved too.
    return TrimBlanks(ReplaceAll(removed, QStringLiteral("  "), QStringLiteral(" ")));
}

QString RemoveFirstFourChars(const QString& text)
{
    return text.size() <= 4 ? QString() : text.mid(4);
}

int FindLastSlash(const QString& text)
{
    // A position counted from 1, or 0 without a slash. As an index from 0 it points just past the
    // slash, which is how GetTextAfterLastSlash uses it; without a slash that gives the whole
    // text.
    return int(text.lastIndexOf(QLatin1Char('/'))) + 1;
}

QString GetTextAfterLastSlash(const QString& text)
{
    return text.mid(FindLastSlash(text));
}

QString GetFirstNonBlank(const QString& a, const QString& b, const QString& c)
{
    if (!TrimBlanks(a).isEmpty())
        return a;
    if (!TrimBlanks(b).isEmpty())
        return b;
    return c;
}

// ---- Replacing, filling and joining

QString ReplaceAll(const QString& text, const QString& find, const QString& replacement)
{
    if (text.isNull())
        return QStringLiteral("");
    // An empty find would match at every pos without moving it on, and the loop would not end.
    if (find.isEmpty())
        return text;
    QString result;
    int pos = 0;
    for (;;) {
        const int match = int(text.indexOf(find, pos, Qt::CaseInsensitive));
        if (match < 0)
            break;
        result.append(QStringView(text).mid(pos, match - pos));
        result.append(replacement);
        // The search goes on behind the match in the original text, so a replacement that contains
        // find is not replaced again.
        pos = match + int(find.size());
    }
    result.append(QStringView(text).mid(pos));
    return result;
}

QString PadToLength(const QString& text, int n)
{
    // QString::left returns the whole text for a negative length, so a negative n is raised to 0
    // first.
    n = std::max(n, 0);
    return text.left(n).leftJustified(n, Blank);
}

QString JoinToWidth(QString& left, QString& right, int width)
{
    width = std::max(width, 0);
    left = TrimBlanks(left);
    right = TrimBlanks(right);
    // The left text has precedence: it is cut only to the width, and the right one gets the room
    // that remains. "Total" and "12.50" at width 8 give "Total12."; at width 12 two blanks stand
    // between them. Both cuts reach the caller's variables, and they keep the fill below from
    // going negative.
    if (left.size() > width)
        left = left.left(width);
    if (left.size() + right.size() > width)
        right = right.left(width - left.size());
    return left + QString(width - left.size() - right.size(), Blank) + right;
}

// ---- Comparing and matching

int CompareCharByChar(const QString& a, const QString& b, bool prefixEqual)
{
    const QString ta = TrimBlanks(a);
    const QString tb = TrimBlanks(b);
    const qsizetype common = std::min(ta.size(), tb.size());
    for (qsizetype i = 0; i < common; ++i)
        if (const int order = CompareCharsNoCase(ta.at(i), tb.at(i)))
            return order;
    if (tb.size() < ta.size())
        return 1;
    // prefixEqual works one way only: "Smi" against "Smith" gives 0, but "Smith" against "Smi"
    // still gives 1.
    if (ta.size() < tb.size())
        return prefixEqual ? 0 : -1;
    return 0;
}

bool IsKeyBefore(const QString& a, const QString& b)
{
    // Both keys are cut to the shorter length, so "Smi" is not before "Smith". Trimming comes
    // after the cut, so "Sm " is still before "Smi".
    const qsizetype n = std::min(a.size(), b.size());
    return CompareCharByChar(a.left(n), b.left(n), false) == -1;
}

bool MatchesWildcard(const QString& pattern, const QString& text, bool shorterOnly)
{
    // Without shorterOnly the text must cover the pattern, except where the pattern has stars.
    // Text beyond the pattern is ignored either way.
    const qsizetype length = shorterOnly ? std::min(pattern.size(), text.size()) : pattern.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar p = pattern.at(i);
        // A star stands for one position, not a run, and also matches past the end of the text:
        // "A*C" matches "abcd", and "A**" matches "a".
        if (p == QLatin1Char('*'))
            continue;
        if (i >= text.size() || CompareCharsNoCase(p, text.at(i)) != 0)
            return false;
    }
    return true;
}

} // namespace wf
