/*
 * Collects picture registrations and runs them only when the command line names a folder, where
 * the grabbed widgets are then saved.
 */
#include "support/pictures.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstring>
#include <vector>

namespace wf::test {
namespace {

QString& folder()
{
    static QString path;
    return path;
}

// The list is a local static because addPicture runs while other source files initialise their
// statics, perhaps before a namespace-scope list here would exist.
std::vector<std::function<void()>>& registrations()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

QString pictureFolder()
{
    return folder();
}

void savePicture(QWidget& widget, const QString& name)
{
    ASSERT_FALSE(folder().isEmpty()) << "pictures are taken with --pictures=FOLDER";
    ASSERT_TRUE(QDir().mkpath(folder())) << folder().toStdString();
    const QString path = QDir(folder()).filePath(name);
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

bool addPicture(std::function<void()> registration)
{
    registrations().push_back(std::move(registration));
    return true;
}

void registerPictures(int argc, char** argv)
{
    // sizeof counts the closing null, so the prefix is sizeof option - 1 = 11 characters; an
    // option with nothing after it is ignored.
    static const char option[] = "--pictures=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], option, sizeof option - 1) == 0 && argv[i][sizeof option - 1] != '\0')
            folder() = QDir(QString::fromLocal8Bit(argv[i] + sizeof option - 1)).absolutePath();
    if (folder().isEmpty())
        return;
    for (const std::function<void()>& registration : registrations())
        registration();
    if (GTEST_FLAG_GET(filter) == "*")
        GTEST_FLAG_SET(filter, "*Pictures.*");
}

} // namespace wf::test
