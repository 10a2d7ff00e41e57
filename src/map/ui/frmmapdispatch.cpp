// Sending a technician his job list, and the day's job list printed or written to file.

#include "map/ui/frmmap.h"

#include "core/asking.h"
#include "core/errors.h"
#include "core/filechooser.h"
#include "core/printerror.h"
#include "core/station.h"
#include "core/text.h"
#include "files/streets.h"
#include "files/jobrecord.h"
#include "map/gridplacement.h"
#include "map/techdispatch.h"
#include "platform/clock.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "jobs/jobtextprint.h"
#include "shell/ui/mainwindow.h"
#include "shell/ui/frmsetprinter.h"
#include "files/stafftables.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>

#include <optional>

namespace wf {

namespace {

// Hands a day's schedule lines out of the map: as printed job sheets, as page lines in a file, as
// one line on the clipboard, or as a job list printed or exported to a file. A send first settles
// which lines and which way, then looks up each line's job by invoice and notes in a vector
// indexed by roster entry what really went out. That vector decides which lines may be checked off
// at the end, so a path that fails to deliver must return before the check-off question. The
// roster must keep its numbering throughout, which is why the map's watch is held off during a
// send.
constexpr int PageFileNumber = 75;
constexpr int ScheduleFileNumber = 50;
// The question comes before the 21st job, when 20 have already gone out.
constexpr int ItemsBeforeAsking = 20;

// Holds the map's watch off while a dispatch runs, so no reload renumbers the roster
// under its questions.
struct DispatchWatchHold {
    // Refers to the map's own counter. Holds can nest: a press on a heading already counts 1 while
    // Form_MouseDown runs, and the send raises it to 2, so the inner end must not release the
    // outer hold.
    int& count;
    explicit DispatchWatchHold(int& c) : count(c) { ++count; }
    ~DispatchWatchHold() { --count; }
    // A copy would lower the counter twice for one raise, so copying is ruled out.
    DispatchWatchHold(const DispatchWatchHold&) = delete;
    DispatchWatchHold& operator=(const DispatchWatchHold&) = delete;
};

// The job of a schedule line in JobsCurrent, JobsCurrent opened for this lookup alone.
std::optional<JobRecord> currentJobOfLine(Station& station, qint32 invoice)
{
    // A line without a positive invoice number has no job to look up, so the file is not opened
    // for it.
    if (invoice <= 0)
        return std::nullopt;
    FoundJob found;
    try {
        JobsCurrentReadOpen open(station.catalogue);
        found = FindJobRecord(station, invoice, JobRecordCount(station.catalogue));
    } catch (const FileError&) {
        // A file that can't be read counts as a job not found; the walk goes on with the next
        // line.
        return std::nullopt;
    }
    // The message waits until the try block has ended and the open has gone out of scope, so
    // JobsCurrent is not held by it while the user reads.
    TellNewJobOrderFault(*station.env.dialogs, found);
    if (found.Pointer <= 0)
        return std::nullopt;
    return found.Current;
}

} // namespace

void frmMap::SendTechHisList(int TchNmbr, int SelectOneItem)
{
    DispatchWatchHold hold(operations_);
    DialogHost& dialogs = *station_.env.dialogs;
    // With column 0 the roster entry names the line and must lie in 1 to RstrQty, because entry 0
    // is the requested location and not a job.
    if (TchNmbr == 0 && (SelectOneItem < 1 || SelectOneItem > roster_.RstrQty))
        return;
    if (TchNmbr < 0 || TchNmbr >= DayRoster::MaxColumns)
        return;
    const bool single = TchNmbr == 0;
    const QString initials = single ? roster_.entries[size_t(SelectOneItem)].RstrTech : roster_.TchIntls[size_t(TchNmbr)];
    const TechLines lines = LinesOfTech(roster_, initials);
    if (lines.total() == 0) {
        dialogs.tell(NoItemsToSendMessage());
        return;
    }
    if (!single)
        SelectOneItem = 0;

    QString caption = single ? QStringLiteral("Sending single item") : QStringLiteral("Sending whole schedule");
    bool allItems = true;
    // Asked only when some lines are marked and others are not. With 2 of 5 marked the user may
    // send all 5 or just the remaining 3; with 0 or 5 marked there is nothing to choose.
    if (!single && lines.marked > 0 && lines.marked < lines.total()) {
        const qint16 which = AskMultipleChoice(dialogs, SomeDispatchedQuestion(), this, 2);
        if (which == 0)
            return;
        if (which == 2) {
            allItems = false;
            caption = QStringLiteral("Sending items previously not dispatched");
        }
    }
    const qint16 how = AskMultipleChoice(dialogs, TransmitQuestion(single), this, 1, caption);
    // Way 3, the clipboard, takes one line only, so it is refused for a whole list.
    if (how <= 0 || (how == 3 && !single))
        return;

    // One slot more than RstrQty, so that roster entries numbered from 1 index it directly.
    std::vector<bool> sent(size_t(roster_.RstrQty) + 1, false);
    int found = 0;
    int notFound = 0;
    int sentCount = 0;
    bool askedToGoOn = false;
    std::unique_ptr<Canvas> canvas;

    // Walks the technician's lines in roster order; `send` takes each found, selected
    // line's job and returns false to end the run.
    const auto walk = [&](const std::function<bool(int entry, const JobRecord& job)>& send) {
        for (int e : lines.entries) {
            const std::optional<JobRecord> job = currentJobOfLine(station_, roster_.entries[size_t(e)].RstrInv);
            if (!job) {
                // Counted before the selection test, so the final report covers the technician's
                // whole list, also lines that were not to be sent.
                ++notFound;
                continue;
            }
            // Lines that are then skipped count too. In a partial send of 5 lines whose first 2
            // are dispatched, the first sheet printed gets number 3 of 5 in its header, if all
            // jobs are found.
            ++found;
            if (!IsLineSelected(roster_, e, SelectOneItem, allItems))
                continue;
            if (sentCount == ItemsBeforeAsking && !askedToGoOn) {
                askedToGoOn = true;
                // Any answer but Yes ends the walk; the 20 jobs already sent keep their place in
                // `sent` and can still be checked off.
                if (dialogs.message(MoreThanTwentyQuestion(), Buttons::YesNo, Icon::Question) != Answer::Yes)
                    return;
            }
            if (!send(e, *job))
                return;
            // Set only after `send` succeeded, so a job whose printing failed is never offered as
            // sent.
            sent[size_t(e)] = true;
            ++sentCount;
        }
    };

    if (how == 1) {
        const QString context = single ? QStringLiteral("PrintOneJobFromMap") : QStringLiteral("PrintListOfTech'sJobs");
        const QString title =
            single ? QString()
                   : QStringLiteral("Print ") + (allItems ? QStringLiteral("Complete") : QStringLiteral("Partial")) +
                         QStringLiteral(" Job Series For ") + GetTechName(station_.techs, initials);
        const QString choice = GetPrinter(station_, context, title, !single, false);
        if (choice == QLatin1String("Abort"))
            return;
        if (choice == QLatin1String("PrintToFile")) {
            PrintSchdToFile(TchNmbr);
            return;
        }
        canvas = StartChosenPrinterDocument(station_, caption);
        if (!canvas)
            return;
        const JobPrintSettings settings = main_ ? main_->jobPrintSettings() : JobPrintSettings();
        walk([&](int e, const JobRecord& job) {
            // The new document already has its first page, so a page break is needed only from the
            // second sheet on.
            if (sentCount > 0)
                canvas->newPage();
            const QString header = JobSheetHeader(found, lines.total(), initials, roster_.entries[size_t(e)].RstrAppmnt,
                                                  station_.env.clock->now());
            return PrintJobRecordText(station_, *canvas, JobPrintSource(job), settings, header);
        });
    } else if (how == 2) {
        const qint16 index = GetTechIndex(station_.techs, initials);
        const QString pagerId = index >= 0 && index <= TechList::MaxTechs ? station_.techs.TechPagerIds[size_t(index)]
                                                                          : QString();
        // Checked before a file is chosen, so a technician without a pager id leaves no file
        // behind.
        if (TrimBlanks(pagerId).isEmpty()) {
            dialogs.tell(NoPagerIdMessage(), Icon::Information, QStringLiteral("Sorry, more setup needed"));
            return;
        }
        QString chosen;
        bool append = false;
        if (!ChooseAndOpenFile(station_, QDir(station_.folders.LocalDataFolder).filePath(QStringLiteral(".Loc")), QString(),
                               QString(), false, PageFileNumber, chosen, append, 0))
            return;
        StationStreetFiles streets(station_);
        QStringList pageLines;
        // The lines are gathered in memory first and written afterwards, so the paging file is
        // written in one go once every job has been looked up.
        walk([&](int e, const JobRecord& job) {
            pageLines << PageFileLines(station_.stations.StationInitials, pagerId, roster_.entries[size_t(e)].RstrAppmnt,
                                       job, BuildJobAddressLine(job, streets, station_.HvcAbbreviations));
            return true;
        });
        try {
            for (const QString& line : pageLines)
                station_.catalogue.printLine(PageFileNumber, line);
            station_.catalogue.close(PageFileNumber);
        } catch (const FileError& error) {
            // The file number is fixed, so a file left open here would still hold it at the next
            // send. A second failure while closing is swallowed, since the first one is what the
            // user is told.
            if (station_.catalogue.isOpen(PageFileNumber)) {
                try {
                    station_.catalogue.close(PageFileNumber);
                } catch (const FileError&) {
                }
            }
            dialogs.tell(QStringLiteral("Encountered error # %1 (%2) while writing to '%3'.  Nothing has been "
                                        "checked off.")
                             .arg(error.number())
                             .arg(error.description(), chosen));
            return;
        }
    } else {
        // The clipboard way skips `walk`, as there is just the one entry, and marks it in `sent`
        // itself.
        const std::optional<JobRecord> job = currentJobOfLine(station_, roster_.entries[size_t(SelectOneItem)].RstrInv);
        if (!job) {
            dialogs.tell(NoCurrentJobMessage());
        } else {
            StationStreetFiles streets(station_);
            QGuiApplication::clipboard()->clear();
            QGuiApplication::clipboard()->setText(JobClipboardLine(*job, GetCityInitials(streets, job->CustomerCity)));
            sent[size_t(SelectOneItem)] = true;
        }
    }

    if (notFound > 0)
        dialogs.tell(NotFoundReport(notFound, lines.total()));
    // The document is ended only after the report on missing jobs.
    if (canvas)
        EndPrintDocument(*canvas, dialogs);
    // With all lines already marked there is nothing left to check off, and the question is
    // skipped.
    if (lines.marked < lines.total() &&
        dialogs.message(CheckOffQuestion(), Buttons::YesNoCancel, Icon::Question) == Answer::Yes) {
        // The list file is rewritten only when a mark really changed.
        if (CheckOffSentLines(roster_, sent) > 0)
            WriteListBackToFile();
        DrawRoutes();
    }
}

void frmMap::PrintJobList()
{
    const QString choice = GetPrinter(station_, QStringLiteral("PrintJobListFromMap"), QString(), true, false);
    if (choice == QLatin1String("Abort"))
        return;
    if (choice == QLatin1String("PrintToFile")) {
        PrintSchdToFile(0);
        return;
    }
    DialogHost& dialogs = *station_.env.dialogs;
    PrintService& printing = *station_.env.printing;
    const QString device = printing.currentPrinterName();
    std::unique_ptr<Canvas> canvas = printing.startDocument(device, QStringLiteral("Day job list"));
    if (!canvas) {
        ReportGraphicPrintError(dialogs);
        return;
    }
    PrintDayJobList(*canvas, roster_, station_.techs, dayState_.ShownDate, geometry_.TchQty);
    EndPrintDocument(*canvas, dialogs);
}

void frmMap::PrintSchdToFile(int TechRqstd)
{
    // Trimmed because the initials become part of the file name: a column "AB" gives Schd_AB.Doc,
    // and column 0 gives SchdList.Doc.
    const QString initials =
        TechRqstd > 0 && TechRqstd < DayRoster::MaxColumns ? TrimBlanks(roster_.TchIntls[size_t(TechRqstd)]) : QString();
    const QString suffix = TechRqstd > 0 ? QStringLiteral("_") + initials : QStringLiteral("List");
    const QDir local(station_.folders.LocalDataFolder);
    QString chosen;
    bool append = false;
    if (!ChooseAndOpenFile(station_, local.filePath(QStringLiteral("Schd") + suffix + QStringLiteral(".Loc")),
                           local.filePath(QStringLiteral("Schd") + suffix + QStringLiteral(".Doc")),
                           QStringLiteral("Text and Document Files (*.txt; .doc)|*.txt;*.doc|Any files (*.*)|*.*"),
                           false, ScheduleFileNumber, chosen, append, 0))
        return;
    // Built before the try block, so only the writing and closing are reported as write errors.
    const QStringList lines = ScheduleExportLines(roster_, TechRqstd > 0 ? initials : QString());
    try {
        for (const QString& line : lines)
            station_.catalogue.printLine(ScheduleFileNumber, line);
        station_.catalogue.close(ScheduleFileNumber);
    } catch (const FileError& error) {
        if (station_.catalogue.isOpen(ScheduleFileNumber)) {
            try {
                station_.catalogue.close(ScheduleFileNumber);
            } catch (const FileError&) {
            }
        }
        station_.env.dialogs->tell(QStringLiteral("Encountered error # %1 (%2) while writing to '%3'.")
                                       .arg(error.number())
                                       .arg(error.description(), chosen));
    }
}

} // namespace wf
