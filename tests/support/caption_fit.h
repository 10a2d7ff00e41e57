#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace wf::test {

struct RecordedDocument;

// A caption, label, option or button text that its control cuts: measured with the
// control's own font, as the style lays the control out.
struct CaptionMisfit {
    QString form;
    QString control;
    QString text;
    int needed = 0;     // pixels the text takes (width, or height for wrapped labels)
    int available = 0;  // pixels the control gives it
    bool height = false;
};

// Every text of the window's labels, push buttons, check boxes, option buttons, frames,
// pick lists and the day names of month calendars that does not fit its control, and
// every button caption that its parent shows only in part. Controls of no size (not laid
// out) are left out, as are labels showing pictures or rich text.
QList<CaptionMisfit> CaptionMisfits(QWidget* window, const QString& formName);

// Every text drawn on the surface that runs into the next text drawn on its line (its
// trailing blanks not counted): needed is the text's width, available the room to the
// next text's start, in pixels.
QList<CaptionMisfit> DrawnTextMisfits(const RecordedDocument& drawing, const QString& formName);

QString DescribeMisfit(const CaptionMisfit& misfit);

} // namespace wf::test
