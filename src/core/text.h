#pragma once

#include <QChar>
#include <QString>

namespace wf {

// Small text functions for the blank-filled fixed fields of the records and what the
// staff type. The rules they share:
// - a blank is the space character only; tabs are ordinary characters, and trimming
//   removes leading and trailing blanks only;
// - positions count from 1 where a function returns one;
// - comparisons and searches ignore letter case.
//
// A function that takes `QString&` also changes the caller's variable as its comment
// says, and callers count on that. Each has a `const QString&` twin that leaves its
// argument alone, so a constant, a control's text or any other expression is never
// changed; a caller that must keep a variable as it is passes a copy.

// Blank-only trimming (tabs and line ends stay).
QString TrimBlanks(const QString& text);
QString LTrimBlanks(const QString& text);
QString RTrimBlanks(const QString& text);

// The case-insensitive order of single characters and of texts, the same for every
// sort and key search: letters compare as their upper case, then by character code,
// so blanks sort before digits and digits before letters.
int CompareCharsNoCase(QChar a, QChar b);
bool EqualsNoCase(const QString& a, const QString& b);

// ---- Words -------------------------------------------------------------------
// A leading word (GetFirstWord and the functions built on it): leading blanks are
// removed first and the word runs up to the first blank. A counted word (CountWords,
// GetNthWord, ProperCase): a run of non-blanks of the trimmed text.

// The text up to its first blank after the leading blanks; a text without a blank whole.
// The variable loses its leading blanks.
QString GetFirstWord(QString& text);
QString GetFirstWord(const QString& text);

// What follows the first word and the one character behind it, trimmed; a text that holds
// no blank at all comes back whole. The variable loses its leading blanks.
QString GetTextAfterFirstBlank(QString& text);
QString GetTextAfterFirstBlank(const QString& text);

// The second, third and fourth leading words. Because a blank-free rest comes back whole, a
// text of fewer words without trailing blanks gives its last word ("ABC" is its own second
// word; "ABC " has none). The variable loses its leading blanks.
QString GetSecondWord(QString& text);
QString GetSecondWord(const QString& text);
QString GetThirdWord(QString& text);
QString GetThirdWord(const QString& text);
QString GetFourthWord(QString& text);
QString GetFourthWord(const QString& text);

// The text after the last blank of the trimmed text. The variable is trimmed.
QString GetLastWord(QString& text);
QString GetLastWord(const QString& text);

// The trimmed text without its last word and the one character before it; blanks further
// before that word stay ("A  B" gives "A "). One word or none: the trimmed text.
QString RemoveLastWord(const QString& text);

// Number of counted words; 0 for an empty or all-blank text.
int CountWords(const QString& text);
// The n-th counted word; empty when n is below 1 or the text has fewer words.
QString GetNthWord(const QString& text, int n);
// The time-frame word of an appointment reference (its third word).
QString GetAppointmentTimePart(const QString& text);
// Each counted word capitalised (first character upper, the rest lower), joined by one blank.
QString ProperCase(const QString& text);

// A trimmed copy with every run of blanks reduced to one; the variable is only trimmed.
QString CollapseBlanks(QString& text);
QString CollapseBlanks(const QString& text);
// Trims the variable and reduces every run of blanks in it to one; returns that text.
QString CollapseBlanksInPlace(QString& text);

// ---- Pieces of a text -----------------------------------------------------------

// The trimmed text before the first "|"; the whole trimmed text without one.
QString GetTextBeforeBar(const QString& text);
// The text before the first ","; the whole text without one. Not trimmed.
QString GetTextBeforeComma(const QString& text);
int CountCommas(const QString& text);
// The n-th comma-separated item, trimmed; empty for n below 1, an empty item or an item past
// the end. A comma in the first position does not separate: item 1 is then the whole list and
// every later item is empty. The variable is trimmed.
QString GetCommaItem(QString& list, int n);
QString GetCommaItem(const QString& list, int n);

// Cuts a name or address field before a gap (two or three blanks) or a bracketed note.
QString GetTextBeforeDoubleBlank(const QString& text);
QString GetTextBeforeTripleBlank(const QString& text);
QString GetTextBeforeBracketOrGap(const QString& text);

// The characters between the first "[" and the first "]" after it; empty when either is missing.
QString GetTextInBrackets(const QString& text);
// "[prefix]text", both trimmed; the trimmed text alone for a blank prefix.
QString PrefixInBrackets(const QString& prefix, const QString& text);
// Replaces a "[..*..]" group (from the fourth character on) by as many blanks, keeping the layout.
QString BlankOutStarredBracket(const QString& text);
// Removes the first "(...)" group, reduces double blanks and trims.
QString RemoveParenthesized(const QString& text);
QString RemoveFirstFourChars(const QString& text);
// The position (from 1) of the last "/"; 0 when there is none.
int FindLastSlash(const QString& text);
QString GetTextAfterLastSlash(const QString& text);
// a, else b, else c: the first that is not blank, as passed.
QString GetFirstNonBlank(const QString& a, const QString& b, const QString& c);

// ---- Replacing, filling and joining ---------------------------------------------------

// Every occurrence of find (ignoring case) replaced; the replacement is never searched again,
// so replacing two blanks by one turns three blanks into two. A null text gives an empty text;
// an empty find leaves the text as it is.
QString ReplaceAll(const QString& text, const QString& find, const QString& replacement);
// The text cut, or filled with blanks on the right, to exactly n characters.
QString PadToLength(const QString& text, int n);
// left, blanks and right in exactly width characters. Both variables are trimmed, left is cut to
// the width, and right to the room left after left.
QString JoinToWidth(QString& left, QString& right, int width);

// ---- Comparing and matching ----------------------------------------------------------

// -1, 0 or 1 comparing trimmed copies character by character, ignoring case. When one is the
// beginning of the other: the shorter sorts first, unless prefixEqual, where a shorter a counts as
// equal (a shorter b still gives 1).
int CompareCharByChar(const QString& a, const QString& b, bool prefixEqual);
// a sorts before b over the length of the shorter of the two as passed.
bool IsKeyBefore(const QString& a, const QString& b);
// Each pattern position holds "*" (any one character) or the text's character, over the pattern's
// length, or with shorterOnly over the shorter length. Past the end of the text only "*" matches.
bool MatchesWildcard(const QString& pattern, const QString& text, bool shorterOnly);

} // namespace wf
