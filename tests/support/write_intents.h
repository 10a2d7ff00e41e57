#pragma once

#include "core/errors.h"
#include "core/writeintent.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace wf::test {

// Leaves a whole write intent for `bytes` at `offset` of the data file, as a station
// killed after syncing its intent and before writing the data leaves it: the data
// descriptor given to the write refuses to be written, so the data file stays as it
// was and the intent waits.
inline void leaveWriteIntent(const QString& dataPath, qint64 offset, const QByteArray& bytes)
{
    const int readOnly = ::open(QFile::encodeName(dataPath).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(readOnly, 0);
    EXPECT_THROW(writeThroughIntent(readOnly, dataPath, offset, bytes), FileError);
    ::close(readOnly);
    ASSERT_TRUE(writeIntentPending(dataPath));
}

} // namespace wf::test
