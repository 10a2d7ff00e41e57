#pragma once

#include <QString>
#include <QtGlobal>

namespace wf {

// Positioned reads and writes of a whole span on an open descriptor, retried on EINTR
// and on short transfers. Both throw FileError (the file's path and the errno's error
// number) when the system refuses.

// Reads up to count bytes at offset; gives how many there were (fewer only at the end
// of the file).
qint64 readAllAt(int fd, char* into, qint64 count, qint64 offset, const QString& path);

// Writes all count bytes at offset.
void writeAllAt(int fd, const char* from, qint64 count, qint64 offset, const QString& path);

} // namespace wf
