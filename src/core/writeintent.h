#pragma once

#include <QByteArray>
#include <QString>

namespace wf {

// A record written in place into a shared file must come out wholly old or wholly
// new even when the station is killed or the power fails half-way: the kernel copies
// a write a page at a time and may stop between two pages. So a write that may cross
// a page boundary first puts a write intent beside the data file,
// "<name>.wal", holding where the bytes go, the bytes and a checksum; that file is
// synced before the data file is touched, the data file is synced after, and then
// the intent is removed. Whoever finds an intent later (when opening the file, or
// before writing it) applies a whole one again, which writes the same bytes twice,
// or discards a torn one, whose data write never began. Every step runs under the
// file's exclusive lock.
//
// Which writes may skip the intent: a write that lies within one 4096-byte page is
// never cut by the kernel. The catalogue decides per file, not per write, so that
// one file never mixes guarded and unguarded writes of the same bytes: records of a
// fixed length that divides 4096 (WipFile's 4096-byte slots, 4-, 16-, 512- and
// 1024-byte records) all lie within one page at every record number and skip it;
// byte-stream files and every other record length go through it.
namespace writeintent {
constexpr qint64 PageSize = 4096;
} // namespace writeintent

// Whether every record of a fixed-length file lies within one page.
bool recordsStayWithinPages(int recordLength);

// The intent beside a data file: the data file's path as spelled on disk + ".wal".
QString writeIntentPath(const QString& dataPath);

// Whether an intent is waiting beside the file (one stat).
bool writeIntentPending(const QString& dataPath);

enum class IntentRecovery { None, Applied, Discarded };

// Finishes what a killed writer left: a whole intent is written into the data file
// (the open descriptor `dataFd`, or the file opened here when it is -1) and synced,
// a torn one is dropped; either way the intent is removed. The caller holds the
// file's exclusive lock. Throws FileError when the data file cannot be written (the
// intent then stays for the next try).
IntentRecovery recoverWriteIntent(const QString& dataPath, int dataFd = -1);

// Writes `bytes` at byte `offset` (0-based) of the open data file all or nothing:
// intent written and synced, bytes written and synced, intent removed. The caller
// holds the file's exclusive lock and has recovered any earlier intent. Throws
// FileError; when the intent could not be written the data file is untouched.
void writeThroughIntent(int dataFd, const QString& dataPath, qint64 offset, const QByteArray& bytes);

// The write path before intents existed (one unsynced write), kept only so the
// crash tests can show what it tears. Never set outside those tests.
void setUnguardedRecordWritesForTesting(bool unguarded);
bool unguardedRecordWrites();

} // namespace wf
