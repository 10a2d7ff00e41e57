/*
 * Gives a load or crash run its stations, its starting files and the content that tags stand for.
 * SetUpWorkFolder makes the folders first, then builds one StationProcess and writes the shared
 * files to the paths that station resolved. The tag functions draw on TagHash and nothing else
 * that varies, so a writer and a verifier in different processes get equal values from one tag.
 * The set-up job functions work the same way from a job's index.
 */
#include "stations/stationwork.h"

#include "files/callsheetfile.h"
#include "core/records.h"
#include "files/jobrecord.h"
#include "jobs/partlabels.h"
#include "stations/stationops.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace wf::stations {

// Events are handled and the wait is taken even while ticks are off. Reading enabled_ last means a
// handler that switches ticks off during processEvents also stops this tick.
void ShortTickSource::runPendingEvents()
{
    QCoreApplication::processEvents();
    // Waits 1000 to 4999 microseconds. Stations given different seeds wait differently, so two
    // that refuse each other are unlikely to retry in step.
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + random_() % 4000));
    if (enabled_)
        emit tick();
}

namespace {

void makePath(const QString& path)
{
    // mkpath also succeeds when the folder is already there, so a work folder can be set up again.
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot make " + path.toStdString());
}

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

// env points at members of this object, and station_ is declared after them, so the station is
// destroyed before the dialogs, clock and ticks it was given.
StationProcess::StationProcess(const WorkFolder& work, int index, std::uint64_t seed)
    : ticks(seed)
    , index_(index)
{
    dialogs.setFallback([this](const DialogRequest& request) {
        ++dialogsShown_;
        const bool question = request.buttons == Buttons::YesNo || request.buttons == Buttons::YesNoCancel;
        // An open that keeps failing is tried again for a while, as a clerk would while
        // the server is away, and then given up (No), so that a file that never comes
        // back fails its operation rather than holding the station for ever.
        const bool tryAgain = request.text.endsWith(QLatin1String("Do you wish to try again?"));
        // Any other dialog sets the count back to 0, so only an unbroken run of retries counts.
        triesAgain_ = tryAgain ? triesAgain_ + 1 : 0;
        // Retries 1 to 40 get the ordinary answer and the 41st gets No. The count is kept after a
        // No, so further retries in the same run are refused too.
        if (tryAgain && triesAgain_ > TriesAgainBeforeNo)
            return DialogReply{int(Answer::No), request.preset, true};
        return DialogReply{int(question ? Answer::Yes : Answer::Ok), request.preset, true};
    });
    StationConfig config;
    config.installFolder = work.stationRoot(index) + QStringLiteral("/install");
    config.fixedLocalRoot = work.stationRoot(index) + QStringLiteral("/local");
    // The stations mount one and the same server folder, which makes them compete for the same
    // files.
    config.driveMounts.insert(QStringLiteral("F:"), work.server());
    station_ = std::make_unique<Station>(env, config);
    station_->ServerDrive = QStringLiteral("F:");
    station_->MapSetCode = QStringLiteral("TEST");
    station_->resolveFoldersAndPaths();
    station_->stations.StationInitials = initials();
}

StationProcess::~StationProcess() = default;

QString StationProcess::initials() const
{
    // Index 0 gives SA and 25 gives SZ; 26 gives SA again, so a run of more than 26 stations has
    // desks sharing initials.
    return QStringLiteral("S") + QChar(QLatin1Char(char('A' + index_ % 26)));
}

// Takes the first 8 bytes of the SHA-256 digest, highest byte first. Unlike qHash, it has no
// per-process seed to change the result.
std::uint64_t TagHash(const QString& tag)
{
    const QByteArray digest = QCryptographicHash::hash(tag.toUtf8(), QCryptographicHash::Sha256);
    std::uint64_t value = 0;
    // Without the quint8 cast, a byte of 0x80 or more could be sign-extended and set all the
    // higher bits.
    for (int i = 0; i < 8; ++i)
        value = (value << 8) | quint8(digest[i]);
    return value;
}

QString NeedSheetText(const QString& tag)
{
    return QStringLiteral("more work for ") + tag;
}

QString SheetMoreInfo(const QString& tag)
{
    // The first draw is the length, 0 to 1799, and each later one a letter. Changing the order
    // changes every text. The plain remainder is used because standard distributions may differ
    // between libraries.
    std::mt19937_64 random(TagHash(tag));
    const int length = int(random() % 1800);
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i)
        text.append(QChar(QLatin1Char(char('a' + random() % 26))));
    return text;
}

NetSettingsEntries NetEntriesFor()
{
    NetSettingsEntries entries;
    for (int i = 0; i < 8; ++i)
        entries.stationNames.append(QStringLiteral("Desk %1 Station").arg(QChar(QLatin1Char(char('A' + i)))));
    entries.techEntries = {QStringLiteral("Tom Smith 1"), QStringLiteral("Uma Jones 2")};
    entries.non1AreaCodes = {QStringLiteral("805")};
    return entries;
}

NetSettings NetValuesFor(const QString& tag)
{
    const std::uint64_t bits = TagHash(tag);
    NetSettings values;
    values.BusinessAddress = tag;
    values.BusinessCityState = QStringLiteral("Ventura, CA");
    values.BusinessTelephone = QStringLiteral("805-555-%1").arg(bits % 10000, 4, 10, QLatin1Char('0'));
    // The cast comes before the division, which would otherwise give 0: a remainder of 825 becomes
    // 0.0825.
    values.PartsTaxRate = double(bits % 900) / 10000;
    values.LaborTaxRate = float((bits >> 10) % 900) / 10000;
    values.SourceSurveyOn = bits & (1u << 20);
    values.Departmentalize = bits & (1u << 21);
    values.NoSalesFunction = bits & (1u << 22);
    values.DefaultInvoiceAction = qint16((bits >> 24) % 3);
    return values;
}

LocalSettings LocalValuesFor(const QString& tag)
{
    // The low four bits are the switches and the bits above them the list number: 45 turns on all
    // but ShowMiniMap and gives 45 >> 4 = 2.
    const std::uint64_t bits = TagHash(tag);
    LocalSettings values;
    values.ModemComPort = tag;
    values.AutoCstmrDbaseSearch = bits & 1;
    values.ShowMiniMap = bits & 2;
    values.WipAlertsHere = bits & 4;
    values.CallsheetChimes = bits & 8;
    values.CallsheetDropDownLists = qint16((bits >> 4) % 20);
    return values;
}

QString LocalStationName()
{
    return QStringLiteral("Test Station");
}

QString LocalDriveAsShown()
{
    return QStringLiteral("f: [server]");
}

QString SetupJobGroupPrefix(int group)
{
    return QStringLiteral("Group %1").arg(group, 2, 10, QLatin1Char('0')).leftJustified(20, QLatin1Char(' '));
}

QString SetupJobName(int i)
{
    // Job 47 is in group 47 % 20 = 7: "Group 07" padded to 20 characters, then "Customer 47".
    return SetupJobGroupPrefix(i % SetupJobGroups) + QStringLiteral("Customer %1").arg(i);
}

QDate SetupJobFirstDay()
{
    return QDate(2025, 12, 8);
}

QDate SetupJobDay(int i)
{
    // Twenty jobs in a row, one of each group, share a day: job 47 gets 47 / 20 = 2 days after the
    // first, and job 140 starts again at the first day.
    return SetupJobFirstDay().addDays((i / SetupJobGroups) % SetupJobDays);
}

void SetUpWorkFolder(const WorkFolder& work, int stationCount, const SetupSizes& sizes)
{
    for (const char* folder : {"Wf/Netdata", "Wf/Email", "Wf/OldMail", "Wf/InvcClms"})
        makePath(work.server() + QLatin1Char('/') + QLatin1String(folder));
    for (int i = 0; i < stationCount; ++i) {
        makePath(work.stationRoot(i) + QStringLiteral("/install"));
        makePath(work.stationRoot(i) + QStringLiteral("/local/LclData"));
        makePath(work.stationRoot(i) + QStringLiteral("/local/CstmrDbs"));
        writeWhole(work.stationRoot(i) + QStringLiteral("/install/wrenfeld.ini"),
                   "Test Appliance Service\r\nTEST\r\n");
        // A log left by an earlier run would otherwise count as operations done in this one.
        QFile::remove(work.logPath(i));
    }

    // Station 0 lends its paths here, so stationCount must be at least 1 for its folders to have
    // been made above.
    StationProcess first(work, 0, 1);
    Station& station = first.station();
    QByteArray jobs;
    for (int i = 0; i < sizes.jobs; ++i) {
        JobRecord job;
        job.InvoiceNumber = SetupJobInvoice(i);
        job.Status = CurrentlyScheduled;
        // 0.375 of a day is nine hours, so 9:00.
        job.OriginDate = toStoredDate(SetupJobDay(i)) + 0.375;
        job.Desk = QStringLiteral("OF");
        job.CustomerName = SetupJobName(i);
        job.History = QStringLiteral("1/2/26 9:05: Job created by OF");
        jobs += job.toRecord();
    }
    writeWhole(station.paths.WipFilePath, jobs);

    RecordWriter invoice;
    invoice.int32(100000);
    writeWhole(station.paths.InvLogPath, invoice.data());

    station.catalogue.OpenCallsheetFile(true);
    for (int i = 0; i < sizes.callsheets; ++i) {
        CallsheetRecord sheet;
        sheet.HibernateOption = QStringLiteral("0");
        sheet.Status = QStringLiteral("1");
        sheet.Surveyed = QStringLiteral("0");
        sheet.OriginDesk = QStringLiteral("OF");
        sheet.CustomerName = QStringLiteral("setup.%1").arg(i);
        sheet.Appointment = QStringLiteral("v0");
        // The customer name serves as the tag, so the text can be rebuilt from the sheet itself.
        sheet.MoreInfo = SheetMoreInfo(sheet.CustomerName);
        int n = 0;
        if (!WriteCllshtInfo(station, n, sheet))
            throw std::runtime_error("cannot write the first call sheets");
    }
    station.catalogue.CloseCallsheetFile();

    WriteNetSettings(station, NetEntriesFor(), NetValuesFor(QStringLiteral("setup")));
    // The label file exists from the start, so every run of labels is asked whether
    // to replace it or add to it.
    writeWhole(StationLabelFilePath(station.folders.NetDataFolder), (LabelFileHeader() + QStringLiteral("\r\n")).toLatin1());
}

} // namespace wf::stations
