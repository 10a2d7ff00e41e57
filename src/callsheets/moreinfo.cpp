/*
 * Splits and stamps the more-info text of a call sheet and works out how much more of it there is
 * room for. Two separate limits are measured. The invoice space is a chain: box size, lines that
 * fit, print capacity, then the percent caption. The room in the call sheet's slot comes from
 * encoding a whole trial record and taking its size from the slot length.
 */
#include "callsheets/moreinfo.h"

#include "files/callsheetfile.h"
#include "core/errors.h"
#include "core/filenames.h"
#include "core/numbers.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"

#include <cmath>

namespace wf {

namespace {

// Takes what the layout reading would tell and keeps it to itself.
class QuietDialogs : public DialogHost {
public:
    DialogReply ask(const DialogRequest&) override { return DialogReply{}; }
};

} // namespace

MoreInfoParts SplitMoreInfo(const QString& text, bool printedPartAvailable)
{
    MoreInfoParts parts;
    parts.notes = text;
    if (!printedPartAvailable || !text.startsWith(QLatin1Char('[')))
        return parts;
    const qsizetype close = text.indexOf(QLatin1Char(']'), 1);
    // Without a "]" close is -1 and for "[]" it is 1, so both stay notes. "[AB]CD" has close 3 and
    // splits into "AB" and "CD".
    if (close <= 1)
        return parts;
    parts.toPrint = text.mid(1, close - 1);
    parts.notes = text.mid(close + 1);
    return parts;
}

QString CallsheetNotesStamp(const QString& notes, const ProgramClock& clock, const QString& stationInitials)
{
    QString stamp;
    if (!TrimBlanks(notes).isEmpty())
        stamp = QStringLiteral("\r\n");
    return stamp + FormatNowStamp(clock) + QLatin1Char(' ') + stationInitials + QStringLiteral(": ");
}

InvoiceNotesBoxSize ReadInvoiceNotesBox(const Station& station)
{
    InvoiceNotesBoxSize box;
    const QString path = station.paths.InvoiceLayoutPath;
    if (path.isEmpty() || !fileExists(path))
        return box;
    QuietDialogs quiet;
    InvoiceLayoutFacts facts;
    ReadInvoiceLayout(resolveCaseInsensitive(path), quiet, facts);
    box.Width = facts.InvoiceNotesBoxWidth;
    box.Height = facts.InvoiceNotesBoxHeight;
    box.FontName = facts.InvoiceNotesFontName;
    if (box.Width > 0) {
        try {
            box.FontSize = ParseInvoiceLayout(readWholeFile(path), path).box(InvoiceNotesBox).FontSize;
        } catch (const FileError&) {
            // The size stays unknown; the editor measures in its own size then.
        }
    }
    return box;
}

int InvoiceNotesLinesThatFit(double lineHeight, double boxHeight)
{
    constexpr int MostLines = 50;
    const double room = 0.95 * boxHeight;
    // A height of 1000 leaves room for 950; at a line height of 240 four lines need 960, so the
    // answer is 3.
    for (int lines = 2; lines <= MostLines; ++lines)
        if (lines * lineHeight > room)
            return lines - 1;
    return MostLines;
}

qint32 InvoiceNotesPrintCapacity(double boxWidth, int linesThatFit)
{
    return qint32(std::nearbyint(0.8 * boxWidth * linesThatFit));
}

QString PercentUsedCaption(double textWidth, qint32 printCapacity)
{
    QString percent;
    // Rounded down, so 1999 of 2000 shows 99. Nothing caps the number, and a text wider than the
    // capacity shows more than 100.
    if (printCapacity != 0)
        percent = QString::number(qint64(std::floor(textWidth * 100.0 / printCapacity)));
    return QStringLiteral("You've used ") + percent +
           QStringLiteral(" % of the space allocated for printing this item to your invoice");
}

int CallsheetSlotRoomLeft(CallsheetWindowContent content, const QString& moreInfo)
{
    // The content is a copy, so the trial text replaces the more-info text here without reaching
    // the caller's sheet.
    content.moreInfo = moreInfo;
    return callsheetfile::SlotLength - int(EncodeCallsheetRecord(BuildCallsheetRecord(content, 0)).size());
}

} // namespace wf
