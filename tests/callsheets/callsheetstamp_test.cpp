#include "callsheet_fixture.h"

#include "files/callsheetfile.h"
#include "core/filelock.h"

#include <QFileInfo>

#include <dlfcn.h>
#include <unistd.h>

#include <functional>

namespace {

// Runs once, the moment a description of the watched lock sidecar is closed: the
// instant its holder gives the lock back, before the holder's next statement.
std::function<void()> onSidecarClosed;
QByteArray watchedSidecar;

bool isWatchedSidecar(int fd)
{
    char link[4096];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), link, sizeof link - 1);
    return n > 0 && QByteArray(link, int(n)) == watchedSidecar;
}

} // namespace

// Every close of this test program passes here; only a watched one runs the hook.
extern "C" int close(int fd)
{
    using Close = int (*)(int);
    static const Close realClose = reinterpret_cast<Close>(::dlsym(RTLD_NEXT, "close"));
    const bool watched = onSidecarClosed && isWatchedSidecar(fd);
    const int result = realClose(fd);
    if (watched) {
        const std::function<void()> hook = std::move(onSidecarClosed);
        onSidecarClosed = nullptr;
        hook();
    }
    return result;
}

namespace wf {
namespace {

using test::CallsheetStation;
using test::TestStation;

// Another station appends a sheet the moment this one gives the call sheet file's
// lock back; the stamp this station took must not already show that write.
class CallsheetStampTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::writeCallsheetFile(ts, test::namedSheets(2));
        cs.install();
        const QString sidecar = lockSidecarPath(ts.station().paths.CllShtFlPath);
        watchedSidecar = QFile::encodeName(QFileInfo(sidecar).canonicalFilePath());
        ASSERT_FALSE(watchedSidecar.isEmpty());
    }
    void TearDown() override { onSidecarClosed = nullptr; }

    void writeByOtherStationWhenTheLockIsGivenBack()
    {
        onSidecarClosed = [this] {
            Station& s = other.station();
            s.catalogue.OpenCallsheetFile(true);
            int n = 0;
            written = WriteCllshtInfo(s, n, test::namedSheet(QStringLiteral("FROM THE OTHER DESK"), 2));
            s.catalogue.CloseCallsheetFile();
        };
    }
    bool changeSeen()
    {
        return IsFileChangedSince(ts.station().paths.CllShtFlPath, cs.set->page.CllShtFlStamp);
    }

    TestStation ts;
    TestStation other{ts};
    CallsheetStation cs{ts};
    bool written = false;
};

TEST_F(CallsheetStampTest, APageLoadStampsTheFileBeforeItsLockIsGivenBack)
{
    writeByOtherStationWhenTheLockIsGivenBack();
    cs.set->page.PageFirstSheet = 1;
    cs.set->LoadCallsheetPage(false);
    ASSERT_TRUE(written);
    EXPECT_FALSE(ts.station().catalogue.isOpen(callsheetfile::FileNumber));
    EXPECT_TRUE(changeSeen()) << "the other station's sheet would go unseen";
}

TEST_F(CallsheetStampTest, ASaveStampsTheFileBeforeItsLockIsGivenBack)
{
    cs.use(3);
    cs.type(3, 0, QStringLiteral("NEW CALL"));
    writeByOtherStationWhenTheLockIsGivenBack();
    ASSERT_TRUE(cs.set->actions.WriteFormToFile());
    ASSERT_TRUE(written);
    EXPECT_EQ(cs.w(3).caption(), CallsheetCaption(3));
    EXPECT_TRUE(changeSeen()) << "the other station's sheet would go unseen";
}

} // namespace
} // namespace wf
