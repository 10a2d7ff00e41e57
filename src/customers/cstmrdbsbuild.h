#pragma once

#include "files/cstmrdbs.h"
#include "customers/cstmrdbscopy.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace wf {

class Station;
struct BlackListRecord;
struct HvcAbbreviationTable;

// ---- Entries ---------------------------------------------------------------------

// The fields of a job that the customer database is made of.
struct JobDigestFields {
    qint32 InvoiceNumber = 0;
    QString CustomerName;
    QString CustomerAddress;
    QString CustomerTel1;
    QString LocationName;
    QString LocationAddress;
    QString LocationTel1;
};

// When a job's location block gets an entry: the full build asks for a grid
// reference in the address; the update after archiving also for a comma in the
// location name from its third character on (archived jobs never need the comma).
enum class LocationEntryRule { GridReference, GridReferenceAndComma };

// A "[" at the fifth character of the address or later.
bool HoldsGridReference(const QString& address);
// A "," at the third character of the name or later.
bool HoldsCommaFromThird(const QString& name);

// Appends the 48-byte entries of one job to `entries`: the customer entry unless the
// name is blank or a high-volume client's, then the location entry by the rule.
// Current jobs ('C') have their telephones trimmed, archived jobs ('A') keep them as
// stored. Returns the number of entries appended.
int AppendJobEntries(QByteArray& entries, const HvcAbbreviationTable& clients, const JobDigestFields& job,
                     qint32 recordNumber, char source, LocationEntryRule rule);
// Appends the entry of advisory `number`, whatever its name holds.
void AppendAdvisoryEntry(QByteArray& entries, const BlackListRecord& advisory, qint32 number);

// ---- Indexes ---------------------------------------------------------------------

// The order every index is written in: the 12-character keys as CompareIndexKeys
// orders them, records of equal keys in the order of their entries.
// -1, 0 or 1 for two stored keys, as CompareIndexKeys gives it for them.
int CompareStoredIndexKeys(const QByteArray& a, const QByteArray& b);

// The customer index of that file number (42, 43, 44) over whole CstmrDbs content:
// one 16-byte record for every entry.
QByteArray BuildCustomerIndex(const QByteArray& entries, int indexFileNumber);
// InvNdx from the invoice records in job order (archived jobs, then the slots).
QByteArray BuildInvoiceIndex(const std::vector<InvoiceIndex>& jobs);
// The customer index after an update: the old index's records that name entries 1 to
// q (in their order), merged with the entries from q + 1 on sorted by their keys; a
// new entry goes after old records of an equal key. Exactly one record for every
// entry of `entries`.
QByteArray MergeIntoCustomerIndex(const QByteArray& oldIndex, const QByteArray& entries, qint64 q,
                                  int indexFileNumber);

// ---- The builders ----------------------------------------------------------------

// What a test injects: runs before each of the five files is put in place.
using InstallHook = std::function<void(int)>;

// What the window that starts the full build shows round it: `building` once the
// question is answered Yes (the wait pointer), `built` when the five files are in place
// or their making failed, before the failure's message and before the copy to the
// other stations (the normal pointer back and the focus given back to the window).
struct MakeIndexSteps {
    std::function<void()> building;
    std::function<void()> built;
};

// "Make New Index" of the JobsArchived window: after the "-----WARNING-----"
// question, makes the five files from the archived jobs (counted now), the slots of
// JobsCurrent and the advisories, under temporary names, and puts all five in place
// together at the end, so that a failure or an abort leaves the old database as it
// was; then the stamp, and with more than one station the copy to the others with its
// report. True when the new files are in place. The customer-database files are open
// again at the end in every case.
bool MakeNewCstmrDbaseIndex(Station& station, const CstmrDbaseCopyWindows& windows = {},
                            const InstallHook& beforeInstall = {}, const MakeIndexSteps& steps = {});

// The update after an archive run: keeps the entries of the jobs archived before,
// adds those of the jobs archived since, rewrites the entries of the current jobs
// and the advisories, merges the changes into the three customer indexes and
// rebuilds InvNdx; the five files put in place together, then the stamp. An update
// without new entries touches nothing. `inform` shows a line on the JobsCurrent
// window's information label. A failure is told and sets errorFlag.
void UpdateCustomerDbaseAfterArchive(Station& station, bool& errorFlag,
                                     const std::function<void(const QString&)>& inform = {},
                                     const InstallHook& beforeInstall = {});

// InvNdx rebuilt from the archived jobs and the slots of JobsCurrent as they stand,
// put in place alone; what the JobsCurrent window's UpdateInvNmbrIndex runs. Throws
// FileError.
void UpdateInvNmbrIndex(Station& station);

// The message of a failed update.
QString CstmrDbaseUpdateFailureText(const QString& error);

} // namespace wf
