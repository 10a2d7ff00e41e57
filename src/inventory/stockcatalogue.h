#pragma once

#include "files/stockfiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace wf {

class Catalogue;
class FileError;
class ProgressGauge;
class Station;

// The stock catalogue's writers: recording an item with its checks, carrying a
// changed controlling part number into IList and IJrnl, deleting an item with its
// supplement, and Do Sort/Index (the catalogue in its standing order, the index built
// anew). StckList and StckAux are replaced together, as the file set
// StockListSetName (core/fileset.h), by temporaries renamed under both files' write sections; StckIndx
// is written whole and renamed under its own.

// The most items the index can number (its StockRecord is a 2-byte integer).
constexpr qint64 MostStockItems = 32767;

inline const char* const NoPartNumberMessage =
    "You must enter at least one PartNumber in one of the three PartNumber fields";
inline const char* const NoPartNumberTitle = "SORRY";
inline const char* const NumberTakenTitle = "HEY!";
QString NumberTakenMessage(const QString& number);
inline const char* const ControllingNumberChangeQuestion =
    "If recorded, your changes will result in a new 'Controlling PartNumber.'  This is the label that is used "
    "internally, by Wrenfield, to identify the part in question.  By default, Wrenfield uses the first of the three "
    "available part numbers, that you have designated here, for such purpose.  If that number is changed here now, "
    "all entries pertaining to it must likewise be changed in both the Inventory List and Journal, which may require "
    "a few seconds of time.  Are you sure you want to proceed with this change?";
inline const char* const NewIndexQuestion =
    "Entries in the Inventory List and Journal have been updated with your new Controlling PartNumber.  With this "
    "change, you also need a new StockListIndex.  If you're not about to make other changes in the StockList, now "
    "would be a good time to do it.  Do you wish to do create that new index now?";
inline const char* const InventoryResortQuestion =
    "Again, if you're not now about to make other changes in the StockList, now would similarly be a good time to "
    "re-sort the InventoryList (as is needed because one or more Controlling PartNumbers have been changed).  This "
    "must be done from within the InventoryForm, which Wrenfield will access on your approval.  Do you wish to so "
    "proceed?";
inline const char* const ControllingChangeDoneMessage =
    "All the necessary updates, in conjunction with changing one or more controlling PartNumbers, are now complete.";
inline const char* const DeleteItemQuestion = "Do you wish to delete this item?";
inline const char* const OrphanWarningTitle = "-----WARNING!!-----";
QString OrphanWarningMessage(qint64 units);
inline const char* const NothingToSortCatalogueMessage =
    "There is no point at this time in running a sort routine, since you have nothing to sort.  Try it again when "
    "you have some entries in the list to be sorted.";
inline const char* const DuplicateNumberTitle = "-----WARNING!-----:";
QString DuplicateNumberMessage(const QString& storedKey);
inline const char* const SortFailedTitle = "WARNING, TASK NOT COMPLETED ! ! !";
// The failure of a sort or index build, with its advice; names the file concerned.
QString SortFailedMessage(const FileError& error, const QString& stockListPath);
inline const char* const ItemChangedMeanwhileMessage =
    "This item was changed at another station since it was shown; nothing was deleted.  Please look at it again.";
inline const char* const EntryChangedMeanwhileMessage =
    "This item was changed or moved at another station since it was shown; nothing was recorded.  Please look at it "
    "again.";

// ---- Logic over the files' bytes (no station), what the benches time ----

// The order of catalogue records 1 to n after three stable passes by Mk, Description
// and Tp: entry i is the 0-based record that goes to place i. Records keep their
// order where all three are equal. gauge may be nullptr ("Main List", thirds).
std::vector<qint32> StockCatalogueOrder(QByteArrayView list, qint64 n, ProgressGauge* gauge);

// The catalogue and its supplement in that order; records past n stay where they
// are, and a supplement missing for a sorted record is written blank.
struct StockCatalogueFiles {
    QByteArray list;
    QByteArray aux;
};
StockCatalogueFiles SortStockCatalogue(QByteArrayView list, QByteArrayView aux, qint64 n, ProgressGauge* gauge);

// The index of a catalogue: per item one entry for each filled part number (Oem, Ind,
// Othr; the first of kind "Y", the others "N") and one for its description ("S"),
// sorted by key (stably, the whole description deciding between descriptions); and
// the controlling numbers found twice, each extra item's Key as stored (16 wide).
struct StockIndexBuild {
    QByteArray index;
    QStringList duplicates;
};
StockIndexBuild BuildStockIndex(QByteArrayView list, ProgressGauge* gauge);

// The first record (1-based, `except` skipped) whose Oem, Ind or Othr is the number
// (trimmed, letter case ignored); 0 when none.
qint64 ItemListingNumber(QByteArrayView list, qint64 except, const QString& number);

// The catalogue and supplement without record `record` (the records after it one
// lower, each supplement staying with its item).
StockCatalogueFiles WithoutStockItem(QByteArrayView list, QByteArrayView aux, qint64 record);

// Both files' whole records, read through the catalogue (a waiting write intent and
// a set left halfway replaced finished first). Throws FileError.
StockCatalogueFiles ReadStockCatalogueFiles(Catalogue& files);

// Replaces StckList and StckAux with `now` as the set StockListSetName, so that no
// kill leaves the two out of step; `old` is what they hold now. The caller holds both
// files' write sections and has none of the stock list files open. Throws FileError;
// a failed replacement leaves both files as they were.
void ReplaceStockCatalogueFiles(Station& station, const StockCatalogueFiles& now, const StockCatalogueFiles& old);

// ---- Station operations ----

// Recording the edit row: an existing item (`asLoaded` given, as it was loaded) into
// record `editRecord`, a new one (`asLoaded` nullptr) one past the last record as the
// file stands under the section, whatever `editRecord` the row counted (another
// station may have added items since). Only its ten fields are taken from `typed`;
// the marks keep "T" and "O" (anything else goes blank), the truck-type minimums and
// the reserved bytes stay as read. The uniqueness check and the write happen under
// StckList's write section, so two stations cannot record one controlling number. An
// existing item is written only while its record is still as it was loaded: a sort
// or a deletion at another station since then moved another item there. Tells the
// refusals. Throws FileError.
struct StockEntryOutcome {
    enum Result { Written, NoPartNumber, NumberTaken, ChangedMeanwhile } result = Written;
    qint64 record = 0;  // where it was written
};
StockEntryOutcome RecordStockItem(Station& station, qint64 editRecord, const StockListRecord* asLoaded,
                                  const StockListRecord& typed);

// The units (a block scan of the whole IList, appended ones too) and the movements of
// exactly the old number get the new one, in place, under IList's and IJrnl's write
// sections. Throws FileError.
struct CarryOutcome {
    qint64 units = 0;
    qint64 movements = 0;
};
CarryOutcome CarryControllingNumber(Station& station, const QString& oldNumber, const QString& newNumber);

// The IList units whose part number begins with the text (the range search of the
// sorted list). Throws FileError.
qint64 CountUnitsBeginning(Station& station, const QString& text);

// Deleting catalogue item `record`, still as `asShown`: StckList and StckAux are
// copied to StckList.Bak and StckAux.Bak in the local data folder and replaced,
// compacted in step, as one set. A failure is told naming the file and leaves both
// shared files as they were. Throws nothing.
enum class StockDeletion { Deleted, ChangedMeanwhile, Failed };
StockDeletion DeleteStockCatalogueItem(Station& station, qint64 record, const StockListRecord& asShown);

// Do Sort/Index over the first `itemCount` items (as the window counted them): under
// the write sections of StckList and StckAux the working copies StckList.Tmp and
// StckAux.Tmp are taken in the local data folder, the two files are replaced sorted as
// one set, then StckIndx is built from the new catalogue and replaced whole under its
// section. Fewer than 2 items: only the message. More than MostStockItems: the failure
// is told before anything is written. Duplicate controlling numbers are told (with a
// beep) once the files are released. Progress through env.progress. Throws nothing.
struct StockSortOutcome {
    enum Result { NothingToSort, Done, Failed } result = NothingToSort;
    QStringList duplicates;
};
StockSortOutcome SortAndIndexStockList(Station& station, qint64 itemCount);

// The local copies a deletion keeps.
QString StockListBackupPath(const Station& station);
QString StockAuxBackupPath(const Station& station);

} // namespace wf
