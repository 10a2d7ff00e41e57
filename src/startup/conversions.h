#pragma once

#include "files/schdlist.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace wf {

class Station;

// The record lengths of the two shared files whose layout changed between versions.
namespace oldformat {
constexpr int ScheduleRecordLength = 60;     // SchdList and SchdList.Arc up to version 3.8
constexpr int QuickEntryRecordLength = 303;  // QCEFile before version 3.4
} // namespace oldformat
constexpr int QuickEntryRecordLength = 512;

// The present schedule record made from an old 60-byte one: every text copied as
// stored, the area code and the number joined into one telephone, zone and
// department 0, job count 1, the spare blank.
SchdListEntry ConvertOldScheduleRecord(const QByteArray& oldRecord);
// The telephone of an old record: "123-555-0100" when the area code is numeric,
// else the number alone; every blank of both parts removed ("555 0104" gives
// "555-5550104" with area code 555).
QString MergeOldTelephone(const QString& areaCode, const QString& number);
// The present 512-byte quick entry made from an old 303-byte one: the eleven fields
// unchanged, servicer and state identifiers blank, the substitute flag and both
// amounts 0, the tail blank.
QByteArray ConvertOldQuickEntryRecord(const QByteArray& oldRecord);

// What a schedule file's length and first bytes say about its layout. A length that
// fits both record lengths (a multiple of 480) is decided by which layout the first
// records read sensibly in; a length that fits only the old one is taken as old only
// when its first records read sensibly that way.
enum class ScheduleFileFormat { Empty, Present, Old, Unknown };
// `head`: the file's first 120 bytes (fewer when it is shorter).
ScheduleFileFormat ClassifyScheduleFile(qint64 length, const QByteArray& head);

// Whether a quick-entries file may hold old records, from its length and its first
// bytes (`head`: the first present record, fewer bytes when the file is shorter).
// When the head reaches the first record's numbers, they decide: text there is the
// second old record's name, numbers mean a present file, whatever its length (a
// present file with a torn last record is never offered the conversion). A shorter
// file looks old when its length is not a whole number of present records.
bool QuickEntriesLookOld(qint64 length, const QByteArray& head);

// Called before each converted record is added to the file being made (its path and
// the record number); throwing FileError there stops the conversion as a failing
// write would. The program passes none; tests use it to fail the n-th record.
using ConversionStep = std::function<void(const QString& path, qint64 recordNumber)>;

// The start-up check of the schedule files: nothing in a demonstration installation
// or for files in the present layout; the conversion question for old files
// (declining ends the program); the corruption message for anything else.
void CheckScheduleListFormat(Station& station, const ConversionStep& step = {});

// Converts SchdList and SchdList.Arc to the present layout after three
// confirmations (declining ends the program), keeping the old files as
// "SchdList.old" and "SchdArc.old" in the local data folder. Each file is replaced
// whole by rename under its exclusive lock. When a step fails, the files already
// replaced are put back from the old copies, the copies are removed, the user is
// told and the program ends: the rest of the system cannot work on 60-byte records.
// A station that has converted before ("SchdList.old" exists) refuses and ends.
void ConvertScheduleListFiles(Station& station, const ConversionStep& step = {});

// Converts QCEFile to the present layout, keeping the old file as "qcefile.old" in
// the local data folder; refuses when that copy exists. The file is replaced whole
// by rename under its exclusive lock, so a failure leaves it as it was; then the
// copy is removed and the user told. Only whole old records are converted.
void ConvertQuickEntriesFile(Station& station, const ConversionStep& step = {});

} // namespace wf
