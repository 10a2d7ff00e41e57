#pragma once

#include "core/fileset.h"
#include "core/station.h"
#include "startup/copyupdates.h"
#include "support/test_station.h"

#include <QFile>

#include <cstdio>

#include <gtest/gtest.h>

namespace wf::test {

inline const QStringList CstmrDbsNames = {"CstmrDbs", "CmbNmNdx", "CmbAdNdx", "CmbTlNdx", "InvNdx"};

inline void stamp(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// The contents of the five files of one version: "<version> <name>" each.
inline QList<QByteArray> setContents(const QByteArray& version)
{
    QList<QByteArray> contents;
    for (const QString& name : CstmrDbsNames)
        contents.append(version + " " + name.toLatin1());
    return contents;
}

// What a copy of a set into `folder` leaves when its station is stopped after the
// first `renamed` of its renames: the list of renames, the first files of `names`
// replaced by their `contents`, the others still old with their temporaries beside
// them. Every new file is given `modified` when it is valid. Gives the renames.
inline QList<QPair<QString, QString>> leaveCopyStoppedBetweenRenames(const QString& folder, const QStringList& names,
                                                                     const QList<QByteArray>& contents, int renamed,
                                                                     const QDateTime& modified = {})
{
    QList<QPair<QString, QString>> renames;
    for (int i = 0; i < names.size(); ++i) {
        const QString temporary = folder + "/." + names[i] + ".copy";
        QFile file(temporary);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(contents[i]), contents[i].size());
        file.close();
        if (modified.isValid())
            stamp(temporary, modified);
        renames.append({temporary, folder + "/" + names[i]});
    }
    WriteFileSetJournal(folder, renames);
    for (int i = 0; i < renamed; ++i)
        EXPECT_EQ(std::rename(QFile::encodeName(renames[i].first).constData(),
                              QFile::encodeName(renames[i].second).constData()),
                  0);
    return renames;
}

// This station ("C:", its own root) and two other stations whose local roots are
// mounted as G: and H:, each with its own customer database written `content`.
class CopyUpdatesTest : public testing::Test {
protected:
    void SetUp() override
    {
        a.station().config.driveMounts.insert("C:", a.root());
        a.station().resolveFoldersAndPaths();
        a.station().stations.StationCount = 3;
        a.station().stations.StationNames[1] = "Ann Lee";
        a.station().stations.StationNames[2] = "Bob Jones";
        a.station().stations.StationNames[3] = "Cy Moss";
        a.station().local.StationName = "Ann Lee";
        mount(b, "G:", "Bob Jones");
        mount(c, "H:", "Cy Moss 2");
        for (const QString& name : CstmrDbsNames) {
            stamp(a.writeFile("local/CstmrDbs/" + name, "new " + name.toLatin1()), now);
            stamp(b.writeFile("local/CstmrDbs/" + name, "old " + name.toLatin1()), now.addDays(-1));
        }
    }
    void mount(TestStation& other, const QString& letter, const QByteArray& name)
    {
        other.writeFile("local/LclData/LclSttng", "F:\r\nx\r\n" + name + "\r\n 0 \r\n");
        a.station().config.driveMounts.insert(letter, other.localRoot());
    }
    StationDrive drive(const QString& letter)
    {
        for (const StationDrive& d : StationDrives(a.station()))
            if (d.letter == letter)
                return d;
        ADD_FAILURE() << "drive not offered: " << letter.toStdString();
        return {};
    }

    TestStation a;
    TestStation b{a};
    TestStation c{a};
    const QDateTime now = TestStation::startMoment();
};

} // namespace wf::test
