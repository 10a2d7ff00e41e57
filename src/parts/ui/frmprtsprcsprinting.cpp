// The parts ordering window's printouts: the inquiry sheet of the lines designated for
// fax, and the labels of the lines designated for labels.
#include "parts/ui/frmprtsprcs.h"

#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "parts/partsprinting.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "shell/ui/formrequests.h"
#include "shell/ui/frmsetprinter.h"
#include "shell/ui/mainwindow.h"

namespace wf {

// Gives line numbers counted from 1, in list order: marks of false, true, true give 2 and 3. Marks
// beyond the list, or lines beyond the marks, are left out.
QList<int> frmPrtsPrcs::designatedLines(const QList<bool>& marks) const
{
    QList<int> lines;
    for (int line = 1; line <= LineCount() && line <= marks.size(); ++line)
        if (marks[line - 1])
            lines.append(line);
    return lines;
}

// Each line passes through the window's one edit row, which afterwards holds the last line loaded.
// The caller has to note its own line first and call reloadOwnRow when done.
QList<PartsRowTexts> frmPrtsPrcs::loadDesignatedRows(const QList<int>& lines)
{
    QList<PartsRowTexts> rows;
    for (const int line : lines) {
        LoadEditRow(line);
        rows.append(rowTexts());
    }
    return rows;
}

void frmPrtsPrcs::reloadOwnRow(int line, bool hadRow)
{
    if (hadRow)
        LoadEditRow(line);
}

void frmPrtsPrcs::PrintFaxSheet()
{
    // Edits in the row are settled first, because loading the designated lines overwrites it. The
    // row's line is noted for the same reason.
    if (!settleRow())
        return;
    const bool hadRow = editRowShowing() || EditRowPage > 0;
    const int ownLine = EditRowLine;
    DialogHost& dialogs = *station_.env.dialogs;
    const QList<int> lines = designatedLines(FaxMarks);
    for (;;) {
        // An answer of "none" leaves the name empty, so the question comes again if the printer
        // fails. An empty or cancelled answer gives up the sheet with the designations kept.
        if (FaxWhom.isEmpty()) {
            const QString answer =
                dialogs
                    .inputBox(QStringLiteral(
                                  "If wanted, you may enter the name of a person to whom this request should be "
                                  "addressed."),
                              QString(), QStringLiteral("none"))
                    .value_or(QString());
            if (answer.isEmpty())
                return;
            if (!EqualsNoCase(answer, QStringLiteral("None")))
                FaxWhom = answer;
        }
        if (GetPrinter(station_, QStringLiteral("PrintRequestFromPartsProcess")) == QLatin1String("Abort"))
            return;
        const PartsFaxHeading heading{toStoredDate(station_.env.clock->now()), FaxVendor, FaxWhom,
                                      station_.ini.BusinessName, station_.net.BusinessTelephone,
                                      station_.net.BusinessTelephone2};
        const QList<PartsRowTexts> rows = loadDesignatedRows(lines);
        reloadOwnRow(ownLine, hadRow);
        // A printer that cannot be opened has been named to the user; one that fails
        // the document is told here. Either way the user chooses again.
        std::unique_ptr<Canvas> printer = StartChosenPrinterDocument(station_, QStringLiteral("Parts inquiry"));
        if (!printer)
            continue;
        DrawPartsFaxSheet(*printer, heading, rows);
        if (printer->endDoc())
            break;
        dialogs.tell(FaxSheetPrinterText());
    }
    // Any answer but Yes leaves the lines designated, so the sheet can be printed again.
    if (dialogs.message(QStringLiteral("Record transmission of request?"), Buttons::YesNoCancel, Icon::Question) !=
        Answer::Yes)
        return;
    // One time is taken for the whole transmission, so its lines carry the same moment.
    const double now = toStoredDate(station_.env.clock->now());
    for (const int line : lines) {
        LoadEditRow(line);
        setRowTexts(FaxTransmissionRow(rowTexts(), FaxVendor, FaxWhom, now));
        // A line that could not be recorded stops the rest: they keep their designations.
        if (!RecordEditRow(line))
            break;
        // A mark goes only after its line has been recorded. If 5 lines are designated and the
        // third fails, two marks are cleared, FaxCount stands at 3, and the vendor and name are
        // kept for those three.
        FaxMarks[line - 1] = false;
        --FaxCount;
    }
    if (FaxCount <= 0) {
        FaxCount = 0;
        FaxMarks.fill(false);
        FaxVendor.clear();
        FaxWhom.clear();
    }
    reloadOwnRow(ownLine, hadRow);
    ShowPage();
}

void frmPrtsPrcs::PrintLabels()
{
    if (!settleRow())
        return;
    const bool hadRow = editRowShowing() || EditRowPage > 0;
    const int ownLine = EditRowLine;
    const QList<int> lines = designatedLines(LabelMarks);
    PartLabelArrays labels;
    for (const PartsRowTexts& row : loadDesignatedRows(lines))
        AppendPartsOrderLabel(labels, row);
    // The user's row is put back before printing, since the label texts have already been copied
    // out of the edit row.
    reloadOwnRow(ownLine, hadRow);
    // With nothing designated no printing is started, but the marks are still reset and the page
    // redrawn.
    if (!lines.isEmpty())
        main_.formRequests().printPartLabels(station_, this, qint16(lines.size()), labels);
    LabelCount = 0;
    LabelMarks.fill(false);
    ShowPage();
}

} // namespace wf
