/*
 * Lays out a temporary installation with a small ini file and builds a Station over it. The
 * folders and the ini file are made in the constructor, but the Station only at the first call of
 * station(), so a test can write further files before it.
 */
#include "support/test_station.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace wf::test {

QDateTime TestStation::startMoment()
{
    return QDateTime(QDate(2026, 4, 15), QTime(9, 30, 0));
}

TestStation::TestStation()
    : temp_(std::make_unique<QTemporaryDir>())
{
    root_ = temp_->path();
    server_ = root_ + QStringLiteral("/server");
    clock.setFixed(startMoment());
    makeFolders();
    writeFile(QStringLiteral("install/wrenfeld.ini"), "Test Appliance Service\r\nTEST\r\n");
}

// A second station on the other's server folder, with its own root, clock and ini file. It does
// not own that server folder, so the station that made it must outlive this one.
TestStation::TestStation(TestStation& other)
    : temp_(std::make_unique<QTemporaryDir>())
{
    root_ = temp_->path();
    server_ = other.server_;
    clock.setFixed(startMoment());
    makeFolders();
    writeFile(QStringLiteral("install/wrenfeld.ini"), "Test Appliance Service\r\nTEST\r\n");
}

void TestStation::makeFolders()
{
    const QStringList folders = {installFolder(), localDataFolder(), cstmrDbaseFolder(), netDataFolder(),
                                 emailFolder(),   oldMailFolder(),   invcClmsFolder()};
    // mkpath succeeds on a folder that exists, so shared server folders are no failure.
    for (const QString& folder : folders)
        if (!QDir().mkpath(folder))
            ADD_FAILURE() << "cannot make " << folder.toStdString();
}

QString TestStation::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = QDir(root_).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Replaces earlier contents, and a short write counts as a failure. The path is returned even
    // then.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

StationConfig TestStation::stationConfig() const
{
    StationConfig config;
    config.installFolder = installFolder();
    config.fixedLocalRoot = localRoot();
    config.driveMounts.insert(serverDriveLetter(), serverRoot());
    return config;
}

Station& TestStation::station()
{
    if (!station_) {
        station_ = std::make_unique<Station>(env, stationConfig());
        // Set before the paths are resolved, with the same drive letter that stationConfig mounts
        // on the server folder.
        station_->ServerDrive = serverDriveLetter();
        station_->MapSetCode = QStringLiteral("TEST");
        station_->resolveFoldersAndPaths();
    }
    return *station_;
}

QByteArray TestStation::readFile(const QString& path) const
{
    // Relative paths start at the station's root. A file that cannot be opened reads as empty.
    QFile file(QFileInfo(path).isAbsolute() ? path : QDir(root_).filePath(path));
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace wf::test
