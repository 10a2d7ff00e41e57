#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace wf {

class Station;
struct StationList;
struct TechList;

// The rates of earnings ErngsRt: a text file of lines ended by CR LF, one a person.
// A person whose name has two words is written as the name, then each of the eight
// fields after ", "; any other name is written bare. Reading goes by blank-separated
// words: 1 and 2 the name, 3 to 9 fields 1 to 7 (each cut at its first comma), 10
// field 8 as it stands. Field texts therefore hold neither blanks nor commas.
struct EarningsRatesEntry {
    enum Field {
        SalaryBasis,                 // "Hourly", "Weekly", "Semi-Monthly" or empty
        WageRate,                    // as typed
        CommissionBasis,             // "CmmPlus", "CmmOnly" or empty
        MerchandiseCommissionRatio,  // fractions 0 to 1 as typed
        PartsCommissionRatio,
        ServiceCallCommissionRatio,
        LaborCommissionRatio,
        HomeWarrantyPlus,  // "Y", "N" or empty
    };
    static constexpr int FieldCount = 8;
    std::array<QString, FieldCount> fields;

    QString& operator[](Field f) { return fields[size_t(f)]; }
    const QString& operator[](Field f) const { return fields[size_t(f)]; }
    bool operator==(const EarningsRatesEntry&) const = default;
};

// The line of a person (without its CR LF): the bare name unless it has two words.
QString EarningsRatesLine(const QString& name, const EarningsRatesEntry& entry);

// A line as read: the name (words 1 and 2, one blank between, cut at the first comma)
// and the fields. `readable` is false for a line laid out as a rates line (its second
// word ends in a comma) whose words are not the eight fields: its fields are empty.
struct EarningsRatesLineRead {
    QString name;
    EarningsRatesEntry entry;
    bool readable = true;
};
EarningsRatesLineRead ReadEarningsRatesLine(const QString& line);

// The whole file read: its lines in order, and the numbers (from 1) of those that
// could not be read. No file gives no lines. Throws FileError when it cannot be read.
struct EarningsRatesFile {
    QList<EarningsRatesLineRead> lines;
    QList<int> unreadableLines;
};
EarningsRatesFile ReadEarningsRatesFile(const QString& path);
// What the user is told of unreadable lines: the file and the line numbers.
QString UnreadableEarningsRatesMessage(const QString& path, const QList<int>& lineNumbers);

// One person's rates as their users take them.
struct EarningsRates {
    QString PersonName;
    QString SalaryBasis;
    double WageRate = 0;
    QString CommissionBasis;
    double MerchandiseCommissionRatio = 0;
    double PartsCommissionRatio = 0;
    double ServiceCallCommissionRatio = 0;
    double LaborCommissionRatio = 0;
    QString HomeWarrantyPlus;
};

// Whose full name the initials stand for when the rates are looked up: the
// technician's and else the station person's (commissions, the technician window),
// or the station person's and else the technician's (the time clock, the wages).
enum class EarningsPerson { Technician, StationThenTechnician };

// A person's rates from ErngsRt. PersonName becomes the initials; then, when the file
// has the line of the full name the staff tables give for the initials, every output
// comes from it. Initials naming nobody match the first line whose words 1 and 2
// start with the two letters (without regard to case). Without a file or a line the
// other outputs keep what the caller had in them. The numbers are the values the
// texts start with, 0 when they start with none. Throws FileError when the file
// exists but cannot be read.
void GetEarningsRates(Station& station, const QString& initials, EarningsRates& rates,
                      EarningsPerson person = EarningsPerson::Technician);
// The same over a file already read, with the staff tables given.
void GetEarningsRates(const EarningsRatesFile& file, const StationList& stations, const TechList& techs,
                      const QString& initials, EarningsRates& rates, EarningsPerson person);

// Whether the salary basis is "Hourly" (any case).
bool PaidHourly(const EarningsRates& rates);
// Whether the commission basis is "CmmPlus" or "CmmOnly" (any case).
bool HasCommissionBasis(const EarningsRates& rates);

// A save of the rates window: the people in list order (later instances already left
// out), with the rows as this window read them and as they are now. Under ErngsRt's
// exclusive lock the file is read again; a person whose row this window changed is
// written as it is now, every other person keeps what the file holds now (another
// station's save since), so no save wipes another's edit. The file is replaced whole.
// Throws FileError naming the file when it cannot be read or written; the file is
// then as it was.
struct EarningsRatesPerson {
    QString name;
    EarningsRatesEntry read;
    EarningsRatesEntry now;
};
void SaveEarningsRates(Station& station, const QList<EarningsRatesPerson>& people);
// The file's content for people and their rows.
QByteArray EarningsRatesContent(const QList<QPair<QString, EarningsRatesEntry>>& rows);

} // namespace wf
