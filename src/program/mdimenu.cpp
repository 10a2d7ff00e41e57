/*
 * Builds the main window's dashed banner, handles the demonstration's dates and draws the logo's
 * nested frames.
 */
#include "program/mdimenu.h"

#include "core/text.h"
#include "platform/canvas.h"

namespace wf {

QString BuildCaptionBanner(const QString& businessName, int learningStepLevel)
{
    QString banner = businessName;
    if (learningStepLevel != 0)
        banner = GetFirstWord(businessName) + QStringLiteral(" -- Learning Mode ") + QString::number(learningStepLevel);
    // The loop body runs before the test, so a long name still gets one pair. A 20-character name
    // takes 16 pairs and ends at 52.
    do
        banner = QLatin1Char('-') + banner + QLatin1Char('-');
    while (banner.size() <= 50);
    return banner;
}

bool IsDemonstrationDate(const QDate& date)
{
    return date == QDate(DemonstrationYear, DemonstrationMonth, DemonstrationDay);
}

QDate ParseRestoreDate(const QString& text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("M/d/yyyy"));
}

void DrawLogoFrames(Canvas& canvas, double widthTwips, double heightTwips)
{
    const int savedWidth = canvas.drawWidth();
    for (int frame = 0; frame < 10; ++frame) {
        // The last frame, number 9, lies 1970 twips in with a line width of 1.
        const double inset = 80 + 210 * frame;
        canvas.setDrawWidth(10 - frame);
        canvas.box(inset, inset, widthTwips - inset, heightTwips - inset, LogoForeColor, false);
    }
    canvas.setDrawWidth(savedWidth);
}

} // namespace wf
