#pragma once

#include "files/qcefile.h"

#include <QString>

namespace wf {

class FileError;
class Station;

// The quick-entry templates as the call sheets change them: each write goes into
// QCEFile (files/qcefile.h). The station's high-volume-client table is not rebuilt
// here: a new or changed abbreviation counts from the next reading of the network
// settings (GetNetValues). They throw FileError.
//
// Appends the template after the last one on file now; returns its number.
qint64 AddQuickEntry(Station& station, const QuickEntryRecord& record);
// Writes template n in place; when the file no longer holds n templates (another
// station deleted some) the template is added at the end instead. Returns its number.
qint64 ReplaceQuickEntry(Station& station, qint64 number, const QuickEntryRecord& record);
// Removes template n (the later ones move up by one); the file is replaced whole.
// False when no template has that number.
bool DeleteQuickEntry(Station& station, qint64 number);
// Exchanges templates a and b; the file is replaced whole. False when either is missing.
bool SwapQuickEntries(Station& station, qint64 a, qint64 b);

// What the user is told when a write of QCEFile failed.
QString QuickEntriesWriteFailureText(const FileError& error);

} // namespace wf
