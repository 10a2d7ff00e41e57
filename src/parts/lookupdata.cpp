/*
 * Looks up models and parts by binary search over fixed-length record files and follows the record
 * numbers that link models to parts and parts to substitutes. Each search takes a fresh view of
 * its file, and that view stays held, so later reads by record number see the data the search ran
 * on. Record numbers count from 1, and 0 in a link means none. A file that can't be opened acts as
 * an empty one, and a link outside the parts file is reported once until the files are closed.
 */
#include "parts/lookupdata.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/format.h"
#include "core/readview.h"
#include "core/station.h"
#include "core/text.h"
#include "parts/lookuplists.h"
#include "platform/dialogs.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>

namespace wf {

namespace {

// Turns a FileError into a null view, which callers treat as no records; other exceptions pass
// through.
std::shared_ptr<const ReadView> viewOf(Station& station, const QString& path, int recordLength)
{
    try {
        return station.catalogue.readViews().view(resolveCaseInsensitive(path), recordLength);
    } catch (const FileError&) {
        return nullptr;
    }
}

using KeyAt = QString (*)(const ReadView&, qint64);

// Finds the run of matching keys with two binary searches, so the records must be sorted by the
// key that keyAt reads. With 9 listed records and matches at 4 to 6, the first search stops at 4
// and the second at 7, giving a last match of 6 and a count of 3.
LookupMatches findRun(const ReadView* view, qint64 count, const QString& text, bool wholeKey, KeyAt keyAt)
{
    LookupMatches found;
    if (!view)
        return found;
    // The last record is never listed.
    const qint64 listed = std::min(count, view->recordCount()) - 1;
    if (listed < 1)
        return found;
    // Over the sorted keys the comparison gives 1 before the run, 0 in it, -1 after it.
    const auto order = [&](qint64 n) { return CompareCharByChar(text, keyAt(*view, n), !wholeKey); };
    qint64 low = 1;
    qint64 high = listed + 1;
    while (low < high) {
        const qint64 mid = low + (high - low) / 2;
        if (order(mid) > 0)
            low = mid + 1;
        else
            high = mid;
    }
    const qint64 first = low;
    // When every key sorts before the text, first is listed + 1, so the range test must come
    // before the key is read.
    if (first > listed || order(first) != 0)
        return found;
    // low still stands at the first match, so this search only has to find the first record past
    // the run.
    high = listed + 1;
    while (low < high) {
        const qint64 mid = low + (high - low) / 2;
        if (order(mid) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    found.FirstMatch = first;
    found.LastMatch = low - 1;
    found.MatchCount = found.LastMatch - first + 1;
    return found;
}

} // namespace

PartsLookupFiles::PartsLookupFiles(Station& station)
    : station_(station)
{
}

QString PartsLookupFiles::modelsPath() const
{
    return resolveCaseInsensitive(station_.paths.ModelsPath);
}

QString PartsLookupFiles::partsPath() const
{
    return resolveCaseInsensitive(station_.paths.PartsPath);
}

// Replaces the held view on every call. A raw pointer from heldModels() may dangle afterwards,
// while a caller's shared pointer keeps the older view alive.
std::shared_ptr<const ReadView> PartsLookupFiles::models()
{
    models_ = viewOf(station_, station_.paths.ModelsPath, LookupModelRecord::Length);
    modelsTaken_ = true;
    return models_;
}

std::shared_ptr<const ReadView> PartsLookupFiles::parts()
{
    parts_ = viewOf(station_, station_.paths.PartsPath, LookupPartRecord::Length);
    partsTaken_ = true;
    return parts_;
}

const ReadView* PartsLookupFiles::heldModels()
{
    // The flag, not the pointer, is tested, so a failed open is remembered and not retried for
    // each record read.
    if (!modelsTaken_)
        models();
    return models_.get();
}

const ReadView* PartsLookupFiles::heldParts()
{
    if (!partsTaken_)
        parts();
    return parts_.get();
}

// A count is written only when its file opens; otherwise the caller's value stays, so it must be
// set beforehand. Calling this again while open refreshes both views but doesn't allow a second
// bad-link message.
void PartsLookupFiles::OpenPartsLookupFiles(qint64& MdlsQty, qint64& PrtsQty)
{
    if (!open_)
        badReferenceTold_ = false;
    open_ = true;
    if (const auto view = models())
        MdlsQty = view->recordCount();
    if (const auto view = parts())
        PrtsQty = view->recordCount();
}

void PartsLookupFiles::ClosePartsLookupFiles()
{
    open_ = false;
    badReferenceTold_ = false;
    models_.reset();
    parts_.reset();
    modelsTaken_ = partsTaken_ = false;
}

LookupModelRecord PartsLookupFiles::model(qint64 n)
{
    const ReadView* view = heldModels();
    // A number out of range yields a default record, so callers needn't check first.
    if (!view || n < 1 || n > view->recordCount())
        return {};
    return LookupModelAt(*view, n);
}

LookupPartRecord PartsLookupFiles::part(qint64 n)
{
    const ReadView* view = heldParts();
    if (!view || n < 1 || n > view->recordCount())
        return {};
    return LookupPartAt(*view, n);
}

qint64 PartsLookupFiles::partsHeld()
{
    const ReadView* view = heldParts();
    return view ? view->recordCount() : 0;
}

void PartsLookupFiles::tellBadReference(const QString& path, qint64 record, const QString& what, qint64 number)
{
    if (badReferenceTold_)
        return;
    // Set before the dialog is shown, so a bad link met while it is up can't raise another.
    badReferenceTold_ = true;
    station_.env.dialogs->tell(QStringLiteral("Record %1 of %2 names %3 %4, which is not in %5.")
                                   .arg(record)
                                   .arg(path, what)
                                   .arg(number)
                                   .arg(partsPath()),
                               Icon::Exclamation);
}

// Collects links up to the first 0 or the first bad one. With 30 parts held, links 12, 40, 7 give
// only 12: 40 is reported and 7 is never reached.
QList<qint64> PartsLookupFiles::partsOfModel(qint64 modelRecord, const LookupModelRecord& model)
{
    const qint64 held = partsHeld();
    QList<qint64> numbers;
    for (const qint32 link : model.PartRecords) {
        if (link == 0)
            break;
        if (link < 0 || link > held) {
            tellBadReference(modelsPath(), modelRecord, QStringLiteral("part record"), link);
            break;
        }
        numbers.append(link);
    }
    return numbers;
}

qint64 PartsLookupFiles::substituteOf(qint64 partRecord, qint32 stored)
{
    if (stored == 0)
        return 0;
    if (stored < 0 || stored > partsHeld()) {
        tellBadReference(partsPath(), partRecord, QStringLiteral("substitute record"), stored);
        return 0;
    }
    return stored;
}

bool PartsLookupFiles::hasMoreInformation(qint64 partRecord, const LookupPartRecord& part)
{
    // Text in MoreInfo settles the answer, so the substitute link is then neither checked nor
    // reported.
    return !TrimBlanks(part.MoreInfo).isEmpty() || substituteOf(partRecord, part.SubstituteRecord1) != 0;
}

LookupMatches FindLookupModels(PartsLookupFiles& files, const QString& Text, qint64 count, bool WholeKey)
{
    // Blank text returns before a view is taken, leaving the held one unchanged.
    if (TrimBlanks(Text).isEmpty())
        return {};
    const auto view = files.models();
    return findRun(view.get(), count, Text, WholeKey, &LookupModelKeyAt);
}

LookupMatches FindLookupParts(PartsLookupFiles& files, const QString& Text, qint64 count, bool WholeKey)
{
    if (TrimBlanks(Text).isEmpty())
        return {};
    const auto view = files.parts();
    return findRun(view.get(), count, Text, WholeKey, &LookupPartNumberAt);
}

QString PrtsTxtFrmRcrdNmbr(PartsLookupFiles& files, const LookupNameList& BrandList, qint64 RcrdNmbr)
{
    const LookupPartRecord part = files.part(RcrdNmbr);
    return PadToLength(part.PartNumber, 16) + PadToLength(part.Description, 42) + BrandList.entry(part.MakeIndex);
}

QString LookupDataStatus(Station& station)
{
    const QFileInfo parts(resolveCaseInsensitive(station.paths.PartsPath));
    if (!parts.isFile())
        return QString::fromLatin1(MissingDataStatus);
    const QDate day = parts.lastModified().date();
    // Only the calendar day of the file's modification time counts, so anything that changes that
    // date changes the status shown.
    if (day == QDate(2001, 3, 7))
        return QString::fromLatin1(LimitedDataStatus);
    return QString::fromLatin1(UpdatedDataStatus) + FormatDate(day, QStringLiteral("m/d/yyyy"));
}

} // namespace wf
