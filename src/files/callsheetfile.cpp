/*
 * Converts call sheets between CallsheetRecord and the bytes of their slots, and reads, writes and
 * searches those slots through the station's catalogue. Encoding and decoding go through the same
 * head layout and the same table of text members, so both directions keep one order. The
 * catalogue's open file and its lock are the state the operations share: reading and writing work
 * on the file as their caller holds it and re-open it after a failure, while the search opens and
 * closes it itself.
 */
#include "files/callsheetfile.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/filelock.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/cp1252.h"
#include "platform/dialogs.h"
#include "platform/ending.h"

#include <QDir>

#include <optional>

namespace wf {

namespace cs = callsheetfile;

using R = CallsheetRecord;
// Position i here is text i + 1 in the slot and in the damage messages. Swapping two entries still
// compiles, but stored texts would then load into the wrong members.
const std::array<QString R::*, cs::TextCount> R::Texts = {
    &R::CustomerName, &R::CustomerAddress, &R::CustomerCity, &R::CustomerTel1, &R::CustomerTel2,
    &R::LocationName, &R::LocationAddress, &R::LocationCity, &R::LocationTel1, &R::LocationTel2,
    &R::Appointment,  &R::ItemType,        &R::Make,         &R::Description,  &R::MoreInfo,
};

namespace {

// The seven fixed fields a slot begins with; the 15 texts of Texts follow, each after
// its length, read with the checks of DecodeCallsheetTexts.
constexpr auto SlotHeadFields = [] {
    using namespace fields;
    return layout<R>(text(&R::HibernateOption, 1), date(&R::WakeUpDate), int16(&R::ActiveDesk),
                     text(&R::Status, 1), text(&R::Surveyed, 1), text(&R::OriginDesk, 2), date(&R::OriginTime));
}();
// 1 + 8 + 2 + 1 + 1 + 2 + 8 = 23. Only the sum is checked, so two fields in the wrong order would
// pass.
static_assert(SlotHeadFields.bytes() == cs::FixedLength);

} // namespace

QByteArray EncodeCallsheetRecord(const CallsheetRecord& record)
{
    RecordWriter w;
    SlotHeadFields.write(w, record);
    EncodeCallsheetTexts(w, record);
    return w.data();
}

QString DecodeCallsheetRecord(const QByteArray& slotBytes, CallsheetRecord& record)
{
    // Clearing first keeps the texts of an earlier sheet out of a reused record when decoding
    // stops part way.
    record = CallsheetRecord{};
    // Only the slot's own bytes: a length that runs past them would otherwise take
    // the start of the next sheet as its text.
    const QByteArray slot = slotBytes.left(cs::SlotLength);
    // Tested before the layout reads, so a slot cut short comes back as a damage text like any
    // other damage.
    if (slot.size() < cs::FixedLength)
        return QStringLiteral("the record ends after %1 of its %2 fixed bytes").arg(slot.size()).arg(cs::FixedLength);
    RecordReader r(slot);
    SlotHeadFields.read(r, record);
    return DecodeCallsheetTexts(r, record, QStringLiteral("slot"));
}

void EncodeCallsheetTexts(RecordWriter& writer, const CallsheetRecord& record)
{
    for (const auto text : CallsheetRecord::Texts)
        writer.prefixedText(record.*text);
}

QString DecodeCallsheetTexts(RecordReader& r, CallsheetRecord& record, const QString& container)
{
    for (int i = 0; i < cs::TextCount; ++i) {
        if (r.remaining() < 2)
            return QStringLiteral("the record ends before the length of text %1").arg(i + 1);
        const int length = r.int16();
        // The length is signed, so stored values from 32768 up arrive negative. MaxTextLength is
        // tighter than the bytes left: in a full slot 2167 bytes follow the first length, but the
        // other 14 lengths need 28 of them, which leaves 2139.
        if (length < 0 || length > cs::MaxTextLength || length > r.remaining())
            return QStringLiteral("text %1 is given a length of %2 bytes, which runs past the %3")
                .arg(i + 1)
                .arg(length)
                .arg(container);
        record.*CallsheetRecord::Texts[i] = fromCp1252(r.bytes(length));
    }
    return QString();
}

int CountCallsheetSlots(qint64 length)
{
    if (length <= 0)
        return 0;
    // The last slot may be short, because a write puts down only the record's own bytes. So 4384
    // bytes are 2 slots and 4385 are 3.
    const qint64 whole = length / cs::SlotLength;
    return int(length > whole * cs::SlotLength ? whole + 1 : whole);
}

qint64 CallsheetSlotPosition(int n)
{
    // Slot 1 begins at byte 1, slot 2 at 2193. The number is not checked here; ReadCallsheetRecord
    // and WriteCllshtInfo test its range before they ask.
    return qint64(n - 1) * cs::SlotLength + 1;
}

namespace {

// Keeps this station's exclusive hold of the call sheet file while the catalogue
// closes and re-opens it, so that no other station slips in between.
std::optional<ExclusiveWriteSection> bridgeLock(Station& station, bool locked)
{
    if (!locked)
        return std::nullopt;
    // The path the catalogue has open comes first, so that the hold is on the file really in use;
    // the station's configured path serves when there is none.
    const QString open = station.catalogue.pathOf(cs::FileNumber);
    return ExclusiveWriteSection::tryTake(station, open.isEmpty() ? station.paths.CllShtFlPath : open);
}

void reopenCallsheetFile(Station& station, bool locked)
{
    // The hold must outlive the re-open, so it is a named local that ends after OpenCallsheetFile
    // returns. When the catalogue no longer has the lock there is nothing to bridge.
    const auto bridge = bridgeLock(station, locked && station.catalogue.isLocked(cs::FileNumber));
    station.catalogue.OpenCallsheetFile(locked);
}

} // namespace

CallsheetReadResult ReadCallsheetRecord(Station& station, int n)
{
    Catalogue& cat = station.catalogue;
    // Noted once before the loop, so that each re-open asks for the form the caller had, even if a
    // failure has changed the catalogue's state since.
    const bool locked = cat.isLocked(cs::FileNumber);
    CallsheetReadResult result;
    int errors = 0;
    for (;;) {
        QString failure;
        try {
            // Thrown inside the try, so a number out of range takes the same retries and question
            // as a failing read.
            if (n < 1 || n > cs::MaxSlots)
                throw FileError(err::BadRecordNumber, station.paths.CllShtFlPath);
            const QByteArray slot = cat.getBytes(cs::FileNumber, CallsheetSlotPosition(n), cs::SlotLength);
            const QString damage = DecodeCallsheetRecord(slot, result.record);
            if (damage.isEmpty())
                return result;
            failure = QStringLiteral("Damaged record: ") + damage;
        } catch (const FileError& e) {
            // An earlier attempt may have left a partly decoded sheet here, which must not be
            // returned along with this failure.
            result.record = CallsheetRecord{};
            failure = e.description();
        }
        // Failures one to nine come back round and the tenth falls through to the question. The
        // re-open stands outside the try, so an exception from it leaves this method at once.
        if (++errors < 10) {
            station.wait.WaitTicks(1);
            reopenCallsheetFile(station, locked);
            continue;
        }
        // The answer need not be looked at: control returns only for Yes.
        DisregardRepeatedFailure(station,
                                 QStringLiteral("Wrenfield has generated repeated '") + failure +
                                     QStringLiteral("' errors while attempting to read Callsheet Record # ") +
                                     QString::number(n) +
                                     QStringLiteral(" from the file.  Do you wish to disregard and proceed regardless?"),
                                 station.paths.CllShtFlPath);
        result.failure = failure;
        return result;
    }
}

bool DisregardRepeatedFailure(Station& station, const QString& question, const QString& path)
{
    Catalogue& cat = station.catalogue;
    // Both conditions are needed: before the main window is up the question is asked even of
    // unattended work.
    if (cat.mainWindowUp() && cat.unattended())
        throw OpenFailure(err::DeviceUnavailable, path, question);
    if (station.env.dialogs->message(question, Buttons::YesNoCancel) == Answer::Yes)
        return true;
    if (!cat.mainWindowUp())
        station.env.ending->endProgram();
    // Reached after a refusal with the window up, and also should endProgram return, so the
    // function never answers false.
    throw OpenFailure(err::DeviceUnavailable, path, question);
}

bool WriteCllshtInfo(Station& station, int& n, const CallsheetRecord& record)
{
    DialogHost& dialogs = *station.env.dialogs;
    const QByteArray bytes = EncodeCallsheetRecord(record);
    // Measured on the encoded bytes, since a record of 2193 bytes would already overwrite the
    // first byte of the next sheet.
    if (bytes.size() > cs::SlotLength) {
        dialogs.tell(QStringLiteral("This callsheet holds %1 characters more than its place in the Callsheet File "
                                    "allows.  Please shorten its notes or description.  Presently, it is not "
                                    "recorded.")
                         .arg(bytes.size() - cs::SlotLength));
        return false;
    }

    Catalogue& cat = station.catalogue;
    const int given = n;
    int slot = n;
    // The step moves on only when its work is done, so a retry resumes where the failure struck. A
    // new sheet numbered in step 2 keeps its number when the write of step 4 is repeated.
    int step = 1;
    int retries = 0;
    // Declared outside the loop so that the hold lasts over the retries until the method returns.
    // If taking it throws, it stays empty and step 1 tries again.
    std::optional<ExclusiveWriteSection> section;
    for (;;) {
        try {
            if (step == 1) {
                // Taking a number from the file's length and writing a slot read
                // before both need the file to themselves.
                if (!cat.isLocked(cs::FileNumber) && !section)
                    section.emplace(station, cat.isOpen(cs::FileNumber) ? cat.pathOf(cs::FileNumber)
                                                                        : station.paths.CllShtFlPath);
                step = 2;
            }
            if (step == 2) {
                if (slot == 0) {
                    // A file of 4385 bytes counts 3 slots, so the new sheet is 4; an empty file
                    // gives 1.
                    slot = CountCallsheetSlots(cat.lengthOf(cs::FileNumber)) + 1;
                    if (slot > cs::MaxSlots)
                        throw FileError(err::BadRecordNumber, station.paths.CllShtFlPath);
                }
                step = 3;
            }
            if (step == 3) {
                // This catches a number passed in by the caller. Only 0 means a new sheet, so a
                // negative one ends here.
                if (slot < 1 || slot > cs::MaxSlots)
                    throw FileError(err::BadRecordNumber, station.paths.CllShtFlPath);
                step = 4;
            }
            cat.putBytes(cs::FileNumber, CallsheetSlotPosition(slot), bytes);
            // The caller's number changes only after the bytes are written.
            n = slot;
            return true;
        } catch (const FileError& e) {
            const bool lost = e.number() == err::BadFileNameOrNumber || e.number() == err::PathFileAccessError ||
                            e.number() == err::DeviceUnavailable;
            if (lost && retries < 3) {
                ++retries;
                // An exception from this re-open passes to the caller without a message from here,
                // with n still as passed.
                reopenCallsheetFile(station, true);
                continue;
            }
            n = given;
            if (step < 4)
                dialogs.tell(QStringLiteral("Encountered error # ") + QString::number(e.number()) +
                             QStringLiteral(" while at Point ") + QString::number(step) +
                             QStringLiteral(" in the 'WriteCllshtInfo' procedure.  Please inform Harnwick.") +
                             CallsheetFileNamed(station.paths.CllShtFlPath));
            else
                dialogs.tell(QStringLiteral("Encountered a '") + e.description() +
                             QStringLiteral("' while attempting to record your callsheet.  Presently, it is not "
                                            "recorded.") +
                             CallsheetFileNamed(station.paths.CllShtFlPath));
            return false;
        }
    }
}

QString CallsheetFileNamed(const QString& path)
{
    return QStringLiteral("  (File: '") + QDir::toNativeSeparators(path) + QStringLiteral("')");
}

QString JoinTelephoneAndExtension(const QString& telephone, const QString& extension)
{
    // " 5550100 " with " 12 " becomes " 5550100|12"; a blank telephone with that extension becomes
    // "|12".
    const QString number = RTrimBlanks(telephone);
    const QString suffix = TrimBlanks(extension);
    return suffix.isEmpty() ? number : number + QLatin1Char('|') + suffix;
}

namespace {

bool sheetMatches(const CallsheetRecord& r, const QString& target)
{
    // Stored telephones can keep leading blanks, which would defeat a comparison from the first
    // character, so they are trimmed. The cities take no part in the search.
    const QString texts[] = {r.CustomerName,           r.CustomerAddress, TrimBlanks(r.CustomerTel1),
                             TrimBlanks(r.CustomerTel2), r.LocationName,    r.LocationAddress,
                             TrimBlanks(r.LocationTel1), TrimBlanks(r.LocationTel2)};
    for (const QString& text : texts)
        if (text.left(target.size()).compare(target, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

int SearchCallsheetFile(Station& station, const QString& target, int startSheet, int callsheetCount)
{
    constexpr int GivenUpAt = 4;
    Catalogue& cat = station.catalogue;
    QList<int> order;
    // With start sheet 3 of 5 the order is 2, 1, 5, 4. A start sheet one past the last gives 5
    // down to 1 and leaves the second loop nothing.
    for (int n = startSheet - 1; n >= 1; --n)
        order.append(n);
    for (int n = callsheetCount; n > startSheet; --n)
        order.append(n);
    cat.OpenCallsheetFile(false);
    // Counted over the whole scan and not reset by a good read or a restart. As each restart costs
    // one failure, there can be at most three.
    int failures = 0;
    qsizetype next = 0;
    while (next < order.size()) {
        const int n = order[next];
        // The number of a failing read, 0 for a failure without one. The sheet is read
        // here without the record reader's retries and question: the scan asks nothing.
        std::optional<int> failure;
        try {
            CallsheetRecord r;
            if (!DecodeCallsheetRecord(cat.getBytes(cs::FileNumber, CallsheetSlotPosition(n), cs::SlotLength), r)
                     .isEmpty())
                failure = err::BadRecordLength;
            else if (sheetMatches(r, target)) {
                cat.CloseCallsheetFile();
                return n;
            }
        } catch (const FileError& e) {
            failure = e.number();
        }
        if (!failure) {
            ++next;
            continue;
        }
        station.wait.WaitTicks(1);
        if (++failures >= GivenUpAt)
            break;
        if (*failure == err::PathFileAccessError || *failure == err::BadFileNameOrNumber ||
            *failure == err::DeviceUnavailable || *failure == 0) {
            // The file was lost: it is closed, opened afresh and the scan begins again.
            cat.CloseCallsheetFile();
            cat.OpenCallsheetFile(false);
            next = 0;
        } else {
            ++next;
        }
    }
    cat.CloseCallsheetFile();
    return 0;
}

} // namespace wf
