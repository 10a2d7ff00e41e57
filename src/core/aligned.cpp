/*
 * Places text on a canvas by moving the horizontal position before it prints, works out the column
 * for lining up decimal points, and splits paths through one helper that finds the last separator.
 */
#include "core/aligned.h"

#include "core/text.h"
#include "platform/canvas.h"

#include <algorithm>

namespace wf {

namespace {

// Stored paths use either separator.
int lastSeparator(const QString& path)
{
    return int(std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/'))));
}

} // namespace

void PrintAligned(Canvas& target, const QString& text, int x, const QString& align, bool endLine)
{
    const QString trimmed = TrimBlanks(text);
    if (EqualsNoCase(align, QStringLiteral("r")))
        target.setCurrentX(x - target.textWidth(trimmed));
    else if (EqualsNoCase(align, QStringLiteral("c")) && x != 0)
        target.setCurrentX(x - target.textWidth(trimmed) / 2);
    else if (EqualsNoCase(align, QStringLiteral("c")))
        target.setCurrentX((target.pageWidth() - 1.1 * target.textWidth(trimmed)) / 2);
    else
        target.setCurrentX(x);
    target.print(trimmed, endLine);
}

int GetDecimalTab(int column, const QString& numberText)
{
    const QString trimmed = TrimBlanks(numberText);
    // With column 40, "12.50" has its point at position 3 and gives 37; "125" gives 40 - 3 - 1 =
    // 36, as if a point followed its last digit.
    const int point = int(trimmed.indexOf(QLatin1Char('.'))) + 1;
    return point > 0 ? column - point : column - int(trimmed.size()) - 1;
}

QString GetFolderOfPath(const QString& path)
{
    return path.left(lastSeparator(path) + 1);
}

QString GetFolderBeforeLastBackslash(const QString& path)
{
    const int separator = lastSeparator(path);
    // The test is needed because QString::left returns the whole string for a negative length.
    return separator < 0 ? QStringLiteral("Strng") : path.left(separator);
}

} // namespace wf
