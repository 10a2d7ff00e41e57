#pragma once

#include <QDate>
#include <QString>

namespace wf {

class Canvas;

// The business name framed in dashes for the main window's clock caption. With a
// learning-step level other than 0 the first word of the name is shown with the
// level instead. Dashes are added in pairs until the text is longer than 50
// characters, always at least one on each side.
QString BuildCaptionBanner(const QString& businessName, int learningStepLevel);

// The date the slide-show demonstration puts on the program clock.
inline constexpr int DemonstrationYear = 2000, DemonstrationMonth = 4, DemonstrationDay = 19;
bool IsDemonstrationDate(const QDate& date);

// The date the user types when asked for the correct date on leaving the
// demonstration: month/day/four-digit year. An invalid date when it is not one.
QDate ParseRestoreDate(const QString& text);

// The logo window's ten nested frames in the light grey foreground: the first
// 80 twips inside the edges with a line width of 10, each next 210 twips further
// in with a line width one less, down to 1.
inline constexpr qint64 LogoForeColor = 192 + 256 * 192 + 65536 * 192;
void DrawLogoFrames(Canvas& canvas, double widthTwips, double heightTwips);

} // namespace wf
