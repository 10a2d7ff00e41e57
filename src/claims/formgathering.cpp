/*
 * Collects what a finished form shows about one job and answers, box by box, with the text for a
 * given tag. ReadFinishedFormJob fetches the job record, GatherFinishedFormValues fills a
 * FinishedFormValues from it in numbered steps, and PlainBoxValue and MultiBoxValue then look tags
 * up in the result. The steps share that result and a few locals such as the job's history text,
 * and later steps build on what earlier ones stored, so their order matters. Each step runs under
 * a guard that reports a failure and lets the next step go on, which means the values can come
 * back partly filled.
 */
#include "claims/formgathering.h"

#include "claims/boxamounts.h"
#include "core/blockscan.h"
#include "core/catalogue.h"
#include "core/dates.h"
#include "core/errors.h"
#include "core/format.h"
#include "core/lines.h"
#include "core/numbers.h"
#include "core/openforscope.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobarchive.h"
#include "files/jobrecord.h"
#include "files/qcefile.h"
#include "files/salesjournal.h"
#include "files/stafftables.h"
#include "files/streets.h"
#include "platform/dialogs.h"
#include "platform/ending.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace wf {

namespace {

const QString LineBreak = QStringLiteral("\r\n");

// The position (from 1) of the first occurrence of `find` at or after `from`,
// ignoring case; 0 when there is none.
int positionOf(const QString& text, const QString& find, int from)
{
    // Positions here count from 1 so that 0 can mean "not found". A start below 1 counts as 1, and
    // a start behind the end finds nothing.
    if (from < 1)
        from = 1;
    if (from > text.size())
        return 0;
    const qsizetype at = text.indexOf(find, from - 1, Qt::CaseInsensitive);
    return at < 0 ? 0 : int(at) + 1;
}

// Characters `from` (from 1) to before `to`, none when the span is empty.
QString between(const QString& text, int from, int to)
{
    // The character at `to` is left out: from 2 to 4 in "ABCDE" gives "BC". A marker that was not
    // found has position 0 and so gives an empty text.
    if (from < 1 || to <= from)
        return QString();
    return text.mid(from - 1, to - from);
}

// A date or time written anew in a picture; a text that reads as neither stays as it is.
QString reformatted(const QString& text, const QString& picture, const ProgramClock& clock)
{
    const std::optional<double> stored = ReadDateText(TrimBlanks(text), clock);
    return stored ? FormatDate(*stored, picture) : text;
}

// Runs one step; a failure is told at once, before a later step asks anything, and
// noted with the step's point and the error's number.
void guarded(Station& station, FinishedFormValues& values, int point, const std::function<void()>& step)
{
    // What a step stored before it failed stays in the values; only the rest of that step is lost.
    int error = 0;
    try {
        step();
        return;
    } catch (const ProgramEnded&) {
        // The end of the program is no failure of the step. It must pass through unreported, and
        // its handler stands first so that the general one below cannot take it.
        throw;
    } catch (const FileError& e) {
        error = e.number();
    } catch (const std::exception&) {
        error = err::InvalidCall;
    }
    values.Failures.push_back({point, error});
    station.env.dialogs->tell(GatheringFailureText(values.Failures.back()), Icon::None, GatheringFailureTitle());
}

QString money(double amount)
{
    return MoneyText(MoneyOf(amount), QStringLiteral("##,##0.00"), false);
}

// The amount a money picture rounds it to (the stored sale amounts are whole cents).
double rounded(double amount, const char* picture)
{
    // The amount is written out and read back, so the number used in later sums is the same one
    // the form prints.
    return ParseNumberWithCommas(MoneyText(MoneyOf(amount), QString::fromLatin1(picture), false));
}

// The newest entry of the invoice among the newest 1,001 entries of the sales journal.
std::optional<SalesJournalEntry> findRecentSale(Station& station, qint32 invoice)
{
    OpenForScope open(station.catalogue, salesjournal::SlsJrnl, [&station] { station.catalogue.OpenSalesJournalFile(); },
                      [&station] { station.catalogue.CloseSalesJournalFile(); });
    const qint64 newest = station.catalogue.recordCount(salesjournal::SlsJrnl);
    if (newest < 1)
        return std::nullopt;
    // With 5,000 entries the scan covers 4000 to 5000; with 300 it covers them all from entry 1.
    const qint64 oldest = std::max<qint64>(1, newest - 1000);
    // Only the invoice number is read from each entry until one matches. As the scan runs from the
    // newest back, an invoice recorded more than once gives its latest entry.
    for (NewestFirstScan scan(station.catalogue, salesjournal::SlsJrnl, oldest, newest); scan.next();)
        if (SalesJournalEntry::invoiceOf(scan.record()) == invoice)
            return SalesJournalEntry::fromRecord(scan.recordBytes());
    return std::nullopt;
}

} // namespace

HistoryVisits ReadHistoryVisits(const QString& history, const ProgramClock& clock)
{
    HistoryVisits read;
    QString notes;
    int position = 1;
    // Each pass handles one time-window line of the history. The loop ends when the position comes
    // back as 0 or no line is found.
    while (position != 0) {
        QString line;
        FindTimeWindowLine(history, position, line, clock);
        if (line.isEmpty())
            break;
        // Overwritten by each line, so the last one found decides, even if its times cannot be
        // read.
        read.LastTechInitials = GetNthWord(line, 3);
        const int c1 = positionOf(line, QStringLiteral(","), 15);
        // The comma that ends the times is looked for from character 35, and always
        // after the one that ends the date: a long stamp and date ("12/10/26 12:50: LO
        // there 12/10 THU, ...") put that one at 35 itself.
        const int c2 = positionOf(line, QStringLiteral(","), std::max(35, c1 + 1));
        // In "12/10/26 12:50: LO there 12/10 THU, 08:00 to 09:30, ..." the word "there" is at 20
        // and the first comma at 35. The date is taken from 26, behind the word and its blank, up
        // to the comma: "12/10 THU".
        const int there = positionOf(line, QStringLiteral("there"), 17);
        // Fails when the second comma is missing, as c2 is then 0. Such a line fills no visit, but
        // its whole text still goes to the notes.
        if (c2 > c1) {
            const QString times = TrimBlanks(between(line, c1 + 1, c2));
            FinishedFormVisit visit;
            visit.Tech = GetNthWord(line, 3);
            visit.Date = there > 0 ? between(line, there + 6, c1) : QString();
            // The times read "08:00 to 09:30", so the start is word 1 and the end word 3.
            visit.Start = reformatted(GetNthWord(times, 1), QStringLiteral("hh:nn"), clock);
            visit.End = reformatted(GetNthWord(times, 3), QStringLiteral("hh:nn"), clock);
            visit.Total = GetElapsedTimeText(visit.Start, visit.End);
            // A slot whose start is no time of day is free for the next visit.
            for (FinishedFormVisit& slot : read.Visits) {
                // Once each slot has a start time, further visits are dropped here, though their
                // notes are still kept below.
                if (!IsTimeOfDay(slot.Start)) {
                    slot = visit;
                    break;
                }
            }
        }
        // c2 counts from 1 and mid() from 0, so the text starts just behind the comma.
        notes += QLatin1Char('|') + (c2 > 0 ? line.mid(c2) : line);
    }
    if (!notes.isEmpty()) {
        // Drops the separator put before the first line. A last line with nothing behind its times
        // leaves a separator at the end, which is taken off too.
        notes = TrimBlanks(notes.mid(1)).toUpper();
        if (notes.endsWith(QLatin1Char('|')))
            notes.chop(1);
    }
    read.WorkNotes = notes;
    return read;
}

QString HistoryCompletionDate(const QString& history, const ProgramClock& clock)
{
    // The completion mark is preferred, and the mark of a recorded total serves only when there is
    // none. The search starts at character 30, so a mark before that is not seen.
    int marker = positionOf(history, QStringLiteral(", Job Cmpltd."), 30);
    if (marker == 0)
        marker = positionOf(history, QStringLiteral(", ttl $"), 30);
    if (marker == 0)
        return QString();
    // The start of the marker's line: the last line break before it.
    // Searched from the first character, so a marker on the first line gives that line's date, not mid-stamp text.
    int start = 1;
    // Walks forward from line to line and stops at the first break behind the marker. `start` is
    // then the first character of the marker's line.
    for (;;) {
        const int lineBreak = positionOf(history, LineBreak, start);
        if (lineBreak == 0 || lineBreak > marker)
            break;
        start = lineBreak + 2;
    }
    // Nine characters hold a date such as "12/10/26" and the blank behind it. A first word that is
    // no date is returned as it stands.
    return reformatted(GetFirstWord(history.mid(start - 1, 9)), QStringLiteral("MM/DD/YY"), clock);
}

qint32 InvoiceOfSource(const JobPrintSource& job)
{
    // A source that holds neither kind of record gives 0.
    if (const auto* current = std::get_if<JobRecord>(&job))
        return current->InvoiceNumber;
    if (const auto* archived = std::get_if<ArchivedJobRecord>(&job))
        return archived->InvoiceNumber;
    return 0;
}

std::optional<JobPrintSource> ReadFinishedFormJob(Station& station, const QString& source, qint32 record)
{
    // Record numbers start at 1. Zero, a negative number or one beyond the file's count gives no
    // job, and the count is asked only once the files are open.
    if (record <= 0)
        return std::nullopt;
    if (source == QLatin1String("ArchivedWip")) {
        OpenForScope open(station.catalogue, wipfile::WipFileArc,
                          [&station] { station.catalogue.OpenJobsCurrentAuxiliaryFiles(); },
                          [&station] { station.catalogue.CloseJobsCurrentAuxiliaryFiles(); });
        if (record > ArchivedJobCount(station.catalogue))
            return std::nullopt;
        qint32 k = record;
        std::optional<ArchivedJobRecord> job = ReadArchivedJobRecord(station, k);
        if (!job)
            return std::nullopt;
        return JobPrintSource(std::move(*job));
    }
    // Any source text other than exactly "ArchivedWip" is read from the current jobs.
    JobsCurrentReadOpen open(station.catalogue);
    if (record > JobRecordCount(station.catalogue))
        return std::nullopt;
    return JobPrintSource(ReadJobRecord(station.catalogue, record));
}

FinishedFormValues GatherFinishedFormValues(Station& station, JobPrintSource job, FinishedFormType type,
                                            const QString& invoiceText, const JobPrintSettings& settings,
                                            int partsRows, int partsBoxes)
{
    const ProgramClock& clock = *station.env.clock;
    const bool narda = type == FinishedFormType::Narda;
    FinishedFormValues v;
    // Filled by step 3 and read by later steps, hence declared outside them. If step 3 fails early
    // they stay empty, and the later steps work with empty texts and no client.
    JobPrintData data;
    QString history;
    QString clientServiceCall, clientLabor;
    std::optional<QuickEntryRecord> client;

    // The number passed to each step is the "Point" that the failure message shows, so changing
    // one changes what users report.
    guarded(station, v, 3, [&] {
        data = GatherJobPrintData(station, job, settings);
        const auto rtrim = [](const QString& text) { return RTrimBlanks(text); };
        v.InvoiceNumber = InvoiceOfSource(job);
        v.InvNmbr = data.InvoiceNumber;
        v.InvDt = reformatted(data.InvoiceDate, QStringLiteral("MM/DD/YY"), clock);
        v.CustomerName = rtrim(data.CustomerName);
        v.CustomerAddress = rtrim(data.CustomerAddress);
        v.CustomerCity = rtrim(data.CustomerCity);
        v.CustomerTel1 = rtrim(data.CustomerTel1);
        v.CustomerTel2 = rtrim(data.CustomerTel2);
        v.LocationName = rtrim(data.LocationName);
        v.LocationAddress = rtrim(data.LocationAddress);
        v.LocationCity = rtrim(data.LocationCity);
        v.LocationTel1 = rtrim(data.LocationTel1);
        v.LocationTel2 = rtrim(data.LocationTel2);
        v.ItemType = rtrim(data.ItemType);
        v.ItemMake = rtrim(data.ItemMake);
        v.Appointment = rtrim(data.Appointment);
        v.Description = rtrim(data.Description);
        v.Department = data.Department;
        v.Model = rtrim(data.UnitModel);
        v.Serial = rtrim(data.UnitSerial);
        v.OtherNumber = rtrim(data.UnitOtherNumber);
        v.PurchaseDate = reformatted(data.UnitPurchaseDate, QStringLiteral("MM/DD/YY"), clock);
        v.Dealer = rtrim(data.UnitDealer).toUpper();

        v.ExtraNotes = data.MoreInfoNote;
        v.PoNumber = data.PoNumber;
        v.ContractNumber = data.ContractNumber;
        history = data.History;
        // The client is matched on the name as JobsCurrent stores it, blank-filled, so
        // that an archived job (whose texts are kept trimmed) finds its client too.
        client = GetQuickEntryClientDefaults(station, PadToLength(RTrimBlanks(data.CustomerName), 50), v.ServicerID,
                                             v.StateID, clientServiceCall, clientLabor);
        // With a purchase order number the name is cut at its first double blank. The generic form
        // gets the number joined on again in the last step.
        if (!v.PoNumber.isEmpty())
            v.CustomerName = GetTextBeforeDoubleBlank(v.CustomerName);
        if (!v.ContractNumber.isEmpty())
            v.LocationName = GetTextBeforeDoubleBlank(v.LocationName);
    });

    guarded(station, v, 4, [&] {
        // The first word has to match in full, ignoring case; a longer word that merely begins the
        // same way does not count.
        v.ShowMaytagExtras = narda && GetFirstWord(v.CustomerName).compare(QLatin1String("MAYTAG"),
                                                                           Qt::CaseInsensitive) == 0;
    });

    guarded(station, v, 5, [&] {
        if (!narda)
            return;
        // No service location was entered: the claim form names the customer there.
        if (!v.LocationName.contains(QLatin1Char(',')) && positionOf(v.LocationAddress, QStringLiteral("["), 5) == 0) {
            // Taken over only when the location's name has no comma and its address has no bracket
            // from character 5 on. All five fields change together, so the customer's name never
            // stands beside another address.
            v.LocationName = v.CustomerName;
            v.LocationAddress = v.CustomerAddress;
            v.LocationCity = v.CustomerCity;
            v.LocationTel1 = v.CustomerTel1;
            v.LocationTel2 = v.CustomerTel2;
        }
        if (!v.OtherNumber.isEmpty())
            v.ItemType = v.ItemType + QStringLiteral(" - ") + v.OtherNumber;
    });

    // Has to follow step 5, which looks for the bracket in the location's address; cutting the
    // address first could remove it.
    guarded(station, v, 6, [&] {
        v.CustomerAddress = GetTextBeforeBracketOrGap(v.CustomerAddress);
        v.LocationAddress = GetTextBeforeBracketOrGap(v.LocationAddress);
        // The zone tag is the street insertion's own marker: forms and claim files go out without it.
        v.CustomerCity = CityLineWithoutZoneTag(v.CustomerCity);
        v.LocationCity = CityLineWithoutZoneTag(v.LocationCity);
        v.ExtraNotes.remove(LineBreak);
    });

    guarded(station, v, 7, [&] { v.CompletionDate = HistoryCompletionDate(history, clock); });

    v.Parts = PartsUsedTable::ofShape(partsRows, partsBoxes);
    const bool hasPartsTable = v.Parts.Rows > 0;
    if (hasPartsTable) {
        // Parts are looked up by the invoice text the caller passed, not by the number in the job
        // record.
        const qint32 invoice = qint32(ParseNumberWithCommas(invoiceText));
        // The three sources add to one table in this order. Each has its own guard, so a failure
        // in one still lets the others add their parts.
        guarded(station, v, 8, [&] { AddStockUsedParts(station, v.Parts, history, narda); });
        guarded(station, v, 9, [&] { AddCurrentOrderedParts(station, v.Parts, invoice); });
        guarded(station, v, 10, [&] { AddArchivedOrderedParts(station, v.Parts, invoice); });
        // Told once, after all three sources have had their turn at the table.
        if (v.Parts.LeftOff > 0)
            station.env.dialogs->tell(PartsLeftOffText(v.Parts.LeftOff), Icon::Exclamation);
    }

    QString lastVisitTech;
    guarded(station, v, 11, [&] {
        const HistoryVisits visits = ReadHistoryVisits(history, clock);
        v.Visits = visits.Visits;
        v.WorkNotes = visits.WorkNotes;
        lastVisitTech = visits.LastTechInitials;
        // Provisional: a sale found in the journal replaces this name in step 12.
        if (!lastVisitTech.isEmpty())
            v.TechName = GetTechName(station.techs, lastVisitTech).toUpper();
    });

    // Set as the last act of taking over a journal entry. If that fails part way it stays false,
    // and step 13 works out the tax and total itself.
    bool fromJournal = false;
    guarded(station, v, 12, [&] {
        if (positionOf(history, QStringLiteral(", ttl $"), 30) > 0) {
            // Set from the history alone, before the journal is searched. When no entry turns up,
            // the sale amounts keep their initial values and the client's default charges are not
            // used.
            v.AlreadyRecordedToJournal = true;
            const std::optional<SalesJournalEntry> sale =
                findRecentSale(station, qint32(ParseNumberWithCommas(invoiceText)));
            if (sale) {
                // A damaged entry's amount that no money amount can hold is an overflow.
                for (const float value : {sale->MerchandiseSold, sale->PartsSold, sale->SCallSold, sale->LaborSold,
                                          sale->TotalSale})
                    if (!std::isfinite(value) || std::fabs(double(value)) > 922337203685477.0)
                        throw FileError(err::Overflow, station.paths.SlsJrnlPath);
                const auto amount = [](float value) { return MoneyOf(value).toDouble(); };
                v.SaleMerch = amount(sale->MerchandiseSold);
                v.SaleParts = amount(sale->PartsSold);
                v.SaleSCall = amount(sale->SCallSold);
                v.SaleLabor = amount(sale->LaborSold);
                v.SaleTotal = amount(sale->TotalSale);
                // The tax is what remains of the total: 121.50 less parts 40.00, service call
                // 30.00 and labor 45.00 leaves 6.50.
                v.Tax = MoneyOf(v.SaleTotal - v.SaleMerch - v.SaleParts - v.SaleSCall - v.SaleLabor).toDouble();
                v.TechName = GetTechName(station.techs, sale->Technician).toUpper();
                v.RecordedTotalsWarning = true;
                fromJournal = true;
            }
        } else {
            const auto clientAmount = [](const QString& text) {
                const double amount = ParseNumberWithCommas(text);
                // A default charge below 0 or above 500 counts as none; 500 itself is kept.
                return amount < 0 || amount > 500 ? 0.0 : amount;
            };
            v.SaleSCall = clientAmount(clientServiceCall);
            v.SaleLabor = clientAmount(clientLabor);
        }
    });

    guarded(station, v, 13, [&] {
        // The claim form's handling is settled without a table too, against a total of 0.
        // The other forms settle nothing without one: no warning about a list they cannot
        // have, and the journal's parts amount is not zeroed.
        if (hasPartsTable || narda) {
            // The parts amount goes in and comes back settled, so it must already hold the
            // journal's figure from step 12.
            const PartsSettlement settled = SettlePartsTotal(station, v.Parts, narda, v.SaleParts);
            v.PartsTotal = settled.Total;
            v.HandlingText = settled.HandlingText;
            v.SaleParts = settled.SaleParts;
        }
        v.PartsTotalText = money(v.PartsTotal);
        // A recorded sale keeps the tax and total taken from the journal.
        if (fromJournal)
            return;
        // Only parts are taxed, and the rate is a fraction. Parts of 80.00 at 0.06 give 4.80, and
        // with a service call of 65.00 and labor of 40.00 the total is 189.80. The tax is rounded
        // before it is added, so the total agrees with the amounts printed.
        const double tax = v.PartsTotal * station.net.PartsTaxRate;
        v.Tax = tax == 0 ? 0 : rounded(tax, "##0.00");
        const double total = v.SaleSCall + v.SaleLabor + v.PartsTotal + v.Tax;
        v.SaleTotal = total == 0 ? 0 : rounded(total, "###,###,##0.00");
    });

    guarded(station, v, 14, [&] {
        QStringList block;
        // A client whose flag is 1 lends its own name, address and telephones to the claim form.
        // Without a client from step 3, or with another flag, the business's own details are used.
        if (narda && client && client->SubstituteFlag == 1) {
            block << GetTextBeforeDoubleBlank(client->CustomerName) << GetTextBeforeDoubleBlank(client->CustomerAddress)
                  << GetTextBeforeDoubleBlank(client->CustomerCity)
                  << TrimBlanks(client->CustomerTel1) + QStringLiteral(" (voice), ") + TrimBlanks(client->CustomerTel2) +
                         QStringLiteral(" (fax)");
        } else {
            block << station.ini.BusinessName << station.net.BusinessAddress << station.net.BusinessCityState
                  << station.net.BusinessTelephone + QStringLiteral(" (voice), ") + station.net.BusinessTelephone2 +
                         QStringLiteral(" (fax)");
        }
        v.CompanyBlock = block.join(LineBreak);
    });

    // Shares point 14 with the step before, so a failure reported there can come from either.
    guarded(station, v, 14, [&] {
        if (type == FinishedFormType::Generic) {
            if (!TrimBlanks(v.PoNumber).isEmpty()) {
                QString number = QStringLiteral("# ") + v.PoNumber;
                v.CustomerName = JoinToWidth(v.CustomerName, number, 70);
            }
            v.LocationName = JoinToWidth(v.LocationName, v.ContractNumber, 70);
        }
        if (narda) {
            // SMITH, JOHN becomes SMITH J.; a name with two characters or fewer after
            // its comma stays as it is.
            const int comma = positionOf(v.LocationName, QStringLiteral(","), 2);
            // Counting from 0, comma + 1 is the character behind the comma and one blank. In
            // "SMITH, JOHN" the comma is at 6 and index 7 is the J. Step 5 tests this name for a
            // comma, so the shortening has to come later.
            if (comma > 0 && v.LocationName.size() - comma > 2)
                v.LocationName = v.LocationName.left(comma - 1) + QLatin1Char(' ') + v.LocationName.at(comma + 1) +
                                 QLatin1Char('.');
        }
    });
    // Returned whatever failed; Failures tells the caller which steps did.
    return v;
}

std::optional<QString> MultiBoxValue(const FinishedFormValues& v, const QString& tag)
{
    const auto is = [&tag](const char* name) { return tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("Dscrptn"))
        return v.Description;
    if (is("Hstry"))
        return v.WorkNotes;
    if (is("CompanyNm"))
        return v.CompanyBlock;
    // No value means the tag is not one of these, which differs from a known box with an empty
    // text.
    return std::nullopt;
}

std::optional<QString> PlainBoxValue(const FinishedFormValues& v, const QString& tag)
{
    const auto is = [&tag](const char* name) { return tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // Holds references into the values, so nothing is copied until a tag matches. The table must
    // not outlive the call.
    struct Named {
        const char* tag;
        const QString& value;
    };
    const Named texts[] = {
        {"InvNmbr", v.InvNmbr},         {"InvDt", v.InvDt},
        {"CstmrNm", v.CustomerName},    {"CstmrAddrs", v.CustomerAddress},
        {"CstmrCty", v.CustomerCity},   {"CstmrTel1", v.CustomerTel1},
        {"CstmrTel2", v.CustomerTel2},  {"LctnNm", v.LocationName},
        {"LctnAddrs", v.LocationAddress}, {"LctnCty", v.LocationCity},
        {"LctnTel1", v.LocationTel1},   {"LctnTel2", v.LocationTel2},
        {"ItmTp", v.ItemType},          {"ItmMk", v.ItemMake},
        {"Appmnt", v.Appointment},      {"Dprtmnt", v.Department},
        {"Tech", v.TechName},           {"Mdl", v.Model},
        {"Srl", v.Serial},              {"Othr", v.OtherNumber},
        {"PrchsDt", v.PurchaseDate},    {"Dlr", v.Dealer},
        {"SrvcrID", v.ServicerID},      {"StateID", v.StateID},
        {"ExtraNotes", v.ExtraNotes},   {"PONmbr", v.PoNumber},
        {"CntrctNmbr", v.ContractNumber}, {"CmpltnDt", v.CompletionDate},
        {"TtldParts", v.PartsTotalText}, {"Handling", v.HandlingText},
    };
    for (const Named& n : texts)
        if (is(n.tag))
            return n.value;
    if (is("InvBarCoded"))
        return QStringLiteral("*") + v.InvNmbr + QStringLiteral("*");
    // A known tag whose box stays blank, so it gives an empty text and not "no value".
    if (is("JobCode"))
        return QString();
    if (is("Signature"))
        return QStringLiteral("/signature on file/");
    // Tags number the visits from 1 and the slots count from 0: "StrtTm2" gives the start in slot
    // 1.
    for (int i = 0; i < 3; ++i) {
        const FinishedFormVisit& visit = v.Visits[i];
        const QString n = QString::number(i + 1);
        const auto isVisit = [&tag, &n](const char* name) {
            return tag.compare(QLatin1String(name) + n, Qt::CaseInsensitive) == 0;
        };
        if (isVisit("TchThr"))
            return visit.Tech;
        if (isVisit("DtThr"))
            return visit.Date;
        if (isVisit("StrtTm"))
            return visit.Start;
        if (isVisit("EndTm"))
            return visit.End;
        // Unlike the other visit boxes, an empty total gives no value at all, just as an unknown
        // tag does.
        if (isVisit("TtlTm"))
            return visit.Total.isEmpty() ? std::nullopt : std::optional<QString>(visit.Total);
    }
    // Kept as numbers and written as money only on a match. "TtldLabor" is a sum: a service call
    // of 65.00 and labor of 40.00 give "105.00".
    const struct {
        const char* tag;
        double amount;
    } amounts[] = {
        {"MerchSold", v.SaleMerch}, {"PartsSold", v.SaleParts}, {"SCallSold", v.SaleSCall},
        {"LaborSold", v.SaleLabor}, {"TtldLabor", v.SaleSCall + v.SaleLabor}, {"TaxOnSale", v.Tax},
        {"TotalSale", v.SaleTotal},
    };
    for (const auto& a : amounts)
        if (is(a.tag))
            return money(a.amount);
    return std::nullopt;
}

QString GatheringFailureTitle()
{
    return QStringLiteral("Finished Forms, Loading Data Context");
}

QString GatheringFailureText(const GatheringFailure& failure)
{
    // The point is the number given to the guard, so the message leads back to the step that
    // failed.
    return QStringLiteral("Encountered error # ") + QString::number(failure.ErrorNumber) + QStringLiteral(" at Point ") +
           QString::number(failure.Point) +
           QStringLiteral(" in the 'GetVariablesAndLoadToForm' procedure.  The system may not load all items correctly.");
}

} // namespace wf
