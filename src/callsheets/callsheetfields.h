#pragma once

#include <QString>

namespace wf {

// What the boxes of a call sheet window are, how the keys move between them, and
// the rules of typing into them, apart from the widgets.

// The character code the window's key-press filter turns Enter into; the boxes and
// lists act on it.
constexpr int EnterMarker = 164;

// The customer-database index a search runs on: name, address, telephone.
constexpr int NameIndexFile = 42;
constexpr int AddressIndexFile = 43;
constexpr int TelephoneIndexFile = 44;

enum class BoxKind { Name, Address, City, Telephone, Type, Make, Appointment, Description };
BoxKind BoxKindOf(int box);

// Where a key moves the focus from box i; -1 when the key does its ordinary work.
// Moves into a pick list are not here: the box decides them by the list shown.
int EnterMoveOf(int box);
int UpMoveOf(int box);
int DownMoveOf(int box);
int LeftMoveOf(int box);   // with the caret at 0
int RightMoveOf(int box);  // with the caret at the end

// The boxes an extension box's keys lead to (Left, Right, Up, Down).
struct ExtensionMoves {
    int left, right, up, down;
};
ExtensionMoves ExtensionMovesOf(int extension);

// The search a change of box i starts: the index file number, or 0 for none.
// shrink: the text is below the threshold and a widened window returns to normal.
struct ChangeSearch {
    int indexFile = 0;
    QString target;
    bool shrink = false;
    // Address boxes: the street list is to be filled with this text (after the
    // house number), or hidden.
    bool fillStreets = false;
    bool hideStreets = false;
    bool emptyStreets = false;
    QString streetText;
};
ChangeSearch SearchForChange(int box, const QString& text, bool autoSearch);

// The description's two display lines of 50 characters. In the box a line break is
// one character. breakToRemove: position (0-based) of a line break that stands
// after the 50th character and is removed at once, else -1.
struct DescriptionLines {
    int line1Length = 0;
    int maxLength = 100;
    int breakToRemove = -1;
    // The text is longer than the new maximum: the character just typed is taken back.
    bool takeBack = false;
    // The line is exactly 50 long with a blank after it: the line length stays.
    bool line1Unchanged = false;
};
DescriptionLines DescriptionLineRules(const QString& text);

// Whether Enter in the description may become a line break, with the caret at
// caret (0-based): false when the text already holds one or more than 50
// characters follow the caret.
bool DescriptionTakesLineBreak(const QString& text, int caret);
// The caret is on the description's first display line.
bool CaretOnDescriptionLine1(const QString& text, int caret, int line1Length);

// Typing character ch into a full box: the character right of the caret is
// replaced; at the very end there is none, and the text stays as it is.
struct Overtyped {
    QString text;
    int caret = 0;
};
Overtyped OvertypeCharacter(const QString& text, int caret, QChar ch);

// The trimmed, upper-cased entry, after the box's trimmed text and "/" when the
// box holds text already.
QString UpperCaseEntryAppended(const QString& boxText, const QString& entry);

} // namespace wf

namespace wf {

// The first sheet of the page of four that holds sheet n.
int PageFirstSheetOf(int n);

} // namespace wf
