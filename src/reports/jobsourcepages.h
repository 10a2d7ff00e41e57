#pragma once

#include "reports/jobsourcecount.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace wf {

class Canvas;

// The seven result pages of the job-source survey, each a table of a caption column
// and four figure columns, worked out from the tallies and drawn on the window or a
// printer.

inline constexpr int JobSourcePageCount = 7;
// What a cell shows whose value could not be worked out (a zero base).
inline const QString NotAvailable = QStringLiteral("N/A");

// One body row: its caption (a second line when it has one, the cells beside the
// last) and the cells of columns 2 to 5.
struct JobSourceRow {
    QStringList caption;
    std::array<QString, 4> cells;
};

struct JobSourcePage {
    int number = 1;
    QString title;
    // The column headings of columns 2 to 5, first and second heading row.
    std::array<QString, 4> headings1;
    std::array<QString, 4> headings2;
    QList<JobSourceRow> rows;
    std::optional<JobSourceRow> totals;
    // Page 1's two lines at the foot of the page.
    QStringList footer;
    QStringList footnotes;
    // Page 7's typed-in ad texts, one a line.
    QStringList listing;
};

// The values a page works out that later pages use; every count starts on page 1 and
// the pages are drawn in order, so they belong to the current count.
struct JobSourceKeptValues {
    qint64 NewTotal = 0;
    std::array<double, 10> ReasonTotals{};
    double InferredYPShoppers = 0;
    double InferredYPSeekers = 0;
};

// Page `number` (1 to 7) from the tallies: ShwTypOfJob, ShwWhyChsUs, ShwShprAds,
// ShwWhrNmbrFnd, ShwSkrAds, ShwYPAggrgts and ShwOthrAds. Updates the kept values the
// page sets.
JobSourcePage ComputeJobSourcePage(int number, const JobSourceTallies& tallies, JobSourceKeptValues& kept);

// The layout of a page on its surface, in twips (columns 1 to 5, index 0 unused).
struct JobSourceLayout {
    double PageMargin = 0;
    double UsableWidth = 0;
    std::array<double, 6> ColWidth{};
    std::array<double, 6> ColLeft{};
    double BodyTop = 0;
};

// Splits a title into a first line that fits `width` on the canvas (words dropped
// from its end) and the rest, without the blank at the break. One word stays whole.
void WrdWrp(const Canvas& canvas, double width, const QString& TxtToPrnt, QString& RtrndFrstLn,
            QString& RtrndScndLn);

// Draws the page. On the window (`printer` false) the margins are 0 and nothing
// breaks; on a printer the margins are a twelfth of the paper's width and a page that
// passes the paper's foot goes on on a next page of the document under its headings
// again. Returns the lowest point drawn.
double DrawJobSourcePage(Canvas& canvas, const JobSourcePage& page, bool printer);

} // namespace wf
