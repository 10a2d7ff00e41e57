/*
 * Holds the decisions behind the JobsCurrent window: which slot a pattern search stops at, when
 * its button and its archive advice appear, and what a change of status demands. The search walks
 * from a given slot down to slot 1, reading the file in blocks and comparing single fields
 * straight from the slot's bytes, without building a JobRecord. The other functions depend on
 * their arguments alone and neither show messages nor ask for passwords; they return what the
 * window is to do.
 */
#include "jobs/jobsearch.h"

#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/errors.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "files/ponumber.h"
#include "platform/cp1252.h"

#include <algorithm>

namespace wf {

namespace {

// Offset and width are in bytes from the start of the slot and must follow the layout
// JobRecord::toRecord writes.
struct SearchField {
    int offset;
    int width;
};

// The fields of each search, at their offsets in the slot, in the order compared.
constexpr SearchField NameFields[] = {{18, 50}, {168, 50}};
constexpr SearchField AddressFields[] = {{68, 38}, {218, 38}};
// The location's fields lie 150 bytes after the customer's: 144 becomes 294 and 156 becomes 306,
// just as the name's 18 becomes 168 and the address's 68 becomes 218.
constexpr SearchField TelephoneFields[] = {{144, 12}, {294, 12}, {156, 12}, {306, 12}};
constexpr SearchField CustomerNameField = {18, 50};

// Decodes one field at a time and stops at the first that matches, so the order of the table
// decides how much of a slot is looked at. N follows from the table's length, so a field can be
// added without changing this.
template <std::size_t N>
bool anyFieldMatches(QByteArrayView slot, const SearchField (&fields)[N], const QString& pattern)
{
    for (const SearchField& field : fields)
        if (MatchesWildcard(pattern, fromCp1252(slot.data() + field.offset, field.width), false))
            return true;
    return false;
}

} // namespace

QString SearchKindText(JobSearchKind kind)
{
    switch (kind) {
    case JobSearchKind::Name: return QStringLiteral("name");
    case JobSearchKind::Address: return QStringLiteral("address");
    case JobSearchKind::Telephone: return QStringLiteral("tel #");
    case JobSearchKind::PoNumber: return QStringLiteral("P.O.");
    }
    return QString();
}

bool JobSlotMatches(QByteArrayView slot, JobSearchKind kind, const QString& pattern)
{
    // Guards the reads below, which take bytes at fixed offsets without checking the slot's size
    // themselves.
    if (slot.size() < JobRecord::Length)
        return false;
    switch (kind) {
    case JobSearchKind::Name: return anyFieldMatches(slot, NameFields, pattern);
    case JobSearchKind::Address: return anyFieldMatches(slot, AddressFields, pattern);
    case JobSearchKind::Telephone: return anyFieldMatches(slot, TelephoneFields, pattern);
    case JobSearchKind::PoNumber: {
        // The pattern is held against the extracted number, not the name, so it has to match from
        // the number's first character.
        const QString name = fromCp1252(slot.data() + CustomerNameField.offset, CustomerNameField.width);
        return MatchesWildcard(pattern, ExtractPoNumber(name), false);
    }
    }
    return false;
}

qint64 FindMatchingJobSlot(const Catalogue& files, JobSearchKind kind, const QString& pattern, qint64 from,
                           const std::function<bool()>& stopped)
{
    constexpr qint64 SlotsABlock = BlockScan::BlockBytes / JobRecord::Length;
    // The file's slot count is taken once, at the start. A start of 0 or less, or an empty file,
    // skips the loop and gives 0.
    qint64 top = std::min(from, JobRecordCount(files));
    QByteArray block;
    while (top >= 1) {
        // If a block held 4 slots, a search from 10 would read 7 to 10, then 3 to 6, then 1 to 2,
        // where the lower bound of 1 shortens the last block.
        const qint64 first = std::max<qint64>(1, top - SlotsABlock + 1);
        block.clear();
        block.reserve((top - first + 1) * JobRecord::Length);
        // The scan runs upward through the file while the search needs the slots downward, so the
        // block is collected whole before any slot is compared.
        for (BlockScan scan(files, wipfile::WipFile, first, top); scan.next();)
            block.append(scan.record().data(), scan.record().size());
        // The newest slot of the block first.
        for (qint64 slot = top; slot >= first; --slot) {
            // Slots lie in the block in ascending order, so slot 8 of a block starting at 7 begins
            // one record length in.
            const QByteArrayView bytes(block.constData() + (slot - first) * JobRecord::Length, JobRecord::Length);
            if (JobSlotMatches(bytes, kind, pattern))
                return slot;
            // A stopped search returns the same 0 as one that found nothing; a caller that must
            // tell them apart has to remember its own answer.
            if (stopped && stopped())
                return 0;
        }
        top = first - 1;
    }
    return 0;
}

bool SearchEntryOffersButton(bool invoiceSearch, const QString& entry)
{
    if (!invoiceSearch)
        return entry.size() >= 3;
    if (entry.size() < 5 || entry.size() > 6)
        return false;
    // Compares with the ten ASCII digits, so blanks, signs and the digits of other scripts are
    // refused.
    return std::all_of(entry.begin(), entry.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

bool ArchiveAdviceDue(qint64 recordCount, int techCount)
{
    // The limit itself is not enough: with 3 technicians 600 jobs bring no advice and 601 do. The
    // product is formed in 64 bits.
    return recordCount > 200 * qint64(std::max(1, techCount));
}

QString ArchiveAdviceText(qint64 recordCount)
{
    return QStringLiteral("You now have %1 records in your JobsCurrent file.  Surely not all these items are "
                          "current.  May we suggest you run an archive routine, at least some time soon, to move "
                          "the completed items out of the current file.")
        .arg(recordCount);
}

QString SearchNotFoundText(const QString& searchKind)
{
    return QStringLiteral("Sorry, that ") + searchKind + QStringLiteral(" segment cannot here be found\r\n")
           + QStringLiteral("            (may now be in the JobsArchived file)");
}

// Entering either of the two guarded statuses is judged first, whatever the job's status was; only
// then does leaving a finished one count. Going from Completed to RecordedToSalesJournal therefore
// gets the warning about manual recording, not the one about leaving Completed.
StatusChangeCheck CheckStatusChange(int pressed, int stored)
{
    StatusChangeCheck check;
    if (pressed == RecordedToSalesJournal || pressed == MarkedForDeletion) {
        // Pressing the guarded status the job already has changes nothing, so it needs no password
        // and is not marked as a change.
        if (stored == pressed) {
            check.changes = false;
            return check;
        }
        check.needsPassword = true;
        check.warning =
            pressed == RecordedToSalesJournal
                ? QStringLiteral(
                      "Ordinarily, items should be marked as 'Recorded to Sales' only in automatic consequence as you "
                      "actually make the entry from the SalesEnter form -- and items should not ordinarily be "
                      "changed from that status thereafter (they need to show such status in order to be moved "
                      "into the JobsArchived file).  If you want to make such a change manually, you'll have to use "
                      "owner/manager password.")
                : QStringLiteral(
                      "Ordinarily, items should be marked for deletion only if, for some odd reason, you ended up "
                      "creating two or more JobRecords with the same invoice number (in which case you should always "
                      "leave at least one not marked for deletion).  Otherwise, items should be readied for removal "
                      "from the JobsCurrent file (into the JobsArchived file) by first recording them to your "
                      "SalesJournal (using the SalesEnter form).  This should be done even for jobs that were "
                      "cancelled, which are simply recorded with a sale of -0-.  At any rate, if you wish to proceed "
                      "with marking this item for deletion, it will require use of the owner/manager password.");
        return check;
    }
    // OkayToChangeStatus: out of 8, or out of 7 to anything but Completed.
    if (stored == RecordedToSalesJournal) {
        check.needsPassword = true;
        check.warning = QStringLiteral(
            "Once a JobRecord has been recorded to the SalesJournal, it is normally not appropriate to change its "
            "Status to any other category.  Doing so requires use of the owner/manager password, regardless.");
    } else if (stored == Completed && pressed != Completed) {
        check.needsPassword = true;
        check.warning = QStringLiteral(
            "Once a JobRecord has been reported as having been 'Completed', it is normally not appropriate for its "
            "Status to be changed to any other category except 'Rcrdd to SlsJnrl' (and this is normally by the "
            "actual act from the SalesEnter form).  If you want to make such a change regardless, it will require "
            "use of the owner/manager password.");
    }
    return check;
}

// The lowest ticked status wins if several are ticked. With none ticked, a stored 12 is saved as
// 12 while no box was pressed and as 0 afterwards, whereas a stored 5 becomes 0 either way.
qint16 StatusToSave(const std::array<bool, 9>& ticked, qint16 stored, bool boxPressed)
{
    for (int k = 1; k <= 9; ++k)
        if (ticked[k - 1])
            return qint16(k);
    const bool showable = stored >= 0 && stored <= 9;
    return !showable && !boxPressed ? stored : qint16(0);
}

} // namespace wf
