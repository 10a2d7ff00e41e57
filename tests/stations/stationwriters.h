#pragma once

#include "claims/formsalesentry.h"
#include "stations/stationops.h"
#include "stations/stationwork.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace wf::stations {

// The writers of the settings, notices, logs, conversions and small shared files, one
// operation each (see Operations() for their names and weights).
QString switchAutoSort(StationDriver& d, const QString& tag);
QString postArchivingNotice(StationDriver& d, const QString& tag);
QString withdrawArchivingNotice(StationDriver& d, const QString& tag);
QString removeStaleArchivingNotice(StationDriver& d, const QString& tag);
QString copyShippedFile(StationDriver& d, const QString& tag);
QString claimNightlyArchive(StationDriver& d, const QString& tag);
QString writeScheduleArchiveDate(StationDriver& d, const QString& tag);
QString replaceQuickEntry(StationDriver& d, const QString& tag);
QString deleteQuickEntry(StationDriver& d, const QString& tag);
QString convertQuickEntries(StationDriver& d, const QString& tag);
QString convertScheduleLists(StationDriver& d, const QString& tag);
QString saveDepartmentList(StationDriver& d, const QString& tag);
QString setJobRecordedToSales(StationDriver& d, const QString& tag);
QString recordFormSale(StationDriver& d, const QString& tag);
QString appendJobSource(StationDriver& d, const QString& tag);
QString saveManagerPassword(StationDriver& d, const QString& tag);
QString migrateManagerPassword(StationDriver& d, const QString& tag);
QString guardDataVersion(StationDriver& d, const QString& tag);
QString deleteUnit(StationDriver& d, const QString& tag);
QString relinkUnit(StationDriver& d, const QString& tag);
QString unlinkUnit(StationDriver& d, const QString& tag);
QString discardMail(StationDriver& d, const QString& tag);
QString repairUnitDatabase(StationDriver& d, const QString& tag);
QString recordReceivedPayment(StationDriver& d, const QString& tag);

// The account every station's payment recording puts its amounts into, and the check
// serial that names a payment's tag ("station.round.n"; 0 for a tag it cannot name).
QString StationEdaAccountPath(const QString& netDataFolder);
qint32 PaymentSerialOfTag(const QString& tag);
// The invoice a station's payment applies its share to, without a receivable.
constexpr qint32 StationPaymentInvoice = 29999;

// What an operation is about to change for good, noted (synced) before it changes it,
// so that a kill between the change and its log line does not read as a loss: one
// line a note, in the work folder's file of that kind for the station.
void NoteIntent(StationDriver& d, const char* kind, const QString& text);
// Appends one line to a note of the driver's and syncs it, waiting a while for a server away.
void AppendNote(const QString& path, const QString& text);
QStringList IntentNotes(const WorkFolder& work, int station, const char* kind);

// The files the conversions work on: copies in the old layouts that only the
// conversion operations use, so the rest of the run keeps its present-layout files.
QString ConversionFolder(const QString& netDataFolder);
// The unit database the repair operation damages and repairs, of the run's own.
QString UnitRepairFolder(const QString& netDataFolder);
QByteArray OldQuickEntriesFile();
QByteArray OldScheduleList();
QByteArray OldScheduleArchive();

// The file shipped with the installation that the stations copy to the server, and
// the modification time it is delivered with.
constexpr const char* ShippedFileName = "Shipped.dat";
QByteArray ShippedFileContent();
QDateTime ShippedFileTime();

// The passwords the manager password saves and the old-form files of the migrations
// hold, by the tag of their operation.
QString StationPassword(const QString& tag);
QString OldFormPassword(const QString& tag);

// The amounts a finished form's recording with this tag ("station.round.n") puts in its
// entry: merchandise the station, parts the round, service call and labour n, and
// their total, so a torn entry shows as amounts out of step.
FormSale FormSaleOfTag(const QString& tag);

// The departments a save with this tag lists: the run's own and one of the tag.
QStringList DepartmentListFor(const QString& tag);

// The program versions the stations' data-version guards run as.
constexpr int GuardVersions = 4;
int GuardMinor(int choice);

} // namespace wf::stations
