#include "core/folders.h"
#include "core/station.h"
#include "startup/settings.h"
#include "support/test_station.h"

#include <QtGlobal>

#include <gtest/gtest.h>

using namespace wf;
using wf::test::TestStation;

namespace {

QStringList storedPathWarnings;

void noteStoredPathWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg)
        storedPathWarnings.append(text);
}

// A drive path as a damaged settings file may hold it, with a NUL character inside:
// it names no folder, and the server-drive check says the drive is not ready
// without handing the file layer a name it cannot take.
TEST(StoredPaths, APathHoldingANulCharacterStandsForNoFolder)
{
    TestStation t;
    Station& s = t.station();
    for (const QString& stored : {QStringLiteral("F:\\Wf") + QChar(0) + QStringLiteral("x"),
                                  QStringLiteral("F:") + QChar(0), QStringLiteral("/srv") + QChar(0) + QStringLiteral("/a"),
                                  QString(QChar(0))}) {
        SCOPED_TRACE(qPrintable(QString(stored).replace(QChar(0), QStringLiteral("<NUL>"))));
        EXPECT_EQ(mountedPath(s, stored), QString());
        storedPathWarnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(noteStoredPathWarning);
        EXPECT_FALSE(IsServerDriveReady(s, stored));
        qInstallMessageHandler(previous);
        EXPECT_TRUE(storedPathWarnings.isEmpty()) << qPrintable(storedPathWarnings.join(QLatin1Char('\n')));
    }
    EXPECT_TRUE(IsServerDriveReady(s, QStringLiteral("F:")));
}

} // namespace
