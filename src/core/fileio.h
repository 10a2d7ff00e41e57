#pragma once

#include <QString>
#include <QtGlobal>

#include <sys/types.h>

class QFile;

namespace wf {

// Positioned reads and writes of a whole span on an open descriptor, retried on EINTR
// and on short transfers. Both throw FileError (the file's path and the errno's error
// number) when the system refuses.

// Reads up to count bytes at offset; gives how many there were (fewer only at the end
// of the file).
qint64 readAllAt(int fd, char* into, qint64 count, qint64 offset, const QString& path);

// Writes all count bytes at offset.
void writeAllAt(int fd, const char* from, qint64 count, qint64 offset, const QString& path);

// Opens a data or text file as open(2) does with these flags (O_CLOEXEC added), never
// waiting and never on anything but a regular file. The open itself is non-blocking:
// a FIFO or device put in the file's place would otherwise hold the station until
// another process opened its other end. A directory, FIFO, device or socket is
// refused with err::PathFileAccessError (but for a character device opened only to
// be written); the descriptor given back blocks as usual.
// Gives the descriptor, or -1 with `failure` set to the error number.
int openRegularFile(const QString& path, int flags, int& failure, mode_t mode = 0666);

// The largest file read whole into memory. Nothing the system keeps comes near it; a
// larger one (a damaged length, a sparse file) is refused before anything is allocated.
constexpr qint64 WholeFileLimit = qint64(256) << 20;

// Opens a QFile (its name set) for reading through openRegularFile: never waiting on a
// FIFO, refusing what is not a regular file and a file larger than `limit` (a damaged
// or sparse file a reader would take whole). False, as QFile::open gives, when refused.
// The QFile opened so no longer tells its name: ask a QFileInfo of the path instead.
bool openForReading(QFile& file, qint64 limit = WholeFileLimit);

// The error of a file too large to read whole, naming it and its size.
[[noreturn]] void refuseOversizedFile(const QString& path, qint64 size, qint64 limit);

} // namespace wf
