#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace wf {

class DialogHost;
class Station;

// The invoice layout file: the map-set code with ".prg", written by the separate setup
// tool and never by this program. Each line is one record of comma-separated values, a
// text value optionally in double quotes:
//
//   with header (graphic layout)         without header (older layout)
//   1  "GRAPHIC VER 2", kind, unused      1  colour, right limit, unused
//   2  logo left, top, width, height      1 + n  print box n
//   3  five values, unused
//   4  five values, unused
//   5  colour, right limit, unused
//   5 + n  print box n: left, top, font name, font size, bold, italic
//          (box 28, the notes box, adds its width and height)
//
// Positions and sizes are twips from the top left of the printable page. The logo
// picture InvcLogo.bmp lies beside the file.
constexpr int InvoiceLayoutBoxCount = 36;
constexpr int InvoiceNotesBox = 28;

struct InvoiceLayoutBox {
    // The box's line gave a left position; a box without one is not placed at all.
    bool placed = false;
    double Left = 0;
    double Top = 0;
    QString FontName;
    double FontSize = 0;
    bool Bold = false;
    bool Italic = false;
    // The notes box only.
    double Width = 0;
    double Height = 0;
    int lineNumber = 0;
};

struct InvoiceLayout {
    bool hasHeader = false;
    double HeaderKind = 0;  // the header's second value
    double LogoLeft = 0;
    double LogoTop = 0;
    double LogoWidth = 0;
    double LogoHeight = 0;
    qint32 TextColor = 0;   // a Windows colour number
    double RightLimit = 0;  // the page's right limit
    // Box n at index n - 1, as far as the file goes (at most InvoiceLayoutBoxCount).
    QList<InvoiceLayoutBox> boxes;
    // The lines that could not be read, each as "<file>, line <n>: <what>". A bad box
    // line is left unplaced; a bad header, logo or page value is taken as 0.
    QStringList problems;

    // Box n, or an unplaced box when the file does not reach it.
    InvoiceLayoutBox box(int n) const;
    // A box is in use when it is placed and its left lies below the right limit minus
    // `margin` (200 for the start-up facts; the printing uses 700 for logo and notes).
    bool boxLeftOfLimit(int n, double margin) const;
};

// Reads the layout from the file's bytes. Every record is taken from its own line, so a
// line with too few values cannot move the later boxes; missing trailing values count
// as 0 (or empty, or off).
InvoiceLayout ParseInvoiceLayout(const QByteArray& content, const QString& fileName);

// What the other windows need to know of the layout before anything is printed.
// Values the file does not set keep what they held.
struct InvoiceLayoutFacts {
    bool InvoiceLayoutGraphic = false;
    double InvoiceNotesBoxWidth = 0;
    qint16 InvoiceNotesBoxHeight = 0;
    QString InvoiceNotesFontName;
    bool InvoiceBox29Used = false;
    bool InvoiceBox30Used = false;
};

// The start-up reading: nothing happens without a file at `invoiceLayoutPath`. With
// a header, the graphic layout is in use when its kind is 1; boxes 28 to 30 count when
// they lie left of the right limit minus 200. A file that cannot be read, or has bad
// lines, is told to the user once; what was read stands.
void ReadInvoiceLayout(const QString& invoiceLayoutPath, DialogHost& dialogs, InvoiceLayoutFacts& facts);
// The same for a station: its InvoiceLayoutPath and its dialogs.
void ReadInvoiceLayout(const Station& station, InvoiceLayoutFacts& facts);

// The message for a layout file that could not be read, with the error's description.
QString InvoiceLayoutReadMessage(const QString& description, const QString& invoiceLayoutPath);

} // namespace wf
