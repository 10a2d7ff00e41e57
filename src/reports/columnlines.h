#pragma once

#include "core/aligned.h"
#include "platform/canvas.h"

#include <QString>

namespace wf {

// How a column writer lays its lines out. The defaults are the screen's: columns as
// wide as a "0" of the canvas's font, lines as high as the font, emphasis underlined,
// one surface without pages.
struct ColumnLayout {
    double columnWidth = 0;     // twips a column; 0: the width of a "0" in the font
    double lineHeight = 0;      // twips a line; 0: the height of the font
    bool boldEmphasis = false;  // emphasised texts in bold rather than underlined
    PageFlow* flow = nullptr;   // when set, a line that does not fit starts a new page
};

// Lines of character columns on a canvas in its current fixed-pitch font: each text
// placed at a column of the current line, or of the next one when the line already
// reaches that column. The reports' tabulations, listings and summaries share it.
class ColumnLines {
public:
    // From the canvas's top left, in the screen's layout.
    explicit ColumnLines(Canvas& canvas) : c_(canvas) { c_.moveTo(c_.leftOrigin(), 0); }
    // From the canvas's current line on.
    ColumnLines(Canvas& canvas, const ColumnLayout& layout) : c_(canvas), layout_(layout) {}

    void end(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            c_.moveTo(c_.leftOrigin(), c_.currentY() + lineHeight());
            used_ = 0;
        }
    }
    // On paper, starts a new page unless the next `lines` lines all fit on this one, so
    // that a block that belongs together is not split.
    void keepTogether(int lines)
    {
        if (layout_.flow)
            layout_.flow->ensureRoom(lines * lineHeight());
    }
    void line(const QString& text)
    {
        at(1, text);
        end();
    }
    void at(int column, const QString& text, bool emphasis = false)
    {
        if (column <= used_)
            end();
        if (used_ == 0 && layout_.flow)
            layout_.flow->ensureRoom(lineHeight());
        if (layout_.columnWidth > 0)
            c_.setCurrentX(c_.leftOrigin() + (column > 1 ? column - 1 : 0) * layout_.columnWidth);
        else
            c_.tab(column);
        const CanvasFont font = c_.font();
        if (emphasis && layout_.boldEmphasis)
            c_.setFontBold(true);
        else if (emphasis)
            c_.setFontUnderline(true);
        c_.print(text, false);
        c_.setFont(font);
        used_ = column + int(text.size()) - 1;
    }
    void after(const QString& text, bool emphasis = false) { at(used_ + 1, text, emphasis); }
    void rightAt(int column, const QString& text, bool emphasis = false)
    {
        at(column + 1 - int(text.size()), text, emphasis);
    }
    // GetDecimalTab's column is the one a tab goes to before the number (its point
    // then stands one column left of the one given): the text starts a column later,
    // so that the point itself stands in `column`.
    void pointAt(int column, const QString& text, bool emphasis = false)
    {
        at(GetDecimalTab(column, text) + 1, text, emphasis);
    }
    double y() const { return c_.currentY(); }
    const ColumnLayout& layout() const { return layout_; }

private:
    double lineHeight() const { return layout_.lineHeight > 0 ? layout_.lineHeight : c_.textHeight(); }

    Canvas& c_;
    ColumnLayout layout_;
    int used_ = 0;
};

} // namespace wf
