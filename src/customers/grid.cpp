/*
 * Finds the bracketed grid text in an address line and cuts such a text into page, middle and
 * last. Extraction and splitting are separate steps: SplitGridReference takes the text that
 * extraction gives, settles empty texts and direct positions itself, and hands the rest to one
 * helper for the named format. The helpers write straight into the caller's strings through Parts.
 * For a pair of customer and location texts, IsLocationServiceBlock makes the choice for all the
 * service functions, so the same pair leads to the same block in each of them. Complaints go to
 * the GridReport passed in.
 */
#include "customers/grid.h"

#include "core/text.h"
#include "files/streets.h"
#include "platform/dialogs.h"

namespace wf {

namespace {

bool isDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

bool isNumber(const QString& text)
{
    return PlainNumberValue(text).has_value();
}

// The character at a position counted from 1, or a null character past either end.
QChar at(const QString& text, qsizetype position)
{
    // The null character is neither a digit nor a grid letter, so the splitters can look past the
    // end of a text without bounds checks of their own.
    return position >= 1 && position <= text.size() ? text.at(position - 1) : QChar();
}

// Holds references to the caller's three strings, so passing a Parts by value still changes the
// caller's strings.
struct Parts {
    QString& page;
    QString& middle;
    QString& last;

    GridSplitResult set(const QString& p, const QString& m, const QString& l)
    {
        page = p;
        middle = m;
        last = l;
        return GridSplitResult::Split;
    }
    GridSplitResult refuse()
    {
        // Middle and last may still hold the parts of an earlier text after this, so they mean
        // nothing once the page is empty.
        page.clear();
        return GridSplitResult::Refused;
    }
};

// Page digits, an optional dash, one letter and a number: "829J7", "829-J10".
GridSplitResult splitThomasG(QString text, Parts parts)
{
    const qsizetype dash = text.indexOf(QLatin1Char('-'));
    // Only the first dash is removed: "829-J10" goes on as "829J10".
    if (dash >= 0)
        text.remove(dash, 1);
    // Positions count from 1, so 0 stands for "no digit found". Up to three other characters may
    // come before the first digit.
    qsizetype firstDigit = 0;
    for (qsizetype i = 1; i <= 4 && firstDigit == 0; ++i)
        if (isDigit(at(text, i)))
            firstDigit = i;
    if (firstDigit == 0)
        return parts.refuse();
    // A letter counts only when everything after it reads as a number; otherwise the search moves
    // on. In "829J7" the J at position 4 gives "829", "J" and "7". The page keeps what stood
    // before its first digit: "A12B3" gives page "A12".
    for (qsizetype j = firstDigit; j <= text.size(); ++j)
        if (IsGridLetter(at(text, j)) && isNumber(text.mid(j)))
            return parts.set(text.left(j - 1), text.mid(j - 1, 1), text.mid(j));
    return parts.refuse();
}

// Anything, then one letter and one digit.
GridSplitResult splitSloppyThomasG(const QString& text, Parts parts)
{
    const qsizetype n = text.size();
    // The last part is one digit here, so "829J10" is refused: the character before its "0" is no
    // letter.
    if (n < 2 || !isNumber(text.right(1)) || !IsGridLetter(at(text, n - 1)))
        return parts.refuse();
    return parts.set(text.left(n - 2), text.mid(n - 2, 1), text.right(1));
}

// Anything, a dash that is not the first character, anything.
GridSplitResult splitMapsco(const QString& text, Parts parts)
{
    // Starting at the second character keeps the page from being empty. "25-K" gives "25", "-" and
    // "K"; "25-" still splits, with an empty last part.
    const qsizetype dash = text.indexOf(QLatin1Char('-'), 1);
    if (dash < 0)
        return parts.refuse();
    return parts.set(text.left(dash), QStringLiteral("-"), text.mid(dash + 1));
}

// Page "0"; the text up to its first "W" (or, without one, its first "E"); the rest.
GridSplitResult splitRandM(const QString& text, Parts parts)
{
    // A "W" anywhere wins over an earlier "E": "E5W7" gives middle "E5W" and last "7".
    qsizetype letter = text.indexOf(QLatin1Char('W'), 0, Qt::CaseInsensitive);
    if (letter < 0)
        letter = text.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
    if (letter < 0)
        return parts.refuse();
    return parts.set(QStringLiteral("0"), text.left(letter + 1), text.mid(letter + 1));
}

// A page, a group of one to three letters, the rest.
GridSplitResult splitColumbus(const QString& text, Parts parts)
{
    // A letter in first place belongs to the page, so the group starts at position 2 or later and
    // the page is never empty. "A12BC3" gives "A12", "BC" and "3".
    const qsizetype start = IsGridLetter(at(text, 1)) ? 2 : 1;
    qsizetype k = 0;
    for (qsizetype i = start; i <= text.size() && k == 0; ++i)
        if (IsGridLetter(at(text, i)))
            k = i;
    if (k == 0)
        return parts.refuse();
    const QString page = text.left(k - 1);
    // The longest group is tried first; testing the next character before this one would cut
    // "12ABC7" to the group "AB".
    if (IsGridLetter(at(text, k + 2)))
        return parts.set(page, text.mid(k - 1, 3), text.mid(k + 2));
    if (IsGridLetter(at(text, k + 1)))
        return parts.set(page, text.mid(k - 1, 2), text.mid(k + 1));
    // A single letter must have a digit after it, so "12A" is refused.
    if (isDigit(at(text, k + 1)))
        return parts.set(page, text.mid(k - 1, 1), text.mid(k));
    return parts.refuse();
}

QString serviceGrid(const QString& customerText, const QString& locationText, GridReport& report)
{
    return ExtractGridReference(IsLocationServiceBlock(customerText, locationText) ? locationText : customerText,
                                report);
}

} // namespace

// Only the host's address is kept, so the host must outlive the report.
GridReport::GridReport(DialogHost& dialogs)
    : dialogs_(&dialogs)
{
}

void GridReport::complain(const QString& message)
{
    complaints_.append(message);
    if (dialogs_)
        dialogs_->tell(message);
}

bool IsGridLetter(QChar ch)
{
    return ch.unicode() >= 65 && ch.unicode() <= 122;
}

QString MalformedGridMessage(const QString& text)
{
    return QStringLiteral("Unable to extract usable grid info from the string '") + text
           + QStringLiteral("'.  Please make sure the grid portion of the string is in the proper format.");
}

QString GridFormatMessage()
{
    return QStringLiteral("Your MapInstruction File lacks a proper reference to the GridFormat in use for your "
                          "installation.  Please consult Harnwick for a correction.");
}

std::optional<QString> TryExtractGridReference(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('['));
    // An address without a grid is an ordinary case, so it gives an empty text and not the missing
    // value that stands for malformed brackets.
    if (open < 0)
        return QString();
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    // A missing "]" gives -1, which is below any found "[", so one test covers both malformed
    // cases.
    if (close < open)
        return std::nullopt;
    // In "1234 Elm St [829J7]" the brackets are at 12 and 18, which leaves 18 - 12 - 1 = 5
    // characters.
    return text.mid(open + 1, close - open - 1);
}

QString ExtractGridReference(const QString& text, GridReport& report)
{
    // This tests whether there is a value, not whether it is empty, so a text without "[" passes
    // without a complaint.
    if (std::optional<QString> grid = TryExtractGridReference(text))
        return *grid;
    report.complain(MalformedGridMessage(text));
    return QString();
}

GridSplitResult SplitGridReference(const QString& gridText, const QString& gridFormat, QString& page,
                                   QString& middle, QString& last, GridReport& report)
{
    const QString text = TrimBlanks(gridText);
    if (text.isEmpty()) {
        page.clear();
        middle.clear();
        last.clear();
        return GridSplitResult::Empty;
    }

    // A star after the first character settles the matter before the format is looked at: "12*K"
    // is refused and never tried under the format.
    const qsizetype star = text.indexOf(QLatin1Char('*'), 1);
    if (star >= 0) {
        page = text.left(star);
        middle = QStringLiteral("*");
        last = text.mid(star + 1);
        if (isNumber(page) && isNumber(last))
            return GridSplitResult::DirectPosition;
        page.clear();
        return GridSplitResult::Refused;
    }

    Parts parts{page, middle, last};
    if (EqualsNoCase(gridFormat, QStringLiteral("ThomasG")))
        return splitThomasG(text, parts);
    if (EqualsNoCase(gridFormat, QStringLiteral("SloppyThomasG")))
        return splitSloppyThomasG(text, parts);
    if (EqualsNoCase(gridFormat, QStringLiteral("Mapsco")))
        return splitMapsco(text, parts);
    if (EqualsNoCase(gridFormat, QStringLiteral("RandM")))
        return splitRandM(text, parts);
    if (EqualsNoCase(gridFormat, QStringLiteral("Columbus")))
        return splitColumbus(text, parts);
    // "None" is a known name, so it refuses without the complaint an unknown name brings. Direct
    // positions have already been accepted above.
    if (EqualsNoCase(gridFormat, QStringLiteral("None")))
        return parts.refuse();
    report.complain(GridFormatMessage());
    return GridSplitResult::UnknownFormat;
}

QString GetGridFromAddresses(const QString& customerAddress, const QString& locationAddress, GridReport& report)
{
    // Malformed brackets here are complained of and then count as no grid, so the location's grid
    // may be returned although a complaint was made.
    const QString customerGrid = ExtractGridReference(customerAddress, report);
    if (!customerGrid.isEmpty())
        return customerGrid;
    return ExtractGridReference(locationAddress, report);
}

bool IsLocationServiceBlock(const QString& customerText, const QString& locationText)
{
    const QLatin1Char bracket('[');
    // The customer block wins when both texts have a bracket and when neither has. Index 5 is the
    // sixth character; a shorter text simply has no match.
    return customerText.indexOf(bracket, 5) < 0 && locationText.indexOf(bracket, 5) >= 0;
}

QString GetServiceGridReference(const QString& customerAddress, const QString& locationAddress, GridReport& report)
{
    return serviceGrid(customerAddress, locationAddress, report);
}

QString GetServiceGridWithoutZ(const QString& customerText, const QString& locationText, GridReport& report)
{
    return ReplaceAll(serviceGrid(customerText, locationText, report), QStringLiteral("Z"), QString());
}

QString GetServiceCityInitials(StreetFiles& files, const QString& customerAddress, const QString& customerCity,
                               const QString& locationAddress, const QString& locationCity)
{
    // The addresses decide and the cities are only picked from, so a "[" in a city line has no say
    // here.
    return GetCityInitials(files, IsLocationServiceBlock(customerAddress, locationAddress) ? locationCity
                                                                                          : customerCity);
}

QString PickServiceBlockField(const QString& customerAddress, const QString& customerField,
                              const QString& locationAddress, const QString& locationField)
{
    return TrimBlanks(IsLocationServiceBlock(customerAddress, locationAddress) ? locationField : customerField);
}

} // namespace wf
