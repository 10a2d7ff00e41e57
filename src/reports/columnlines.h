#pragma once

#include "core/aligned.h"
#include "platform/canvas.h"

#include <QString>

namespace wf {

// Lines of character columns on a canvas in its current fixed-pitch font, from its top
// left: each text placed at a column of the current line, or of the next one when the
// line already reaches that column. The reports' tabulations and summaries share it.
class ColumnLines {
public:
    explicit ColumnLines(Canvas& canvas) : c_(canvas) { c_.moveTo(c_.leftOrigin(), 0); }

    void end(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            c_.moveTo(c_.leftOrigin(), c_.currentY() + c_.textHeight());
            used_ = 0;
        }
    }
    void line(const QString& text)
    {
        at(1, text);
        end();
    }
    void at(int column, const QString& text, bool underline = false)
    {
        if (column <= used_)
            end();
        c_.tab(column);
        c_.setFontUnderline(underline);
        c_.print(text, false);
        c_.setFontUnderline(false);
        used_ = column + int(text.size()) - 1;
    }
    void after(const QString& text, bool underline = false) { at(used_ + 1, text, underline); }
    void rightAt(int column, const QString& text, bool underline = false)
    {
        at(column + 1 - int(text.size()), text, underline);
    }
    // GetDecimalTab's column is the one a tab goes to before the number (its point
    // then stands one column left of the one given): the text starts a column later,
    // so that the point itself stands in `column`.
    void pointAt(int column, const QString& text, bool underline = false)
    {
        at(GetDecimalTab(column, text) + 1, text, underline);
    }
    double y() const { return c_.currentY(); }

private:
    Canvas& c_;
    int used_ = 0;
};

} // namespace wf
