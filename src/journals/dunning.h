#pragma once

#include "files/receivables.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace wf {

class Canvas;
class GridReport;
class Station;
struct HvcAbbreviationTable;

// ---- Standard dunning ----------------------------------------------------------------
//
// The past-due receivables of ordinary clients, listed so that the user can leave some
// out, and from them the mail-merge data file: one line per client letter, the invoices
// of one client (the same merge name and address) combined on the line of the first.

// One entry of the dunning options window's lists. For the high-volume-client list only
// recordNumber (the client's quick-entries record) and mergeName (its short name) are set.
struct DunningListEntry {
    qint64 recordNumber = 0;
    QString mergeName;
    QString address;
    QString cityLine;
    QString salutation;
    qint32 invoiceNumber = 0;
    QString invoiceDate;   // mm/dd/yy
    float total = 0;
    float paid = 0;
    double balance = 0;    // total less paid, to four decimals
    QString noticeCode;    // the one character as stored
    QString attention;     // the one character as stored
    QString storedName;    // the billing name as loaded, to find the record again
    bool selected = true;
};

// The billing name as a letter greets: the text before a double blank, and a name
// written "Last, First" turned to "First Last".
QString DunningMergeName(const QString& billingName);

// True when the stored receivable is on the standard list on `today`: dated in an earlier
// calendar month, a balance above 0.50, and no high-volume client's name.
bool IsPastDueForDunning(QByteArrayView record, const QDate& today, const HvcAbbreviationTable& clients);

// Every past-due receivable of ordinary clients in record order, in one block scan of
// ARFile, aged to the program clock's today. Throws FileError.
std::vector<DunningListEntry> LoadPastDueReceivables(Station& station);

// The data file's header line.
inline const QString DunningFileHeader = QStringLiteral(
    "Name, StreetAddrs, City, Salutation, Attn?, Item(s)Info, QtyOfDays, QtyPriorBllngs, QtyOfItmsCmbnd, "
    "BlncOnItmsCmbnd$");

// The data file made from the selected entries: its lines (the header first) and what
// they add up to.
struct DunningData {
    QStringList lines;
    qint64 invoices = 0;
    qint64 clients = 0;
    double total = 0;
};
DunningData MakeDunningData(const std::vector<DunningListEntry>& entries, const QDate& today);

// The question after the file is written, its title first.
QString DunningFileCreatedTitle(const QString& path);
QString DunningFileCreatedQuestion(const DunningData& data);

// The notice code one letter on: a digit raised by one, 9 kept (one character cannot
// hold 10), anything that is no digit counted as 0.
QString NextNoticeCode(const QString& code);

// Raises the notice code of every selected entry by one over the code loaded with the
// list. Each record is read again under ARFile's write section and written only while
// it still carries the entry's invoice and name; `skipped` counts those that do not
// (a purge in between renumbers the file). Throws FileError.
struct NotchUpResult {
    qint64 raised = 0;
    qint64 skipped = 0;
};
NotchUpResult NotchUpNoticeCodes(Station& station, const std::vector<DunningListEntry>& entries);
// The message for skipped records; empty when there were none.
QString NotchUpSkippedMessage(const NotchUpResult& result);

// The high-volume-client list: every quick-entries template with an abbreviation.
std::vector<DunningListEntry> LoadHvcList(Station& station);

// ---- High-volume-client aging and notice ----------------------------------------------

// A receivable is the client's when its name begins with the abbreviation and a "-"
// (letter case ignored, as the standard list's test ignores it).
bool IsClientReceivableName(const QString& name, const QString& abbreviation);

// The bracket of an age: 0 to 30, 31 to 60, 61 to 90, 91 to 120, and 4 for any other
// (above 120, or negative for an invoice dated after today).
int HvcAgeBracket(qint64 age);

// One open item of a client (balance above 0.50), in record order.
struct HvcItem {
    qint64 recordNumber = 0;
    AccountsReceivableRecord record;
    qint64 age = 0;
};

struct HvcAging {
    qint64 count = 0;
    double total = 0;
    double paid = 0;
    qint64 ageSum = 0;
    std::array<qint64, 5> bucketCount{};
    std::array<double, 5> bucketValue{};
};

// The client's open items of ARFile in one block scan, aged to `today`. Throws FileError.
std::vector<HvcItem> LoadClientItems(Station& station, const QString& abbreviation, const QDate& today);
HvcAging AgeClientItems(const std::vector<HvcItem>& items);
// The summary's sixteen lines joined by CR LF.
QString HvcAgingSummary(const HvcAging& aging);


// The items of a notice: the open items older than the cutoff, in record order.
std::vector<HvcItem> ItemsOlderThan(const std::vector<HvcItem>& items, double cutoff);

// The addressee of a notice, as read from the client's quick-entries record.
struct HvcNoticeClient {
    QString shortName;
    QString address;
    QString cityLine;
};
// The wording for a count of items: one item, or any other count.
struct HvcNoticeWording {
    QString item, isAre, copies, these, them;
};
HvcNoticeWording NoticeWording(qint64 count);

// The cutoff as the notice prints it: the number entered in plain decimal form ("30.0"
// and "030" print 30, "30.5" prints 30.5).
QString HvcCutoffText(double cutoff);

// Prints the past-due notice on `canvas` (font and left origin already set), line by line
// at the notice's x positions measured from the canvas's left origin. A sheet break ends
// the print job: nextJob ends the one printed so far and gives the canvas of the next.
// `cutoffText` is the cutoff as printed (HvcCutoffText).
void PrintHvcNotice(Canvas& canvas, const std::function<Canvas&()>& nextJob, const HvcNoticeClient& client,
                    const std::vector<HvcItem>& items, const QString& cutoffText, const QDate& today,
                    GridReport& report);

} // namespace wf
