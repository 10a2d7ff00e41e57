// Every reader of a stored or outside file, run on generated damage.
//
//   wf_fuzz [--inputs N] [--seed S] [--jobs J]      every reader, in processes of their own of
//                                                   at most 1,000 inputs, J at a time (by
//                                                   default one per core)
//   wf_fuzz --reader NAME [--inputs N] [--seed S]   one reader in this process
//           [--input I | --from I --count C]        only input I, or C inputs from I on
//   wf_fuzz --list
//
// Each reader starts from sound files (the sample installation's, or made by the
// system's own writers) and reads N damaged versions: bits flipped, bytes set to
// extremes, the file cut short or lengthened, 16- and 32-bit fields (lengths, counts,
// pointers) set out of range or moved by a few, numbers in text files made huge or
// negative, chunks copied, moved or removed; a short file cut at every byte; and in the
// file's place a directory, a FIFO, a dangling link or a sparse file gigabytes long.
// Run under AddressSanitizer and UndefinedBehaviorSanitizer,
// a read out of bounds or an undefined operation ends the reader's process; a reader
// that takes longer than its alarm is a hang, one input that takes longer than its
// budget a fault; an exception the reader does not promise is a crash of the program.
// Any of them is counted, the process's output says which input, and
// `--reader NAME --seed S --input I` repeats it. Each part's output gives its time and
// slowest input, the end the slowest readers.

#include "callsheets/callsheetarchiverun.h"
#include "callsheets/callsheetarchivesearch.h"
#include "callsheets/callsheetpagestate.h"
#include "callsheets/callsheetrecovery.h"
#include "callsheets/answeringservice.h"
#include "files/callsheetfile.h"
#include "callsheets/customerinsertion.h"
#include "callsheets/dispatches.h"
#include "files/qcefile.h"
#include "callsheets/quickentries.h"
#include "callsheets/streetinsertion.h"
#include "core/aligned.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/writeintent.h"
#include "files/blacklist.h"
#include "files/cstmrdbs.h"
#include "files/cstmrdbsindex.h"
#include "customers/streetmaintenance.h"
#include "files/streets.h"
#include "customers/streetsortin.h"
#include "jobs/graceperiods.h"
#include "files/departments.h"
#include "files/pendingjobsteps.h"
#include "files/ponumber.h"
#include "files/jobarchive.h"
#include "files/partsarchive.h"
#include "parts/partsarchivesearch.h"
#include "jobs/wipreport.h"
#include "jobs/jobarchivefind.h"
#include "jobs/jobcreation.h"
#include "files/earningsrates.h"
#include "files/timelog.h"
#include "files/jobscreatedcounts.h"
#include "reports/minisurvey.h"
#include "reports/jobsourcepages.h"
#include "jobs/jobexports.h"
#include "jobs/jobcreationchecks.h"
#include "jobs/joblookups.h"
#include "files/jobrecord.h"
#include "startup/techlogin.h"
#include "jobs/jobarchiverun.h"
#include "jobs/jobsearch.h"
#include "jobs/wipalerts.h"
#include "journals/mailinglist.h"
#include "jobs/loadedjob.h"
#include "jobs/techmail.h"
#include "jobs/unitdb.h"
#include "map/dayrosterload.h"
#include "map/gridplacement.h"
#include "map/mapinstructions.h"
#include "map/mileage.h"
#include "files/stockfiles.h"
#include "inventory/inventorysort.h"
#include "inventory/minimums.h"
#include "inventory/stockuse.h"
#include "inventory/stocksupplement.h"
#include "inventory/trucklist.h"
// The stock catalogue's sort, index and deletion.
#include "inventory/stockcatalogue.h"
// The stock catalogue's printed list and its two export files.
#include "inventory/stockcatalogueprint.h"
// The inventory window's displays and entries.
#include "inventory/inventorycorrections.h"
#include "inventory/inventorydisplays.h"
#include "inventory/inventoryentries.h"
#include "inventory/inventoryreviews.h"
#include "inventory/restockneeds.h"
#include "inventory/restockprints.h"
#include "files/fundsjournal.h"
#include "files/salesjournal.h"
#include "files/partsrequest.h"
#include "parts/partsrequests.h"
#include "parts/lookupdata.h"
#include "parts/lookuplists.h"
#include "parts/partsordering.h"
#include "schedule/archivesearch.h"
#include "files/schdlist.h"
#include "schedule/schedulearchive.h"
#include "schedule/schedulelines.h"
#include "schedule/schedulesort.h"
#include "files/timeframes.h"
#include "schedule/zoneloads.h"
#include "jobs/invoiceprint.h"
#include "program/maintimers.h"
#include "jobs/partlabels.h"
#include "program/startupchecks.h"
#include "support/intent_forms.h"
#include "startup/updater.h"
#include "startup/archivingnotice.h"
#include "startup/autoarchive.h"
#include "startup/copyupdates.h"
#include "startup/conversions.h"
#include "startup/folders.h"
#include "startup/hvcabbreviations.h"
#include "files/invoicelayout.h"
#include "startup/managerpassword.h"
#include "startup/settings.h"
#include "files/stafftables.h"
#include "files/zonelist.h"
#include "stations/spawn.h"
#include "support/test_station.h"
#include "claims/forminstructions.h"
// The finished forms' saved layout and the gathering of a job's values.
#include "claims/formgathering.h"
#include "claims/partsused.h"
#include "claims/savedlayout.h"
#include "claims/claimwriter1.h"
#include "claims/claimwriter1_fixture.h"
#include "claims/claimwriter2.h"
#include "claims/claimwriter3.h"
#include "claims/claimlines_fixture.h"
#include "files/claimrecords.h"
#include "platform/cp1252.h"
#include "core/filenames.h"
// The journals' shared look-ups, the funds partition log and the sales journal's check.
#include "core/filelock.h"
#include "journals/applicationsview.h"
#include "journals/fundsjournal.h"
#include "journals/paymentrecording.h"
#include "journals/salesjournal.h"
#include "journals/salesrecording.h"
// The receivables reader.
#include "customers/grid.h"
#include "journals/dunning.h"
#include "journals/receivables.h"
#include "journals/receivablesbrowser.h"
// The journal of sales window's reading.
#include "journals/salesjournalview.h"
// The business reports' sales tabulation and the receivable aging.
#include "reports/completion.h"
#include "reports/earningstable.h"
#include "reports/wagesreport.h"
#include "reports/qualityofservice.h"
#include "reports/receivableaging.h"
#include "reports/revenuereport.h"
#include "reports/salesreportprint.h"
#include "reports/salessummary.h"
#include "reports/salestabulation.h"
#include "reports/timeonjob.h"
// The funds window's views, pages and partition update.
#include "journals/fundsview.h"
#include "journals/fundssearch.h"
#include "journals/fundsdivert.h"
// The funds window's edit row and item actions.
#include "core/format.h"
#include "journals/deposits.h"
#include "journals/fundsitems.h"
#include "journals/salesentrylines.h"

#include <cmath>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace wf;
using wf::test::TestStation;

namespace {

#ifndef WF_SAMPLE_DIR
#error "WF_SAMPLE_DIR names the sample installation"
#endif

QByteArray sampleFile(const char* relative)
{
    QFile file(QStringLiteral(WF_SAMPLE_DIR "/") + QLatin1String(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sample file %s missing\n", relative);
        std::exit(2);
    }
    return file.readAll();
}

// What an input puts in the place of the (first) file its reader writes: the bytes, or
// something no reader may open blocking or read whole.
enum class Placement { Bytes, Directory, Fifo, DanglingLink, Sparse };
Placement nextPlacement = Placement::Bytes;
qint64 sparseSize = 0;

[[noreturn]] void cannotPlace(const QString& path)
{
    std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(path), std::strerror(errno));
    std::exit(2);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Whatever an earlier input left in the place goes first.
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        QDir(path).removeRecursively();
    else
        ::unlink(name.constData());
    const Placement placement = std::exchange(nextPlacement, Placement::Bytes);
    switch (placement) {
    case Placement::Directory:
        if (::mkdir(name.constData(), 0755) != 0)
            cannotPlace(path);
        return;
    case Placement::Fifo:
        if (::mkfifo(name.constData(), 0644) != 0)
            cannotPlace(path);
        return;
    case Placement::DanglingLink:
        if (::symlink((name + ".gone").constData(), name.constData()) != 0)
            cannotPlace(path);
        return;
    case Placement::Bytes:
    case Placement::Sparse: break;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        cannotPlace(path);
    if (placement == Placement::Sparse && !file.resize(sparseSize))
        cannotPlace(path);
}

QByteArray le32(qint64 value)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint64(value) >> (8 * i)) & 0xff);
    return b;
}

// A cheap digest of an input, for choosing what to do with it.
quint32 TagOf(const QByteArray& bytes)
{
    return quint32(qHash(bytes));
}

// ---- The damage ---------------------------------------------------------------------

class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    // Now and then an input is not bytes at all: a directory, FIFO or dangling link in
    // the file's place, or the damaged bytes as a sparse file of 2 to 4 GiB, larger
    // than any stored file can be.
    Placement placement()
    {
        if (below(16) != 0)
            return Placement::Bytes;
        const Placement kinds[] = {Placement::Directory, Placement::Fifo, Placement::DanglingLink, Placement::Sparse};
        const Placement kind = kinds[below(4)];
        if (kind == Placement::Sparse)
            sparseSize = ((qint64(2) + below(3)) << 30) + below(4096);
        return kind;
    }

    QByteArray damage(const QByteArray& seed)
    {
        if (below(40) == 0)
            return randomBytes(below(3) == 0 ? 0 : 1 + below(4096));
        QByteArray b = seed;
        const int count = 1 + below(below(4) == 0 ? 24 : 4);
        for (int i = 0; i < count; ++i)
            once(b);
        return b;
    }

private:
    int below(int n) { return n <= 0 ? 0 : int(random_() % std::uint64_t(n)); }
    qsizetype at(const QByteArray& b) { return b.isEmpty() ? 0 : qsizetype(random_() % std::uint64_t(b.size())); }
    QByteArray randomBytes(int n)
    {
        QByteArray b(n, '\0');
        for (char& c : b)
            c = char(random_());
        return b;
    }
    void put(QByteArray& b, qsizetype where, const QByteArray& bytes)
    {
        if (b.isEmpty())
            return;
        for (qsizetype i = 0; i < bytes.size() && where + i < b.size(); ++i)
            b[where + i] = bytes[i];
    }

    void once(QByteArray& b)
    {
        static const qint64 extremes32[] = {0, -1, 1, 0x7fffffff, -0x7fffffff - 1, 0x10000, 0xffff, 4097, 1 << 24};
        static const qint64 extremes16[] = {0, -1, 0x7fff, -0x8000, 0xff, 0x100, 2192, 4096};
        static const char* numbers[] = {"99999999999999999999", "-1", "-32769", "32768", "2147483648", "1e308",
                                        "-1e308", "nan", "inf", "0", "1.5", ",,,,", "\"", ""};
        switch (below(14)) {
        case 0: // bit flip
            if (!b.isEmpty())
                b[at(b)] = char(b[at(b)] ^ (1 << below(8)));
            break;
        case 1: { // a byte set to an extreme
            static const char bytes[] = {'\0', '\xff', '\x7f', '\x80', '\r', '\n', '\t', '"', ',', ' '};
            if (!b.isEmpty())
                b[at(b)] = bytes[below(int(sizeof bytes))];
            break;
        }
        case 2: // cut short
            b.truncate(at(b));
            break;
        case 3: { // a 16-bit field out of range
            const qint64 v = extremes16[below(int(std::size(extremes16)))];
            put(b, at(b), le32(v).left(2));
            break;
        }
        case 4: { // a 32-bit field (length, count, pointer) out of range
            qint64 v = extremes32[below(int(std::size(extremes32)))];
            if (below(3) == 0)
                v = b.size() + below(64) - 32;
            put(b, at(b), le32(v));
            break;
        }
        case 5: // random bytes inserted
            b.insert(at(b), randomBytes(1 + below(64)));
            break;
        case 6: { // a chunk copied elsewhere
            const qsizetype from = at(b);
            const QByteArray chunk = b.mid(from, 1 + below(256));
            put(b, at(b), chunk);
            break;
        }
        case 7: // a range removed
            b.remove(at(b), 1 + below(512));
            break;
        case 8: { // a number of a text file made huge, negative or no number
            qsizetype where = at(b);
            while (where < b.size() && !(b[where] >= '0' && b[where] <= '9'))
                ++where;
            qsizetype end = where;
            while (end < b.size() && ((b[end] >= '0' && b[end] <= '9') || b[end] == '.'))
                ++end;
            if (where < b.size())
                b.replace(where, end - where, numbers[below(int(std::size(numbers)))]);
            break;
        }
        case 9: { // line ends and separators
            static const char* marks[] = {"\r\n", "\n", "\r", "\t", ",", "\"", "\r\n\r\n\r\n"};
            b.insert(at(b), marks[below(int(std::size(marks)))]);
            break;
        }
        case 10: // lengthened
            b.append(randomBytes(1 + below(below(40) == 0 ? 70000 : 600)));
            break;
        case 11: { // a line repeated many times
            const qsizetype from = at(b);
            const qsizetype end = b.indexOf('\n', from);
            const QByteArray line = b.mid(from, end < 0 ? 40 : end - from + 1);
            int times = 1 + below(below(60) == 0 ? 20000 : 50);
            // No more repeats than reach past the cut: a "line" of a binary file can be
            // the rest of the file, and twenty thousand of those ran to gigabytes.
            times = int(std::min<qint64>(times, (1 << 20) / std::max<qsizetype>(line.size(), 1) + 1));
            b.insert(from, line.repeated(times));
            if (b.size() > (1 << 20))
                b.truncate(1 << 20);
            break;
        }
        case 12: // the whole file emptied to blanks or zeros
            if (below(10) == 0)
                b.fill(below(2) ? ' ' : '\0');
            break;
        case 13: { // a 16- or 32-bit field (a length, a count) moved by a few
            const int width = below(2) ? 2 : 4;
            const qsizetype where = at(b);
            if (where + width > b.size())
                break;
            qint64 v = 0;
            for (int i = width - 1; i >= 0; --i)
                v = (v << 8) | quint8(b[where + i]);
            const int by = 1 + below(4);
            put(b, where, le32(below(2) ? v + by : v - by).left(width));
            break;
        }
        }
    }

    std::mt19937_64 random_;
};

// ---- The readers ----------------------------------------------------------------------

// A station for one reader: the sample installation's files in place, questions
// answered Yes (but whether to try again) and everything else OK (so repairs and
// conversions that readers offer are taken), the ending of the program unwinding back
// here.
struct FuzzStation {
    TestStation t;
    Station& s = t.station();

    FuzzStation()
    {
        t.dialogs.setFallback([](const DialogRequest& request) {
            const bool question = request.buttons == Buttons::YesNo || request.buttons == Buttons::YesNoCancel;
            // Trying a damaged file again never mends it: the user gives up at once.
            const bool again = request.text.contains(QLatin1String("try again"));
            const Answer answer = !question ? Answer::Ok : again ? Answer::No : Answer::Yes;
            return DialogReply{int(answer), request.preset, true};
        });
        for (const char* name : {"SAMPLE.str", "SAMPLE.cty", "SAMPLE.blk", "SAMPLE.map", "SAMPLE.prg"})
            t.writeFile(QStringLiteral("install/") + QLatin1String(name), sampleFile(name));
        t.writeFile(QStringLiteral("install/wrenfeld.ini"), "Test Appliance Service\r\nSAMPLE\r\n");
        s.MapSetCode = QStringLiteral("SAMPLE");
        BuildDataFilePaths(s);
    }
    // After every input: nothing left open, no growing transcript.
    void reset()
    {
        s.catalogue.closeAll();
        t.dialogs.clear();
    }
};

// Each archive run starts from an empty archive, as every input starts from the same
// files: an archive grown by every input before would make each run slower than the
// last and the whole reader quadratic in its inputs.
void startWithEmptyArchive(FuzzStation& f)
{
    writeBytes(f.s.paths.WipFileArcPath, QByteArray());
    writeBytes(f.s.paths.WipFileLogPath, QByteArray());
}

// The inventory window's surface for the readers that draw its lists.
struct FuzzInventorySurface : InventorySurface {
    test::RecordingCanvas page;
    Canvas& canvas() override { return page; }
    void clearDrawing() override { page.moveTo(0, 0); }
    void setCaption(const QString&) override {}
    void markLine(bool, int, int) override {}
    void showPrintButton(const QString&) override {}
    void showInstruction(const QString&) override {}
};

struct Reader {
    const char* name;  // unique: the reader is run by it
    // Sound versions of the file(s) the reader reads.
    std::function<QList<QByteArray>(FuzzStation&)> seeds;
    // Puts the damaged bytes in place and reads them as the program does.
    std::function<void(FuzzStation&, const QByteArray&)> read;
    // It draws or measures text, which needs a GUI application (offscreen).
    bool drawsText = false;
};

CallsheetRecord sheetWith(const QString& name, int moreInfo)
{
    CallsheetRecord r;
    r.HibernateOption = QStringLiteral("0");
    r.Status = QStringLiteral("1");
    r.Surveyed = QStringLiteral("0");
    r.OriginDesk = QStringLiteral("OF");
    r.CustomerName = name;
    r.CustomerAddress = QStringLiteral("12 Elm St");
    r.MoreInfo = QString(moreInfo, QLatin1Char('m'));
    return r;
}

QByteArray callsheetFile()
{
    QByteArray file;
    for (int i = 0; i < 4; ++i) {
        QByteArray slot = EncodeCallsheetRecord(sheetWith(QStringLiteral("Sheet %1").arg(i), i * 600));
        if (i < 3)
            slot = slot.leftJustified(callsheetfile::SlotLength, '\0');
        file += slot;
    }
    return file;
}

// The call sheet archive and its log as an archiving run writes them, one input: the
// log's length (4 bytes), the log, then the archive.
QByteArray callsheetArchiveFiles(FuzzStation& f)
{
    QByteArray file;
    for (int i = 0; i < 5; ++i) {
        CallsheetRecord r = sheetWith(QStringLiteral("Done %1").arg(i), i * 300);
        r.Status = i % 2 ? QStringLiteral("5") : QStringLiteral("4");
        file += EncodeCallsheetRecord(r).leftJustified(callsheetfile::SlotLength, '\0');
    }
    writeBytes(f.s.paths.CllShtFlPath, file);
    ArchiveCallsheetFile(f.s, f.t.clock.today());
    const QByteArray log = f.t.readFile(f.s.paths.CllshtLgArcPath);
    return le32(log.size()) + log + f.t.readFile(f.s.paths.CllShtFlArcPath);
}

// Splits one input of callsheetArchiveFiles back into the log and the archive.
void writeCallsheetArchiveInput(FuzzStation& f, const QByteArray& bytes)
{
    qint32 logLength = 0;
    if (bytes.size() >= 4)
        std::memcpy(&logLength, bytes.constData(), 4);
    const qsizetype rest = qMax<qsizetype>(0, bytes.size() - 4);
    const qsizetype split = std::clamp<qsizetype>(logLength, 0, rest);
    writeBytes(f.s.paths.CllshtLgArcPath, bytes.mid(4, split));
    writeBytes(f.s.paths.CllShtFlArcPath, bytes.mid(4 + split));
}

JobRecord jobWith(qint32 invoice)
{
    JobRecord job;
    job.InvoiceNumber = invoice;
    job.Status = CurrentlyScheduled;
    job.OriginDate = 46000.5;
    job.Desk = QStringLiteral("OF");
    job.CustomerName = QStringLiteral("Harper, Ann");
    job.History = QStringLiteral("1/2/26 9:05: Job created by OF\r\n1/3/26 10:00 AB: called");
    return job;
}

QByteArray wipFile()
{
    QByteArray file;
    for (int i = 0; i < 3; ++i)
        file += jobWith(500 + i).toRecord();
    return file;
}

// The archive and its position log in one input: 4 bytes giving the archive's
// length, the archive, the log. Damage lands in either.
QByteArray archiveInput()
{
    QByteArray arc;
    QByteArray log;
    for (int i = 0; i < 3; ++i) {
        ArchivedJobRecord job;
        job.InvoiceNumber = 400 + i;
        job.OriginDate = 45000.25;
        job.Desk = QStringLiteral("JB");
        job.CustomerName = QStringLiteral("Archived %1").arg(i);
        job.History = QString(100 * i, QLatin1Char('h'));
        log += le32(arc.size() + 1);
        arc += job.toBytes();
    }
    return le32(arc.size()) + arc + log;
}

void splitArchiveInput(const QByteArray& input, QByteArray& arc, QByteArray& log)
{
    qint64 length = 0;
    for (int i = 0; i < 4 && i < input.size(); ++i)
        length |= qint64(quint8(input[i])) << (8 * i);
    const QByteArray rest = input.mid(4);
    length = std::clamp<qint64>(length, 0, rest.size());
    arc = rest.left(length);
    log = rest.mid(length);
}

QByteArray customerFile()
{
    QByteArray file;
    for (int i = 0; i < 6; ++i) {
        CustomerDbaseEntry e;
        e.Name = QStringLiteral("HARPER %1").arg(i).leftJustified(CustomerDbaseEntry::NameWidth);
        e.Address = QStringLiteral("%1 ELM ST").arg(i).leftJustified(CustomerDbaseEntry::AddressWidth);
        e.Telephone = QStringLiteral("805-555-%1").arg(i, 4, 10, QLatin1Char('0'));
        e.RecordNumber = i + 1;
        e.Role = i % 2 ? 'L' : 'C';
        e.Source = i % 3 ? 'C' : 'A';
        file += e.toRecord();
    }
    return file;
}

QByteArray customerIndex(int which)
{
    QByteArray file;
    for (int i = 0; i < 6; ++i) {
        if (which == cstmrdbs::InvNdx) {
            InvoiceIndex e;
            e.InvoiceNumber = 500 + i;
            e.Pointer = i % 2 ? i + 1 : -(i + 1);
            file += e.toRecord();
        } else {
            CustomerIndexEntry e;
            const QString key = which == cstmrdbs::CmbNmNdx   ? QStringLiteral("HARPER %1").arg(i)
                                : which == cstmrdbs::CmbAdNdx ? QStringLiteral("%1 ELM ST").arg(i)
                                                              : QStringLiteral("805-555-%1").arg(i);
            e.Key = key.leftJustified(CustomerIndexEntry::KeyWidth);
            e.Pointer = i + 1;
            file += e.toRecord();
        }
    }
    return file;
}

// The customer database's five files in one input, each after its 4-byte length.
QByteArray customerInput()
{
    QByteArray input;
    for (const QByteArray& part : {customerFile(), customerIndex(cstmrdbs::CmbNmNdx),
                                   customerIndex(cstmrdbs::CmbAdNdx), customerIndex(cstmrdbs::CmbTlNdx),
                                   customerIndex(cstmrdbs::InvNdx)})
        input += le32(part.size()) + part;
    return input;
}

QList<QByteArray> splitParts(const QByteArray& input, int count)
{
    QList<QByteArray> parts;
    qsizetype at = 0;
    for (int i = 0; i < count; ++i) {
        qint64 length = 0;
        for (int k = 0; k < 4 && at + k < input.size(); ++k)
            length |= qint64(quint8(input[at + k])) << (8 * k);
        at = std::min<qsizetype>(at + 4, input.size());
        length = i == count - 1 ? input.size() - at : std::clamp<qint64>(length, 0, input.size() - at);
        parts.append(input.mid(at, length));
        at += length;
    }
    return parts;
}

QByteArray scheduleFile()
{
    QByteArray file;
    for (int i = 0; i < 4; ++i) {
        SchdListEntry e;
        e.InvoiceNumber = 500 + i;
        e.AppointmentText = QStringLiteral("12/%1 MON 8-11").arg(i + 1);
        e.Tech = QStringLiteral("TS");
        e.Status = schdmark::Scheduled;
        file += e.toRecord();
    }
    return file;
}

// The write intent beside the schedule list: record 2 as an intent carries it.
QByteArray intentRecord()
{
    SchdListEntry e;
    e.InvoiceNumber = 777;
    e.Name = QStringLiteral("INTENT");
    return e.toRecord();
}

// The intent files of the schedule list: one marked done after a whole save of
// record 2, one left waiting by a station killed between syncing it and writing the
// data (the data descriptor refuses the write), and that one as the file's first
// form wrote it.
QList<QByteArray> writeIntentFiles(FuzzStation& f)
{
    const QString path = f.s.paths.SchdListPath;
    writeBytes(path, scheduleFile());
    f.s.catalogue.OpenScheduleListFile(true);
    f.s.catalogue.putRecord(32, 2, intentRecord());
    f.s.catalogue.closeAll();
    const QByteArray done = f.t.readFile(writeIntentPath(path));
    writeBytes(path, scheduleFile());
    const int readOnly = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    try {
        writeThroughIntent(readOnly, path, SchdListEntry::Length, intentRecord());
    } catch (const FileError&) {
    }
    ::close(readOnly);
    const QByteArray waiting = f.t.readFile(writeIntentPath(path));
    return {done, waiting, test::firstFormIntentFile(waiting)};
}

// Sales of two invoices, one billed, one with amounts that are no numbers.
QByteArray salesJournalFile()
{
    SalesJournalEntry paid = ZeroSaleEntry(QDate(2026, 4, 1), QStringLiteral("Paid Cust"), 700);
    paid.TotalSale = 120.5f;
    SalesJournalEntry billed = paid;
    billed.InvoiceNumber = 701;
    billed.PayCode = SalesJournalEntry::BilledAtCompletion;
    billed.LaborSold = std::numeric_limits<float>::quiet_NaN();
    return paid.toRecord() + billed.toRecord();
}

// Two requests of one invoice, the second with links to boxes.
QByteArray partsRequestFile()
{
    PartsRequestRecord request;
    request.InvNmbr = 700;
    request.RqstNmbr = 1;
    request.RqstQty = 2;
    request.RqstDate = toStoredDate(QDate(2026, 4, 1));
    request.Tech = QStringLiteral("JB");
    request.Description = QStringLiteral("door gasket");
    request.RqstStatus = QString::fromLatin1(PartsRequestStatus::Definite);
    PartsRequestRecord second = request;
    second.RqstNmbr = 2;
    second.LineLinks = {3, 4, 0, 0, 0, 0, 0, 0};
    return request.toRecord() + second.toRecord();
}

// Two inquiry/order boxes of that invoice, one priced with a typed-zero sale.
QByteArray partsProcessFile()
{
    PartsProcessRecord box;
    box.InvNmbr = 700;
    box.Rqst = QString::fromLatin1(PartsInstruction::ShipIfInStock);
    box.Vendor = QStringLiteral("APLSPLY");
    box.InqDate = toStoredDate(QDate(2026, 4, 2));
    box.Method = QStringLiteral("V");
    box.PartNumber = QStringLiteral("WP-33001");
    PartsProcessRecord priced = box;
    priced.Wholesale = 12.5f;
    priced.Sold = PseudoVal(QStringLiteral("0"));
    priced.Notes = QStringLiteral("[rush]");
    return box.toRecord() + priced.toRecord();
}

// A sorted inventory list of three units of two parts on a truck and in the office.
QByteArray inventoryListFile()
{
    QByteArray bytes;
    for (const auto& [location, part] : {std::pair{"JB", "AB100"}, std::pair{"--", "WP12"}, std::pair{"OF", "WP12"}}) {
        InventoryListRecord unit;
        unit.Location = QString::fromLatin1(location);
        unit.PartNumber = QString::fromLatin1(part);
        unit.Cost = 4.5f;
        bytes += unit.toRecord();
    }
    return bytes;
}

// A stock index of two part-number keys and a description key.
QByteArray stockIndexFile()
{
    QByteArray bytes;
    for (const auto& [key, kind] : {std::pair{"DRAIN PUMP", "S"}, std::pair{"WP12", "Y"}, std::pair{"WP1234", "N"}}) {
        StockListIndexRecord entry;
        entry.Key = QString::fromLatin1(key);
        entry.Text = QStringLiteral("Drain pump for a washer");
        entry.Kind = QString::fromLatin1(kind);
        entry.StockRecord = 1;
        bytes += entry.toRecord();
    }
    return bytes;
}

// A check and a cash receipt of one invoice.
// Applications as the recording writes them: an at-large credit and an application of
// one check, in the journal's layout (an account's the same with running balances).
QByteArray applicationsFile()
{
    ApplicationRecord credit;
    credit.AppDate = toStoredDate(QDate(2026, 4, 1));
    credit.PayerName = QStringLiteral("Okafor");
    credit.ChkNmbr = 4417;
    credit.ChkAmnt = 37.25f;
    credit.AppldFrmChk = 7.25f;
    credit.ToFromEDA = 7.25f;
    ApplicationRecord applied = credit;
    applied.InvNmbr = 20101;
    applied.BalDue = 40;
    applied.AppldFrmChk = 30;
    applied.ActlCrdtd = 40;
    applied.ToFromEDA = -2.75f;
    return credit.toRecord() + applied.toRecord();
}

QByteArray fundsJournalFile()
{
    FundsJournalEntry check;
    check.DateIn = toStoredDate(QDate(2026, 4, 1));
    check.InvNmbr = 700;
    check.Name = QStringLiteral("Paid Cust");
    check.Kind = QStringLiteral("K");
    check.CheckNumber = 1234;
    check.Amount = Currency::fromDouble(45.5);
    FundsJournalEntry cash = check;
    cash.Kind = QStringLiteral("C");
    cash.CheckNumber = 0;
    return check.toRecord() + cash.toRecord();
}

// Three advisories as the system writes them, one with a status outside the options
// and one whose date is no number.
QByteArray blackListFile()
{
    QByteArray file;
    for (int i = 0; i < 3; ++i) {
        BlackListRecord r;
        r.Nm = QStringLiteral("Problem Customer %1").arg(i);
        r.Tel1 = QStringLiteral("805-555-010%1").arg(i);
        r.Status = qint16(i == 1 ? 9 : i);
        r.Created = i == 2 ? std::numeric_limits<double>::quiet_NaN() : 46127.5;
        r.Notes = QStringLiteral("First line\r\nSecond line");
        file += r.toRecord();
    }
    return file;
}

QByteArray quickEntriesFile()
{
    const int length = catalogueFile(3)->recordLength;
    QByteArray file;
    for (int i = 0; i < 4; ++i) {
        QByteArray r(length, ' ');
        const QByteArray name = QByteArray("CLIENT ") + QByteArray::number(i);
        r.replace(0, name.size(), name);
        if (i % 2 == 0)
            r.replace(300, 3, "AB" + QByteArray::number(i));
        file += r;
    }
    return file;
}

QByteArray unitDatabaseFile()
{
    TestStation t;
    t.dialogs.setFallback([](const DialogRequest&) { return DialogReply{int(Answer::Ok), QString(), true}; });
    {
        UnitInfoDatabase db(t.station());
        db.OpenUnitInfoDatabase();
        for (int i = 0; i < 5; ++i)
            db.AddUnitInfoEntry(500 + i, QStringLiteral("WASHER"), QStringLiteral("MAYTAG"), QStringLiteral("M%1").arg(i),
                                QStringLiteral("SER%1").arg(i), QString(), QStringLiteral("Dealer"),
                                QStringLiteral("3/4/2019"));
        db.CloseUnitInfoDatabase();
    }
    return t.readFile(t.station().folders.NetDataFolder + QLatin1Char('/') + UnitInfoDatabase::fileName());
}

QByteArray localSettings()
{
    LocalSettings values;
    values.ModemComPort = QStringLiteral("1");
    return LocalSettingsText(QStringLiteral("f: [server]"), QStringLiteral("Pat Office"), values);
}

// The parts archive as fuzz input: the archive's length, the archive, then its log,
// for the requests and for the boxes (splitArchiveInput), the two joined the same way.
QByteArray partsArchiveInput(const QByteArray& requestArc, const QByteArray& requestLog, const QByteArray& boxArc,
                             const QByteArray& boxLog)
{
    const QByteArray requests = le32(requestArc.size()) + requestArc + requestLog;
    return le32(requests.size()) + requests + le32(boxArc.size()) + boxArc + boxLog;
}

QByteArray soundPartsArchive()
{
    QByteArray requestArc, requestLog, boxArc, boxLog;
    for (int i = 1; i <= 3; ++i) {
        PartsProcessArchiveEntry box;
        box.InvNmbr = 34950 + i;
        box.PartNumber = QStringLiteral("WP-%1").arg(i);
        box.Notes = QStringLiteral("[rush]");
        boxLog += le32(boxArc.size() + 1);
        boxArc += box.toBytes();
        PartsRequestArchiveEntry request;
        request.InvNmbr = 34950 + i;
        request.Tech = QStringLiteral("JB");
        request.Customer = QStringLiteral("Smithson");
        request.ArchivedBoxes[0] = i;
        request.ArchivedBoxes[2] = i == 2 ? 1 : 0;
        requestLog += le32(requestArc.size() + 1);
        requestArc += request.toBytes();
    }
    return partsArchiveInput(requestArc, requestLog, boxArc, boxLog);
}

void writePartsArchiveInput(FuzzStation& f, const QByteArray& bytes)
{
    QByteArray requests, boxes, arc, log;
    splitArchiveInput(bytes, requests, boxes);
    splitArchiveInput(requests, arc, log);
    writeBytes(f.s.paths.PrtsRqstArcPath, arc);
    writeBytes(f.s.paths.PrtsRqstLogPath, log);
    splitArchiveInput(boxes, arc, log);
    writeBytes(f.s.paths.PrtsPrcsArcPath, arc);
    writeBytes(f.s.paths.PrtsPrcsLogPath, log);
}

// The one-line claims' boxes as fuzz input: the texts of plain boxes 0 to 45, multi-line
// boxes 0 and 1 and the 49 parts cells, separated by 0x1E; the tagged amounts stand on
// plain boxes 40 to 42 as in the claim fixture. The seeds are the filled form and the
// same with typed line breaks and tabs in every box.
QList<QByteArray> lineClaimSeeds()
{
    const ClaimFormBoxes b = test::FilledLineClaimForm();
    QStringList texts;
    for (const auto* boxes : {&b.plain, &b.multi, &b.parts})
        for (const auto& [index, text] : *boxes)
            texts << text;
    QStringList broken = texts;
    for (QString& text : broken)
        text = text.left(3) + QStringLiteral("\r\n\t") + text.mid(3) + QLatin1Char('\n');
    return {toCp1252(texts.join(QChar(0x1E))), toCp1252(broken.join(QChar(0x1E)))};
}

ClaimFormBoxes lineClaimBoxes(const QByteArray& bytes)
{
    const QList<QByteArray> texts = bytes.split('\x1e');
    ClaimFormBoxes b;
    qsizetype k = 0;
    const auto next = [&] { return k < texts.size() ? fromCp1252(texts[k++]) : QString(); };
    for (int i = 0; i <= 45; ++i)
        b.plain[i] = next();
    for (int i = 0; i < 2; ++i)
        b.multi[i] = next();
    for (int i = 0; i < 49; ++i)
        b.parts[i] = next();
    b.tagged = test::FilledLineClaimForm().tagged;
    return b;
}

// A one-line claim is exactly one line of `length` single-byte characters.
void checkClaimLine(const ClaimWriting& claim, int length)
{
    if (claim.lines.size() != 1)
        std::abort();
    const QString& line = claim.lines[0];
    if (line.size() != length || toCp1252(line).size() != length || line.contains(QLatin1Char('\n')) ||
        line.contains(QLatin1Char('\r')))
        std::abort();
}

const std::vector<Reader>& readers()
{
    static const std::vector<Reader> table = {
        {"installation ini",
         [](FuzzStation&) { return QList<QByteArray>{sampleFile("wrenfeld.ini"), "Test Appliance Service\r\nSAMPLE\r\n"}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             f.t.writeFile(QStringLiteral("install/wrenfeld.ini"), bytes);
             f.t.writeFile(QStringLiteral("local/LclData/LclSttng"), sampleFile("LclData/LclSttng"));
             GetLocalValues(f.s);
         }},
        {"local settings",
         [](FuzzStation&) { return QList<QByteArray>{sampleFile("LclData/LclSttng"), localSettings()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             f.t.writeFile(QStringLiteral("install/wrenfeld.ini"), "Test Appliance Service\r\nSAMPLE\r\n");
             f.t.writeFile(QStringLiteral("local/LclData/LclSttng"), bytes);
             GetLocalValues(f.s);
         }},
        {"network settings",
         [](FuzzStation&) { return QList<QByteArray>{sampleFile("server/Wf/Netdata/NetSttng")}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             f.t.writeFile(QStringLiteral("install/wrenfeld.ini"), "Test Appliance Service\r\nSAMPLE\r\n");
             f.t.writeFile(QStringLiteral("local/LclData/LclSttng"), localSettings());
             if (!GetLocalValues(f.s))
                 return;
             writeBytes(f.s.paths.NetSttngPath, bytes);
             GetNetValues(f.s);
         }},
        {"backup location and another station's local settings",
         [](FuzzStation&) { return QList<QByteArray>{"\"F:\\Wf\\Backups\\Day1\"\r\n", localSettings()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.folders.LocalDataFolder + QStringLiteral("bckuploc"), bytes);
             BackupFolderProblem(ReadBackupLocation(f.s));
             f.t.writeFile(QStringLiteral("other/wf/LclData/LclSttng"), bytes);
             f.s.config.driveMounts.insert(QStringLiteral("G:"), f.t.root() + QStringLiteral("/other"));
             StationDrives(f.s);
             f.s.config.driveMounts.remove(QStringLiteral("G:"));
         }},
        // The auto-archive's look at a notice it finds: another station's, or this one's
        // own (its identity on the second line); nothing else of the run is given.
        {"auto-archive notice",
         [](FuzzStation& f) {
             return QList<QByteArray>{"Bob Jones\r\n0b6f8b54-3d1e-4c55-9b7e-2a1f0c9d8e71\r\n", ArchivingNoticeText(f.s)};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.ArchvngNtcPath, bytes);
             QString note;
             AutoArchiveSteps steps;
             steps.realNow = [] { return QDateTime(QDate(2026, 12, 21), QTime(0, 30)); };
             RunAutoArchive(f.s, note, steps);
             QFile::remove(f.s.paths.ArchvngNtcPath);
         }},
        {"invoice layout", [](FuzzStation&) { return QList<QByteArray>{sampleFile("SAMPLE.prg")}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             ParseInvoiceLayout(bytes, QStringLiteral("SAMPLE.prg"));
             writeBytes(f.s.paths.InvoiceLayoutPath, bytes);
             InvoiceLayoutFacts facts;
             ReadInvoiceLayout(f.s, facts);
             ReadInvoicePrintLayout(f.s.paths.InvoiceLayoutPath, InvoiceCaller());
         }},
        {"zone list",
         [](FuzzStation&) {
             return QList<QByteArray>{"93001\t1\r\n93003\t2\r\n93004\t2\r\n" + QByteArray(4 * 28, ' '),
                                      "93001\t1\r\n" + QByteArray(28, '\0')};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             // The zone list text up to its first NUL or run of blanks, ZoneLoads after it.
             qsizetype split = bytes.indexOf(QByteArray(28, ' '));
             if (split < 0)
                 split = bytes.indexOf('\0');
             if (split < 0)
                 split = bytes.size();
             writeBytes(f.s.paths.ZoneListTxtPath, bytes.left(split));
             writeBytes(f.s.paths.ZoneLoadsPath, bytes.mid(split));
             const ZoneListLoad load = LoadZoneList(f.s);
             load.table.zoneForZip(QStringLiteral("93001"));
         }},
        {"zone loads and overrides",
         [](FuzzStation&) {
             return QList<QByteArray>{"\x02" + QByteArray("\x05\0\0\0\x06\0\0\0", 8).repeated(7) +
                                          "4/16/2026,1,5\r\n4/16/2026,2,3.5\r\n",
                                      "\x0c" + QByteArray(12 * 28, '\0') + "4/17/2026,12,2\r\nbad,line\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             // The first byte counts the zones of ZoneLoads that follow; the overrides after them.
             const qsizetype zoneBytes = bytes.isEmpty() ? 0 : qsizetype(quint8(bytes[0])) * ZoneLoadsZoneBytes;
             writeBytes(f.s.paths.ZoneListTxtPath, "93001\t1\r\n");
             writeBytes(f.s.paths.ZoneLoadsPath, bytes.mid(1, zoneBytes));
             writeBytes(ZoneLoadsExceptionsPath(f.s.paths.ZoneLoadsPath), bytes.mid(1 + zoneBytes));
             const ZoneDayCapacity capacity = LoadQtysAsSetForDay(f.s, QDate(2026, 4, 16));
             CountZoneLoads(f.s, QDate(2026, 4, 16), capacity);
         }},
        {"quick entries", [](FuzzStation&) { return QList<QByteArray>{quickEntriesFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.QCEFilePath, bytes);
             LoadHvcAbbreviations(f.s);
             f.s.catalogue.closeAll();
             ConvertQuickEntriesFile(f.s);
         }},
        {"quick-entry templates", [](FuzzStation&) { return QList<QByteArray>{quickEntriesFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.QCEFilePath, bytes);
             const qint64 count = QuickEntryTemplateCount(f.s);
             ReadQuickEntryTemplates(f.s);
             ReadQuickEntry(f.s, count);
             QString servicer, state, scall = QStringLiteral("45"), labor;
             GetQuickEntryClientDefaults(f.s, QStringLiteral("CLIENT 0").leftJustified(20), servicer, state, scall,
                                         labor);
             if (count >= 2)
                 SwapQuickEntries(f.s, 1, count);
         }},
        {"call sheet file", [](FuzzStation&) { return QList<QByteArray>{callsheetFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.CllShtFlPath, bytes);
             f.s.catalogue.OpenCallsheetFile(false);
             const int count = CountCallsheetSlots(f.s.catalogue.lengthOf(callsheetfile::FileNumber));
             for (int n = 1; n <= std::min(count, 40); ++n)
                 ReadCallsheetRecord(f.s, n);
             f.s.catalogue.CloseCallsheetFile();
             // The call sheet scan reads the slots itself, passing over what it cannot read.
             SearchCallsheetFile(f.s, QStringLiteral("Sheet 1"), 0, std::min(count, 40));
         }},
        {"call sheet archive", [](FuzzStation& f) { return QList<QByteArray>{callsheetArchiveFiles(f)}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeCallsheetArchiveInput(f, bytes);
             f.s.catalogue.OpenCallsheetArchiveFiles();
             const qint64 count = CountArchivedCallsheets(f.s.catalogue.lengthOf(callsheetarchive::LogFileNumber));
             for (qint64 k = 0; k <= std::min<qint64>(count + 1, 40); ++k)
                 ReadArchivedCallsheet(f.s, k);
             f.s.catalogue.CloseCallsheetArchiveFiles();
         }},
        {"call sheet archive search", [](FuzzStation& f) { return QList<QByteArray>{callsheetArchiveFiles(f)}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeCallsheetArchiveInput(f, bytes);
             f.s.catalogue.OpenCallsheetArchiveFiles();
             const qint64 count = CountArchivedCallsheets(f.s.catalogue.lengthOf(callsheetarchive::LogFileNumber));
             SearchArchiveBackwards(f.s, QStringLiteral("Do*e 0"), count, [](qint64, double) { return true; });
             f.s.catalogue.CloseCallsheetArchiveFiles();
         }},
        {"answering-service transmission",
         [](FuzzStation&) {
             return QList<QByteArray>{"RING\r\nCONNECT 1200\r\nIn: 9:05a Mon 2/15/94\r\nNm: JOHN SMITH\r\n"
                                      "Telephone Number........: 303 555-1234\r\nAdr: 1 ELM\r\nPrblm/Rqst: LEAKS\r\n"
                                      "MORE\r\n-----\r\nIn: 12:40p Tue 2/16 /94\r\rNO CARRIER\r\n+++\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             ServiceLineAssembler assembler;
             for (const ServiceLineAssembler::Line& line : assembler.feed(bytes)) {
                 if (line.text.size() > ServiceLineAssembler::MaxLineLength)
                     std::abort();
                 ClassifyModemLine(line.text);
                 const ServiceLineAction action = ClassifyAnsweringServiceLine(line.text, QStringLiteral("303"));
                 if (action.kind == ServiceLineAction::Origin)
                     ReadServiceCallOrigin(action.value, f.t.clock);
             }
         }},
        {"home-warranty dispatch text",
         [](FuzzStation&) {
             return QList<QByteArray>{
                 "American Home Shield service request, contractor copy for your records only\r\n"
                 "Dispatch ID   : 4471\r\nService Fee : 75.00 (at door)\r\nCustomer :\r\nJOHN SMITH (HO)\r\n"
                 "(555) 123-4567\r\n555-9876\r\nProperty Address :\r\n1 ELM ST\r\nBRAMBLEDEN, WF 00110\r\n"
                 "Dispatch Date : 4/14/26\r\nItem 1 : Washer\r\nBrand: GE\r\nSymptoms    : leaks\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QString text = QString::fromLatin1(bytes);
             if (!IsHomeWarrantyDispatch(text) || !HomeWarrantyLayoutProblem(text).isEmpty())
                 return;
             const QString fee = ReadHomeWarrantyFee(text, f.t.dialogs);
             const HomeWarrantyDispatch d = ReadHomeWarrantyDispatch(text, f.t.dialogs);
             if (HomeWarrantyLocationName(d.homeowner, fee).size() > 50 && !fee.trimmed().isEmpty())
                 std::abort();
         }},
        {"dispatch export file",
         [](FuzzStation&) {
             return QList<QByteArray>{
                 "\"D1\",\"GE\",\"M1\",\"DISHWASHER\",\"04/01/2026\",\"R\",\"A\",\"C7\",\"12/31/2026\",\"Contract\","
                 "\"Credit\",\"DOE\",\"JANE\",\"1 ELM ST\",\"APT 2\",\"BRAMBLEDEN\",\"WF\",\"00110\",\"5551234567\","
                 "\"\",\"note\",\"04/10/2026\",\"04/16/2026\",\"AM\",\"\",\"\",\"NORTH\",\"\",\"n2\",\"LEAKS\",\"\",\"\","
                 "\"S1\"\r\n\"D2\",\"WP\"\r\n\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const std::vector<DispatchExportLine> lines = ReadDispatchExport(bytes, QStringLiteral("sb.txt"));
             CountDispatches(lines, {}, f.t.clock);
             for (const DispatchExportLine& line : lines) {
                 if (!line.problem.isEmpty())
                     continue;
                 CoverageOf(line, f.t.clock);
                 ApplianceTypeAbbreviation(line.field(4));
                 TimeFrameFromAmPm(line.field(24));
                 JoinUnitAddress(line.field(14), line.field(15), QStringLiteral("[1A1]"));
                 if (line.field(12).size() > 50)
                     std::abort();
             }
         }},
        {"problem-customer advisories", [](FuzzStation&) { return QList<QByteArray>{blackListFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.BlackListPath, bytes);
             const qint64 count = BlackListCount(f.s);
             for (qint64 n = 0; n <= std::min<qint64>(count, 40); ++n) {
                 const BlackListRead read = ReadBlackListRecord(f.s, n);
                 if (!read.found())
                     continue;
                 const BlackListRecord r = BlackListRecord::fromRecord(read.bytes);
                 CreatedDateText(r.Created);
                 FindBlackListRecord(f.s, read.bytes);
             }
             IsNameOnBlackList(f.s, QStringLiteral("problem customer 1"));
             BlackListRecordsNamed(f.s, QStringLiteral("Problem Customer 2"));
         }},
        {"customer database", [](FuzzStation&) { return QList<QByteArray>{customerInput()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QList<QByteArray> parts = splitParts(bytes, 5);
             writeBytes(f.s.paths.CstmrDbsPath, parts[0]);
             writeBytes(f.s.paths.CmbNmNdxPath, parts[1]);
             writeBytes(f.s.paths.CmbAdNdxPath, parts[2]);
             writeBytes(f.s.paths.CmbTlNdxPath, parts[3]);
             writeBytes(f.s.paths.InvNdxPath, parts[4]);
             Catalogue& files = f.s.catalogue;
             files.OpenCstmrDbaseFiles();
             QStringList list;
             CustomerMatchMemory memory;
             for (int index : {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx})
                 for (const QString& target : {QStringLiteral("H"), QStringLiteral("HARPER 3"), QStringLiteral("8"),
                                               QStringLiteral("3 ELM"), QStringLiteral("zzz")})
                     FillCustomerMatchList(list, memory, files, index, target);
             for (qint32 invoice : {499, 500, 503, 9999})
                 FindInvoiceIndex(files, invoice, 6, 6);
             for (int index : {cstmrdbs::CmbNmNdx, cstmrdbs::CmbAdNdx, cstmrdbs::CmbTlNdx, cstmrdbs::InvNdx}) {
                 FindIndexOrderFault(files, index);
                 FindIndexRange(files, index, QStringLiteral("HARPER"));
             }
             for (qint64 r = 1; r <= std::min<qint64>(files.recordCount(cstmrdbs::CstmrDbs), 50); ++r)
                 CustomerDbaseEntry::fromRecord(files.getRecord(cstmrdbs::CstmrDbs, r));
         }},
        {"street, city and address-block files",
         [](FuzzStation&) {
             QByteArray input;
             for (const char* name : {"SAMPLE.str", "SAMPLE.cty", "SAMPLE.blk"}) {
                 const QByteArray part = sampleFile(name);
                 input += le32(part.size()) + part;
             }
             const QByteArray states = "CA California          \r\nNV Nevada             \r\n";
             const QByteArray added = sampleFile("SAMPLE.str").left(3 * StreetRecord::Length);
             return QList<QByteArray>{input + le32(states.size()) + states + added};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QList<QByteArray> parts = splitParts(bytes, 5);
             writeBytes(f.s.paths.StreetFilePath, parts[0]);
             writeBytes(f.s.paths.CityFilePath, parts[1]);
             writeBytes(f.s.paths.BlockFilePath, parts[2]);
             writeBytes(f.s.folders.InstallFolder + QStringLiteral("/wrenfeld.stl"), parts[3]);
             writeBytes(f.s.paths.AddStrtsPath, parts[4]);
             f.s.catalogue.OpenStreetListFiles();
             StationStreetFiles files(f.s);
             if (const RecordSource* list = files.streetList()) {
                 FindStreetListOrderFault(*list);
                 for (const QString& key : {QStringLiteral("M"), QStringLiteral("MAIN S"), QStringLiteral("ZZZZZZ")})
                     for (const QString& line : FindStreetMatches(*list, key).lines)
                         ReadStreetMatchLine(line);
                 for (qint64 r = 1; r <= list->recordCount(); r += 1 + list->recordCount() / 6) {
                     const StreetRecord street = StreetRecord::fromBytes(list->record(r));
                     FindStreetCityAndGrid(files, street.StreetName.trimmed(), street.Zip);
                     qint32 low = 0;
                     qint32 high = 0;
                     CheckAddressBlockRange(files, street.StreetName.trimmed(), street.Zip, QStringLiteral("120"),
                                            QStringLiteral("[1A1]"), low, high);
                     GetCityNameForInitials(files, street.City.trimmed());
                 }
             }
             FindStreetCityAndGrid(files, QStringLiteral("MAIN ST"), QStringLiteral("93001"));
             GetCityInitials(files, QStringLiteral("VENTURA, CA 93001"));
             GetStateName(files, QStringLiteral("CA"));
         }},
        {"street list maintenance and sort-in",
         [](FuzzStation&) {
             const QByteArray list = sampleFile("SAMPLE.str");
             const QByteArray cities = sampleFile("SAMPLE.cty");
             const QByteArray added = list.mid(2 * StreetRecord::Length, 2 * StreetRecord::Length) +
                                      list.left(StreetRecord::Length);
             return QList<QByteArray>{le32(list.size()) + list + le32(cities.size()) + cities + added};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QList<QByteArray> parts = splitParts(bytes, 3);
             writeBytes(f.s.paths.StreetFilePath, parts[0]);
             writeBytes(f.s.paths.CityFilePath, parts[1]);
             writeBytes(f.s.paths.AddStrtsPath, parts[2]);
             FindCityByInitials(f.s, QStringLiteral("VE"));
             AppendCityRecord(f.s, QStringLiteral("ZZ"), QStringLiteral("ZED TOWN, CA"));
             ChangeCityOfZip(f.s, QStringLiteral("93001"), QStringLiteral("ZZ"), nullptr);
             AppendStreetAddition(f.s, MakeStreetAddition(QStringLiteral("ZED WAY"), QStringLiteral("93001"),
                                                          QStringLiteral("ZZ"), QStringLiteral("1"), QStringLiteral("A"),
                                                          QStringLiteral("1")));
             f.s.catalogue.OpenStreetListFiles();
             // Duplicates are answered First; a finished sort-in leaves a list in order.
             if (SortInStreetAdditions(f.s, StreetSortInHooks{}) == StreetSortInResult::Done) {
                 StationStreetFiles files(f.s);
                 const RecordSource* sorted = files.streetList();
                 if (!sorted || FindStreetListOrderFault(*sorted))
                     std::abort();
             }
         }},
        {"schedule list", [](FuzzStation&) { return QList<QByteArray>{scheduleFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SchdListPath, bytes);
             CheckScheduleListFormat(f.s);
             f.s.catalogue.closeAll();
             Catalogue& files = f.s.catalogue;
             files.OpenScheduleListFile(false);
             const int number = 32;
             for (qint64 r = 1; r <= std::min<qint64>(ScheduleRecordCount(files, number), 60); ++r)
                 ReadScheduleRecord(files, number, r);
         }},
        {"schedule list write intent", writeIntentFiles,
         [](FuzzStation& f, const QByteArray& bytes) {
             // In place of the intent file beside the same schedule list (whose identity
             // the intents carry), then the list opened, read and saved to.
             const QString path = f.s.paths.SchdListPath;
             const QByteArray list = scheduleFile();
             writeBytes(path, list);
             writeBytes(writeIntentPath(path), bytes);
             Catalogue& files = f.s.catalogue;
             files.OpenScheduleListFile(false);
             for (qint64 r = 1; r <= ScheduleRecordCount(files, 32); ++r)
                 ReadScheduleRecord(files, 32, r);
             files.closeAll();
             // Only the one whole intent is ever applied, and only to its record.
             const QByteArray recovered = f.t.readFile(path);
             if (recovered != list && recovered != QByteArray(list).replace(SchdListEntry::Length,
                                                                             SchdListEntry::Length, intentRecord()))
                 std::abort();
             // A save over whatever the intent file held goes through it whole.
             const QByteArray saved = SchdListEntry{}.toRecord();
             files.OpenScheduleListFile(true);
             files.putRecord(32, 3, saved);
             files.closeAll();
             const QByteArray third = f.t.readFile(path).mid(2 * SchdListEntry::Length, SchdListEntry::Length);
             if (writeIntentPending(path) || third != saved)
                 std::abort();
         }},
        {"day roster", [](FuzzStation&) { return QList<QByteArray>{scheduleFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SchdListPath, bytes);
             writeBytes(f.s.paths.SchdListArcPath, bytes.mid(bytes.size() / 3));
             writeBytes(f.s.paths.SchdArcdLogPath, bytes.left(12));
             MapGeometry geometry;
             geometry.CellW = 300;
             geometry.CellH = 240;
             DayRoster roster;
             DayRosterState state;
             const auto check = [&roster] {
                 if (roster.RstrQty < 0 || roster.RstrQty > DayRoster::MaxEntries || roster.RstrJobQty > roster.RstrQty)
                     std::abort();
             };
             for (const int offset : {0, 1, 13}) {
                 state.ShownDate = f.s.env.clock->today().addDays(offset);
                 LoadDayFromCurrentList(f.s, geometry, roster, state);
                 check();
             }
             if (roster.RstrQty > 0) {
                 roster.entries[1].RstrTech = QStringLiteral("TS");
                 roster.entries[1].RstrMark = QString(QChar(DispatchedMark));
                 WriteListBackToFile(f.s, geometry, roster, state);
                 check();
                 RewriteWithNewSeqence(f.s, geometry, roster, state, 1, QStringLiteral("OF"), 1.5f);
                 check();
             }
             state.PastDayView = true;
             state.ShownDate = f.s.env.clock->today();
             for (const int direction : {-1, -1, 0, 1}) {
                 state.ShownDate = state.ShownDate.addDays(direction < 0 ? -1 : direction);
                 LoadDayFromArchive(f.s, geometry, roster, state, direction);
                 check();
             }
         }},
        {"schedule archiving", [](FuzzStation&) { return QList<QByteArray>{scheduleFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SchdListPath, bytes);
             writeBytes(f.s.paths.SchdListArcPath, bytes.left(bytes.size() / 2));
             ArchiveScheduleList(f.s);
         }},
        {"schedule sort", [](FuzzStation&) { return QList<QByteArray>{scheduleFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SchdListPath, bytes);
             const QFileInfo placed(f.s.paths.SchdListPath);
             const bool file = placed.isFile() && !placed.isSymLink();
             const qint64 size = placed.size();
             const ScheduleSortOutcome outcome = SortScheduleList(f.s, FileStamp{});
             // The sort only moves records: the file keeps its size.
             if (file && !outcome.refused && QFileInfo(f.s.paths.SchdListPath).size() != size)
                 std::abort();
         }},
        {"report schedule search", [](FuzzStation&) { return QList<QByteArray>{scheduleFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SchdListPath, bytes);
             writeBytes(f.s.paths.SchdListArcPath, bytes + bytes.left(bytes.size() / 3));
             ReportState state;
             state.RprtInvNmbr = 501;
             // A job has a few lines; an input of thousands of them would only time the
             // synced writes of each check-off.
             for (int k = 0; k < 20 && FindNextScheduleEntryOfJob(f.s, state); ++k)
                 CheckOffDispatch(f.s, state);
         }},
        {"sales journal", [](FuzzStation&) { return QList<QByteArray>{salesJournalFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SlsJrnlPath, bytes);
             FindSalesOfInvoice(f.s, 700);
             AppendSalesJournalEntry(f.s, ZeroSaleEntry(QDate(2026, 4, 15), QStringLiteral("FUZZ"), 700));
         }},
        {"parts requests", [](FuzzStation&) { return QList<QByteArray>{partsRequestFile(), partsProcessFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             // The same bytes as the requests and as the boxes.
             writeBytes(f.s.paths.PrtsRqstPath, bytes);
             writeBytes(f.s.paths.PrtsPrcsPath, bytes);
             ReadPartsRequest(f.s, 1);
             ReadPartsRequest(f.s, 2);
             for (qint64 n = 1; n <= std::min<qint64>(PartsProcessCount(f.s), 4); ++n)
                 PseudoUnVal(ReadPartsProcess(f.s, n).Sold);
             AppendPartsProcess(f.s, PartsProcessRecord{});
             // The window's look-ups and saves: the latest request of an invoice, a
             // reference, a new request in the invoice's sequence and a shown one.
             const std::optional<StoredPartsRequest> latest = LatestRequestOfInvoice(f.s, 700);
             FindPartsRequestByReference(f.s, QStringLiteral("00700-2-1"));
             PartsRequestRecord entry;
             entry.InvNmbr = 700;
             entry.RqstNmbr = entry.RqstQty = qint16(latest ? std::clamp<int>(latest->request.RqstQty + 1, 1, 30000) : 1);
             SavePartsRequest(f.s, {PartsRequestCount(f.s) + 1, true, 0, 0, 0}, entry);
             SavePartsRequest(f.s, {1, false, 700, 1, 2}, entry);
             AppendPartsRequest(f.s, PartsRequestRecord{});
             // A report's set whose earlier records are read again where it wrote them.
             QList<WrittenPartsRequest> set = {{1, PartsRequestRecord{}}, {2, PartsRequestRecord{}}};
             AppendPartsRequestToSet(f.s, PartsRequestRecord{}, 2, set);
         }},
        {"inventory searches", [](FuzzStation&) { return QList<QByteArray>{inventoryListFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.IListPath, bytes);
             writeBytes(f.s.paths.StckIndxPath, bytes);
             for (const char* part : {"WP12", "ab", "WP12            "}) {
                 FindInventoryUnitAtLocation(f.s, QString::fromLatin1(part), QStringLiteral("**"), true);
                 CountInventoryUnitsAtLocation(f.s, QString::fromLatin1(part), QStringLiteral("of"), true);
             }
             if (!StockCatalogueIsSetUp(f.s))
                 return;
             f.s.catalogue.OpenStockListFiles();
             const StockRange range = FindStockListIndexRange(f.s.catalogue, QStringLiteral("WP"));
             for (qint64 n = range.first; range.count > 0 && n <= range.last; ++n)
                 StockListIndexRecord::fromRecord(f.s.catalogue.getRecord(stockfiles::StckIndx, n));
             f.s.catalogue.CloseStockListFiles();
         }},
        {"stock use", [](FuzzStation&) { return QList<QByteArray>{inventoryListFile(), stockIndexFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             for (const QString* path : {&f.s.paths.IListPath, &f.s.paths.StckIndxPath, &f.s.paths.StckListPath})
                 writeBytes(*path, bytes);
             for (const QString& line : StockFindListLines(f.s, QStringLiteral("WP")))
                 StockRecordOfFindLine(line);
             const StockListRecord item = ReadStockItem(f.s, 1);
             IsSupplyItem(item);
             const QString part = ControllingPartNumber(item);
             CountStockUnits(f.s, part, QStringLiteral("OF"));
             const InventoryUnitFound unit = FindStockUnit(f.s, QStringLiteral("WP12"), QStringLiteral("OF"));
             RecordStockUse(f.s, QStringLiteral("WP12"), QStringLiteral("OF"), 2, unit.recordNumber,
                            toStoredDate(QDate(2026, 4, 15)));
         }},
        // The applications journal as the viewer reads it: its count, each page's lines,
        // and the search by every kind of target, page after page.
        {"applications journal", [](FuzzStation&) { return QList<QByteArray>{applicationsFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.AppsJrnlPath, bytes);
             const qint64 count = ApplicationsJournalCount(f.s);
             // Held open over every page, as the search holds it: a journal lengthened to
             // thousands of pages is read in one open, not one open a record.
             ApplicationsJournalOpen open(f.s.catalogue);
             for (qint32 page = 1; page <= ApplicationsPageCount(count); ++page) {
                 const auto [first, last] = ApplicationsPageRecordsOf(page, count);
                 for (qint64 n = first; n <= last; ++n)
                     ApplicationLine(ReadApplicationRecord(f.s, n), false);
             }
             for (const char* target : {"Oka", "4417", "37.25", ".5", "20101", "-", "0", "\xe9", "A long target"}) {
                 qint64 start = count;
                 for (int pages = 0; start > 0 && pages < 3; ++pages) {
                     int found = 0;
                     const ApplicationsSearchPage page = SearchApplicationsPage(
                         f.s.catalogue, ApplicationSearchTarget(QString::fromLatin1(target)), start,
                         [] { return false; }, [&found](qint64, const ApplicationRecord&) { ++found; });
                     if (found != page.matches || found > ApplicationsPageRecords || page.next >= start)
                         std::abort();
                     start = page.next;
                 }
             }
         }},
        // An account file as the viewer and the recording read it, then appended to.
        {"EDA account", [](FuzzStation&) { return QList<QByteArray>{applicationsFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QString path = f.s.folders.NetDataFolder + QStringLiteral("/Fuzzed.eda");
             writeBytes(path, bytes);
             const EdaAccountSummary summary = ReadEdaAccountSummary(f.s, path);
             for (const ApplicationRecord& r : ReadEdaAccountRecords(f.s, path, 1, summary.count))
                 ApplicationLine(r, true);
             EdaBalanceChangeQuestion(std::llround(double(summary.balance) * 100), 725);
             ApplicationRecord credit;
             credit.PayerName = QStringLiteral("Okafor");
             AppendEdaAccountRecords(f.s, path, {{credit, 725}});
         }},
        {"funds journal", [](FuzzStation&) { return QList<QByteArray>{fundsJournalFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.FndsJrnlPath, bytes);
             const FundsJournalEntry first = ReadFundsJournalEntry(f.s, 1);
             DescribePaymentKind(first.Kind);
             AppendFundsJournalEntry(f.s, first);
             ReadLastFundsJournalEntry(f.s);
             AppendMoneyApplicationTransfer(f.s, MakeMoneyApplicationTransfer(first.DateIn, first.InvNmbr, 12345,
                                                                              first.Name, first.Amount));
         }},
        // The funds window's search over a damaged journal, by invoice, check number, name
        // and the empty target under each kind choice, a page and its next page; and the
        // divert's sum widened to the whole journal.
        {"funds search", [](FuzzStation&) { return QList<QByteArray>{fundsJournalFile() + fundsJournalFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.FndsJrnlPath, bytes);
             FundsJournalOpen open(f.s.catalogue);
             const qint64 count = f.s.catalogue.recordCount(fundsjournal::FndsJrnl);
             for (const char* kind : {"All", "Checks", "Bankcard", "Cash", "Other"})
                 for (const char* target : {"", "0", "12345", "012345", "pay", "\xe9", "A name far too long"}) {
                     qint64 start = count + 3;
                     for (int page = 0; page < 2; ++page) {
                         int found = 0;
                         const FundsSearchOutcome outcome = SearchFundsRecords(
                             f.s.catalogue, FundsSearchFilter(QLatin1String(kind)),
                             FundsSearchTarget(QString::fromLatin1(target)), start,
                             [](qint64 searched, std::optional<double> lastDateIn) {
                                 FundsSearchProgressText(searched, lastDateIn);
                                 return false;
                             },
                             [&found](qint64, const FundsJournalEntry&) { ++found; });
                         if (found != outcome.matches || found > FundsPageLines || outcome.stopped ||
                             outcome.last > count)
                             std::abort();
                         start = FundsSearchEndText(outcome, start).nextStart;
                         if (start == 0)
                             break;
                     }
                 }
             const FundsJournalEntry first = ReadFundsJournalEntry(f.s, 1);
             SumFundsForInvoice(f.s, first.InvNmbr, count + FundsDivertScanStep);
         }},
        {"sales entry receipts search", [](FuzzStation&) { return QList<QByteArray>{fundsJournalFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.FndsJrnlPath, bytes);
             struct Side : SalesEntryWindowSide {
                 std::optional<ShownReceivableBoxes> lookUpReceivable(qint32) override { return std::nullopt; }
                 bool gatherReceivable(const ReceivableRequest&) override { return false; }
             } side;
             const FundsJournalEntry first = ReadFundsJournalEntry(f.s, 1);
             SearchReceiptsForInvoice(f.s, side, first.InvNmbr, Currency::fromDouble(1e9));
             SearchReceiptsForInvoice(f.s, side, 501, Currency::fromDouble(0.01));
         }},
        {"sales entry appointment check", [](FuzzStation&) { return QList<QByteArray>{scheduleFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SchdListPath, bytes);
             IsAppmntOutstndng(f.s, 501);
             IsAppmntOutstndng(f.s, 0);
         }},
        {"schedule archive search", [](FuzzStation&) { return QList<QByteArray>{scheduleFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SchdListArcPath, bytes);
             Catalogue& files = f.s.catalogue;
             files.OpenScheduleListAuxiliaryFiles();
             for (const char* target : {"*", "sm", "*a*", "*************x"}) {
                 int found = 0;
                 ArchiveSearchSteps steps;
                 steps.found = [&found](qint64, const SchdListEntry&) { return ++found > 18; };
                 SearchScheduleArchive(files, QString::fromLatin1(target), files.recordCount(schdlist::SchdListArc),
                                       steps);
             }
             files.CloseScheduleListAuxiliaryFiles();
         }},
        {"web status report", [](FuzzStation&) { return QList<QByteArray>{wipFile(), scheduleFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.folders.LocalDataFolder + QStringLiteral("DoWebReports"), {});
             writeBytes(f.s.paths.WipFilePath, bytes);
             writeBytes(f.s.paths.SchdListPath, bytes.left(bytes.size() / 2));
             writeBytes(f.s.paths.CllShtFlPath, bytes.mid(bytes.size() / 3));
             WriteWebReports(f.s);
         }},
        {"job slots", [](FuzzStation&) { return QList<QByteArray>{wipFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.WipFilePath, bytes);
             Catalogue& files = f.s.catalogue;
             files.OpenJobsCurrentFile(false);
             const qint64 count = JobRecordCount(files);
             for (qint64 slot = 1; slot <= std::min<qint64>(count, 30); ++slot)
                 ReadJobRecord(files, slot);
             for (qint32 invoice : {499, 500, 502, 777})
                 FindJobRecord(f.s, invoice, count);
             files.CloseJobsCurrentFile();
             LoadedJob job(f.s);
             job.RcrdCount = count;
             job.RcrdNmbr = count > 0 ? 1 : 0;
             if (job.LoadRecord())
                 job.IsMyRecordChanged();
         }},
        {"job searches", [](FuzzStation&) { return QList<QByteArray>{wipFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.WipFilePath, bytes);
             {
                 JobsCurrentReadOpen open(f.s.catalogue);
                 const qint64 count = JobRecordCount(f.s.catalogue);
                 // Each search pressed again and again as a clerk would, a hundred finds at
                 // most: on a sparse file of a GiB every slot matches, and a find for each
                 // of its quarter million slots is no clerk's search.
                 for (JobSearchKind kind : {JobSearchKind::Name, JobSearchKind::Address, JobSearchKind::Telephone,
                                            JobSearchKind::PoNumber})
                     for (qint64 from = count, finds = 0; from > 0 && finds < 100; ++finds)
                         from = FindMatchingJobSlot(f.s.catalogue, kind, QStringLiteral("*"), from) - 1;
             }
             for (qint32 invoice : {499, 500, 777}) {
                 qint32 number = invoice;
                 QString name;
                 bool recorded = false, dated = false, archived = false;
                 CheckJobForSalesEntry(f.s, number, name, recorded, dated, archived);
                 GetJobConsumerInfo(f.s, invoice);
             }
         }},
        {"job archive run", [](FuzzStation&) { return QList<QByteArray>{wipFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.WipFilePath, bytes);
             startWithEmptyArchive(f);
             bool updateFailed = false;
             ArchiveJobRecords(f.s, updateFailed);
         }},
        // The journal a stopped run leaves, damaged, beside a sound WipFile: the next
        // run reads it first.
        {"job archive run journal",
         [](FuzzStation&) {
             const QByteArray wip = wipFile();
             return QList<QByteArray>{"0 0\r\n" + wip.left(4).toHex() + wip.mid(8, 8).toHex() + wip.mid(18, 50).toHex() +
                                      "\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.WipFilePath, wipFile());
             startWithEmptyArchive(f);
             writeBytes(f.s.paths.WipFileArcPath + QStringLiteral(".run"), bytes);
             FinishInterruptedJobArchive(f.s);
             writeBytes(f.s.paths.WipFileArcPath + QStringLiteral(".run"), bytes);
             bool updateFailed = false;
             ArchiveJobRecords(f.s, updateFailed);
         }},
        {"WipAlert inputs", [](FuzzStation&) { return QList<QByteArray>{wipFile() + QByteArray("04/20/26\r\n")}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             const qsizetype jobBytes = bytes.size() / JobRecord::Length * JobRecord::Length;
             writeBytes(f.s.paths.WipFilePath, bytes.left(jobBytes));
             writeBytes(f.s.paths.WpAlrtLgPath, bytes.mid(jobBytes));
             ReadWipAlertLogDate(f.s);
             for (WipAlertRun run : {WipAlertRun::Ordinary, WipAlertRun::Supervisor})
                 if (const auto inactive = FindInactiveJobs(f.s, run))
                     for (const InactiveJob& found : *inactive)
                         WipAlertSheetBoxes(run, found.job, found.statusName, f.s.HvcAbbreviations, *f.s.env.clock);
         }},
        {"jobs of the customer match list", [](FuzzStation&) { return QList<QByteArray>{wipFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.WipFilePath, bytes);
             const QString line = QStringLiteral("SMITH, JOHN");
             for (qint32 slot = 0; slot <= 32; ++slot) {
                 MatchedJob job;
                 if (ReadMatchedJob(f.s, 'C', slot, job) == MatchedJobRead::Read)
                     CustomerDataSetOf(job, BlockNamedBy(job, line));
             }
         }},
        {"archived jobs", [](FuzzStation&) { return QList<QByteArray>{archiveInput()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray arc;
             QByteArray log;
             splitArchiveInput(bytes, arc, log);
             writeBytes(f.s.paths.WipFileArcPath, arc);
             writeBytes(f.s.paths.WipFileLogPath, log);
             f.s.catalogue.OpenJobsCurrentAuxiliaryFiles();
             const qint64 count = ArchivedJobCount(f.s.catalogue);
             for (qint32 k = 1; k <= std::min<qint64>(count, 20) + 1; ++k) {
                 qint32 number = k;
                 ReadArchivedJobRecord(f.s, number);
             }
             ScanArchivedJobs(f.s, 1, 20, [](qint64, const ArchivedJobRecord&) {});
         }},
        {"archived jobs scanned back and measured for editing",
         [](FuzzStation&) { return QList<QByteArray>{archiveInput()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray arc;
             QByteArray log;
             splitArchiveInput(bytes, arc, log);
             writeBytes(f.s.paths.WipFileArcPath, arc);
             writeBytes(f.s.paths.WipFileLogPath, log);
             f.s.catalogue.OpenJobsCurrentAuxiliaryFiles();
             const qint32 count = qint32(std::min<qint64>(ArchivedJobCount(f.s.catalogue), 40));
             for (ArchiveScanKind kind : {ArchiveScanKind::Invoice, ArchiveScanKind::PoNumber, ArchiveScanKind::Street})
                 ScanArchiveBackwards(f.s, kind, QStringLiteral("Z*Z"), count);
             for (qint32 k = 0; k <= count + 1; ++k)
                 ArchiveRecordRoom(f.s.catalogue, k);
         }},
        {"department files",
         [](FuzzStation&) {
             QByteArray assigned;
             for (qint32 invoice : {500, 500, 501, 503})
                 assigned += DepartmentAssignment{invoice, QStringLiteral("SERVICE")}.toRecord();
             const QByteArray names = QByteArray("SERVICE DEPARTMENT      PARTS COUNTER           ");
             return QList<QByteArray>{le32(assigned.size()) + assigned + names};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray assigned;
             QByteArray names;
             splitArchiveInput(bytes, assigned, names);
             writeBytes(f.s.paths.DeptAsndPath, assigned);
             writeBytes(f.s.paths.DeptListPath, names);
             f.s.catalogue.OpenDepartmentFiles();
             for (qint32 invoice : {-1, 0, 500, 502, 503, 99999})
                 for (bool full : {false, true})
                     GetDepartmentForInvoice(f.s, invoice, full);
             f.s.catalogue.CloseDepartmentFiles();
             ReadDepartmentList(f.s);
             NewJob job;
             job.InvNmbr = QStringLiteral("502");
             job.Dept = QStringLiteral("PARTS");
             RecordDepartmentAssignment(f.s, job);
         }},
        // A new job's records kept on the station (jobs 500 to 502 on file, one number
        // that no job holds): whatever a file of bytes holds is written or dropped, a
        // batch a call, the file gone after, and the department and P.O. files whole.
        {"kept new-job records",
         [](FuzzStation&) {
             QByteArray kept;
             for (const auto& [invoice, po] : {std::pair{500, "20417"}, std::pair{502, ""}, std::pair{777, "9"}})
                 kept += PendingJobSteps{invoice, QStringLiteral("PARTS"), QString::fromLatin1(po)}.toRecord();
             return QList<QByteArray>{kept};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const bool plain = nextPlacement == Placement::Bytes && bytes.size() <= 1 << 20;
             writeBytes(f.s.paths.NewJobPndPath, bytes);
             writeBytes(f.s.paths.WipFilePath, wipFile());
             int left = 0;
             for (int call = 0; call < (1 << 20) / pendingjob::RecordLength && (left = FinishPendingJobSteps(f.s)) > 0; ++call) {
             }
             if (plain && (left != 0 || QFileInfo::exists(f.s.paths.NewJobPndPath)))
                 std::abort();
             if (QFileInfo(f.s.paths.DeptAsndPath).size() % departments::AssignmentLength != 0 ||
                 QFileInfo(f.s.paths.POListPath).size() % polist::POListLength != 0)
                 std::abort();
         }},
        // A new job's schedule entries kept to be taken out again (jobs 500 to 502 on
        // file, one number no job holds, one taken by another job): whatever a file of
        // bytes holds is taken out or dropped, the file gone after, the schedule list
        // whole.
        {"kept schedule take-backs",
         [](FuzzStation&) {
             QByteArray kept;
             for (const auto& [invoice, kind] : {std::pair{500, pendingschedule::UnlessTheJobStands},
                                                 std::pair{777, pendingschedule::UnlessTheJobStands},
                                                 std::pair{501, pendingschedule::WhateverJobStands}}) {
                 SchdListEntry entry;
                 entry.InvoiceNumber = invoice;
                 entry.Name = QStringLiteral("KEPT %1").arg(invoice);
                 kept += PendingScheduleTakeBack{invoice, kind, entry.toRecord()}.toRecord();
             }
             return QList<QByteArray>{kept};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const bool plain = nextPlacement == Placement::Bytes && bytes.size() <= 1 << 20;
             const QString path = PendingScheduleTakeBackPath(f.s.paths.NewJobPndPath);
             writeBytes(path, bytes);
             writeBytes(f.s.paths.WipFilePath, wipFile());
             SchdListEntry standing;
             standing.InvoiceNumber = 502;
             standing.Name = QStringLiteral("STANDING");
             writeBytes(f.s.paths.SchdListPath, standing.toRecord());
             int left = 0;
             for (int call = 0; call < (1 << 20) / pendingschedule::RecordLength && (left = FinishPendingJobSteps(f.s)) > 0;
                  ++call) {
             }
             if (plain && (left != 0 || QFileInfo::exists(path)))
                 std::abort();
             const QByteArray list = readWholeFile(f.s.paths.SchdListPath);
             if (list.size() % SchdListEntry::Length != 0)
                 std::abort();
         }},
        // The call sheet edit kept locally when the program ended with the server gone:
        // whatever the file holds is given back only as one whole current sheet of this
        // desk, anything else is told as unusable and set aside.
        {"kept call sheet edit",
         [](FuzzStation&) {
             QList<QByteArray> seeds;
             for (const int desk : {1, 2}) {
                 CallsheetRecord r = sheetWith(QStringLiteral("KEPT %1").arg(desk), 300);
                 r.ActiveDesk = qint16(desk);
                 r.Status = StatusCodeOfOption(FirstStatusOption);
                 seeds << EncodeCallsheetRecord(r).leftJustified(callsheetfile::SlotLength, '\0');
             }
             return seeds;
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const bool plain = nextPlacement == Placement::Bytes;
             writeBytes(CallsheetRecoveryPath(f.s), bytes);
             const KeptCallsheet kept = ReadKeptCallsheet(f.s, 1);
             if (plain && kept.state == KeptCallsheet::State::None)
                 std::abort();
             if (kept.state == KeptCallsheet::State::Kept &&
                 (bytes.size() != callsheetfile::SlotLength || kept.record.ActiveDesk != 1))
                 std::abort();
             if (kept.state == KeptCallsheet::State::Unusable && kept.fault.isEmpty())
                 std::abort();
             if (plain && kept.state == KeptCallsheet::State::Unusable) {
                 SetKeptCallsheetAside(f.s);
                 if (QFileInfo::exists(CallsheetRecoveryPath(f.s)))
                     std::abort();
             }
         }},
        {"job creation files",
         [](FuzzStation&) {
             // InvLog, then POList, then JbsCrtdQ, each behind its length; JbsCrtdQ
             // whole, short, long and with values that are no numbers.
             const QByteArray invLog = le32(502);
             const QByteArray poList = QByteArray("20417       4471        ");
             QList<QByteArray> seeds;
             for (const char* counts : {"7,3,2,1,1,0,\r\n", "3,1\r\n", "57,12,3,1,6,2,4,8,9\r\n", "57,1x,3,,6,-2,4\r\n"})
                 seeds << le32(invLog.size()) + invLog + le32(poList.size()) + poList + counts;
             return seeds;
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray invLog;
             QByteArray rest;
             QByteArray poList;
             QByteArray counts;
             splitArchiveInput(bytes, invLog, rest);
             splitArchiveInput(rest, poList, counts);
             writeBytes(f.s.paths.InvLogPath, invLog);
             writeBytes(f.s.paths.WipFilePath, wipFile());
             writeBytes(f.s.paths.POListPath, poList);
             writeBytes(f.s.paths.JbsCrtdQPath, counts);
             NewJob job;
             job.Boxes[0] = QStringLiteral("BARLOW, MARY     PO# 20417");
             job.InvNmbr = QString::number(PullInvoiceNumber(f.s));
             CreateJobRecord(f.s, job);
             UpdatePOList(f.s, job);
             CountJobCreated(f.s);
         }},
        {"job creation checks",
         [](FuzzStation&) {
             // POList behind its length, then JobsCurrent.
             const QByteArray poList = QByteArray("20417       4471        ");
             return QList<QByteArray>{le32(poList.size()) + poList + wipFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray poList;
             QByteArray jobs;
             splitArchiveInput(bytes, poList, jobs);
             writeBytes(f.s.paths.POListPath, poList);
             writeBytes(f.s.paths.WipFilePath, jobs);
             CreationSheet sheet;
             sheet.Boxes[0] = QStringLiteral("BARLOW, MARY     PO# 20417");
             sheet.Boxes[1] = QStringLiteral("1234 ELM ST");
             OkayToPrintWithPO(f.s, sheet);
             bool reviewing = false;
             OkayNotADuplicateJob(f.s, sheet, nullptr, {}, reviewing);
         }},
        {"job slots for a new job", [](FuzzStation&) { return QList<QByteArray>{wipFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.WipFilePath, bytes);
             writeBytes(f.s.paths.InvLogPath, le32(501));
             for (const char* typed : {"501", "0", "499", "100000"}) {
                 NewJob job;
                 job.InvNmbr = QString::fromLatin1(typed);
                 CreateJobRecord(f.s, job);
             }
         }},
        // The invoice index and the archive behind it, as a new number is checked
        // against them (the archive past the jobs the index names read itself).
        {"archived numbers for a new job",
         [](FuzzStation&) {
             const QByteArray index = InvoiceIndex{400, -1}.toRecord() + InvoiceIndex{401, -2}.toRecord() +
                                      InvoiceIndex{500, 1}.toRecord();
             return QList<QByteArray>{le32(index.size()) + index + archiveInput()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray index, archive, arc, log;
             splitArchiveInput(bytes, index, archive);
             splitArchiveInput(archive, arc, log);
             writeBytes(f.s.paths.InvNdxPath, index);
             writeBytes(f.s.paths.WipFileArcPath, arc);
             writeBytes(f.s.paths.WipFileLogPath, log);
             for (qint32 number : {0, 400, 401, 402, 500, std::numeric_limits<qint32>::max()})
                 ArchivedJobHoldsNumber(f.s, number);
         }},
        {"date log",
         [](FuzzStation&) {
             const ManagerPasswordVerifier verifier = MakeManagerPasswordVerifier(QStringLiteral("secret"), 1000);
             QByteArray old;
             for (double d : {45000.5, 45100.25, 0.0, 83.0, 69.0, 89.0})
                 old.append(reinterpret_cast<const char*>(&d), sizeof d);
             return QList<QByteArray>{BuildDateLog({45000.5, 45200.75}, verifier), old};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const DateLogContent content = ParseDateLog(bytes);
             writeBytes(f.s.paths.DateLogPath, bytes);
             ReadPasswordHistory(f.s);
             // An old-form file is rewritten with a new slow hash at once: read that way
             // only now and then, so the other inputs get their turn.
             if (content.form != DateLogContent::PasswordForm::CharacterCodes || TagOf(bytes) % 16 == 0)
                 LoadManagerPassword(f.s);
         }},
        {"grace periods", [](FuzzStation&) { return QList<QByteArray>{"2\r\n2\r\n3\r\n5\r\n10\r\n3\r\n7\r\n14\r\n30\r\n1\r\n"}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.GracePeriodsPath, bytes);
             LoadGracePeriods(f.s.paths.GracePeriodsPath, f.t.dialogs);
         }},
        {"unit database file", [](FuzzStation&) { return QList<QByteArray>{unitDatabaseFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QString path = f.s.folders.NetDataFolder + QLatin1Char('/') + UnitInfoDatabase::fileName();
             QFile::remove(path + QStringLiteral(".bak"));
             QFile::remove(path + QStringLiteral("-journal"));
             writeBytes(path, bytes);
             UnitInfoDatabase db(f.s);
             if (db.OpenUnitInfoDatabase()) {
                 try {
                     db.ListUnitsForJob(500, true);
                     db.unitCount();
                     db.findUnitBySerial(QStringLiteral("SER1"));
                     db.listDescriptions(UnitList::Types);
                 } catch (const UnitDbError&) {
                 }
                 db.CloseUnitInfoDatabase();
             }
             db.ReadDropDownLists();
             db.CheckAndKeepCopy();
         }},
        {"map instruction file and mileage rates",
         [](FuzzStation&) {
             const QByteArray map = sampleFile("SAMPLE.map");
             const QByteArray extra = "MappedArea 3 Acme Appliance\r\nTitle Old Mill Rd 2.5 3\r\n"
                                      "WndwPosCntrl 0 0 Hrz 0 9 18 Vrt 0 7 TchPg 2 1\r\n";
             const QByteArray rates = sampleFile("server/Wf/Netdata/MileageRates");
             return QList<QByteArray>{le32(map.size()) + map + rates,
                                      le32(map.size() + extra.size()) + map + extra + "10,35,1.5"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray map;
             QByteArray rates;
             splitArchiveInput(bytes, map, rates);
             writeBytes(f.s.paths.MapFilePath, map);
             writeBytes(f.s.paths.MileageRatesPath, rates);
             ParseMileageRates(rates);
             MapGeometry geometry;
             LoadMapInstrctns(f.s, geometry);
             LoadMapInstrctns(f.s, geometry);
             std::vector<MapPoint> placed;
             for (const char* page : {"101", "107", "", "999", "12.5", "-3", "1e9"})
                 for (const char* letters : {"A", "f", "*", "Q"})
                     if (const std::optional<MapPoint> point = GridToMapPosition(geometry, page, letters, "7", placed))
                         placed.push_back(*point);
             qint16 hrz = geometry.HomeHrz;
             qint16 vrt = geometry.HomeVrt;
             for (const MapPoint& point : placed) {
                 BringPointIntoView(geometry, point, hrz, vrt);
                 if (const std::optional<qint32> d = RoundedDistance(
                         DstncBtwnPnts(double(geometry.HQX) - point.x, double(geometry.HQY) - point.y)))
                     if (const std::optional<QString> miles = CnvrtDstncToShwMiles(geometry, *d))
                         SCallRateForThisDistance(f.s.map, *miles);
             }
             SCallRateForThisGridRef(geometry, f.s.map, "101", "C", "4");
             EstimateTechRoute(geometry, 1, placed);
         }},
        {"unit database check day", [](FuzzStation&) { return QList<QByteArray>{"12/14/2026\r\n"}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(UnitInfoCheckPath(f.s), bytes);
             KeepUnitInfoCopy(f.s);
         }},
        {"time frames", [](FuzzStation&) { return QList<QByteArray>{"7-10\r\n  8-12  \r\n\r\nAny-Tm\r\n", "8-5"}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.TimeFrmsLstPath, bytes);
             QStringList list;
             LoadTimeFrames(list, f.s);
         }},
        {"schedule list, read for display and printed",
         [](FuzzStation&) {
             SchdListEntry line;
             line.InvoiceNumber = 2101;
             line.Name = QStringLiteral("Hartley/Elm");
             line.AppointmentText = QStringLiteral("4/16 THU 8-11");
             line.Tech = QStringLiteral("RM");
             line.GridPage = QStringLiteral("103");
             line.GridColumn = QStringLiteral("D");
             line.GridRow = QStringLiteral("5");
             SchdListEntry waiting = line;
             waiting.Status = schdmark::Waiting;
             waiting.AppointmentText = QStringLiteral("4/14 TUE !");
             return QList<QByteArray>{line.toRecord() + waiting.toRecord() + line.toRecord()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SchdListPath, bytes);
             const ScheduleListRead read = ReadScheduleList(f.s, DisplayOption::Waiting, QStringLiteral("RM"));
             test::RecordingCanvas canvas;
             for (int n = 1; n <= read.lines.size(); ++n)
                 PrintScheduleLine(canvas, n, read.lines.at(n - 1));
             for (const ScheduleLine& line : read.lines)
                 DtTmVal(line.entry.AppointmentText, *f.s.env.clock);
             RemoveWaitingScheduleLines(f.s, TakeFileStamp(f.s.paths.SchdListPath));
         },
         true},
        {"another station's customer database, fetched as one set",
         [](FuzzStation&) { return QList<QByteArray>{customerInput()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QList<QByteArray> parts = splitParts(bytes, 5);
             const QStringList names = {QStringLiteral("CstmrDbs"), QStringLiteral("CmbNmNdx"),
                                        QStringLiteral("CmbAdNdx"), QStringLiteral("CmbTlNdx"),
                                        QStringLiteral("InvNdx")};
             for (int i = 0; i < names.size(); ++i)
                 f.t.writeFile(QStringLiteral("other/CstmrDbs/") + names[i], parts[i]);
             int point = 0;
             FetchCstmrDbaseSet(f.s, f.t.root() + QStringLiteral("/other/CstmrDbs"), {}, point);
         }},
        {"label file memo",
         [](FuzzStation&) {
             return QList<QByteArray>{"\"/srv/wf/Labels.Txt\"\r\n", "\"C:\\Wf\\Lbls\\May.txt\", extra\r\n",
                                      "Labels.Txt, 2\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.folders.LocalDataFolder + QStringLiteral("LblsLoc"), bytes);
             const QString remembered = ReadRememberedLabelFile(f.s);
             // Only the memo's first line is read.
             if (remembered.contains(QLatin1Char('\n')) || remembered.contains(QLatin1Char('\r')))
                 std::abort();
             GetFolderBeforeLastBackslash(remembered);
         }},
        {"published program checksum and the updater's program arguments",
         [](FuzzStation&) {
             return QList<QByteArray>{le32(64 + 12) + Sha256Hex("program") + "  wrenfield\n" +
                                      EncodeProgramArguments({QStringLiteral("--drive"), QStringLiteral("S:=/srv")})
                                          .toUtf8()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QList<QByteArray> parts = splitParts(bytes, 2);
             const QString program = f.t.writeFile(QStringLiteral("srv/wrenfield"), "program");
             f.t.writeFile(QStringLiteral("srv/wrenfield.sha256"), parts[0]);
             QByteArray checked;
             CheckPublishedChecksum(program, &checked);
             DecodeProgramArguments(QString::fromUtf8(parts[1]));
         }},
        {"technician mail file",
         [](FuzzStation&) {
             return QList<QByteArray>{MailFileContent(QStringLiteral("Date: Wednesday, 12/16/2026, 9:05 am"),
                                                      QStringLiteral("Part \"A\", then\r\nthe \",\" rest")),
                                      "\"Date: Sunday, 1/3/2027, 12:40 am\",\"\"\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.folders.EmailFolder + QStringLiteral("GRtoRWAT.001"), bytes);
             for (const QString& name : CountMail(f.s.folders.EmailFolder, QStringLiteral("RW"))) {
                 const MailFileText read = ReadMailFile(f.s.folders.EmailFolder + name);
                 // A text taken apart never holds more than the file did.
                 if (!read.damaged && read.dateLine.size() + read.text.size() > bytes.size())
                     std::abort();
                 MailToTextOf(name, QStringLiteral("RW"));
                 MailReplyQuote(read.text);
             }
         }},
        {"technicians' log-in codes",
         [](FuzzStation& f) {
             FillTechList(f.s.techs, QStringLiteral("Jim Stone, Al Bates"));
             SaveTechCode(f.s, QStringLiteral("JS"), QStringLiteral("4821"), 1);
             SaveTechCode(f.s, QStringLiteral("AB"), QStringLiteral("77001234"), 1);
             return QList<QByteArray>{f.t.readFile(TechCodesPath(f.s))};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             FillTechList(f.s.techs, QStringLiteral("Jim Stone, Al Bates"));
             writeBytes(TechCodesPath(f.s), bytes);
             QStringList faults;
             ParseTechCodes(bytes, &faults);
             CheckTechLogin(f.s, QStringLiteral("JS"), QStringLiteral("4821"));
             TechLoginGateOf(f.s) = PasswordGateState{};
             // A code set over the damaged file keeps what can be read of it.
             SaveTechCode(f.s, QStringLiteral("AB"), QStringLiteral("1234"), 1);
             if (!HasTechCode(f.s, QStringLiteral("AB")))
                 std::abort();
         }},
        // The supplied parts lookup data: Models and Parts (the same bytes as both), and
        // the Brands and Types lists.
        {"parts lookup models and parts",
         [](FuzzStation&) { return QList<QByteArray>{sampleFile("Models"), sampleFile("Parts")}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.ModelsPath, bytes);
             writeBytes(f.s.paths.PartsPath, bytes);
             PartsLookupFiles files(f.s);
             qint64 models = 0, parts = 0;
             files.OpenPartsLookupFiles(models, parts);
             const LookupNameList brands = BrandListOf(sampleFile("Brands"));
             // A run found lies among the listed records, never the last.
             const auto within = [](const LookupMatches& found, qint64 count) {
                 return found.MatchCount == 0 || (found.FirstMatch >= 1 && found.LastMatch < count &&
                                                  found.MatchCount == found.LastMatch - found.FirstMatch + 1);
             };
             for (const char* typed : {"W", "wwa8", " AF-", "Z", "*ET22"}) {
                 const QString text = QString::fromLatin1(typed);
                 if (!within(FindLookupModels(files, text, models, false), models) ||
                     !within(FindLookupParts(files, text, parts, true), parts))
                     std::abort();
             }
             for (qint64 n = 1; n <= std::min<qint64>(models, 6); ++n)
                 for (const qint64 link : files.partsOfModel(n, files.model(n))) {
                     if (link < 1 || link > parts)
                         std::abort();
                     const LookupPartRecord part = files.part(link);
                     files.hasMoreInformation(link, part);
                     files.substituteOf(link, part.SubstituteRecord2);
                     if (PrtsTxtFrmRcrdNmbr(files, brands, link).size() != 82)
                         std::abort();
                 }
             LookupDataStatus(f.s);
             files.ClosePartsLookupFiles();
         }},
        {"parts lookup brand and type lists",
         [](FuzzStation&) { return QList<QByteArray>{sampleFile("Brands"), sampleFile("Types")}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.folders.InstallFolder + QStringLiteral("Brands"), bytes);
             writeBytes(f.s.folders.InstallFolder + QStringLiteral("Types"), bytes);
             const LookupNameList brands = ReadBrandList(f.s);
             const LookupNameList types = ReadTypeList(f.s);
             for (const qint64 index : {qint64(-1), qint64(0), qint64(1), qint64(9), types.size(), qint64(32767)})
                 if (brands.entry(index).size() != BrandEntryWidth || types.entry(index).size() != TypeEntryWidth)
                     std::abort();
         }},
        // The mailing list: its unique passes over damaged customer-database files, and the
        // run that writes the list from them over a sound archive.
        {"mailing list over the customer database", [](FuzzStation&) { return QList<QByteArray>{customerInput()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QList<QByteArray> parts = splitParts(bytes, 5);
             const DataFilePaths& p = f.s.paths;
             const QString paths[] = {p.CstmrDbsPath, p.CmbNmNdxPath, p.CmbAdNdxPath, p.CmbTlNdxPath, p.InvNdxPath};
             for (int i = 0; i < 5; ++i)
                 writeBytes(paths[i], parts[i]);
             QByteArray arc, log;
             for (int i = 0; i < 6; ++i) {
                 ArchivedJobRecord r;
                 r.InvoiceNumber = 500 + i;
                 r.CustomerName = QStringLiteral("HARPER, ANN %1").arg(i);
                 r.CustomerAddress = QStringLiteral("%1 ELM ST").arg(i);
                 r.CustomerCity = QStringLiteral("GOLETA CA 93117");
                 log += le32(arc.size() + 1);
                 arc += r.toBytes();
             }
             writeBytes(f.s.paths.WipFileArcPath, arc);
             writeBytes(f.s.paths.WipFileLogPath, log);
             f.s.catalogue.OpenCstmrDbaseFiles();
             const MailingListResult result = MakeMailingList(f.s);
             // No more candidates than entries, no more lines than candidates.
             const MailingListCounts& c = result.counts;
             if (result.candidates > parts[1].size() / CustomerIndexEntry::Length ||
                 c.written + c.rejected + c.unreadable > result.candidates)
                 std::abort();
         }},
        // The finished forms' definition files, read as the finished-forms window reads them.
        {"finished-form definitions",
         [](FuzzStation&) {
             return QList<QByteArray>{sampleFile("NARDA.FRM"), sampleFile("GENERIC.FRM"),
                                      "0,1,0,0,0,1,1,0,0,0\r\n\"T\",1,2,3,4,5,\"Arial\",8,True,0,\"x, y\",1,0\r\n"
                                      "1,2,3,4\r\n1,2,3,4,5,\"Arial\",8,0,0,\"Label\"\r\n"};
         },
         [](FuzzStation&, const QByteArray& bytes) {
             const FormDefinition d = ReadFormDefinition(bytes);
             if (d.refused && !(d.frames.empty() && d.plainBoxes.empty() && d.labels.empty()))
                 std::abort();
             // Nothing beyond a section's table is to be made, and what is made lies on the
             // surface at a keyboard place.
             const auto check = [&d](const auto& section, std::size_t table) {
                 for (std::size_t n = 0; n < section.size(); ++n) {
                     if (!section[n])
                         continue;
                     const ElementLook& l = section[n]->look;
                     if (n >= table || section[n]->TabIndex < 0 || section[n]->TabIndex >= KeyboardPositions
                         || l.Left < 0 || l.Top < 0 || l.Left + l.Width > d.surfaceWidth
                         || l.Top + l.Height > d.surfaceHeight)
                         std::abort();
                 }
             };
             check(d.plainBoxes, PlainBoxTable);
             check(d.partsBoxes, OtherBoxTable);
             check(d.multiBoxes, OtherBoxTable);
             check(d.checkBoxes, OtherBoxTable);
             if (d.frames.size() > std::size_t(FrameLabelLimit) || d.labels.size() > std::size_t(FrameLabelLimit)
                 || d.surfaceWidth > LargestSurface || d.surfaceHeight > LargestSurface)
                 std::abort();
             if (KeyboardOrder(d).size() > std::size_t(KeyboardPositions))
                 std::abort();
             PartsRowsFor(d.counts.PartsBoxCount);
         }},
        // The stock catalogue's supplement, the suppliers, the hand-edited truck list
        // and the inventory's Sort/Check over a damaged list and index.
        {"stock supplement", [](FuzzStation&) { return QList<QByteArray>{sampleFile("server/Wf/Netdata/StckAux")}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.StckAuxPath, bytes);
             for (qint32 n : {1, 2, 12, 13})
                 ReadStockAux(f.s, n).toRecord();
             // The catalogue window's panel: each item's supplement under its mark, as
             // its boxes show it.
             writeBytes(f.s.paths.StckListPath, sampleFile("server/Wf/Netdata/StckList"));
             for (qint64 n : {1, 2, 12, 13})
                 SupplementBoxTexts(ReadSupplement(f.s, n).aux);
         }},
        {"supplier list", [](FuzzStation&) { return QList<QByteArray>{sampleFile("server/Wf/Netdata/SpplrLst")}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SpplrLstPath, bytes);
             if (ReadSupplierList(f.s).size() > bytes.size() / SupplierListEntry::Length)
                 std::abort();
         }},
        {"truck list",
         [](FuzzStation&) {
             return QList<QByteArray>{sampleFile("server/Wf/Netdata/Trucks"),
                                      "One, Two, Three, Four\r\nVan, x, AB\r\nOdd, 99999, CD\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             FillTechList(f.s.techs, QStringLiteral("Rick Moreno, Lena Ortiz"));
             writeBytes(f.s.paths.TrucksPath, bytes);
             TruckTable trucks = GetTruckInfo(f.s);
             if (trucks.TruckCount > TruckTable::MostTrucks)
                 std::abort();
             StockListRecord item;
             item.Sto = QStringLiteral("SU");
             item.Trk = QStringLiteral("2");
             for (const char* location : {"AL", "OF", "RM", "LO", "ZZ"}) {
                 QString type;
                 GetTruckVariablesPerItem(f.s, trucks, QString::fromLatin1(location), type);
                 GetMinRqrd(f.s, trucks, item, QString::fromLatin1(location), type, true);
             }
             // The Trucks form's reading (a file in no readable state is refused): every
             // line after the first a listing, as it stands; written back and read
             // again, the same listings.
             const TruckListRead read = ReadTruckList(f.s);
             if (read.result != TruckListRead::Read)
                 return;
             if (read.content.listings.size() > bytes.count('\n') + 1)
                 std::abort();
             SaveTruckList(f.s, read.content);
             const TruckListRead again = ReadTruckList(f.s);
             if (!read.content.listings.isEmpty() && again.content.listings.size() != read.content.listings.size())
                 std::abort();
         }},
        {"inventory sort", [](FuzzStation&) { return QList<QByteArray>{sampleFile("server/Wf/Netdata/IList")}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             FillTechList(f.s.techs, QStringLiteral("Rick Moreno, Lena Ortiz"));
             writeBytes(f.s.paths.IListPath, bytes);
             writeBytes(f.s.paths.StckIndxPath, sampleFile("server/Wf/Netdata/StckIndx"));
             bool nothingNeeded = true;
             CheckInventorySorted(f.s, nothingNeeded);
             const InventorySortOutcome outcome = SortCheckInventory(f.s);
             if (outcome.kept > bytes.size() / InventoryListRecord::Length)
                 std::abort();
         }},
        // The parts ordering window's line list over damaged request and box files: every
        // view built, its links past the end emptied, and the window's writes on its lines.
        {"parts ordering line list",
         [](FuzzStation&) { return QList<QByteArray>{partsRequestFile() + partsProcessFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             const qsizetype split = std::min<qsizetype>(bytes.size(), 2 * PartsRequestRecord::Length);
             writeBytes(f.s.paths.PrtsRqstPath, bytes.left(split));
             writeBytes(f.s.paths.PrtsPrcsPath, bytes.mid(split));
             PartsLineList list;
             for (int view = 0; view < partsview::Count; ++view)
                 list = CreatePartsLineList(f.s, view, view == partsview::FindInvoice ? QStringLiteral("700") : QString());
             list = CreatePartsLineList(f.s, partsview::AllItems, QString());
             // Every link left points into the box file.
             if (!CreatePartsLineList(f.s, partsview::AllItems, QString()).corruptRequests.isEmpty())
                 std::abort();
             for (const PartsLine& line : list.lines) {
                 if (line.LineBoxRecord > list.boxCount)
                     std::abort();
                 PartsRowTexts row;
                 row.txtRef = PartsBoxReference(line.invoice, line.requestNumber, line.LineBox);
                 row.txtInqDt = QStringLiteral("4/2/26 9:05 am");
                 RecordPartsLine(f.s, line, row, line.invoice > 0 ? line.invoice : 1);
             }
             if (!list.lines.isEmpty()) {
                 AddPartsInquiryBox(f.s, list.lines.front());
                 DeletePartsInquiryBox(f.s, list.lines.back());
                 MarkPartsRequestForArchive(f.s, list.lines.front());
             }
         }},
        // The mini survey's record over JbsCrtdQ as it stands: the line it leaves is whole.
        {"mini survey counts",
         [](FuzzStation&) {
             return QList<QByteArray>{"57,12,3,1,6,2,4\r\n", "1,,,,,,\r\n", "3,1\r\n", "9,x,,,,,,,\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.JbsCrtdQPath, bytes);
             MiniSurveyAnswers answers;
             answers.NewJobAnswer = answers.OtherAnswer = 1;
             RecordMiniSurveyCounts(f.s, answers);
             if (!ReadJobsCreatedCountsLine(QString::fromLatin1(f.t.readFile(f.s.paths.JbsCrtdQPath).chopped(2))).whole)
                 std::abort();
         }},
        // The rates of earnings as they stand: every line read or numbered as unreadable,
        // a person looked up, the rates window's list taking the lines, and a save of
        // what was read leaves a file read whole.
        {"rates of earnings",
         [](FuzzStation&) {
             return QList<QByteArray>{"Ann Lee, Hourly, 12.50, CmmPlus, .1, .2, .3, .4, Y\r\nBob Ray, , , , , , , , "
                                      "\r\nMary Ann Lee\r\nAl Long, , , CmmOnly, .1, , , , N\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QString& path = f.s.paths.ErngsRtPath;
             writeBytes(path, bytes);
             const EarningsRatesFile file = ReadEarningsRatesFile(path);
             EarningsRates rates;
             GetEarningsRates(f.s, QStringLiteral("AL"), rates);
             PersonRatesTable table = PersonRatesTable::FromLists(f.s.stations, f.s.techs);
             table.take(file);
             if (table.changed())
                 std::abort();
             QList<EarningsRatesPerson> people;
             for (const EarningsRatesLineRead& line : file.lines)
                 if (line.readable && !line.name.isEmpty())
                     people.append({line.name, line.entry, line.entry});
             SaveEarningsRates(f.s, people);
             if (!ReadEarningsRatesFile(path).unreadableLines.isEmpty())
                 std::abort();
         }},
        // A person's time log as the time clock and the wages report read it: every unreadable
        // line named with its number, the report made or told, and an append after the
        // last line read leaving that line and the new one whole.
        {"time log",
         [](FuzzStation&) {
             return QList<QByteArray>{"\"12/14/26 08:00\",\"In\"\r\n\"12/14/26 12:00\",\"Out\"\r\n\"12/14/26 "
                                      "13:00\",\"In\"\r\n\"12/14/26 17:30\",\"Out\"\r\n\"Unknown\",\"In\"\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QString path = *TimeLogPath(f.s, QStringLiteral("AL"));
             writeBytes(path, bytes);
             const TimeLogRead log = ReadTimeLog(path);
             const QString message = UnreadableTimeLogMessage(path, log);
             // The message names the lines in their order: each one is looked for past
             // the one before, so a log of many thousand bad lines is checked in one pass.
             qsizetype named = 0;
             for (const TimeLogEntry& entry : log.entries) {
                 if (entry.lineNumber < 1)
                     std::abort();
                 if (!entry.readable &&
                     (named = message.indexOf(QStringLiteral(", line %1:").arg(entry.lineNumber), named)) < 0)
                     std::abort();
             }
             // The wages report over the whole log: lines, or a message and none, and a
             // shortened range only to a day inside it.
             const QDate from(2026, 12, 1), to(2026, 12, 31);
             for (const char* basis : {"Hourly", "Weekly"}) {
                 const int told = int(f.t.dialogs.transcript().size());
                 const WageTally tally =
                     TallyTimeLog(*f.s.env.clock, *f.s.env.dialogs, path, QLatin1String(basis), 12.5, from, to);
                 if (tally.lines.isEmpty() && int(f.t.dialogs.transcript().size()) == told)
                     std::abort();
                 if (tally.endShortened && !tally.lastClosedDay.isNull() &&
                     (tally.lastClosedDay < from || tally.lastClosedDay > to))
                     std::abort();
             }
             const QString last = log.entries.isEmpty() ? QString() : log.entries.last().word;
             if (!AppendTimeLogLines(f.s, path, {TimeLogEntry{QStringLiteral("12/16/26 09:00"), TimeLogIn}}, last))
                 std::abort();
             const TimeLogRead after = ReadTimeLog(path);
             if (after.entries.isEmpty() || !after.entries.last().readable ||
                 after.entries.last().stamp != QStringLiteral("12/16/26 09:00"))
                 std::abort();
         }},
        // The finished forms' gathering of one job: the bytes as the jobs in progress (the
        // first slot gathered, its history's visit, completion and sale lines read) and,
        // cut, as the sales journal the sale is looked up in. A failing step is noted at
        // one of its points; every value fits the boxes it fills.
        {"finished-form gathering",
         [](FuzzStation&) {
             JobRecord job = jobWith(700);
             job.CustomerName = QStringLiteral("MAYTAG SMITH, JO  #4411");
             job.LocationName = QStringLiteral("SMITH, JOHN");
             job.History = QStringLiteral("4/13/26 9:00: OF Job created\r\n4/14/26 11:42: AB there Tue 4/14, 9:15 to "
                                          "11:30, fixed, used 1 PN100 from stock, Job Cmpltd.\r\n4/15/26 8:00: OF "
                                          "rcrdd paid cmpltn in SlsJrnl, ttl $120.50");
             return QList<QByteArray>{job.toRecord() + salesJournalFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.WipFilePath, bytes.left(JobRecord::Length));
             writeBytes(f.s.paths.SlsJrnlPath, bytes.mid(JobRecord::Length));
             const std::optional<JobPrintSource> job = ReadFinishedFormJob(f.s, QStringLiteral("CurrentWip"), 1);
             if (!job)
                 return;
             for (FinishedFormType type : {FinishedFormType::Generic, FinishedFormType::Narda}) {
                 const FinishedFormValues v = GatherFinishedFormValues(f.s, *job, type, QStringLiteral("700"),
                                                                       JobPrintSettings());
                 for (const GatheringFailure& failure : v.Failures)
                     if (failure.Point < 3 || failure.Point > 14)
                         std::abort();
                 if (!std::isfinite(v.SaleTotal) || !std::isfinite(v.Tax) || v.WorkNotes.size() > JobRecord::HistoryWidth)
                     std::abort();
                 if (type == FinishedFormType::Generic && v.CustomerName.size() > 70 && !v.PoNumber.isEmpty())
                     std::abort();
             }
         }},
        // The finished forms' saved layout as Load Item reads it from the claims folder: a
        // sound read writes back the same file, a damaged one is a defect at a line of it.
        {"finished-form saved layout",
         [](FuzzStation&) {
             return QList<QByteArray>{"TextBoxes-Plain 3\r\nSmith\r\n\r\n1,250.00\r\nTextBoxes-MultiLine 1\r\n"
                                      "AB][CD\r\nTextBoxes-Parts 2\r\n2\r\n\r\nCheckBoxes 2\r\n 1 \r\n 0 \r\n",
                                      "TextBoxes-Plain 1\r\nx\r\nTextBoxes-MultiLine 0\r\nTextBoxes-Parts 0\r\n"
                                      "CheckBoxes 0\r\n"};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QString path = f.s.folders.InvcClmsFolder + SavedLayoutFileName(QStringLiteral("12345"),
                                                                                    QStringLiteral("Narda"));
             writeBytes(path, bytes);
             const SavedLayoutRead read = ReadSavedLayout(readWholeFile(path));
             const SavedLayout& l = read.layout;
             const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
             if (l.plainBoxes.size() + l.multiBoxes.size() + l.partsBoxes.size() + qsizetype(l.checkBoxes.size()) > lines)
                 std::abort();
             if (read.defect) {
                 if (read.defectLine < 1 || read.defectLine > lines + 1)
                     std::abort();
                 return;
             }
             const SavedLayoutRead again = ReadSavedLayout(WriteSavedLayout(l));
             if (again.defect || again.layout.plainBoxes != l.plainBoxes || again.layout.partsBoxes != l.partsBoxes ||
                 again.layout.checkBoxes != l.checkBoxes)
                 std::abort();
         }},
        // The first processor's claim writer over random box texts: the bytes hold the
        // check boxes ("0"/"1" each), then the texts of plain boxes 0 to 44, multi-line
        // boxes 0 and 1, the 49 parts cells and the three extra boxes, separated by
        // 0x1E. Every record is one line of exactly 200 single-byte characters.
        {"first processor's claim from box texts",
         [](FuzzStation&) {
             const ClaimFormBoxes b = test::FilledClaimForm();
             QStringList texts{QStringLiteral("0010")};
             for (const auto* boxes : {&b.plain, &b.multi, &b.parts})
                 for (const auto& [index, text] : *boxes)
                     texts << text;
             for (const QString& extra : b.extras)
                 texts << extra;
             // The same with typed line breaks and tabs in every box.
             QStringList broken = texts;
             for (qsizetype i = 1; i < broken.size(); ++i)
                 broken[i] = broken[i].left(3) + QStringLiteral("\r\n\t") + broken[i].mid(3) + QLatin1Char('\n');
             return QList<QByteArray>{toCp1252(texts.join(QChar(0x1E))), toCp1252(broken.join(QChar(0x1E)))};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const QList<QByteArray> texts = bytes.split('\x1e');
             ClaimFormBoxes b;
             qsizetype k = 0;
             const auto next = [&] { return k < texts.size() ? fromCp1252(texts[k++]) : QString(); };
             const QString checks = next();
             for (int i = 0; i < 4; ++i)
                 b.checks[i] = checks.mid(i, 1) == QLatin1String("1");
             for (int i = 0; i <= 44; ++i)
                 b.plain[i] = next();
             for (int i = 0; i < 2; ++i)
                 b.multi[i] = next();
             for (int i = 0; i < 49; ++i)
                 b.parts[i] = next();
             for (QString& extra : b.extras)
                 extra = next();
             const ClaimWriting claim = WriteMaytagClaim(b, *f.s.env.clock);
             if (claim.lines.size() < 2)
                 std::abort();
             for (const QString& line : claim.lines)
                 if (line.size() != maytagclaim::RecordLength || toCp1252(line).size() != maytagclaim::RecordLength ||
                     line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r')))
                     std::abort();
         }},
        // The second and third processors' claim writers over random box texts
        // (lineClaimSeeds): one line of 2396 and of 3351 single-byte characters.
        {"second processor's claim from box texts", [](FuzzStation&) { return lineClaimSeeds(); },
         [](FuzzStation& f, const QByteArray& bytes) {
             checkClaimLine(WriteServiceBenchClaim(lineClaimBoxes(bytes), *f.s.env.clock), servicebenchclaim::LineLength);
         }},
        {"third processor's claim from box texts", [](FuzzStation&) { return lineClaimSeeds(); },
         [](FuzzStation& f, const QByteArray& bytes) {
             checkClaimLine(WriteKeyPrestigeClaim(lineClaimBoxes(bytes), *f.s.env.clock), keyprestigeclaim::LineLength);
         }},
        // The job-source results over damaged AdList and JobSourc (AdList behind its
        // length): a record cut short and the corruption are each told once, and a
        // counted survey gives its seven pages drawn and printed.
        {"job-source survey results",
         [](FuzzStation&) {
             const QByteArray ads = QByteArray("Half Page Trade Listing").leftJustified(43, ' ') + "\r\n" +
                                    QByteArray("Bright Star Display").leftJustified(43, ' ') + "\r\n";
             QByteArray answers;
             for (const char* a : {"PD120126N50Half Page Trade Listing", "PD120326N88Bright Star Display",
                                   "PD120526N10", "PD120726N50A typed flyer", "PD121026C00", "PD121126R00"})
                 answers += QByteArray(a).leftJustified(56, ' ');
             return QList<QByteArray>{le32(ads.size()) + ads + answers, le32(ads.size()) + ads + answers.left(80)};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray ads;
             QByteArray answers;
             splitArchiveInput(bytes, ads, answers);
             writeBytes(f.s.paths.AdListPath, ads);
             writeBytes(f.s.paths.JobSourcPath, answers);
             writeBytes(f.s.paths.JbsCrtdQPath, "9,2,1,0,1,0,1\r\n");
             f.t.dialogs.clear();
             JobSourceTallies tallies;
             if (RunJobSourceCount(f.s, false, tallies) == JobSourceCountEnd::Counted) {
                 JobSourceKeptValues kept;
                 for (int page = 1; page <= JobSourcePageCount; ++page) {
                     const JobSourcePage shown = ComputeJobSourcePage(page, tallies, kept);
                     test::RecordingCanvas printer;
                     DrawJobSourcePage(printer, shown, true);
                 }
             }
             int cut = 0;
             int corrupt = 0;
             for (const QString& text : f.t.dialogs.texts()) {
                 cut += text.contains(QLatin1String("is cut short")) ? 1 : 0;
                 corrupt += text.contains(QLatin1String("There's a corruption")) ? 1 : 0;
             }
             if (cut > 2 || corrupt > 1)
                 std::abort();
         },
         true},
        // The funds partition log as the funds window reads it and the partition update
        // writes it back under FndsJrnl's write section (the same bytes, whatever the tags
        // hold), a counter not known counted again; and the funds journal's look-ups.
        {"funds partition log",
         [](FuzzStation&) {
             FundsPartitionLog log;
             log.CurrentAreaPartition = 2;
             log.ChecksCnt.setCount(1);
             log.BnkcrdCnt.setCount(40000);
             log.FiledCnt = 3;
             return QList<QByteArray>{log.toRecord(), log.toRecord().left(10) + fundsJournalFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.FndsLogPath, bytes.left(FundsPartitionLog::Length));
             writeBytes(f.s.paths.FndsJrnlPath, bytes.mid(FundsPartitionLog::Length));
             const FundsPartitionLog log = ReadFundsPartitionLog(f.s);
             if (log.partition() < 1)
                 std::abort();
             {
                 ExclusiveWriteSection section(f.s, f.s.paths.FndsJrnlPath);
                 WriteFundsPartitionLog(f.s, section, log);
             }
             if (ReadFundsPartitionLog(f.s).toRecord() != log.toRecord())
                 std::abort();
             if (log.BnkcrdCnt.count() < 0)
                 CountFundsEntriesBefore(f.s, log.partition(), {FundsKind::Bankcard});
             const FundsJournalEntry first = ReadFundsJournalEntry(f.s, 1);
             FundsKindText(first.Kind, first.CheckNumber);
             SumFundsForInvoice(f.s, first.InvNmbr, 1000);
             SumFundsForInvoice(f.s, first.Name, 1000);
             NextDepositNumber(f.s, FundsKind::ChecksDeposited);
         }},
        // The sales journal's check of its newest entries as the sales entry window makes
        // it: a damaged journal is told (corruption, a torn tail), never a crash.
        {"sales journal check", [](FuzzStation&) { return QList<QByteArray>{salesJournalFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SlsJrnlPath, bytes);
             const bool sound = RunSalesJournalCheck(f.s);
             const SalesJournalCheck check = CheckNewestSalesJournalEntries(f.s);
             if (sound == check.corrupt || f.t.dialogs.transcript().size() > 2)
                 std::abort();
             const qint64 count = SalesJournalCount(f.s);
             for (qint64 n = std::max<qint64>(1, count - 2); n <= count; ++n)
                 SalesEntryRecordedDate(ReadSalesJournalEntry(f.s, n), f.t.clock);
         }},
        // The recording of a sales session over a damaged receivable, department
        // assignments and export: the bytes cut into ARFile's first record, DeptAsnd's
        // first two and the export after them. The abbreviated pay code 3 line is in the
        // journal once, its receivable paid only while it carries the invoice (told
        // otherwise), and its row ends the export as a whole line of its own.
        {"sales recording",
         [](FuzzStation&) {
             AccountsReceivableRecord owed;
             owed.InvDate = QStringLiteral("040126");
             owed.InvNmbr = 700;
             owed.TtlSld = 120.5f;
             owed.Name = QStringLiteral("Paid Cust");
             const QByteArray departments = DepartmentAssignment{700, QStringLiteral("KITCHEN")}.toRecord() +
                                            DepartmentAssignment{701, QStringLiteral("LAUNDRY")}.toRecord();
             SalesSessionLine before;
             before.date = QStringLiteral("040126");
             before.technician = QStringLiteral("OF");
             before.customerName = QStringLiteral("Say \"Hi\", Jo");
             before.total = Currency::fromDouble(5);
             before.payCode = SalesJournalEntry::Discount;
             const QByteArray exported = (SalesExportHeader() + QStringLiteral("\r\n") +
                                          SalesExportRow(before, QStringLiteral("None Fnd")) + QStringLiteral("\r\n"))
                                             .toLatin1();
             return QList<QByteArray>{owed.toRecord() + departments + exported};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             constexpr int Departments = 2 * departments::AssignmentLength;
             writeBytes(f.s.paths.ARFilePath, bytes.left(AccountsReceivableRecord::Length));
             writeBytes(f.s.paths.DeptAsndPath, bytes.mid(AccountsReceivableRecord::Length, Departments));
             writeBytes(f.s.paths.DeptListPath, QByteArray());
             writeBytes(f.s.paths.SlsJrnlPath, QByteArray());
             writeBytes(SalesExportPath(f.s), bytes.mid(AccountsReceivableRecord::Length + Departments));
             f.s.net.AllowDivergentSalesTax = true;
             f.s.net.Departmentalize = true;
             QList<SalesSessionLine> lines(1);
             SalesSessionLine& line = lines[0];
             line.date = QStringLiteral("041526");
             line.technician = QStringLiteral("AB");
             line.customerName = QStringLiteral("Paid");
             line.invoice = 700;
             line.labour = line.total = Currency::fromDouble(120.5);
             line.payCode = SalesJournalEntry::FinalPayment;
             line.receivableRecord = 1;
             line.zipCode = QStringLiteral("97401");
             const bool carried = ReceivableCount(f.s) >= 1 && ReadReceivable(f.s, 1).InvNmbr == 700;
             const qint64 exportedBefore = f.t.readFile(SalesExportPath(f.s)).size();
             const SalesRecordingResult result = RecordSalesEntries(f.s, lines, {});
             f.s.net = NetSettings();
             // A file that cannot be read stops the recording, told; the line waits.
             if (result == SalesRecordingResult::Stopped) {
                 if (f.t.dialogs.transcript().isEmpty() || lines[0].recordedStage == FullyRecorded)
                     std::abort();
                 return;
             }
             if (result != SalesRecordingResult::Recorded || SalesJournalCount(f.s) != 1 ||
                 lines[0].recordedStage != FullyRecorded)
                 std::abort();
             if (carried ? ReadReceivable(f.s, 1).PdToDt != 120.5f : f.t.dialogs.transcript().size() != 1)
                 std::abort();
             // The row starts a line of its own (after a break ending a torn row).
             const QByteArray exported = f.t.readFile(SalesExportPath(f.s));
             qsizetype at = exportedBefore;
             if (exported.mid(at, 2) == "\r\n" && at > 0 && exported.at(at - 1) != '\n')
                 at += 2;
             const QByteArray added = exported.mid(at);
             if ((at > 0 && exported.at(at - 1) != '\n') || !added.endsWith("\r\n") ||
                 !added.startsWith("\"041526\",\"AB\",\"Paid\",700,0,0,0,120.5,0,120.5,3,"))
                 std::abort();
         }},
        // The inventory window's pages, the void of a usage (IJrnl newest first) and a new
        // supplier (SpplrLst read for its abbreviation), over one damaged file in each place.
        {"inventory displays and entries",
         [](FuzzStation&) {
             InventoryJournalRecord usage;
             usage.PartNumber = QStringLiteral("WP12");
             usage.From = QStringLiteral("JB");
             usage.To = QStringLiteral("$$");
             usage.Quantity = 2;
             usage.Value = 9;
             SupplierListEntry supplier;
             supplier.Abbreviation = QStringLiteral("ABC");
             supplier.Name = QStringLiteral("Appliance Parts");
             return QList<QByteArray>{inventoryListFile(), usage.toRecord() + usage.toRecord(), supplier.toRecord()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             for (const QString* path : {&f.s.paths.IListPath, &f.s.paths.IJrnlPath, &f.s.paths.StckListPath,
                                         &f.s.paths.SpplrLstPath})
                 writeBytes(*path, bytes);
             FuzzInventorySurface surface;
             InventoryState state;
             state.SlctdTrck = QStringLiteral("JB");
             state.InventoryRecordCount = bytes.size() / InventoryListRecord::Length;
             state.JournalRecordCount = qint32(bytes.size() / InventoryJournalRecord::Length);
             state.PageCount = state.CurrentPage = 1;
             ShowInventoryPage(f.s, state, surface);
             ShowJournalPage(f.s, state, surface);
             state.NeedsStockRecord = {1};
             state.SortRecordNumbers = {1};
             state.NeedsCount = state.EntryCnt = 1;
             DisplayNeeds(f.s, state, surface);
             ShowOfficeQuantities(f.s, state, surface);
             state.PickedUnits = {PickedUnit{1, 0, QStringLiteral("AB100"), {}, 0, 0}};
             ShowTransferParticulars(f.s, state, surface);
             CancelUsage(f.s, state, 1);
             state.SpplrAbrv = QStringLiteral("abc");
             state.SpplrNm = QStringLiteral("Another");
             AppendSupplier(f.s, state);
         },
         true},
        // The restock needs (the counting walk over StckIndx and IList), one item by
        // location, the cost of a unit (IList, then IJrnl newest first) and both prints
        // of the needs, over one damaged file in each place.
        {"restock needs and cost",
         [](FuzzStation&) {
             InventoryJournalRecord receipt;
             receipt.PartNumber = QStringLiteral("WP12");
             receipt.From = QStringLiteral("ABC");
             receipt.To = QStringLiteral("OF");
             receipt.Quantity = 4;
             receipt.Value = 100;
             return QList<QByteArray>{inventoryListFile(), stockIndexFile(), receipt.toRecord() + receipt.toRecord()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             for (const QString* path : {&f.s.paths.IListPath, &f.s.paths.IJrnlPath, &f.s.paths.StckIndxPath,
                                         &f.s.paths.StckListPath})
                 writeBytes(*path, bytes);
             FuzzInventorySurface surface;
             InventoryState state;
             for (const char* location : {"AL", "JB", "OF"})
                 if (GetRstckNeeds(f.s, state, surface, QString::fromLatin1(location), true) == NeedsBuilt::Shown) {
                     test::RecordingCanvas list;
                     PrintRestockList(f.s, state, list);
                     state.NeedsOrderQuantity.fill(1);
                     test::RecordingCanvas order;
                     PrintRestockOrder(f.s, state, order);
                 }
             ShowItmQtyByLctn(f.s, state, surface, ReadStockItem(f.s, 1));
             for (const char* part : {"WP12", "ab", "WP12            "})
                 GetLastItemCost(f.s, QString::fromLatin1(part));
         },
         true},
        // The office-count correction list (the counting walk over StckIndx and IList),
        // shown and recorded with every line's count changed by one, and the change of a
        // truck's technician (a block scan of IList rewriting units in place), over one
        // damaged file in each place.
        {"inventory corrections",
         [](FuzzStation&) { return QList<QByteArray>{inventoryListFile(), stockIndexFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             for (const QString* path : {&f.s.paths.IListPath, &f.s.paths.IJrnlPath, &f.s.paths.StckIndxPath,
                                         &f.s.paths.StckListPath})
                 writeBytes(*path, bytes);
             FuzzInventorySurface surface;
             InventoryState state;
             BuildCorrectionList(f.s, state);
             ShowOfficeQuantities(f.s, state, surface);
             for (int k = 1; k <= state.NeedsCount; ++k) {
                 const qint32 office = EntryAt(state.NeedsOnHand, k);
                 SetEntryAt(state.NeedsOrderQuantity, k, qint16(office == 0 ? 1 : office - 1));
             }
             RecordCorrectionList(f.s, state);
             ReassignTruck(f.s, QStringLiteral("jb"), QStringLiteral("AB"));
             ReassignTruck(f.s, QStringLiteral("OF"), QStringLiteral("JB"));
         },
         true},
        // The inventory reviews: the journal paged by part and by truck both ways (pages never
        // overlapping, every walk ending), the counts at a location, the total value, the
        // count sheet and the labels, over one damaged file in each place.
        {"inventory reviews",
         [](FuzzStation&) {
             QByteArray journal;
             for (int r = 1; r <= 30; ++r) {
                 InventoryJournalRecord m;
                 m.PartNumber = QString::fromLatin1(r % 2 ? "WP12" : "AB100");
                 m.From = QStringLiteral("OF");
                 m.To = QString::fromLatin1(r % 3 ? "JB" : "$$");
                 m.Quantity = qint16(r % 4);
                 m.Value = float(r);
                 journal += m.toRecord();
             }
             return QList<QByteArray>{journal, inventoryListFile(), stockIndexFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             for (const QString* path : {&f.s.paths.IJrnlPath, &f.s.paths.IListPath, &f.s.paths.StckIndxPath,
                                         &f.s.paths.StckListPath})
                 writeBytes(*path, bytes);
             FuzzInventorySurface surface;
             InventoryState state;
             state.SlctdTrck = QStringLiteral("JB");
             for (const bool byPart : {true, false}) {
                 state.JournalPartNumber = QStringLiteral("WP12");
                 StartJournalReview(f.s, state);
                 const auto page = [&](int direction) {
                     return byPart ? PageJrnlByPart(f.s, state, surface, direction)
                                   : PageJrnlByTech(f.s, state, surface, direction);
                 };
                 // Toward older movements every line is below the one before it and
                 // below every line of the pages before. Paging stops after PagesEachWay
                 // each way, as a clerk's would: a journal lengthened to thousands of pages
                 // only repeats its lines there, at the cost of drawing every one.
                 constexpr int PagesEachWay = 100;
                 qint64 below = qint64(state.JournalRecordCount) + 1;
                 int pages = 0;
                 while (pages < PagesEachWay && page(-1)) {
                     for (int l = 1; l <= InventoryState::PageLines && state.LineRecords[size_t(l)] != 0; ++l) {
                         if (state.LineRecords[size_t(l)] >= below)
                             std::abort();
                         below = state.LineRecords[size_t(l)];
                     }
                     if (++pages > state.JournalRecordCount + 1)
                         std::abort();
                 }
                 for (pages = 0; pages < PagesEachWay && page(1);)
                     if (++pages > state.JournalRecordCount + 1)
                         std::abort();
             }
             for (const char* location : {"AL", "JB", "OF"}) {
                 state.SlctdTrck = QString::fromLatin1(location);
                 BuildStockQuantities(f.s, state);
                 if (state.EntryCnt > bytes.size() / StockListIndexRecord::Length)
                     std::abort();
                 test::RecordingCanvas sheet;
                 PrintCountSheet(f.s, state, QString(), sheet);
                 if (LabelsForLocation(f.s, state.SlctdTrck).count > bytes.size() / InventoryListRecord::Length)
                     std::abort();
             }
             TotalInventoryValue(f.s);
         },
         true},
        // The parts archive's two readers, each entry through its log, and the archive
        // search over both with the block scans.
        {"parts request archive", [](FuzzStation&) { return QList<QByteArray>{soundPartsArchive()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writePartsArchiveInput(f, bytes);
             PartsAuxiliaryOpen open(f.s.catalogue);
             const qint64 count = ArchivedPartsRequestCount(f.s.catalogue);
             for (qint64 k = 0; k <= std::min<qint64>(count + 1, 40); ++k)
                 ReadArchivedPartsRequest(f.s, k);
         }},
        {"parts box archive", [](FuzzStation&) { return QList<QByteArray>{soundPartsArchive()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writePartsArchiveInput(f, bytes);
             PartsAuxiliaryOpen open(f.s.catalogue);
             const qint64 count = ArchivedPartsProcessCount(f.s.catalogue);
             for (qint64 k = 0; k <= std::min<qint64>(count + 1, 40); ++k)
                 ReadArchivedPartsProcess(f.s, k);
         }},
        {"parts archive search", [](FuzzStation&) { return QList<QByteArray>{soundPartsArchive()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writePartsArchiveInput(f, bytes);
             PartsAuxiliaryOpen open(f.s.catalogue);
             for (const int view : {partsview::FindPartNumber, partsview::FindCustomer, partsview::FindInvoice}) {
                 PartsArchiveSearch search(f.s.catalogue, view, QStringLiteral("wp"));
                 while (search.next() != PartsArchiveSearch::Step::Done) {
                 }
             }
         }},
        // The finished form's parts-used table: the visit lines' stock uses looked up in a
        // damaged stock index and catalogue, priced both ways; the received orders of the
        // current request and box files; those of the archive. No cell is ever added.
        {"parts table stock uses",
         [](FuzzStation&) {
             StockListRecord item;
             item.Oem = QStringLiteral("WP12");
             item.Description = QStringLiteral("DRAIN PUMP");
             item.Retail = QStringLiteral("1,012.50");
             return QList<QByteArray>{stockIndexFile() + item.toRecord(), stockIndexFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const qsizetype split = std::min<qsizetype>(bytes.size(), 3 * StockListIndexRecord::Length);
             writeBytes(f.s.paths.StckIndxPath, bytes.left(split));
             writeBytes(f.s.paths.StckListPath, bytes.mid(split));
             writeBytes(f.s.paths.IListPath, bytes.mid(split));
             const QString history = QStringLiteral(
                 "4/13/26 11:40: JB there Mon 4/13, 9:15 to 11:30, used 1 WP12 and 2 WP1234s from stock\r\n"
                 "4/14/26 11:40: JB there Tue 4/14, 9:15 to 11:30, used 3 WP12 from OF stock and 1 DRAIN from stock");
             for (const bool narda : {false, true}) {
                 PartsUsedTable table = PartsUsedTable::ofShape(2, 9);
                 AddStockUsedParts(f.s, table, history, narda);
                 if (table.Cells.size() != 9)
                     std::abort();
                 SettlePartsTotal(f.s, table, narda, 12.5);
             }
         }},
        {"parts table orders",
         [](FuzzStation&) {
             PartsRequestRecord request;
             request.InvNmbr = 700;
             request.Description = QStringLiteral("door gasket");
             request.LineLinks = {1, 2, 3, 0, 0, 0, 0, 0};
             QByteArray boxes;
             for (const char* part : {"WP-1", "wp-1", "WP-2"}) {
                 PartsProcessRecord box;
                 box.InvNmbr = 700;
                 box.PartNumber = QString::fromLatin1(part);
                 box.Received = 46100;
                 box.Sold = 12.5f;
                 box.Notes = QStringLiteral("77123 ref");
                 boxes += box.toRecord();
             }
             return QList<QByteArray>{request.toRecord() + boxes, partsRequestFile() + partsProcessFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const qsizetype split = std::min<qsizetype>(bytes.size(), PartsRequestRecord::Length);
             writeBytes(f.s.paths.PrtsRqstPath, bytes.left(split));
             writeBytes(f.s.paths.PrtsPrcsPath, bytes.mid(split));
             PartsUsedTable table = PartsUsedTable::ofShape(2, 14);
             AddCurrentOrderedParts(f.s, table, 700);
             if (table.Cells.size() != 14 || table.NextRow > 2)
                 std::abort();
         }},
        {"parts table archived orders", [](FuzzStation&) { return QList<QByteArray>{soundPartsArchive()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writePartsArchiveInput(f, bytes);
             for (const qint32 invoice : {34951, 34952}) {
                 PartsUsedTable table = PartsUsedTable::ofShape(2, 14);
                 AddArchivedOrderedParts(f.s, table, invoice);
                 if (table.Cells.size() != 14 || table.NextRow > 2)
                     std::abort();
             }
         }},
        // The receivables ARFile: its count, each record by number (and one past the
        // end) and the newest record of an invoice found newest first.
        {"receivables",
         [](FuzzStation&) {
             QByteArray file;
             for (qint32 n = 1; n <= 4; ++n) {
                 AccountsReceivableRecord r;
                 r.InvDate = QStringLiteral("120126");
                 r.InvNmbr = 20400 + n % 3;
                 r.TtlSld = 100.0f * float(n);
                 r.PdToDt = 25.0f;
                 r.Name = QStringLiteral("Ames, Paul");
                 r.Attn = QStringLiteral("N");
                 r.NoticeCode = QStringLiteral("0");
                 r.Tech = QStringLiteral("JB");
                 file += r.toRecord();
             }
             return QList<QByteArray>{file};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.ARFilePath, bytes);
             const qint64 count = ReceivableCount(f.s);
             if (count != bytes.size() / AccountsReceivableRecord::Length)
                 std::abort();
             for (qint64 n = 1; n <= std::min<qint64>(count + 1, 40); ++n) {
                 const AccountsReceivableRecord r = ReadReceivable(f.s, n);
                 ReceivableBalance(r);
                 IsReceivableSettled(r);
             }
             const auto found = FindNewestReceivableOfInvoice(f.s, 20401);
             if (found && (found->recordNumber < 1 || found->recordNumber > count || found->record.InvNmbr != 20401))
                 std::abort();
         }},
        // The receivable aging over a damaged ARFile: every whole record counted once, in
        // one kind and one bracket (the sums of the brackets are the totals), an unreadable
        // date counted and left out of the ages; then drawn.
        {"receivable aging",
         [](FuzzStation&) {
             QByteArray file;
             const char* const dates[] = {"120126", "013125", "      ", "063099"};
             const char* const names[] = {"AHS-Ames [55]", "Ames, Paul", "ahs-Bell", "Cole-Dunn"};
             for (int n = 0; n < 4; ++n) {
                 AccountsReceivableRecord r;
                 r.InvDate = QString::fromLatin1(dates[n]);
                 r.InvNmbr = 20500 + n;
                 r.TtlSld = 80.0f * float(n + 1);
                 r.PdToDt = n == 3 ? 400.0f : 10.0f;
                 r.Name = QString::fromLatin1(names[n]);
                 r.Attn = QStringLiteral("N");
                 r.NoticeCode = QStringLiteral("0");
                 file += r.toRecord();
             }
             return QList<QByteArray>{file};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.ARFilePath, bytes);
             f.s.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("AHS")};
             const ReceivableAging aging = AgeReceivables(f.s);
             if (aging.count != bytes.size() / AccountsReceivableRecord::Length ||
                 aging.homeWarranty.count + aging.other.count != aging.count ||
                 aging.datedCount + aging.undated != aging.count || aging.unreadableAmounts > aging.count)
                 std::abort();
             for (const ReceivableAging::Kind* kind : {&aging.homeWarranty, &aging.other}) {
                 qint64 sum = 0;
                 for (const qint64 cents : kind->bracketCents)
                     sum += cents;
                 if (sum != kind->totalCents || kind->datedCount > kind->count)
                     std::abort();
             }
             test::RecordingCanvas canvas;
             DrawReceivableAging(canvas, aging);
             ReceivableAgingNotice(aging);
         },
         true},
        // The dunning window's readings of a damaged ARFile: the standard list (never more
        // entries than records, each a record of the file), its data lines (one per client
        // at most, the header first), a client's open items, their aging (the buckets add up
        // to the count) and the notice drawn, sheet breaks included.
        {"dunning",
         [](FuzzStation&) {
             QByteArray file;
             const char* const dates[] = {"100126", "013125", "      ", "121726", "083126"};
             const char* const names[] = {"AHS-Ames [55]", "Ames, Paul", "ahs-Bell [7", "Cole-Dunn", "Dee \"D\" Ray"};
             for (int n = 0; n < 5; ++n) {
                 AccountsReceivableRecord r;
                 r.InvDate = QString::fromLatin1(dates[n]);
                 r.InvNmbr = 20600 + n;
                 r.TtlSld = 80.0f * float(n + 1);
                 r.PdToDt = 10.0f;
                 r.Name = QString::fromLatin1(names[n]);
                 r.Attn = QStringLiteral("N");
                 r.NoticeCode = QString::number(n * 2);
                 file += r.toRecord();
             }
             return QList<QByteArray>{file};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.ARFilePath, bytes);
             f.s.HvcAbbreviations.QuickEntryCodes = {QStringLiteral("AHS")};
             const qint64 records = bytes.size() / AccountsReceivableRecord::Length;
             const std::vector<DunningListEntry> list = LoadPastDueReceivables(f.s);
             if (qint64(list.size()) > records)
                 std::abort();
             for (const DunningListEntry& e : list)
                 if (e.recordNumber < 1 || e.recordNumber > records)
                     std::abort();
             const DunningData data = MakeDunningData(list, f.s.env.clock->today());
             if (data.lines.isEmpty() || data.lines.first() != DunningFileHeader ||
                 data.clients != data.lines.size() - 1 || data.invoices != qint64(list.size()))
                 std::abort();
             DunningFileCreatedQuestion(data);
             const std::vector<HvcItem> items = LoadClientItems(f.s, QStringLiteral("AHS"), f.s.env.clock->today());
             const HvcAging aging = AgeClientItems(items);
             qint64 counted = 0;
             for (const qint64 n : aging.bucketCount)
                 counted += n;
             if (counted != aging.count || aging.count != qint64(items.size()))
                 std::abort();
             HvcAgingSummary(aging);
             test::RecordingCanvas canvas;
             test::RecordingCanvas next;
             GridReport quiet;
             PrintHvcNotice(canvas, [&next]() -> Canvas& { return next; }, {QStringLiteral("AHS"), {}, {}},
                            ItemsOlderThan(items, 30), QStringLiteral("30"), f.s.env.clock->today(), quiet);
         },
         true},
        // The receivables browser's reads of a damaged ARFile: a record as shown with its
        // bytes, the name-segment search, and the purge, which keeps whole unsettled
        // records and backs the file up byte for byte.
        {"receivables browser",
         [](FuzzStation&) {
             QByteArray file;
             for (qint32 n = 1; n <= 4; ++n) {
                 AccountsReceivableRecord r;
                 r.InvDate = QStringLiteral("120126");
                 r.InvNmbr = 20400 + n;
                 r.TtlSld = 100.0f;
                 r.PdToDt = n % 2 == 0 ? 100.0f : 25.0f;
                 r.Name = n == 3 ? QStringLiteral("Smith, Ann") : QStringLiteral("Ames, Paul");
                 r.Attn = QStringLiteral("N");
                 r.NoticeCode = QStringLiteral("0");
                 r.Tech = QStringLiteral("JB");
                 file += r.toRecord();
             }
             return QList<QByteArray>{file};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.ARFilePath, bytes);
             const qint64 size = QFileInfo(f.s.paths.ARFilePath).size();
             const qint64 count = size / AccountsReceivableRecord::Length;
             for (qint64 n = 1; n <= std::min<qint64>(count + 1, 40); ++n) {
                 const ShownReceivable shown = ReadShownReceivable(f.s, n);
                 if (shown.count != count || (n <= count) != (shown.bytes.size() == AccountsReceivableRecord::Length))
                     std::abort();
                 ReceivableAmountText(shown.record.TtlSld);
             }
             for (qint64 from = 1;;) {
                 const auto found = FindReceivableByNameSegment(f.s, QStringLiteral("sMi"), from);
                 if (!found)
                     break;
                 if (found->recordNumber < from || found->recordNumber > count)
                     std::abort();
                 from = found->recordNumber + 1;
             }
             const ReceivablesPurgeOutcome purged = PurgeSettledReceivables(f.s);
             if (!purged.ran || purged.kept + purged.dropped != count ||
                 QFileInfo(f.s.paths.ARFilePath).size() != purged.kept * AccountsReceivableRecord::Length ||
                 QFileInfo(f.s.paths.ArBakPath).size() != size)
                 std::abort();
         }},
        // The stock catalogue's Do Sort/Index, the uniqueness check of a recording and a
        // deletion over a damaged catalogue and supplement: the files stay whole records
        // and the index is four entries an item at most.
        {"stock catalogue sort and index",
         [](FuzzStation&) {
             QByteArray list;
             for (const char* oem : {"WP12", "", "ab-3"}) {
                 StockListRecord item;
                 item.Oem = QString::fromLatin1(oem);
                 item.Ind = QStringLiteral("R12");
                 item.Tp = QStringLiteral("WA");
                 item.Description = QStringLiteral("Drain pump for a washer");
                 list += item.toRecord();
             }
             return QList<QByteArray>{list};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.StckListPath, bytes);
             writeBytes(f.s.paths.StckAuxPath, bytes);
             const qint64 items = bytes.size() / StockListRecord::Length;
             ItemListingNumber(bytes, 1, QStringLiteral("WP12"));
             SortAndIndexStockList(f.s, items);
             const qint64 entries = QFileInfo(f.s.paths.StckIndxPath).size() / StockListIndexRecord::Length;
             if (items >= 2 && (QFileInfo(f.s.paths.StckListPath).size() != items * StockListRecord::Length ||
                                entries > 4 * items))
                 std::abort();
             if (items >= 1)
                 DeleteStockCatalogueItem(f.s, 1, ReadStockItem(f.s, 1));
         }},
        // The stock catalogue's printed list and its two exports over a damaged catalogue
        // and supplement, with a count past the catalogue's end: a line at least for each
        // item read (a field may hold line ends of its own), none for the count beyond.
        {"stock catalogue exports",
         [](FuzzStation&) {
             return QList<QByteArray>{sampleFile("server/Wf/Netdata/StckList") +
                                      sampleFile("server/Wf/Netdata/StckAux").left(4 * StockAuxRecord::Length)};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             const qsizetype split = std::min<qsizetype>(bytes.size(), 12 * StockListRecord::Length);
             writeBytes(f.s.paths.StckListPath, bytes.left(split));
             writeBytes(f.s.paths.StckAuxPath, bytes.mid(split));
             const qint64 items = split / StockListRecord::Length;
             const QString out = QDir(f.t.localDataFolder()).filePath(QStringLiteral("PartsList.Doc"));
             for (const bool full : {false, true}) {
                 f.s.catalogue.openInPlace(StockExportFileNumber, out, Access::TextWrite);
                 if (!(full ? WriteStockFullFile(f.s, items + 2, StockExportFileNumber, out)
                            : WriteStockTextFile(f.s, items + 2, StockExportFileNumber, out)))
                     continue;
                 QFile written(out);
                 if (!written.open(QIODevice::ReadOnly))
                     std::abort();
                 const qint64 lines = written.readAll().count("\r\n");
                 if (lines < items + (full ? 0 : 1))
                     std::abort();
             }
             test::RecordingCanvas canvas;
             PrintStockCatalogue(f.s, canvas, items + 2);
         },
         true},
        // The journal of sales window: its count, a page, the jump to a date and the four
        // searches from the newest entry back over a damaged journal; every match is an
        // entry of the count.
        {"sales journal view",
         [](FuzzStation&) {
             return QList<QByteArray>{salesJournalFile() + salesJournalFile() + salesJournalFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SlsJrnlPath, bytes);
             const SalesJournalSize size = MeasureSalesJournal(f.s);
             if (size.count != bytes.size() / SalesJournalEntry::Length)
                 std::abort();
             f.s.catalogue.OpenSalesJournalFile();
             const SalesPageRange page = SalesPageRecords(SalesPageOf(size.count), size.count);
             for (BlockScan scan(f.s.catalogue, salesjournal::SlsJrnl, page.first, std::max(page.last, page.first));
                  page.last >= page.first && scan.next();) {
                 const SalesJournalEntry e = SalesJournalEntry::fromRecord(scan.recordBytes());
                 SalesLineColumns(scan.recordNumber(), e, ImpliedSalesTax(e));
                 SalesLineColumns(scan.recordNumber(), e, NormalSalesTax(e, f.s.net));
             }
             const qint64 day = FindFirstEntryOnDate(f.s.catalogue, size.count, QDate(2026, 4, 1), f.t.clock);
             if (day < 2 || day > std::max<qint64>(2, size.count))
                 std::abort();
             const SalesSearchTarget targets[] = {
                 {SalesSearchKind::Name, QStringLiteral("P*id")}, {SalesSearchKind::Invoice, QStringLiteral("00701")},
                 {SalesSearchKind::Total, QStringLiteral("120.5"), 0.05f}, {SalesSearchKind::PayCode, QStringLiteral("2")}};
             for (const SalesSearchTarget& target : targets) {
                 SalesJournalSearch search(f.s.catalogue, target, size.count, 0);
                 for (SalesJournalSearch::Step step; (step = search.next()) != SalesJournalSearch::Done;) {
                     if (search.recordNumber() < 1 || search.recordNumber() > size.count)
                         std::abort();
                     if (step == SalesJournalSearch::Found)
                         search.entry();
                     else if (step == SalesJournalSearch::Progress)
                         search.lastDate();
                 }
             }
             f.s.catalogue.CloseSalesJournalFile();
         }},
        // The funds window's edit row and item actions over a damaged journal and log: the
        // current area loaded, the row's texts of its first and last item checked and
        // saved over the item (written exactly, or refused as changed), a receipt deleted
        // or written off; amounts and dates that are no numbers are refused, never a crash.
        {"funds items",
         [](FuzzStation&) {
             FundsPartitionLog log;
             log.CurrentAreaPartition = 1;
             return QList<QByteArray>{log.toRecord() + fundsJournalFile() + fundsJournalFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.FndsLogPath, bytes.left(FundsPartitionLog::Length));
             writeBytes(f.s.paths.FndsJrnlPath, bytes.mid(FundsPartitionLog::Length));
             const FundsPartitionLog log = ReadFundsPartitionLog(f.s);
             const FundsView view = LoadFundsView(f.s, log, FundsViewFilter{QStringLiteral("All"), QStringLiteral("All"), QStringLiteral("Current")});
             if (view.items.isEmpty())
                 return;
             for (const FundsItem& item : {view.items.first(), view.items.last()}) {
                 const FundsItemCheck checked = CheckFundsItemBoxes(FundsItemRowTexts(item, false), f.t.clock);
                 if (checked.entry.has_value() == !checked.refusal.isEmpty())
                     std::abort();
                 if (checked.entry &&
                     SaveFundsItem(f.s, *checked.entry, &item).result == FundsItemSave::Written &&
                     ReadFundsJournalEntry(f.s, item.ItemRcrd).toRecord() != checked.entry->toRecord())
                     std::abort();
             }
             const FundsView again = LoadFundsView(f.s, log, FundsViewFilter{QStringLiteral("All"), QStringLiteral("All"), QStringLiteral("Current")});
             for (const FundsItem& item : again.items) {
                 if (!IsFundsReceiptText(item.ItemKind))
                     continue;
                 // The write-off with its sales entry already standing, as one that failed
                 // half-way leaves it: the journal's written-off items are read to match it.
                 AppendSalesJournalEntry(f.s, FundsWriteOffEntry(item, f.t.clock.today()));
                 WriteOffFundsItem(f.s, item, true, f.t.clock.now());
                 FundsWriteOffNotes(item, true);
                 FundsItem deleted = item;
                 deleted.ItemKind = QStringLiteral("Delete");
                 if (const std::optional<FundsJournalEntry> entry = RewrittenFundsEntry(deleted, f.t.clock))
                     SaveFundsItem(f.s, *entry, &item);
                 break;
             }
         }},
        // Deposits over a damaged journal: every open receipt of each kind marked and the
        // deposit recorded (its entry then read back as written, or nothing written when
        // a receipt is no longer as loaded), and every unconfirmed deposit confirmed;
        // numbers, names and dates that are no such things never crash.
        {"funds deposits",
         [](FuzzStation&) { return QList<QByteArray>{fundsJournalFile() + fundsJournalFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.FndsJrnlPath, bytes);
             const FundsPartitionLog log;
             for (const char* kind : {"Checks", "Bankcard", "Cash"}) {
                 const DepositKind deposit = *DepositKindOf(QString::fromLatin1(kind));
                 FundsView view = LoadFundsView(
                     f.s, log, FundsViewFilter{QString::fromLatin1(kind), QStringLiteral("Receipts"), QStringLiteral("Current")});
                 for (FundsItem& item : view.items)
                     item.ItemMark = FormatDate(f.t.clock.today(), QStringLiteral("mm/dd/yy"));
                 FindDepositCandidates(view.items, QStringLiteral("0"));
                 qint32 number = 0;
                 try {
                     number = NextDepositNumber(f.s, deposit.deposit);
                 } catch (const FileError&) {
                     continue;  // the newest deposit's number at the top of the range
                 }
                 const qint64 before = FundsJournalCount(f.s);
                 const DepositRecording r = RecordDeposit(f.s, deposit, number, view.items, f.t.clock.now());
                 if ((r.result == DepositRecording::Recorded) != (FundsJournalCount(f.s) == before + 1))
                     std::abort();
                 if (r.result == DepositRecording::Recorded &&
                     ReadFundsJournalEntry(f.s, r.recordNumber).InvNmbr != number)
                     std::abort();
                 DepositNotRecordedText(r);
                 const FundsView deposits = LoadFundsView(
                     f.s, log, FundsViewFilter{QString::fromLatin1(kind), QStringLiteral("Deposits"), QStringLiteral("Current")});
                 QList<FundsItem> marked = deposits.items;
                 for (FundsItem& item : marked)
                     item.ItemMark = FormatDate(f.t.clock.today(), QStringLiteral("mm/dd/yy"));
                 if (ConfirmDeposits(f.s, marked) > marked.size())
                     std::abort();
             }
         }},
        // The journal of sales window's correction in place over a damaged journal: the
        // row filled from the first and the last entry, its tax and total worked again,
        // and an entry the boxes make written over its record exactly; amounts that are
        // no numbers are refused, never a crash.
        {"sales journal correction",
         [](FuzzStation&) { return QList<QByteArray>{salesJournalFile() + salesJournalFile()}; },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SlsJrnlPath, bytes);
             const qint64 count = SalesJournalCount(f.s);
             for (const qint64 n : {qint64(1), count}) {
                 const SalesEntryAsRead read = ReadSalesEntryForCorrection(f.s, n);
                 if (read.record.isEmpty() != (n < 1 || n > count))
                     std::abort();
                 if (read.record.isEmpty())
                     continue;
                 SalesEntryTexts texts = SalesEntryBoxTexts(read.entry);
                 for (const bool divergent : {false, true}) {
                     f.s.net.AllowDivergentSalesTax = divergent;
                     const SalesTaxAndTotal worked = RecomputeSalesTaxAndTotal(texts, f.s.net);
                     texts.tax = worked.tax;
                 }
                 const SalesEntryFromBoxes built = BuildCorrectedSalesEntry(texts, f.t.clock);
                 if (built.entry.has_value() == !built.refusal.isEmpty())
                     std::abort();
                 if (built.entry && (SaveSalesJournalCorrection(f.s, read, *built.entry) != SalesCorrection::Written ||
                                     ReadSalesEntryForCorrection(f.s, n).record != built.entry->toRecord()))
                     std::abort();
             }
         }},
        // The business reports' sales tabulation over a damaged journal, its first half
        // also standing as the department assignments: records without a date or with
        // amounts that are no numbers are skipped and counted, never a crash.
        {"sales tabulation",
         [](FuzzStation&) {
             QByteArray journal;
             for (int n = 0; n < 24; ++n) {
                 SalesJournalEntry e = ZeroSaleEntry(QDate(2026, 3, 1).addDays(n * 3), QStringLiteral("Cust"), 900 + n);
                 e.MerchandiseSold = float(n * 10);
                 e.SCallSold = n % 3 == 0 ? 0 : 49.5f;
                 e.TotalSale = e.MerchandiseSold + e.SCallSold + 4;
                 e.PayCode = qint16(n % 7);
                 journal += e.toRecord();
             }
             return QList<QByteArray>{journal};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.SlsJrnlPath, bytes);
             writeBytes(f.s.paths.DeptAsndPath, bytes.left(bytes.size() / 2));
             const qint64 count = SalesJournalCount(f.s);
             for (const QString& department : {QString(), QStringLiteral("Cust")}) {
                 SalesTabulation t;
                 const SalesWalkFindings found =
                     TabulateSalesPeriod(f.s, SalesPeriod{QDate(2026, 3, 10), QDate(2026, 4, 20), department, count}, t);
                 const qint64 taken = t.CompletedInPeriod.InvoiceCount + t.FinalPayments.Entries;
                 if (found.skipped < 0 || taken + found.skipped > count || t.PrevDoneNowPaid.LaborRatioText.isEmpty())
                     std::abort();
                 test::RecordingCanvas canvas;
                 DrawSalesSummary(canvas, t);
             }
             // The printed report's complete printout: two documents, both ended.
             std::vector<std::shared_ptr<test::RecordedDocument>> printed;
             SalesTabulation t;
             const SalesPeriod period{QDate(2026, 3, 10), QDate(2026, 4, 20), QString(), count};
             PrintSalesReport(f.s, SalesReportRun{period, true}, t, [&printed]() -> std::unique_ptr<Canvas> {
                 auto page = std::make_unique<test::RecordingCanvas>();
                 printed.push_back(page->shared());
                 return page;
             });
             if (printed.size() != 2 || !printed[0]->ended || !printed[1]->ended)
                 std::abort();
             // The technicians' revenue over the same journal: a record it cannot read, or
             // dates out of order, make the notice, and no block holds more than the whole.
             const RevenueReportData revenue = GatherRevenue(f.s, period.start, period.end, count, {"RM", "rm", "JS"});
             const bool told = revenue.findings.skipped > 0 || revenue.findings.outOfOrder;
             if (revenue.blocks.size() != 4 || revenue.findings.skipped < 0 ||
                 revenue.blocks[0].tickets + revenue.findings.skipped > count ||
                 told == SalesWalkNotice(revenue.findings).isEmpty())
                 std::abort();
             for (const RevenueBlock& block : revenue.blocks)
                 if (block.tickets > revenue.blocks[0].tickets)
                     std::abort();
             test::RecordingCanvas picture;
             DrawRevenueReport(picture, revenue, 8910, [&picture]() -> Canvas& { return picture; });
         },
         true},
        // The archive analyses of the business reports over a damaged archive: the newest
        // jobs scored newest first, a damaged job ending the pass after its message, and
        // the three reports drawn (the quality of service over two clients' jobs).
        {"archive analyses",
         [](FuzzStation&) {
             QByteArray arc;
             QByteArray log;
             for (int i = 0; i < 6; ++i) {
                 ArchivedJobRecord job;
                 job.InvoiceNumber = 700 + i;
                 job.OriginDate = 45000.25 + i;
                 job.Desk = QStringLiteral("OF");
                 job.CustomerName = QString::fromLatin1(i % 3 == 0 ? "AHW" : i % 3 == 1 ? "bs" : "Smith  John");
                 job.Description = i % 2 ? QStringLiteral("Re-call: dryer still squeals") : QStringLiteral("Dryer squeals");
                 job.History = QStringLiteral("3/14/02 14:05: Job created by OF, Schdld for 3/19 TUE 10-12 JS\r\n"
                                              "3/15/02 9:05 OF: schdld for Tue 3/19 1-5\r\n"
                                              "3/19/02 14:40: JS there Tue 3/19, 8:30 to 9:00\r\n"
                                              "3/18/02 16:00 OF: chngd appmnt to Tue 3/19 10-12\r\n"
                                              "3/19/02 16:05: TR there Tue 3/19, 10:30 to 11:00 sold $1,125.50 ")
                                   .repeated(i % 3 + 1);
                 log += le32(arc.size() + 1);
                 arc += job.toBytes();
             }
             return QList<QByteArray>{le32(arc.size()) + arc + log};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             QByteArray arc;
             QByteArray log;
             splitArchiveInput(bytes, arc, log);
             writeBytes(f.s.paths.WipFileArcPath, arc);
             writeBytes(f.s.paths.WipFileLogPath, log);
             const QStringList techs = {QStringLiteral("JS"), QStringLiteral("TR")};
             const CompletionAnalysis completion = ScoreCompletion(f.s, 40);
             const TimeOnJobAnalysis time = MeasureTimeOnJob(f.s, 40);
             if (completion.pass.searched > 40 || qint64(completion.jobs.size()) != completion.pass.searched ||
                 time.pass.searched != completion.pass.searched)
                 std::abort();
             test::RecordingCanvas canvas;
             const BeforeBlock same = [&canvas]() -> Canvas& { return canvas; };
             DrawCompletionReport(canvas, completion, techs, 8910, same);
             DrawTimeOnJobReport(canvas, time, techs, 8910, same);
             HvcAbbreviationTable clients;
             clients.QuickEntryCount = 2;
             clients.QuickEntryNames = {QStringLiteral("American Hom"), QStringLiteral("Best Service")};
             clients.QuickEntryCodes = {QStringLiteral("AHW"), QStringLiteral("BS ")};
             const QualityOfService service = ScoreQualityOfService(f.s, clients, 40);
             if (service.pass.searched != completion.pass.searched ||
                 qint64(service.jobs.size()) > service.pass.searched ||
                 service.tallyFor(QStringLiteral("AHW")).completed + service.tallyFor(QStringLiteral("BS")).completed !=
                     qint64(service.jobs.size()))
                 std::abort();
             DrawQualityOfServiceReport(canvas, service, clients.QuickEntryCodes, 8910, same);
         },
         true},
        // The funds window's views over a damaged partition log and journal: the current
        // area loaded, the views read from the file counted and paged, and "ReduceArea".
        {"funds views",
         [](FuzzStation&) {
             FundsPartitionLog log;
             log.CurrentAreaPartition = 2;
             log.ChecksCnt.setCount(1);
             log.RefundCnt.setCount(40000);
             return QList<QByteArray>{log.toRecord() + fundsJournalFile() + fundsJournalFile()};
         },
         [](FuzzStation& f, const QByteArray& bytes) {
             writeBytes(f.s.paths.FndsLogPath, bytes.left(FundsPartitionLog::Length));
             writeBytes(f.s.paths.FndsJrnlPath, bytes.mid(FundsPartitionLog::Length));
             const FundsPartitionLog log = ReadFundsPartitionLog(f.s);
             const struct {
                 const char* kind;
                 const char* show;
                 const char* select;
             } views[] = {{"All", "All", "Current"}, {"Checks", "Receipts", "Old"}, {"Other", "AllOthers", "All"},
                          {"Other", "Refunds", "Old"}};
             for (const auto& v : views) {
                 const FundsViewFilter filter{QLatin1String(v.kind), QLatin1String(v.show), QLatin1String(v.select)};
                 const FundsView view = LoadFundsView(f.s, log, filter);
                 if (view.items.size() > FundsAreaCapacity || view.PageCnt < 1 || view.ItemCnt < 0)
                     std::abort();
                 if (!view.fileRead)
                     continue;
                 const qint64 first =
                     FundsOpeningPageFirst(f.s, filter, log.partition(), view.OldItemCnt, view.OldPageCnt);
                 const FundsFilePage page = ReadFundsFilePage(f.s, filter, log.partition(), first);
                 if (page.lines.size() > FundsPageLines || first < 1)
                     std::abort();
                 FundsPreviousPageFirst(f.s, filter, log.partition(), page.PageLastRcrd);
             }
             const FundsPartitionUpdate update = UpdateFundsPartition(f.s, log.partition(), FundsJournalCount(f.s));
             if (update.newPartition < 1 || update.newPartition > FundsJournalCount(f.s) + 1 ||
                 ReadFundsPartitionLog(f.s).toRecord() != update.log.toRecord())
                 std::abort();
         }},
    };
    return table;
}

// ---- Running ------------------------------------------------------------------------------

const char* currentReader = "";
int currentInput = -1;

void onAlarm(int)
{
    char text[256];
    const int n = std::snprintf(text, sizeof text, "HANG: reader '%s', input %d took too long\n", currentReader,
                                currentInput);
    if (n > 0)
        (void)!::write(2, text, size_t(n));
    ::_exit(4);
}

// A sound file this short is also read cut at every byte (every other input, as
// long as the inputs last).
constexpr qsizetype ShortSeedBytes = 2048;
// What one input may take: a reader far slower on one damaged input than on the
// others walks what the damage made (a chain, a count taken at its word) where a
// clerk would wait before seeing it. Well below the alarm, well above any input of a
// sound reader in the sanitizer build on a busy machine.
constexpr qint64 InputBudgetMs = 15000;

// The generator of one input's damage: from the seed and the input's number alone, so
// that a part of the inputs is made without making every input before it.
std::uint64_t inputSeed(std::uint64_t seed, int input)
{
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (std::uint64_t(input) + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// Runs one reader on inputs `from` to `from + count - 1` of `inputs` damaged inputs;
// returns the number of inputs that threw what the reader does not promise (each such
// is a crash of the program) or took longer than the budget.
int runReader(const Reader& reader, int inputs, std::uint64_t seed, int from, int count)
{
    FuzzStation station;
    const QList<QByteArray> seeds = reader.seeds(station);
    station.reset();
    QList<QByteArray> cuts;
    for (const QByteArray& sound : seeds)
        if (sound.size() <= ShortSeedBytes)
            for (qsizetype at = 0; at < sound.size(); ++at)
                cuts.append(sound.left(at));
    int crashes = 0;
    currentReader = reader.name;
    ::signal(SIGALRM, onAlarm);
    qsizetype nextCut = 0;
    QElapsedTimer whole;
    whole.start();
    qint64 slowest = -1;
    int slowestInput = -1;
    for (int i = 0; i < inputs; ++i) {
        const bool cut = i >= seeds.size() && i % 2 == 1 && nextCut < cuts.size();
        const qsizetype cutAt = cut ? nextCut++ : -1;
        if (i < from || i - from >= count)
            continue;
        Mutator mutator(inputSeed(seed, i));
        const QByteArray input = i < seeds.size() ? seeds[i]
                                 : cut          ? cuts[cutAt]
                                                : mutator.damage(seeds[i % seeds.size()]);
        const Placement placement = i < seeds.size() || cut ? Placement::Bytes : mutator.placement();
        nextPlacement = placement;
        currentInput = i;
        ::alarm(30);
        QElapsedTimer one;
        one.start();
        try {
            reader.read(station, input);
        } catch (const FileError&) {
        } catch (const ProgramEnded&) {
        } catch (const UnitDbError&) {
        } catch (const std::exception& error) {
            ++crashes;
            std::fprintf(stderr, "CRASH: reader '%s', input %d: uncaught %s\n", reader.name, i, error.what());
        }
        ::alarm(0);
        nextPlacement = Placement::Bytes;
        station.reset();
        const qint64 took = one.elapsed();
        if (took > slowest)
            slowest = took, slowestInput = i;
        if (took > InputBudgetMs) {
            ++crashes;
            std::fprintf(stderr, "SLOW: reader '%s', input %d took %.1f s, over the %lld s an input may take\n",
                         reader.name, i, took / 1000.0, InputBudgetMs / 1000);
        }
    }
    std::printf("reader '%s', inputs %d to %d: %.1f s, the slowest input %d in %.2f s\n", reader.name, from,
                std::min(inputs, from + count) - 1, whole.elapsed() / 1000.0, slowestInput, slowest / 1000.0);
    return crashes;
}

// Readers are run by name: two of one name would leave the second never run.
bool readerNamesAreUnique()
{
    std::set<std::string> names;
    for (const Reader& r : readers())
        if (!names.insert(r.name).second) {
            std::fprintf(stderr, "two readers are named '%s'\n", r.name);
            return false;
        }
    return true;
}

// The cores this process may run on, as nproc counts them: the readers' processes
// by default.
int coreCount()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    return ::sched_getaffinity(0, sizeof cores, &cores) == 0 ? std::max(1, CPU_COUNT(&cores)) : 1;
}

// A reader's inputs are read in parts of at most this many, each in a process of its
// own, so that the slowest readers are shared among the jobs instead of running on
// alone after the others have ended.
constexpr int InputsPerProcess = 1000;

int runAll(int inputs, std::uint64_t seed, int jobs)
{
    const QByteArray self = QCoreApplication::applicationFilePath().toLocal8Bit();
    const std::vector<Reader>& table = readers();
    struct Part {
        size_t reader;
        int from;
    };
    std::vector<Part> parts;
    for (size_t r = 0; r < table.size(); ++r)
        for (int from = 0; from == 0 || from < inputs; from += InputsPerProcess)
            parts.push_back({r, from});
    std::map<pid_t, std::pair<size_t, qint64>> running;  // the part and when it started
    std::vector<qint64> took(table.size(), 0);           // each reader's milliseconds, all its parts
    QElapsedTimer clock;
    clock.start();
    int crashes = 0;
    size_t next = 0;
    auto reap = [&] {
        int status = 0;
        const pid_t pid = ::wait(&status);
        const auto [which, started] = running.at(pid);
        running.erase(pid);
        took[parts[which].reader] += clock.elapsed() - started;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++crashes;
            std::printf("  %s, inputs from %d: FAILED (%s %d)\n", table[parts[which].reader].name, parts[which].from,
                        WIFEXITED(status) ? "exit" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
        }
    };
    while (next < parts.size() || !running.empty()) {
        if (next < parts.size() && int(running.size()) < jobs) {
            const Part& part = parts[next];
            const pid_t pid = stations::spawnProgram(
                {self, "--reader", table[part.reader].name, "--inputs", QByteArray::number(inputs), "--seed",
                 QByteArray::number(quint64(seed)), "--from", QByteArray::number(part.from), "--count",
                 QByteArray::number(InputsPerProcess)});
            running[pid] = {next++, clock.elapsed()};
            continue;
        }
        reap();
    }
    std::vector<size_t> slowest(table.size());
    for (size_t r = 0; r < table.size(); ++r)
        slowest[r] = r;
    std::sort(slowest.begin(), slowest.end(), [&](size_t a, size_t b) { return took[a] > took[b]; });
    std::printf("the slowest readers:");
    for (size_t i = 0; i < slowest.size() && i < 5; ++i)
        std::printf("%s '%s' %.0f s", i ? "," : "", table[slowest[i]].name, took[slowest[i]] / 1000.0);
    std::printf("\nfuzz: %s inputs per reader, %d readers on %d jobs, %d crashes\n",
                qPrintable(QLocale(QLocale::English, QLocale::UnitedStates).toString(inputs)), int(table.size()),
                jobs, crashes);
    return crashes == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (!readerNamesAreUnique())
        return 2;
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    int inputs = 2000;
    std::uint64_t seed = 1;
    int jobs = coreCount();
    int from = 0;
    int count = -1;
    QString only;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString value = args.value(i + 1);
        if (a == QLatin1String("--inputs"))
            inputs = value.toInt(), ++i;
        else if (a == QLatin1String("--seed"))
            seed = value.toULongLong(), ++i;
        else if (a == QLatin1String("--jobs"))
            jobs = std::max(1, value.toInt()), ++i;
        else if (a == QLatin1String("--reader"))
            only = value, ++i;
        else if (a == QLatin1String("--input"))
            from = value.toInt(), count = 1, ++i;
        else if (a == QLatin1String("--from"))
            from = value.toInt(), ++i;
        else if (a == QLatin1String("--count"))
            count = value.toInt(), ++i;
        else if (a == QLatin1String("--list")) {
            for (const Reader& r : readers())
                std::printf("%s\n", r.name);
            return 0;
        } else {
            std::fprintf(stderr, "usage: wf_fuzz [--inputs N] [--seed S] [--jobs J] [--reader NAME [--input I | --from I --count C]] "
                                 "[--list]\n");
            return 2;
        }
    }
    if (only.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runAll(inputs, seed, jobs);
    }
    for (const Reader& r : readers())
        if (only == QLatin1String(r.name)) {
            std::unique_ptr<QCoreApplication> app;
            if (r.drawsText) {
                if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                    qputenv("QT_QPA_PLATFORM", "offscreen");
                app = std::make_unique<QGuiApplication>(argc, argv);
            } else {
                app = std::make_unique<QCoreApplication>(argc, argv);
            }
            return runReader(r, inputs, seed, from, count < 0 ? inputs : count) == 0 ? 0 : 1;
        }
    std::fprintf(stderr, "no reader '%s'\n", qPrintable(only));
    return 2;
}
