/*
 * Sets up a test station and runs one typed sales line at a time through CheckEntryLine. A test
 * first writes the jobs, archive, schedule or receipts it needs and scripts the dialog answers,
 * then calls check, which hands the line to the code under test together with the recording window
 * side. What the checks asked of the window can afterwards be read from that side, and what they
 * asked of the user from the station's dialogs. Files, events and requests last for the whole
 * test, so a test with several lines clears or rewrites them between calls.
 */
#pragma once

// The sales entry checks' fixture: a station with one technician, a fixed day, the
// stored files the checks read (WipFile, SchdList, FndsJrnl, ARFile) made from their
// layouts, and a window side that records what the checks asked of the window.

#include "core/catalogue.h"
#include "core/station.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "files/jobarchive.h"
#include "files/fundsjournal.h"
#include "files/jobrecord.h"
#include "files/receivables.h"
#include "files/schdlist.h"
#include "journals/fundsview_fixture.h"
#include "journals/receivablesbrowser.h"
#include "journals/salesentrylines.h"
#include "startup/hvcabbreviations.h"
#include "startup/managerpassword.h"
#include "support/test_station.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QtEndian>

#include <algorithm>

#include <functional>
#include <gtest/gtest.h>

namespace wf::test {

inline const QString SalesPasswordPrompt = QStringLiteral("Enter your manager/controller password");

// A window side that notes each request and answers from the test's choices.
class RecordingSalesSide : public SalesEntryWindowSide {
public:
    std::optional<ShownReceivableBoxes> lookUpReceivable(qint32 invoice) override
    {
        events << QStringLiteral("lookup %1").arg(invoice);
        // With no lookup set, an invoice counts as not on file.
        return lookup ? lookup(invoice) : std::nullopt;
    }
    void hideReceivable() override { events << QStringLiteral("hide"); }
    bool gatherReceivable(const ReceivableRequest& request) override
    {
        events << QStringLiteral("gather");
        requests.append(request);
        return gatherAnswer;
    }
    void redrawList() override { events << QStringLiteral("redraw"); }
    void showSearchProgress(const QString& text) override { progress << text; }
    // Counts the call and returns false just once, when the count reaches stopAtRun; at its
    // default of -1 the count, rising from 0, never meets it and the search is left to run.
    bool letEventsRun() override { return ++eventRuns != stopAtRun; }

    std::function<std::optional<ShownReceivableBoxes>(qint32)> lookup;
    bool gatherAnswer = true;
    int stopAtRun = -1;
    int eventRuns = 0;
    QStringList events;
    QStringList progress;
    QList<ReceivableRequest> requests;
};

class SalesEntryFixture : public ::testing::Test {
protected:
    // The fixed day is what the tests expect back as "121626", and AB is the one known technician,
    // stored at index 1. Zero tax rates mean a line balances on its bare items until a test sets a
    // rate.
    SalesEntryFixture()
    {
        t.clock.setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
        s.techs.TechCount = 1;
        s.techs.TechInitials[1] = QStringLiteral("AB");
        s.stations.StationInitials = QStringLiteral("OF");
        s.net.PartsTaxRate = 0;
        s.net.LaborTaxRate = 0;
        // Every file the checks read exists, empty.
        for (const QString& path : {s.paths.WipFilePath, s.paths.SchdListPath, s.paths.FndsJrnlPath,
                                    s.paths.ARFilePath})
            t.writeFile(path, QByteArray());
    }

    void setPassword()
    {
        ASSERT_EQ(SaveManagerPassword(s, QStringLiteral("Kettle Drum")), PasswordSave::Saved);
        LoadManagerPassword(s);
    }
    // The password was stored as "Kettle Drum" and is answered in lower case, so an accepted line
    // also shows that case does not count. It needs setPassword earlier in the test.
    void givePassword() { t.dialogs.expect(DialogKind::Custom, SalesPasswordPrompt, {0, QStringLiteral("kettle drum"), true}); }

    // A billed sale's receivable for Ada Okafor, all of its total labour, invoiced on the
    // stored "mmddyy" date.
    static AccountsReceivableRecord BilledReceivable(const char* invoiceDate, qint32 invoice, float total,
                                                     float paid = 0)
    {
        AccountsReceivableRecord r;
        r.InvDate = QString::fromLatin1(invoiceDate);
        r.InvNmbr = invoice;
        r.TtlSld = total;
        r.PdToDt = paid;
        r.Name = QStringLiteral("Okafor, Ada");
        r.Address = QStringLiteral("9 Elm St");
        r.CityStateZip = QStringLiteral("Pinwarren, OR 97401");
        r.Tech = QStringLiteral("AB");
        r.LaborSld = total;
        r.NoticeCode = QStringLiteral("0");
        return r;
    }

    // A current job of the invoice, completed unless told otherwise.
    static JobRecord Job(qint32 invoice, JobStatus status = Completed, const QString& appointment = QString())
    {
        JobRecord j;
        j.InvoiceNumber = invoice;
        j.Status = status;
        j.Desk = QStringLiteral("OF");
        j.CustomerName = QStringLiteral("Smithers, Wayne");
        j.CustomerAddress = QStringLiteral("1402 W Alder St");
        // The zip happens to equal an invoice number the tests use; an item's zipCode of "12345"
        // comes from this line.
        j.CustomerCity = QStringLiteral("SPRINGFIELD, ST 12345");
        j.Appointment = appointment;
        return j;
    }
    // WipFile holding the jobs, in the order given (ascending invoices).
    void writeJobs(const QList<JobRecord>& jobs)
    {
        QByteArray bytes;
        for (const JobRecord& j : jobs)
            bytes += j.toRecord();
        t.writeFile(s.paths.WipFilePath, bytes);
    }
    // The job archive of these jobs and the invoice index that finds them (with the
    // current jobs' slots), as the lookup reads them.
    void writeArchive(const QList<ArchivedJobRecord>& jobs, const QList<qint32>& currentInvoices)
    {
        QByteArray arc, log;
        std::vector<InvoiceIndex> index;
        for (const ArchivedJobRecord& a : jobs) {
            // Each log entry is a 4-byte little-endian start position in the archive, counted from
            // 1: the first job is at 1, the second at 1 plus the first one's length.
            QByteArray position(4, '\0');
            qToLittleEndian(qint32(arc.size() + 1), position.data());
            log += position;
            arc += a.toBytes();
            // Archived jobs get negative slots, -1, -2 and so on. index.size() serves as the
            // counter, so this loop has to run before the current jobs are added.
            index.push_back({a.InvoiceNumber, -qint32(index.size() + 1)});
        }
        // Current jobs get positive slots from 1, so the invoices must be given in the order
        // writeJobs stored them.
        for (int i = 0; i < currentInvoices.size(); ++i)
            index.push_back({currentInvoices.at(i), i + 1});
        // Sorting by the index's own key comparison moves whole entries, so each invoice keeps its
        // slot.
        std::sort(index.begin(), index.end(), [](const InvoiceIndex& a, const InvoiceIndex& b) {
            return CompareIndexKeys(InvoiceIndexKey(a.InvoiceNumber), InvoiceIndexKey(b.InvoiceNumber)) < 0;
        });
        QByteArray indexBytes;
        for (const InvoiceIndex& e : index)
            indexBytes += e.toRecord();
        t.writeFile(s.paths.WipFileArcPath, arc);
        t.writeFile(s.paths.WipFileLogPath, log);
        t.writeFile(s.paths.InvNdxPath, indexBytes);
        s.catalogue.openInPlace(cstmrdbs::InvNdx, s.paths.InvNdxPath, Access::Records, InvoiceIndex::Length);
    }
    QString shortName(const JobRecord& j) const
    {
        // Uses the station's own abbreviations; tests type the first five letters of the result as
        // a name that the job check accepts.
        return MakeShortJobName(s.HvcAbbreviations, j.CustomerName, j.CustomerAddress, j.LocationName,
                                j.LocationAddress);
    }
    void writeSchedule(const QList<std::pair<qint32, QString>>& lines)
    {
        QByteArray bytes;
        for (const auto& [invoice, mark] : lines) {
            SchdListEntry e;
            e.InvoiceNumber = invoice;
            e.Name = QStringLiteral("Smithers");
            e.AppointmentText = QStringLiteral("12/16 WED 8-11");
            e.Status = mark;
            bytes += e.toRecord();
        }
        t.writeFile(s.paths.SchdListPath, bytes);
    }
    void writeFunds(const QList<FundsJournalEntry>& entries) { t.writeFile(s.paths.FndsJrnlPath, FundsFile(entries)); }

    SalesEntryCheck check(const QString& line, bool editing = false, int editedPosition = -1,
                          const QList<PendingSalesLine>& pending = {}, bool remote = false)
    {
        SalesEntryLineRequest request;
        request.line = line;
        request.editingEntry = editing;
        request.editedPosition = editedPosition;
        request.pending = pending;
        request.remoteEntry = remote;
        SalesEntryCheck result = CheckEntryLine(s, side, request);
        // A scripted answer left over means a question was not asked, and fails the test even
        // where the line's result is right.
        EXPECT_EQ(t.dialogs.pending(), 0) << line.toStdString();
        return result;
    }

    TestStation t;
    // Refers into t, so t has to stay declared before it.
    Station& s = t.station();
    RecordingSalesSide side;
};

} // namespace wf::test
