/*
 * Holds the typing and focus rules of a call sheet's fourteen boxes, numbered 0 to 13, as
 * functions that keep no state. The key moves come from one table, and BoxKindOf sorts the boxes
 * into kinds, from which SearchForChange decides whether a change starts a customer search. The
 * description functions share one layout of two lines of 50 characters: the first-line length that
 * DescriptionLineRules works out is what CaretOnDescriptionLine1 expects to be given.
 */
#include "callsheets/callsheetfields.h"

#include "core/text.h"

namespace wf {

namespace {

// Per box 0 .. 13: Enter, Up, Down, Left at the caret's start, Right at its end.
constexpr int Moves[14][5] = {
    {1, -1, 1, -1, -1},   {2, 0, 2, -1, -1},   {3, 1, 3, -1, -1},   {5, 2, 5, -1, 4},   {5, 2, 5, 3, -1},
    {6, 3, 6, -1, -1},    {7, 5, 7, -1, -1},   {8, 6, 8, -1, -1},   {10, 7, 10, -1, 9}, {10, 7, 10, 8, -1},
    {11, 8, 13, -1, 11},  {13, 8, 13, 10, 12}, {13, 8, 13, 11, -1}, {-1, 10, -1, -1, -1},
};

int moveOf(int box, int column)
{
    // A box number outside the table answers -1, the same as a key that does its ordinary work.
    return box >= 0 && box < 14 ? Moves[box][column] : -1;
}

constexpr int LineWidth = 50;

} // namespace

BoxKind BoxKindOf(int box)
{
    switch (box) {
    case 0:
    case 5: return BoxKind::Name;
    case 1:
    case 6: return BoxKind::Address;
    case 2:
    case 7: return BoxKind::City;
    case 10: return BoxKind::Type;
    case 11: return BoxKind::Make;
    case 12: return BoxKind::Appointment;
    case 13: return BoxKind::Description;
    // Boxes 3, 4, 8 and 9 end here, but so does any number outside 0 to 13; callers must pass a
    // real box.
    default: return BoxKind::Telephone;
    }
}

// Enter passes over the right-hand box of a pair: 3 leads to 5 and 11 to 13, while 4 and 12 are
// reached with Right. Box 13 answers -1, which leaves Enter free for a line break.
int EnterMoveOf(int box) { return moveOf(box, 0); }
int UpMoveOf(int box) { return moveOf(box, 1); }
int DownMoveOf(int box) { return moveOf(box, 2); }
int LeftMoveOf(int box) { return moveOf(box, 3); }
int RightMoveOf(int box) { return moveOf(box, 4); }

ExtensionMoves ExtensionMovesOf(int extension)
{
    // Up and Down agree with the table's rows for the same boxes; any extension other than 8 or 9
    // gets the moves of the pair 3 and 4.
    if (extension == 8 || extension == 9)
        return {8, 9, 7, 10};
    return {3, 4, 2, 5};
}

ChangeSearch SearchForChange(int box, const QString& text, bool autoSearch)
{
    ChangeSearch s;
    switch (BoxKindOf(box)) {
    case BoxKind::Name:
        // With automatic search off, a short name does not shrink the window either.
        if (!autoSearch)
            break;
        if (text.size() >= 3) {
            s.indexFile = NameIndexFile;
            s.target = text;
        } else {
            s.shrink = true;
        }
        break;
    case BoxKind::Address: {
        const int words = CountWords(text);
        if (words == 0) {
            s.shrink = true;
            s.hideStreets = true;
            s.emptyStreets = true;
        } else if (words == 1) {
            s.hideStreets = true;
            // "12" only hides the streets; the blank in "12 " marks the number as finished and
            // starts the search.
            if (autoSearch && text.endsWith(QLatin1Char(' '))) {
                s.indexFile = AddressIndexFile;
                s.target = text;
            }
        } else {
            // "12 Oak" fills the street list for "Oak" even with automatic search off.
            s.fillStreets = true;
            s.streetText = GetTextAfterFirstBlank(text);
            if (autoSearch) {
                s.indexFile = AddressIndexFile;
                s.target = text;
            }
        }
        break;
    }
    case BoxKind::Telephone: {
        const QString trimmed = TrimBlanks(text);
        // Eight characters are needed, punctuation included: "555-1234" searches, "5551234" does
        // not.
        if (autoSearch && trimmed.size() > 7) {
            s.indexFile = TelephoneIndexFile;
            s.target = trimmed;
        }
        break;
    }
    default: break;
    }
    return s;
}

DescriptionLines DescriptionLineRules(const QString& text)
{
    DescriptionLines d;
    const int lineBreak = int(text.indexOf(QLatin1Char('\n')));
    // A break at position 50 still leaves a full first line and may stay. For a later one the
    // rules are worked out on the text without it, and the position reported is the one in the
    // text passed in.
    if (lineBreak > LineWidth) {
        d.breakToRemove = lineBreak;
        QString without = text;
        without.remove(lineBreak, 1);
        DescriptionLines after = DescriptionLineRules(without);
        after.breakToRemove = lineBreak;
        return after;
    }
    if (lineBreak >= 0) {
        d.line1Length = lineBreak;
        // A break at 20 allows 71 characters: 20, the break itself and 50 more.
        d.maxLength = lineBreak + 1 + LineWidth;
        return d;
    }
    const int length = int(text.size());
    if (length <= LineWidth) {
        d.line1Length = length;
        d.maxLength = 2 * LineWidth;
        return d;
    }
    // A word ends exactly at the line's edge. The blank after it counts towards neither line,
    // hence a maximum of 101.
    if (text.at(LineWidth - 1) != QLatin1Char(' ') && text.at(LineWidth) == QLatin1Char(' ')) {
        d.line1Length = LineWidth;
        d.line1Unchanged = true;
        d.maxLength = 2 * LineWidth + 1;
        return d;
    }
    d.line1Length = LineWidth;
    for (int i = LineWidth - 1; i >= 0; --i)
        if (text.at(i) == QLatin1Char(' ')) {
            d.line1Length = i + 1;
            break;
        }
    d.maxLength = d.line1Length + LineWidth;
    d.takeBack = length > d.maxLength;
    return d;
}

bool DescriptionTakesLineBreak(const QString& text, int caret)
{
    if (text.contains(QLatin1Char('\n')))
        return false;
    return text.size() - caret <= LineWidth;
}

bool CaretOnDescriptionLine1(const QString& text, int caret, int line1Length)
{
    const int length = int(text.size());
    if (length == 0)
        return true;
    const int lineBreak = int(text.indexOf(QLatin1Char('\n')));
    if (lineBreak >= 0)
        return caret <= lineBreak;
    if (line1Length < length)
        return caret < line1Length;
    return caret <= line1Length;
}

Overtyped OvertypeCharacter(const QString& text, int caret, QChar ch)
{
    if (caret < 0 || caret >= int(text.size()))
        return {text, int(text.size())};
    // "ABC" with the caret at 1 and "x" typed gives "AxC" and caret 2.
    return {text.left(caret) + ch + text.mid(caret + 1), caret + 1};
}

QString UpperCaseEntryAppended(const QString& boxText, const QString& entry)
{
    const QString own = TrimBlanks(boxText);
    const QString added = TrimBlanks(entry).toUpper();
    // "Tv" with the entry " radio" becomes "Tv/RADIO"; the text already in the box keeps its
    // letter case.
    return own.isEmpty() ? added : own + QLatin1Char('/') + added;
}

} // namespace wf

namespace wf {

int PageFirstSheetOf(int n)
{
    // Sheet 9 gives 9 directly. Sheet 8, the last of its page, also gives 9 at first and is taken
    // back to 5. n must be at least 1, as 0 would give -3.
    int first = n / 4 * 4 + 1;
    if (n % 4 == 0)
        first -= 4;
    return first;
}

} // namespace wf
