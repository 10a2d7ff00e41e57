#pragma once

#include <QByteArray>
#include <QString>

namespace wf {

// A record written in place into a shared file must come out wholly old or wholly
// new even when the station is killed or the power fails half-way: the kernel copies
// a write a page at a time and may stop between two pages. So a write that may cross
// a page boundary first puts a write intent into the data file's intent file,
// "<name>.wal", beside it: where the bytes go, the bytes, the identity of the data
// file they are meant for, a sequence number and a checksum. The intent is synced
// before the data file is touched, the data file is synced after, and the intent is
// then marked done in place. The intent file is made once and never removed, so a
// save costs two syncs and nothing more. Whoever finds an intent not marked done
// (when opening the file, or before writing it) applies it again if it is whole and
// meant for the file that stands at the path now, which writes the same bytes twice;
// a torn one, whose data write never began, or one meant for a file since renamed
// away or replaced, is marked done unapplied. Every step runs under the data file's
// exclusive lock.
//
// The data file's identity is its inode number and, where the file system tells it,
// its birth time; not its device number, which a network mount gives each station
// its own. Whatever replaces, renames or cuts a guarded file first settles its
// intent (settleWriteIntent) under the file's lock, so that an intent is never taken
// for the next file even where the file system reuses inode numbers.
//
// Which writes may skip the intent: a write that lies within one 4096-byte page is
// never cut by the kernel. The catalogue decides per file, not per write, so that
// one file never mixes guarded and unguarded writes of the same bytes: records of a
// fixed length that divides 4096 (WipFile's 4096-byte slots, 4-, 16-, 512- and
// 1024-byte records) all lie within one page at every record number and skip it;
// byte-stream files and every other record length go through it, and so does every
// write of a file that has an intent file.
namespace writeintent {
constexpr qint64 PageSize = 4096;
// The intent file's fixed header; the bytes and their checksum follow it.
constexpr qint64 HeaderLength = 64;
constexpr qint64 ChecksumLength = 32;
} // namespace writeintent

// Whether every record of a fixed-length file lies within one page.
bool recordsStayWithinPages(int recordLength);

// The intent file of a data file: the data file's path as spelled on disk + ".wal".
QString writeIntentPath(const QString& dataPath);

// Whether the data file has an intent file (one stat).
bool writeIntentFileExists(const QString& dataPath);

// Whether an intent not yet marked done waits in the data file's intent file (its
// header read, without the lock: a hint, settled under the lock by the recovery).
bool writeIntentPending(const QString& dataPath);

// What the recovery found: nothing waiting, a whole intent applied, a torn one
// dropped, or one meant for another file (renamed away, replaced, cut) dropped.
enum class IntentRecovery { None, Applied, Discarded, Stale };

// Finishes what a killed writer left: a whole intent meant for the data file (the
// open descriptor `dataFd`, or the file at the path opened here when it is -1) is
// written into it and synced, a torn or stale one is dropped; either way the intent
// is then marked done. The caller holds the file's exclusive lock. Throws FileError
// when the data file cannot be written (the intent then stays for the next try).
IntentRecovery recoverWriteIntent(const QString& dataPath, int dataFd = -1);

// Before the data file is replaced, renamed or cut: recovers its intent and puts the
// done mark on the disk, so that no later recovery takes the intent up again for
// whatever stands at the path afterwards. Nothing when the file has no intent file.
// The caller holds the file's exclusive lock. Throws FileError as the recovery does.
void settleWriteIntent(const QString& dataPath, int dataFd = -1);

// A data file's intent file kept open beside the open data file, so that a save
// costs its writes and syncs and opens nothing: opened by the first save through it,
// closed with it. An intent file removed or replaced at its path meanwhile (its
// open file has no name left) is given up and the one at the path opened, which
// is the one a recovery reads.
class HeldWriteIntent {
public:
    HeldWriteIntent() = default;
    ~HeldWriteIntent() { close(); }
    HeldWriteIntent(HeldWriteIntent&& other) noexcept;
    HeldWriteIntent& operator=(HeldWriteIntent&& other) noexcept;
    HeldWriteIntent(const HeldWriteIntent&) = delete;
    HeldWriteIntent& operator=(const HeldWriteIntent&) = delete;

    void close();

private:
    friend void writeThroughIntent(HeldWriteIntent& held, int dataFd, const QString& dataPath, qint64 offset,
                                   const QByteArray& bytes);
    int fd_ = -1;
};

// Writes `bytes` at byte `offset` (0-based) of the open data file all or nothing:
// intent written and synced, bytes written and synced, intent marked done. The
// caller holds the file's exclusive lock; an earlier intent still waiting is finished first.
// Throws FileError; when the intent could not be written the data file is untouched.
// The intent file is the one `held` keeps open (opened here when it holds none).
void writeThroughIntent(HeldWriteIntent& held, int dataFd, const QString& dataPath, qint64 offset,
                        const QByteArray& bytes);
// The same with the intent file opened for this one write and closed after it.
void writeThroughIntent(int dataFd, const QString& dataPath, qint64 offset, const QByteArray& bytes);

// The write path before intents existed (one unsynced write), kept only so the
// crash tests can show what it tears. Never set outside those tests.
void setUnguardedRecordWritesForTesting(bool unguarded);
bool unguardedRecordWrites();

} // namespace wf
