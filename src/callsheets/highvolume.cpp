#include "callsheets/highvolume.h"

#include "core/numbers.h"
#include "core/text.h"
#include "startup/hvcabbreviations.h"

namespace wf {

namespace {

constexpr int MatchWidth = 20;
constexpr int TableNameWidth = 12;
constexpr int SurnameWidth = 5;
constexpr double HighestDefaultAmount = 500;

// An amount output outside 0 to 500 (by the number its text begins with) becomes "0".
void keepInRange(QString& amount)
{
    const double value = LeadingAmount(amount).toDouble();
    if (value < 0 || value > HighestDefaultAmount)
        amount = QStringLiteral("0");
}

bool holdsBracketFromSixth(const QString& text)
{
    return text.indexOf(QLatin1Char('['), 5) >= 0;
}

} // namespace

std::optional<QuickEntryRecord> GetQuickEntryClientDefaults(Station& station, const QString& clientName,
                                                            QString& servicerId, QString& stateId,
                                                            QString& serviceCallAmount, QString& laborAmount)
{
    std::optional<QuickEntryRecord> found;
    const QString wanted = clientName.left(MatchWidth);
    for (const QuickEntryRecord& record : ReadQuickEntryTemplates(station)) {
        if (!EqualsNoCase(record.CustomerName.left(MatchWidth), wanted))
            continue;
        servicerId = TrimBlanks(record.ServicerId);
        stateId = TrimBlanks(record.StateId);
        serviceCallAmount = CurrencyShortText(record.ServiceCallAmount);
        laborAmount = CurrencyShortText(record.LaborAmount);
        found = record;
        break;
    }
    keepInRange(serviceCallAmount);
    keepInRange(laborAmount);
    return found;
}

QString AbbreviateCustomerName(const HvcAbbreviationTable& table, const QString& name)
{
    const QString key = (name + QString(10, QLatin1Char(' '))).left(TableNameWidth);
    for (int i = 0; i < table.QuickEntryNames.size() && i < table.QuickEntryCodes.size(); ++i) {
        if (EqualsNoCase(key, table.QuickEntryNames[i]))
            return TrimBlanks(table.QuickEntryCodes[i]);
    }
    return GetSurname(name).left(SurnameWidth);
}

bool IsHighVolumeClient(const HvcAbbreviationTable& table, const QString& name)
{
    return IsHvcAbbreviation(table, AbbreviateCustomerName(table, name));
}

bool StartsWithHvcAbbreviation(const HvcAbbreviationTable& table, const QString& text)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    return dash >= 0 && IsHvcAbbreviation(table, text.left(dash));
}

QString MakeShortJobName(const HvcAbbreviationTable& table, const QString& customerName,
                         const QString& customerAddress, const QString& locationName,
                         const QString& locationAddress)
{
    if (!holdsBracketFromSixth(customerAddress) && holdsBracketFromSixth(locationAddress))
        return TrimBlanks(AbbreviateCustomerName(table, customerName) + QLatin1Char('/') +
                          GetFirstWord(GetSurname(locationName)));
    return TrimBlanks(GetSurname(customerName));
}

} // namespace wf
