#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <vector>

namespace wf {

class Canvas;

// A finished form on paper where it stands on the screen: nothing is scaled, a
// position on the form (in twips) is the same position on the page.

// One plain, multi-line or parts-table box as it prints: its text, place and size in
// twips, font (italics are never printed), alignment (0 left, 1 right, 2 centred) and
// whether it holds several lines (CR LF between them).
struct FormPrintBox {
    QString Text;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    int Alignment = 0;
    bool MultiLine = false;
};

// A frame: its caption above its outline.
struct FormPrintFrame {
    QString Caption;
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// What a finished form puts on its page, in printing order: the frames, the boxes
// (plain, then multi-line, then the parts table's cells), the places of the check
// boxes that are not clear, and the logo with its box.
struct FormPrintPage {
    std::vector<FormPrintFrame> Frames;
    std::vector<FormPrintBox> Boxes;
    std::vector<std::pair<double, double>> Marks;  // left and top of each check box to mark
    QImage Logo;
    double LogoLeft = 0, LogoTop = 0, LogoWidth = 0, LogoHeight = 0;
};

// The text a box prints in the canvas's current font: unchanged when it fits the box's
// width; else a multi-line box's text wrapped to the box (lines past its height lost)
// and a single-line box's cut to the characters that fit.
QString FormBoxPrintedText(const Canvas& printer, const FormPrintBox& box);

// Prints one box at its place in its own font: a single-line text from the box's left,
// every line of a multi-line text from the box's left edge (the left origin moved
// there, and back to 0 afterwards); a right-aligned box ends each line at its right
// edge, a left-aligned or centred one starts it at the left.
void PrintFormBox(Canvas& printer, const FormPrintBox& box);

// Draws the page: each frame's caption ("MS Sans Serif" 8 point) 15 twips above its
// top and its outline, the boxes, an "X" in the font the last box left for every
// check box to mark, and the logo stretched into its box when there is a picture.
// Does not end the document.
void DrawFinishedForm(Canvas& printer, const FormPrintPage& page);

// The printing context and the printer dialog's title of a form type ("Generic",
// "Custom", "Narda").
QString FinishedFormPrintContext(const QString& typeName);
QString FinishedFormPrintTitle(const QString& typeName);

} // namespace wf
