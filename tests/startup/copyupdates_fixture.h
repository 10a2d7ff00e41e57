#pragma once

#include "core/station.h"
#include "startup/copyupdates.h"
#include "support/test_station.h"

#include <QFile>

#include <gtest/gtest.h>

namespace wf::test {

inline const QStringList CstmrDbsNames = {"CstmrDbs", "CmbNmNdx", "CmbAdNdx", "CmbTlNdx", "InvNdx"};

inline void stamp(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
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
