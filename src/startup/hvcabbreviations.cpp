/*
 * Builds the table of client abbreviations from the quick entries file and answers questions about
 * customers from it. LoadHvcAbbreviations fills station.HvcAbbreviations with two parallel lists,
 * names and codes, and may offer to convert an old file. The other functions work on a table
 * handed to them: AbbreviateCustomerName looks a name up, and IsHighVolumeClient and
 * MakeShortJobName build on its result.
 */
#include "startup/hvcabbreviations.h"

#include "core/catalogue.h"
#include "core/errors.h"
#include "core/numbers.h"
#include "core/records.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "startup/conversions.h"

#include <algorithm>

namespace wf {

namespace {

// The number by which the catalogue calls below address the quick entries file.
constexpr int QuickEntriesFile = 3;
// Where a quick entry keeps what the table takes of it.
constexpr int NameWidth = 12;
constexpr int AbbreviationAt = 300;
constexpr int AbbreviationWidth = 3;

constexpr int TableNameWidth = 12;
constexpr int SurnameWidth = 5;

// Position 5 is the sixth character, so a "[" among the first five does not count, and neither
// does a text shorter than six characters.
bool holdsBracketFromSixth(const QString& text)
{
    return text.indexOf(QLatin1Char('['), 5) >= 0;
}

} // namespace

void LoadHvcAbbreviations(Station& station)
{
    Catalogue& files = station.catalogue;
    files.OpenQuickEntriesFile();
    // Filled apart from the station's table, which is replaced only after the whole file has been
    // read; a FileError half way leaves the former table in place.
    HvcAbbreviationTable table;
    bool blankNameSeen = false;
    qint64 length = 0;
    QByteArray head;
    try {
        length = files.lengthOf(QuickEntriesFile);
        // A file shorter than one record gives only the bytes it really has, so that
        // QuickEntriesLookOld is not shown filler. The minimum is taken in 64 bits, before the
        // length is narrowed to int.
        head = files.getRecord(QuickEntriesFile, 1).left(int(std::min<qint64>(length, QuickEntryRecordLength)));
        const qint64 count = files.recordCount(QuickEntriesFile);
        for (qint64 i = 1; i <= count; ++i) {
            RecordReader reader(files.getRecord(QuickEntriesFile, i), files.pathOf(QuickEntriesFile));
            const QString name = reader.fixedText(NameWidth);
            reader.seek(AbbreviationAt);
            const QString code = reader.fixedText(AbbreviationWidth);
            // Entries without a code are left out altogether, so a blank name among them does not
            // raise the question about an old file.
            if (TrimBlanks(code).isEmpty())
                continue;
            ++table.QuickEntryCount;
            table.QuickEntryNames.append(name);
            table.QuickEntryCodes.append(code);
            if (TrimBlanks(name).isEmpty())
                blankNameSeen = true;
        }
    } catch (const FileError&) {
        files.CloseQuickEntriesFile();
        throw;
    }
    files.CloseQuickEntriesFile();
    station.HvcAbbreviations = table;

    // A blank name is how records of the old, shorter layout show when read at the
    // present length; the file's length and first bytes tell an old file, also one
    // with a torn last record, from a present one.
    if (!blankNameSeen || !QuickEntriesLookOld(length, head))
        return;
    const Answer answer = station.env.dialogs->message(
        QStringLiteral("Since you presently have some blank entries in your QuickEntries list, it suggest you may have "
                       "an old version of the underlying QuickEntries file.  The format for this file was changed with "
                       "Wrenfield Version 3.4.  If this is the first time you're running in a 3.4 or later version, "
                       "and earlier created some QuickEntries in an earlier version, you'll need to let Wrenfield "
                       "convert the file.  Is it okay to do so now?"),
        Buttons::YesNoCancel, Icon::None, QStringLiteral("-----UPGRADE ALERT-----"));
    if (answer == Answer::Yes)
        ConvertQuickEntriesFile(station);
}

bool IsHvcAbbreviation(const HvcAbbreviationTable& table, const QString& code)
{
    const QString wanted = TrimBlanks(code);
    if (wanted.isEmpty())
        return false;
    for (const QString& entry : table.QuickEntryCodes) {
        if (EqualsNoCase(TrimBlanks(entry), wanted))
            return true;
    }
    return false;
}

// The key is cut to the width of the stored names: "Smith" becomes "Smith" and seven blanks, 12
// characters. With equal names in the table the first one wins. The loop stops at the shorter
// list, so the two indexes stay in range.
QString AbbreviateCustomerName(const HvcAbbreviationTable& table, const QString& name)
{
    const QString key = (name + QString(10, QLatin1Char(' '))).left(TableNameWidth);
    for (int i = 0; i < table.QuickEntryNames.size() && i < table.QuickEntryCodes.size(); ++i) {
        if (EqualsNoCase(key, table.QuickEntryNames[i]))
            return TrimBlanks(table.QuickEntryCodes[i]);
    }
    return GetSurname(name).left(SurnameWidth);
}

// The surname fallback is compared with the codes too. Loaded codes have at most three characters,
// so with a code "LEE" the surname "Lee" counts, while "Leeds" does not.
bool IsHighVolumeClient(const HvcAbbreviationTable& table, const QString& name)
{
    return IsHvcAbbreviation(table, AbbreviateCustomerName(table, name));
}

// With the code "ABC" for the client and a location whose surname part is "Miller Jr", a job at
// that location gives "ABC/Miller".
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
