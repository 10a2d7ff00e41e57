/*
 * The fixture sets up a station in memory and on disk for tests of job printing, then offers
 * builders for the jobs and units they print. Its constructor fills the technicians, map and
 * mileage rates, and writes the quick-entry, department list and department assignment files. The
 * static builders return one job each in the form that its source keeps: padded record, trimmed
 * archive record or call sheet boxes. Units are added to the unit database on request, and their
 * numbers can be used in a new job's make box.
 */
#pragma once

#include "callsheets/quickentry_fixture.h"
#include "core/records.h"
#include "core/station.h"
#include "files/jobrecord.h"
#include "jobs/uislink.h"
#include "jobs/unitdb.h"
#include "map/mapinstructions.h"
#include "map/mileage.h"
#include "jobs/jobprintdata.h"
#include "startup/hvcabbreviations.h"
#include "support/test_station.h"

#include <QDate>
#include <QFile>

#include <gtest/gtest.h>

namespace wf::test {

// A station with the neighbours the job print data asks: one technician, the
// departments, a quick-entry client with an abbreviation, mileage rates over a map
// whose HQ lies 2000 map units (3 miles) from grid "0*0", and three fixture jobs
// (31007 current, 30950 archived, 31020 being created) of which 31007 has a unit.
struct JobPrintFixture {
    TestStation t;
    // Bound to t, so t has to be declared first.
    Station& s = t.station();
    MapGeometry map;
    JobPrintSettings settings;

    static constexpr qint32 CurrentInvoice = 31007;
    static constexpr qint32 ArchivedInvoice = 30950;
    static constexpr qint32 NewInvoice = 31020;
    static inline const QString Client = QStringLiteral("ACME HOME WARRANTY");

    JobPrintFixture()
    {
        s.techs.TechCount = 1;
        // Technicians are counted from 1. newJob names this one as "bt", in lower case.
        s.techs.TechNames[1] = QStringLiteral("Bo Tinker");
        s.techs.TechInitials[1] = QStringLiteral("BT");

        // Two clients, of which only the first has an abbreviation. Its name also opens the
        // customer text of currentJob, which ties that job to this entry.
        writeQceFile(t, templateBytes({Client}, "ACM", "SV-1400", "ST-88", 0, 450000, 650000) +
                            templateBytes({QStringLiteral("Dear Old Client")}, {}, "SV-2", "ST-2", 0, 9990000, 0));
        LoadHvcAbbreviations(s);

        map.CellW = 300;
        map.CellH = 240;
        map.PxlsPerMile = 1000;
        map.HQX = 2030;
        map.HQY = 5;
        s.map.MileageRatesLoaded = true;
        s.map.MileageRates = {10, Currency::fromDouble(45), Currency::fromDouble(1.5)};
        // Made once the map's figures are set, so the rate function starts from a complete map.
        settings.serviceCallRateOfGrid = ServiceCallRateOnMap(map);

        // The list has no separators: each name fills exactly 24 bytes, so the second one starts
        // at byte 24.
        write(s.paths.DeptListPath, padded("APPLIANC REPAIR", 24) + padded("WARRANTY WORK", 24));
        // Each code is the first eight characters of a department name above. The new job gets no
        // assignment and carries its department in its own Dept field.
        write(s.paths.DeptAsndPath, assignment(ArchivedInvoice, "WARRANTY") + assignment(CurrentInvoice, "APPLIANC"));
    }

    // Adds a full width of blanks and then cuts, so short text is filled and long text is
    // truncated: "WARRANTY WORK" at 24 goes from 13 to 37 characters and back to 24. Latin-1 gives
    // one byte per character, so the width is also the byte count.
    static QByteArray padded(const QString& text, int width)
    {
        return (text + QString(width, QLatin1Char(' '))).left(width).toLatin1();
    }
    static QByteArray assignment(qint32 invoice, const char* code)
    {
        RecordWriter w;
        w.int32(invoice);
        return w.data() + padded(QString::fromLatin1(code), 8);
    }
    // A failed open ends only this function; the constructor goes on, with the failure recorded.
    // The file is closed when out goes out of scope.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        out.write(bytes);
    }
    // Whole days since 30 December 1899, with the time of day as the fraction; 0.4 is 9:36 in the
    // morning. 3 April 2026 becomes 46115.4.
    static double storedDate(int year, int month, int day)
    {
        return double(QDate(1899, 12, 30).daysTo(QDate(year, month, day))) + 0.4;
    }

    // A unit linked to the job (0: not linked); its number.
    qint32 addUnit(qint32 job, const QString& type, const QString& make, const QString& serial)
    {
        UnitInfoDatabase db(s);
        // A non-fatal check, because the fatal kind cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(db.OpenUnitInfoDatabase());
        const qint32 unit = db.AddUnitInfoEntry(job, type, make, QStringLiteral("WTW5000"), serial,
                                                QStringLiteral("OT-9"), QStringLiteral("Best Dealer"),
                                                QStringLiteral("03/02/25"))
                                .unitID;
        // Closed before the return, so the caller can open the database itself.
        db.CloseUnitInfoDatabase();
        return unit;
    }
    // A unit with no type, make or dealer row, linked to no job.
    qint32 addBareUnit(const QString& serial)
    {
        UnitInfoDatabase db(s);
        EXPECT_TRUE(db.OpenUnitInfoDatabase());
        UnitRecord unit;
        unit.ModelNumber = QStringLiteral("FZ-MODEL");
        unit.SerialNumber = serial;
        const qint32 id = db.addUnit(unit);
        db.CloseUnitInfoDatabase();
        return id;
    }

    // The current job, its texts blank padded as WipFile holds them.
    static JobRecord currentJob()
    {
        JobRecord r;
        r.InvoiceNumber = CurrentInvoice;
        r.OriginDate = storedDate(2026, 4, 3);
        // The order is that of JobRecord::TextWidths, entry for entry. The empty texts still take
        // their places, so leaving one out would shift all that follow.
        const QStringList texts = {
            Client + QStringLiteral("  #PO-5521"), QStringLiteral("12 Elm St [40*0]"), QStringLiteral("RIVERTON, ST"),
            QStringLiteral(" 555-0101 "), QStringLiteral("555-0102"), QStringLiteral("Mae Holt  #CN-77"),
            QStringLiteral("88 Oak Ave [829J7]"), QStringLiteral("RIVERTON, ST"), QStringLiteral("555-0201"),
            QString(), QStringLiteral("16 THU 9-12"), QString(), QStringLiteral("Maytag"),
            QStringLiteral("Leaks from the door seal when filling, and the drain pump hums loudly"),
            QStringLiteral("[Gate code 4411] ring twice"),
            QStringLiteral("4/3/26 9:05 AL: Job created\r\n4/6/26 10:00 AL: schdld for 16 THU 9-12")};
        // An empty text turns into a full width of blanks, not an empty string, and a text longer
        // than its field is cut.
        for (int i = 0; i < 16; ++i)
            jobTextOf(r, i) = QString::fromLatin1(padded(texts[i], JobRecord::TextWidths[i]));
        return r;
    }

    // The archived job: texts trimmed, as the archive keeps them.
    static ArchivedJobRecord archivedJob()
    {
        ArchivedJobRecord r;
        r.InvoiceNumber = ArchivedInvoice;
        r.OriginDate = storedDate(2025, 11, 20);
        r.CustomerName = QStringLiteral("Ivy Lund");
        r.CustomerAddress = QStringLiteral("4 Birch Rd");
        r.CustomerCity = QStringLiteral("MILLTOWN, ST");
        r.CustomerTel1 = QStringLiteral("555-0301");
        r.LocationName = QString();
        r.Appointment = QStringLiteral("done");
        r.ItemType = QStringLiteral("Dryer");
        r.Make = QStringLiteral("Whirlpool");
        r.Description = QStringLiteral("No heat");
        // There are no square brackets here, unlike the other two jobs, whose text opens with a
        // bracketed note.
        r.MoreInfo = QStringLiteral("no note here");
        r.History = QStringLiteral("11/20/25 8:00 AL: Job created");
        return r;
    }

    // The job being created from a call sheet whose make box holds a unit link.
    static NewJobPrintSource newJob(const QString& makeBox)
    {
        NewJobPrintSource j;
        j.InvNmbr = QString::number(NewInvoice);
        j.InvDt = QStringLiteral("4/15/26");
        j.Tech = QStringLiteral("bt");
        j.Dept = QStringLiteral("APPLIANC REPAIR");
        // The boxes have their own order, unlike the texts of currentJob: item, make, appointment
        // and description are entries 10 to 13, and makeBox lands in entry 11.
        j.Boxes = {QStringLiteral("Cal Reyes"), QStringLiteral("7 Pine Ct [0*0]"), QStringLiteral("RIVERTON, ST"),
                   QStringLiteral("555-0401"), QString(), QString(), QString(), QString(), QString(), QString(),
                   QStringLiteral("Range"), makeBox, QStringLiteral("17 FRI 1-5"), QStringLiteral("Oven won't light")};
        // Two suffixes are set although only one box holds a phone number, so the last suffix has
        // no number to go with.
        j.TelSffx = {QStringLiteral("x12"), QString(), QString(), QStringLiteral("x9")};
        j.MoreInfo = QStringLiteral("[Dog in yard]");
        return j;
    }
};

} // namespace wf::test
