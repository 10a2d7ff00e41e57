#include "core/fileset.h"

#include "core/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wf {
namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
}

QByteArray bytesOf(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A set of two files, First and Second, in a folder of its own; a directory stands
// where Second goes, so that its rename fails.
class FileSetPair : public ::testing::Test {
protected:
    QTemporaryDir temp;
    const QString folder = temp.path() + QLatin1Char('/');
    const QString first = folder + QStringLiteral("First");
    const QString second = folder + QStringLiteral("Second");

    void SetUp() override
    {
        put(first, "old first");
        ASSERT_TRUE(QDir().mkpath(second + QStringLiteral("/in the way")));
    }
};

// A list left by a stopped station whose second rename cannot be done: the finish
// stops there and keeps the list, so the set is finished whole at the next try rather
// than left part new with no list to say so.
TEST_F(FileSetPair, ARenameThatFailsKeepsTheListForTheNextTry)
{
    put(folder + QStringLiteral(".First.new"), "new first");
    put(folder + QStringLiteral(".Second.new"), "new second");
    WriteFileSetJournal(folder, {{folder + QStringLiteral(".First.new"), first},
                                 {folder + QStringLiteral(".Second.new"), second}},
                        QStringLiteral("Pair"));

    EXPECT_THROW(CompleteFileSetRenames(folder, QStringLiteral("Pair")), FileError);
    EXPECT_TRUE(QFile::exists(FileSetJournalPath(folder, QStringLiteral("Pair"))));
    EXPECT_EQ(bytesOf(first), QByteArray("new first"));
    EXPECT_EQ(PendingFileSetRenames(folder, QStringLiteral("Pair")).size(), 1);

    ASSERT_TRUE(QDir(second).removeRecursively());
    EXPECT_TRUE(CompleteFileSetRenames(folder, QStringLiteral("Pair")));
    EXPECT_EQ(bytesOf(first), QByteArray("new first"));
    EXPECT_EQ(bytesOf(second), QByteArray("new second"));
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(folder, QStringLiteral("Pair"))));
}

// A set replaced whole whose second rename fails: the first file is back to its old
// content and no list or temporary of the change is left; the error is the rename's.
TEST_F(FileSetPair, ASecondRenameThatFailsPutsTheFirstFileBackAndLeavesNoList)
{
    try {
        ReplaceFileSet(folder, QStringLiteral("Pair"),
                       {{first, "new first", "old first", {}}, {second, "new second", "old second", {}}});
        ADD_FAILURE() << "the set was replaced";
    } catch (const FileSetLeftToFinish&) {
        ADD_FAILURE() << "the put-back could be written";
    } catch (const FileError& error) {
        EXPECT_EQ(error.fileName(), second);
    }
    EXPECT_EQ(bytesOf(first), QByteArray("old first"));
    EXPECT_FALSE(QFile::exists(FileSetJournalPath(folder, QStringLiteral("Pair"))));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("First")});
}

} // namespace
} // namespace wf
