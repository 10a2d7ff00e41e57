#pragma once

#include "files/jobrecord.h"
#include "files/schdlist.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace wf {

class Station;

// The job the JobsCurrent window works on: which slot it came from, the job's
// fields as the window's boxes show them (trimmed), the slot's bytes as they were
// at the last load or save (the snapshot), the slot as this station last wrote it
// and the file stamp taken then. The window
// copies its boxes into Job and calls RecordChanges; its one-second timer calls
// Timer1 and its thirty-second timer Timer2, both only while the window shows.
//
// Saving holds WipFile's exclusive write section from the read of the slot to the
// write. When the slot no longer matches the snapshot, another station has saved the
// job since: each field this user did not change keeps the other station's value,
// and the history lines both added are kept, the other station's first. A history
// both changed in another way than by adding lines, or one that would pass its 3072
// characters, is not saved: the user is told and the edits stay pending.
class LoadedJob {
public:
    explicit LoadedJob(Station& station);

    enum class SaveResult {
        Saved,    // written as edited
        Merged,   // written together with another station's save of the job
        Refused,  // nothing written; the user has been told; RcrdChngd stays set
    };
    enum class WatchResult {
        Unchanged,  // nothing to do
        Reloaded,   // another station saved the job, or shortened the file past its slot:
                    // the slot, or the last slot, has been loaded
        Emptied,    // the file holds no slot any more: no job is loaded (RcrdNmbr 0)
        Skipped,    // the file was busy or could not be read: try at the next tick
    };

    qint32 RcrdNmbr = 0;      // slot of the loaded job; 0 = none
    qint32 InvNmbr = 0;       // invoice number the job had when it was loaded
    bool RcrdChngd = false;   // the boxes hold edits not yet written
    QString strMoreInfo;      // the more-info text, edited through its own dialog
    qint32 UisNmbr = 0;       // unit number of the job's first unit link, 0 when none
    qint64 RcrdCount = 0;     // slots of WipFile, taken when the window is activated
    bool Loading = false;     // a load is filling the boxes
    double HstryPrcnt = 0;    // history length as a percentage of its room
    QByteArray Snapshot;      // the slot as stored after the last load or save
    // The slot as this station last loaded or wrote it: the snapshot, or the slot with
    // a history line this station added while edits were pending (their save then
    // still joins them with the slot against the snapshot).
    QByteArray OwnSlot;
    ::wf::FileStamp FileStamp;  // WipFile's stamp at the last load or write of this station
    JobRecord Job;            // the loaded job, texts trimmed

    // Loads slot RcrdNmbr; false (and nothing changed) when RcrdNmbr is 0 or above
    // RcrdCount. RcrdCount is taken again under the read: a slot another station's
    // archive run has cut off is never taken, the last slot is loaded instead (false
    // when the file holds none).
    bool LoadRecord();
    // Writes Job (with strMoreInfo) into slot RcrdNmbr, as described above.
    SaveResult RecordChanges();
    // A history line this station has just added to the loaded job's slot while edits
    // are pending (their save refused): the edits and the snapshot stay, and the slot as
    // it stands now, with the line, is taken as this station's own. Nothing when the
    // slot holds more than a history entry writes (another station's change, which the
    // watch is to tell) or the file cannot be read.
    void TakeOwnLine();
    // Whether the loaded slot, read now, differs from the slot as this station last
    // loaded or wrote it, ignoring letter case. False when no job is loaded or the
    // slot cannot be read.
    bool IsMyRecordChanged();
    // The change watch: when WipFile's stamp is not the one kept and the loaded slot
    // differs from the slot as this station last loaded or wrote it (another station
    // has changed this job), the job is loaded again, after telling the user
    // when pending edits are lost. A slot the file no longer reaches is told and the
    // last slot loaded, or none. Never opens the file in the way that waits and
    // ends the program: a busy file skips the tick.
    WatchResult Timer1();
    // The autosave: saves when edits are pending.
    std::optional<SaveResult> Timer2();

    // "Job/Invoice # 01234, Record Number 17".
    QString Caption() const;
    // The history space warning, or empty at 75 % and below.
    QString HistorySpaceWarning() const;

private:
    void takeSlot(const QByteArray& slot, const ::wf::FileStamp& stamp);
    // No job: what the window holds when the file has no slot left.
    void takeNoSlot(const ::wf::FileStamp& stamp);
    struct WatchRead {
        QByteArray slot;    // slot RcrdNmbr; when it is gone, the last slot (empty: none)
        bool gone = false;  // RcrdNmbr lies past the end of the file
    };
    // The slot without waiting, RcrdCount taken under the same read; nothing when the
    // file is busy. Throws FileError on a failed read.
    std::optional<WatchRead> readSlotWithoutWaiting();
    SaveResult refuse(const QString& text);
    struct Refusal {
        QString text;
        QString title;
    };
    // The read, check and write of a save while WipFile's write section is held;
    // nothing, with the refusal filled in, when it writes nothing.
    std::optional<SaveResult> writeUnderSection(const QString& myHistory, Refusal& refusal);

    Station& station_;
};

// The history after another station's save and this user's edit, both trimmed:
// the additions of both kept after the common history (an addition to the last
// line before new lines). Nothing when either history was changed other than by
// adding to its end.
std::optional<QString> MergeJobHistories(const QString& loaded, const QString& theirs, const QString& mine);

// One trailing line end removed from a history.
QString DropTrailingLineEnd(const QString& history);

} // namespace wf
