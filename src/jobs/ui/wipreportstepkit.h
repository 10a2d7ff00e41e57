#pragma once

// What the step table's groups share: asking a step, a fixed prompt, a typed answer
// compared with a word, and the end of a report. Used only by the table's sources.

#include "core/station.h"
#include "core/text.h"
#include "jobs/ui/frmwipreport.h"
#include "jobs/ui/wipreportsteps.h"

#include <vector>

namespace wf::stepkit {

using R = frmWipReport;

inline void ask(R& w, const char* step)
{
    w.AskStep(QString::fromLatin1(step));
}

inline std::function<void(R&)> askStep(const char* step)
{
    return [step](R& w) { ask(w, step); };
}

inline std::function<QString(R&)> fixed(const char* prompt)
{
    return [prompt](R&) { return QString::fromLatin1(prompt); };
}

inline bool answered(R& w, const char* word)
{
    return EqualsNoCase(TrimBlanks(w.answer()), QString::fromLatin1(word));
}

// The end of a report: the ticket number for the business that asks it, else the end.
inline void ticketOrEnd(R& w)
{
    if (EqualsNoCase(w.station().ini.BusinessName, QStringLiteral("Larkmoor Heating & Cooling")))
        ask(w, "TicketNumber");
    else
        w.FinishOneThenProceed();
}

// The rows of each group of steps, in the order the table lists them.
std::vector<ReportStepRow> PartsReportSteps();
std::vector<ReportStepRow> StockReportSteps();
std::vector<ReportStepRow> MoneyReportSteps();

} // namespace wf::stepkit
