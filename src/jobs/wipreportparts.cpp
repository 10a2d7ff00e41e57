/*
 * Words the parts requests of a visit for the history and writes them as one numbered set.
 * PartsNeededHistory returns its wording along with the text, and the caller passes that back with
 * the next part so that like requests are joined. WriteReportPartsRequests builds each record
 * through ReportPartsRequest and keeps the set's count and record numbers in the ReportState.
 */
#include "jobs/wipreportparts.h"

#include "core/dates.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "files/jobrecord.h"
#include "jobs/wipreport.h"
#include "platform/clock.h"
#include "startup/hvcabbreviations.h"

namespace wf {

namespace {

const QString OrderWording = QStringLiteral("ordrng");
const QString InquiryWording = QStringLiteral("rqstng P&A");

} // namespace

std::optional<int> WholeQuantity(const QString& text)
{
    const QString digits = TrimBlanks(text);
    if (digits.isEmpty())
        return std::nullopt;
    // Checked by character because toInt would also take a sign, as in "+5". Its own failure then
    // means a number too large for an int.
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int quantity = digits.toInt(&ok);
    if (!ok || quantity < 1)
        return std::nullopt;
    return quantity;
}

QString QuantityRefusedMessage()
{
    return QStringLiteral("The quantity must be a whole number of 1 or more.");
}

PartsNeededText PartsNeededHistory(const QString& orderKind, const QString& lastWording, const QString& quantityText,
                                   const QString& description)
{
    const bool order = EqualsNoCase(orderKind, QString::fromLatin1(PartsRequestStatus::Definite));
    const QString wording = order ? OrderWording : InquiryWording;
    QString joiner;
    // A part worded like the one before continues its phrase: ", ordrng filter" is followed by "
    // and 2 belts". A change between ordering and inquiring starts a new phrase.
    if (EqualsNoCase(lastWording, wording))
        joiner = QStringLiteral(" and ");
    else
        joiner = order ? QStringLiteral(", ordrng ") : QStringLiteral(", rqstng P&A on ");
    const QString quantity = TrimBlanks(quantityText);
    // Compared as a number, so "01" also counts as one and gives the bare description.
    if (WholeQuantity(quantity).value_or(0) == 1)
        return {joiner + description, wording};
    return {joiner + quantity + QLatin1Char(' ') + description + QLatin1Char('s'), wording};
}

PartsRequestRecord ReportPartsRequest(const Station& station, const ReportState& state, const JobRecord& job,
                                      const PartsMachine& machine, qint16 number, double requestDate)
{
    PartsRequestRecord request;
    request.Mark = 0;
    request.InvNmbr = state.RprtInvNmbr;
    request.RqstNmbr = number;
    // This is the size of the set, not the number of pieces: a third request is built as 3 of 3,
    // and the pieces go separately to AppendPartsRequestToSet.
    request.RqstQty = number;
    request.RqstDate = requestDate;
    request.Tech = state.ActualTech;
    const HvcAbbreviationTable& table = station.HvcAbbreviations;
    request.Customer = ProperCaseWithAbbreviation(
        MakeShortJobName(table, job.CustomerName, job.CustomerAddress, job.LocationName, job.LocationAddress),
        [&table](const QString& code) { return IsHvcAbbreviation(table, code); });
    request.ItemType = ProperCase(machine.type);
    request.Make = ProperCase(machine.make);
    request.Model = machine.model;
    request.Serial = machine.serial;
    request.Description = ProperCase(state.PrtDscrptn);
    request.RqstStatus = state.OrderKind;
    return request;
}

void WriteReportPartsRequests(Station& station, ReportState& state, const JobRecord& job, const PartsMachine& machine,
                              int quantity)
{
    // A count of zero means a new set; record numbers left from an earlier one must go, or its
    // requests would be renumbered with this one.
    if (state.RqstCount <= 0)
        state.RqstRecords.clear();
    const qint16 number = qint16(state.RqstCount + 1);
    const PartsRequestRecord request =
        ReportPartsRequest(station, state, job, machine, number, toStoredDate(station.env.clock->now()));
    AppendPartsRequestToSet(station, request, quantity, state.RqstRecords);
    // Raised only after the append has returned, so an exception leaves the count as it was.
    state.RqstCount = number;
}

} // namespace wf
