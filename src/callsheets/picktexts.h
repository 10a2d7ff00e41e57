#pragma once

#include <QString>
#include <QStringList>

namespace wf {

// What the call sheet's pick lists write into their boxes.

// A type or make picked into a box: the box's text up to and including its last "/"
// (nothing without one) and the entry, trimmed.
QString PickedItemText(const QString& boxText, const QString& entry);

// A time frame picked into the appointment box: its trimmed text, a blank and the
// frame; for "Any-Tm" the any-time mark " !" instead.
QString PickedTimeFrameText(const QString& boxText, const QString& entry);

// The first entry whose beginning equals the key, without regard to case; -1 for none.
int FirstEntryBeginningWith(const QStringList& entries, const QString& key);

} // namespace wf
