/*
 * Turns the text of a map instruction file into the geometry and values of the dispatch map, and a
 * mileage rates file into three rates. Each line is split into words and handed to a reader that
 * works on a copy of the last geometry, so a setting the file leaves out keeps its old value.
 * Lines act in file order: cell counts are scaled by the cell size in force when they are read.
 * Helpers throw a fault on the first bad value, which ends the reading. Only a reading that
 * succeeds to the end, derived sizes included, is copied to the caller's geometry and the station.
 */
#include "map/mapinstructions.h"

#include "core/errors.h"
#include "core/filenames.h"
#include "core/lines.h"
#include "core/numbers.h"
#include "core/sorting.h"
#include "core/station.h"
#include "core/text.h"
#include "platform/dialogs.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace wf {

namespace {

// A line that cannot be read: what was wrong with it.
struct MapLineFault {
    // Carries no line number, since the helpers that throw do not know it; read() adds it when it
    // catches the fault. ParseMileageRates drops the text and reports only that nothing was read.
    QString what;
};

// A value as the platform rounds one into a whole-number field: half to even, refused
// when it does not fit.
template <typename T>
T roundedInto(double value, const QString& word)
{
    // The range is checked after rounding, so for a qint16 32767.4 passes as 32767 while 32767.5
    // becomes 32768 and is refused. The check has to come before the cast, because converting a
    // double that does not fit the integer type is undefined.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<T>::min())
        || rounded > double(std::numeric_limits<T>::max()))
        throw MapLineFault{QStringLiteral("the value '%1' is too large").arg(word)};
    return T(rounded);
}

// Adds no check of its own: whatever number comes back is used, and only a later roundedInto or
// windowIndex can refuse it. Use strict() where a malformed word must stop the reading.
double lenient(const QString& word)
{
    return LeadingNumberValue(word);
}

double strict(const QString& word)
{
    // Both a word that does not convert and one that converts to an infinity or NaN are refused,
    // so callers can calculate with the result unchecked.
    const std::optional<double> number = ConvertToNumber(word);
    if (!number || !std::isfinite(*number))
        throw MapLineFault{QStringLiteral("'%1' is not a number").arg(word)};
    return *number;
}

// Keeps indexes within HrzPos and VrtPos, which have MaxWindowIndex + 1 = 11 slots. Rounding comes
// first, so 10.4 is accepted as 10 and 10.6 is refused as 11.
qint16 windowIndex(double value, const QString& word)
{
    const qint16 index = roundedInto<qint16>(value, word);
    if (index < 0 || index > MapGeometry::MaxWindowIndex)
        throw MapLineFault{QStringLiteral("the window index '%1' is outside 0 to %2").arg(word).arg(
            MapGeometry::MaxWindowIndex)};
    return index;
}

// The words of a line, split at runs of blanks only; word 1 is the keyword.
class MapLine {
public:
    // Leading blanks are dropped before the text is kept, because listTokens is given fixed
    // character positions that count from the first letter of the keyword.
    explicit MapLine(const QString& text) : text_(LTrimBlanks(text))
    {
        // Only the space character separates words; a tab stays inside the word it touches. Runs
        // of spaces give no empty words, so word numbers do not depend on how the columns are
        // lined up.
        qsizetype i = 0;
        while (i < text_.size()) {
            while (i < text_.size() && text_.at(i) == QLatin1Char(' '))
                ++i;
            const qsizetype start = i;
            while (i < text_.size() && text_.at(i) != QLatin1Char(' '))
                ++i;
            if (i > start)
                words_.append(text_.mid(start, i - start));
        }
    }

    const QString& text() const { return text_; }
    QString keyword() const { return word(1); }
    // Word n, counting the keyword as 1; empty past the last.
    QString word(int n) const { return n >= 1 && n <= words_.size() ? words_.at(n - 1) : QString(); }
    int wordCount() const { return int(words_.size()); }

private:
    QString text_;
    QStringList words_;
};

// The tokens of a position list, from the character after the keyword and one blank:
// each ends at a blank, and the list ends at an empty token or one without a blank
// after it (that last token is not read).
QStringList listTokens(const QString& line, int firstCharacter)
{
    QStringList tokens;
    // firstCharacter counts from 1: a keyword of eight letters and one blank puts the list at
    // character 10, which is index 9.
    qsizetype at = firstCharacter - 1;
    while (at < line.size()) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '), at);
        // "3 7 12 " gives 3, 7 and 12, but without the closing blank 12 is left out. Two blanks in
        // a row end the list, unlike the word splitting of MapLine.
        if (blank < 0 || blank == at)
            break;
        tokens.append(line.mid(at, blank - at));
        at = blank + 1;
    }
    return tokens;
}

// The pieces of a token label(x,y): the "(" looked for from the 2nd character, the ","
// from the 3rd and the ")" from the 4th.
struct PositionToken {
    QString label;
    QString x;
    QString y;
};

PositionToken positionToken(const QString& token)
{
    // For "A(3,4)" the marks are found at 1, 3 and 5, which gives label "A", x "3" and y "4".
    // Starting at index 1 means that a label has at least one character.
    const qsizetype open = token.indexOf(QLatin1Char('('), 1);
    const qsizetype comma = token.indexOf(QLatin1Char(','), 2);
    const qsizetype close = token.indexOf(QLatin1Char(')'), 3);
    // The three searches run independently of each other, so their order is checked too; the
    // lengths taken below would otherwise come out negative, which mid() reads as "to the end".
    if (open < 0 || comma < 0 || close < 0 || comma < open || close < comma)
        throw MapLineFault{QStringLiteral("the position '%1' lacks its \"(\", \",\" or \")\"").arg(token)};
    return {token.left(open), token.mid(open + 1, comma - open - 1), token.mid(comma + 1, close - comma - 1)};
}

// The pieces of a token name(offset): the offset runs from the "(" to the token's last
// character.
std::pair<QString, QString> offsetToken(const QString& token)
{
    const qsizetype open = token.indexOf(QLatin1Char('('), 1);
    if (open < 0)
        throw MapLineFault{QStringLiteral("the position '%1' lacks its \"(\"").arg(token)};
    // For "AB(12)" the "(" is at 2 and the length is 6 - 2 - 2 = 2, giving "12". The last
    // character is dropped whatever it is. The lower bound of 0 covers a token that ends right at
    // its "(".
    return {token.left(open), token.mid(open + 1, std::max<qsizetype>(0, token.size() - open - 2))};
}

// Called with the count before an item is added, so exactly `limit` items are accepted and the
// next one is refused.
void tooMany(qsizetype count, int limit, const char* what)
{
    if (count >= limit)
        throw MapLineFault{QStringLiteral("more than %1 %2").arg(limit).arg(QLatin1String(what))};
}

class MapReader {
public:
    // Copies the previous reading and then empties what a new file must list afresh. `entries` is
    // deliberately not cleared: only its count returns to 0, and nextEntry reuses the slots.
    MapReader(const MapGeometry& previous, const MapValues& previousValues)
    {
        read_.geometry = previous;
        read_.values = previousValues;
        MapGeometry& g = read_.geometry;
        g.MapEntryQty = 0;
        g.PagePlaces.clear();
        g.LetterPlaces.clear();
        g.NumberPlaces.clear();
        g.DblPages.clear();
        g.SpecialMovements.clear();
        read_.values.MapClientName.clear();
    }

    MapInstructionsRead read(const QByteArray& content)
    {
        if (content.isEmpty())
            return failed(0, QStringLiteral("the file is empty"));
        TextFileLines file(content, QString());
        while (!file.atEnd()) {
            const QString text = file.readLine();
            try {
                // The first faulty line ends the reading; later lines are not looked at, so one
                // problem is reported at a time.
                instruction(MapLine(text));
            } catch (const MapLineFault& fault) {
                return failed(file.lineNumber(), fault.what);
            }
        }
        try {
            // Must follow the last line, since the cell size and the window positions may be set
            // anywhere in the file. A fault here belongs to no line and is reported with line
            // number 0.
            deriveSizes();
        } catch (const MapLineFault& fault) {
            return failed(0, fault.what);
        }
        // An Incidentals line sets LettersDown in the geometry only. Copying it here keeps both in
        // step, and without such a line the value comes from the previous geometry, not from the
        // previous values.
        read_.values.LettersDown = read_.geometry.LettersDown;
        read_.ok = true;
        return read_;
    }

private:
    MapInstructionsRead failed(int lineNumber, const QString& what)
    {
        // Starts from a fresh result, so the half-read geometry does not get out. The warnings are
        // carried over because LoadMapInstrctns shows them even when the reading fails.
        MapInstructionsRead result;
        result.lineNumber = lineNumber;
        result.problem = what;
        result.positionsWarnings = read_.positionsWarnings;
        return result;
    }

    MapGeometry& g() { return read_.geometry; }

    // Uses the cell width in force at this line: with CellW 300 the word 2.5 gives 750. A GridSize
    // line must therefore come before the lines measured in cells; otherwise they are scaled by
    // the previous geometry's cell. cellsY follows the same rule.
    qint32 cellsX(const QString& word) { return roundedInto<qint32>(lenient(word) * g().CellW, word); }
    qint32 cellsY(const QString& word) { return roundedInto<qint32>(lenient(word) * g().CellH, word); }
    qint32 plain(const QString& word) { return roundedInto<qint32>(lenient(word), word); }

    // The next drawing entry, counted before its values are read.
    MapEntry& nextEntry(const QString& text)
    {
        tooMany(g().MapEntryQty, MapGeometry::MaxEntries, "drawing lines");
        ++g().MapEntryQty;
        // A slot is added only when the earlier reading left none to reuse. Adding one may move
        // the whole vector, so the returned reference is good only until the next call.
        if (qsizetype(g().entries.size()) < g().MapEntryQty)
            g().entries.emplace_back();
        MapEntry& entry = g().entries[size_t(g().MapEntryQty - 1)];
        entry.EntryText = text;
        return entry;
    }

    // Dispatches on the first word alone. A line that matches no keyword, an empty one included,
    // falls through the chain and changes nothing, which is how comments are skipped.
    void instruction(const MapLine& line)
    {
        const QString keyword = line.keyword();
        auto is = [&keyword](const char* name) { return EqualsNoCase(keyword, QLatin1String(name)); };
        if (is("Width") || is("FontSize")) {
            MapEntry& entry = nextEntry(keyword);
            entry.EntryVal1 = plain(line.word(2));
        } else if (is("LnStart") || is("LnTo") || is("Circle")) {
            MapEntry& entry = nextEntry(keyword);
            entry.EntryVal1 = cellsX(line.word(2));
            entry.EntryVal2 = cellsY(line.word(3));
            entry.EntryVal3 = plain(line.word(4));
            entry.EntryVal4 = plain(line.word(5));
        } else if (is("Box")) {
            MapEntry& entry = nextEntry(keyword);
            entry.EntryVal1 = cellsX(line.word(2));
            entry.EntryVal2 = cellsY(line.word(3));
            entry.EntryVal3 = cellsX(line.word(4));
            entry.EntryVal4 = cellsY(line.word(5));
        } else if (is("HQ")) {
            headquarters(line);
        } else if (is("Color")) {
            MapEntry& entry = nextEntry(keyword);
            entry.EntryVal1 = plain(line.word(2));
            entry.EntryVal2 = plain(line.word(3));
            entry.EntryVal3 = plain(line.word(4));
        } else if (is("Title")) {
            title(line);
        } else if (is("GridSize")) {
            g().CellW = roundedInto<qint16>(lenient(line.word(2)), line.word(2));
            g().CellH = roundedInto<qint16>(lenient(line.word(3)), line.word(3));
            // Both fractions come from the already rounded cell size and are rounded half to even:
            // a width of 310 gives 103 and a height of 250 gives 62.
            g().CellWThird = qint16(std::nearbyint(g().CellW / 3.0));
            g().CellHQuarter = qint16(std::nearbyint(g().CellH / 4.0));
        } else if (is("WndwCtrl")) {
            windowControl(line);
        } else if (is("WndwPosCntrl")) {
            windowPositions(line);
        } else if (is("SpecialMovements")) {
            specialMovements(line);
        } else if (is("TechsPos")) {
            techPositions(line);
        } else if (is("PagesPos")) {
            pagePositions(line);
        } else if (is("PageDoubler")) {
            // The list begins at character 13, after the eleven letters of the keyword and one
            // blank. If a keyword changes length, the number passed to listTokens must change with
            // it.
            for (const QString& token : listTokens(line.text(), 13)) {
                tooMany(g().DblPages.size(), MapGeometry::MaxDoubledPages, "doubled pages");
                g().DblPages.push_back(roundedInto<qint16>(strict(token), token));
            }
        } else if (is("LettersPos")) {
            offsetList<LetterPlace>(line, g().LetterPlaces, MapGeometry::MaxLetters, "letter parts");
        } else if (is("NumbersPos")) {
            offsetList<NumberPlace>(line, g().NumberPlaces, MapGeometry::MaxNumbers, "number parts");
        } else if (is("Incidentals")) {
            read_.values.GridFormat = line.word(2);
            read_.values.StreetInsertionMode = roundedInto<qint16>(lenient(line.word(3)), line.word(3));
            g().LettersDown = lenient(line.word(4)) != 0;
        } else if (is("MappedArea")) {
            const qint16 columns = roundedInto<qint16>(strict(line.word(2)), line.word(2));
            // The highest count accepted is 37, one below the number of job-list positions. The
            // count matters to the TechsPos lines after this one, which compare their own length
            // with it.
            if (columns < 0 || columns >= MapGeometry::MaxTechPositions)
                throw MapLineFault{QStringLiteral("the technician count '%1' is outside 0 to %2")
                                       .arg(line.word(2))
                                       .arg(MapGeometry::MaxTechPositions - 1)};
            g().TchQty = columns;
            // The name is cut from the text of the line instead of being taken as one word, so it
            // may contain blanks.
            read_.values.MapClientName = GetTextAfterFirstBlank(GetTextAfterFirstBlank(line.text()));
        }
    }

    // A LettersPos or NumbersPos list: one part name and its offset a token.
    template <typename Place>
    void offsetList(const MapLine& line, std::vector<Place>& places, int limit, const char* what)
    {
        // One start position serves both lists because LettersPos and NumbersPos each have ten
        // letters.
        for (const QString& token : listTokens(line.text(), 12)) {
            tooMany(places.size(), limit, what);
            const auto [name, offset] = offsetToken(token);
            places.push_back({name, roundedInto<qint16>(strict(offset), offset)});
        }
    }

    void headquarters(const MapLine& line)
    {
        MapEntry& entry = nextEntry(line.keyword());
        entry.EntryVal1 = cellsX(line.word(2));
        entry.EntryVal2 = cellsY(line.word(3));
        entry.EntryVal3 = cellsX(line.word(4));
        entry.EntryVal4 = plain(line.word(5));
        const double miles = lenient(line.word(6));
        // A distance of zero counts as 5 miles, which also keeps the division below from dividing
        // by zero. With a ring of 6 cells and CellW 300 the radius is 1800, so 5 miles give 360
        // map units a mile.
        g().RingMiles = miles == 0 ? 5 : miles;
        g().PxlsPerMile = entry.EntryVal3 / g().RingMiles;
        g().HQX = entry.EntryVal1;
        g().HQY = entry.EntryVal2;
    }

    // For "Title North Side 12 8" the text is "North Side" and the position is cell (12, 8). Word
    // 2 belongs to the text even when it is a number; from word 3 on, the first numeric word ends
    // it. Runs of blanks in the text shrink to one.
    void title(const MapLine& line)
    {
        MapEntry& entry = nextEntry(QString());
        QString text = line.word(2);
        int i = 3;
        while (i <= line.wordCount() && !IsNumeric(line.word(i)))
            text += QLatin1Char(' ') + line.word(i++);
        if (i > line.wordCount())
            throw MapLineFault{QStringLiteral("the title '%1' has no position").arg(text)};
        entry.EntryText = text;
        entry.EntryVal1 = cellsX(line.word(i));
        entry.EntryVal2 = cellsY(line.word(i + 1));
    }

    void windowControl(const MapLine& line)
    {
        const qint16 hrzStep = roundedInto<qint16>(lenient(line.word(2)), line.word(2));
        const qint16 hrzLast = windowIndex(lenient(line.word(3)), line.word(3));
        const qint16 homeHrz = windowIndex(lenient(line.word(4)), line.word(4));
        const qint16 vrtStep = roundedInto<qint16>(lenient(line.word(5)), line.word(5));
        const qint16 vrtLast = windowIndex(lenient(line.word(6)), line.word(6));
        const qint16 homeVrt = windowIndex(lenient(line.word(7)), line.word(7));
        g().MiniMapX = roundedInto<qint16>(lenient(line.word(8)) * g().CellW, line.word(8));
        g().MiniMapY = roundedInto<qint16>(lenient(line.word(9)) * g().CellH, line.word(9));
        g().HrzStep = hrzStep;
        g().HrzLast = hrzLast;
        g().HomeHrz = homeHrz;
        g().VrtStep = vrtStep;
        g().VrtLast = vrtLast;
        g().HomeVrt = homeVrt;
        // Evenly spaced windows: step 12 and last index 3 give 0, 12, 24 and 36. Slots past the
        // last index keep their earlier values. A later WndwPosCntrl line can replace these
        // positions with uneven ones.
        for (int k = 0; k <= hrzLast; ++k)
            g().HrzPos[size_t(k)] = double(hrzStep) * k;
        for (int k = 0; k <= vrtLast; ++k)
            g().VrtPos[size_t(k)] = double(vrtStep) * k;
    }

    // The numbers behind a key, one a word; empty when the key is absent.
    static QStringList numbersAfter(const QString& line, const char* key)
    {
        return GetNumbersAfterKey(line, QLatin1String(key)).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }

    void windowPositionList(const QStringList& numbers, std::array<double, MapGeometry::MaxWindowIndex + 1>& positions,
                            qint16& last)
    {
        // An absent key leaves both the positions and the last index as they were, so a line can
        // set just one direction.
        if (numbers.isEmpty())
            return;
        if (numbers.size() > MapGeometry::MaxWindowIndex + 1)
            throw MapLineFault{QStringLiteral("more than %1 window positions").arg(MapGeometry::MaxWindowIndex + 1)};
        for (qsizetype k = 0; k < numbers.size(); ++k)
            positions[size_t(k)] = strict(numbers.at(k));
        // The last index follows from the length of the list: "0 12 30" sets three positions and a
        // last index of 2.
        last = qint16(numbers.size() - 1);
    }

    void windowPositions(const MapLine& line)
    {
        g().HomeHrz = windowIndex(lenient(line.word(2)), line.word(2));
        g().HomeVrt = windowIndex(lenient(line.word(3)), line.word(3));
        windowPositionList(numbersAfter(line.text(), "Hrz"), g().HrzPos, g().HrzLast);
        windowPositionList(numbersAfter(line.text(), "Vrt"), g().VrtPos, g().VrtLast);
        const QStringList page = numbersAfter(line.text(), "TchPg");
        if (!page.isEmpty()) {
            // value() yields an empty word instead of reading past the list when fewer than two
            // numbers follow the key.
            g().TchPgHrz = windowIndex(strict(page.value(0)), page.value(0));
            g().TchPgVrt = windowIndex(strict(page.value(1)), page.value(1));
            g().TchPgSet = true;
        }
    }

    void specialMovements(const MapLine& line)
    {
        for (const char* key : {"Up", "Dn", "Lt", "Rt"}) {
            // The first occurrence of the key in the line counts, and none of the four keys occurs
            // inside the word SpecialMovements itself. Blanks are removed, so the groups may be
            // written with or without gaps between them.
            const QString digits = ReplaceAll(GetNumbersAfterKey(line.text(), QLatin1String(key)),
                                              QStringLiteral(" "), QString());
            // Each four digits are one movement: "0110 2120" goes from window (0,1) to (1,0) and
            // from (2,1) to (2,0). With one digit an index, windows above 9 cannot be named here.
            for (qsizetype at = 0; at < digits.size(); at += 4) {
                tooMany(g().SpecialMovements.size(), MapGeometry::MaxMovements, "special movements");
                const QString group = digits.mid(at, 4);
                if (group.size() < 4)
                    throw MapLineFault{QStringLiteral("the movement '%1' is shorter than four digits").arg(group)};
                qint16 value[4];
                for (int k = 0; k < 4; ++k) {
                    // The check is needed because GetNumbersAfterKey also lets "." and "-"
                    // through.
                    const QChar digit = group.at(k);
                    if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
                        throw MapLineFault{QStringLiteral("the movement '%1' is not four digits").arg(group)};
                    value[k] = qint16(digit.unicode() - '0');
                }
                g().SpecialMovements.push_back({QLatin1String(key), value[0], value[1], value[2], value[3]});
            }
        }
    }

    void techPositions(const MapLine& line)
    {
        int count = 0;
        for (const QString& token : listTokens(line.text(), 10)) {
            // Guards the fixed arrays: the check comes before the write, so `count` stays below
            // MaxTechPositions when it is used as an index. The label of a position is not used.
            tooMany(count, MapGeometry::MaxTechPositions, "technician positions");
            const PositionToken position = positionToken(token);
            g().TchLstX[size_t(count)] = lenient(position.x) * g().CellW;
            g().TchLstY[size_t(count)] = float(lenient(position.y) * g().CellH);
            ++count;
        }
        // A short list is a warning and not a fault. TchQty is the count of a MappedArea line
        // above this one, or else the one left in the previous geometry; columns past the list
        // keep their old positions.
        if (count < g().TchQty)
            ++read_.positionsWarnings;
    }

    void pagePositions(const MapLine& line)
    {
        for (const QString& token : listTokens(line.text(), 10)) {
            tooMany(g().PagePlaces.size(), MapGeometry::MaxPages, "pages");
            const PositionToken position = positionToken(token);
            // Unlike technician positions, pages stay in grid cells, and their numbers must be
            // well formed.
            g().PagePlaces.push_back({position.label, roundedInto<qint16>(strict(position.x), position.x),
                                      roundedInto<qint16>(strict(position.y), position.y)});
        }
    }

    void deriveSizes()
    {
        MapGeometry& m = g();
        // Comes first because the column and row counts below divide by the cell size.
        if (m.CellW == 0 || m.CellH == 0)
            throw MapLineFault{QStringLiteral("no GridSize gives the size of a grid cell")};
        // The line handlers already keep these in range; this covers last indexes that came in
        // with the previous geometry, before they are used on the arrays.
        if (m.HrzLast < 0 || m.HrzLast > MapGeometry::MaxWindowIndex || m.VrtLast < 0
            || m.VrtLast > MapGeometry::MaxWindowIndex)
            throw MapLineFault{QStringLiteral("a window index is outside 0 to %1").arg(MapGeometry::MaxWindowIndex)};
        const QString sizeWord = QStringLiteral("map size");
        // The map reaches from 0 to the right edge of the last window. With CellW 300 and a last
        // position of 36 that is 10800 + 15360 = 26160.
        m.MapW = double(m.CellW) * m.HrzPos[size_t(m.HrzLast)] + MapGeometry::DesignWidth;
        m.MapH = roundedInto<qint32>(double(m.CellH) * m.VrtPos[size_t(m.VrtLast)] + 10930, sizeWord);
        // For that width 26160 / 300 = 87.2, which gives 87 + 2 = 89 columns.
        m.ColQty = roundedInto<qint16>(std::floor(m.MapW / m.CellW) + 2, sizeWord);
        m.RowQty = roundedInto<qint16>(std::floor(double(m.MapH) / m.CellH) + 2, sizeWord);
    }

    MapInstructionsRead read_;
};

QString mapFileProblem(const QString& path, int lineNumber, const QString& what)
{
    // A line number of 0 means that the failure belongs to the file as a whole, so only the path
    // is put before the problem.
    return lineNumber > 0 ? DescribeLineProblem(path, lineNumber, what) : path + QStringLiteral(": ") + what;
}

} // namespace

QString GetNumbersAfterKey(const QString& text, const QString& key)
{
    // The key is looked for as plain text, not as a word, so it also matches inside a longer word
    // that stands earlier in the line.
    const qsizetype found = text.indexOf(key, 0, Qt::CaseInsensitive);
    if (key.isEmpty() || found < 0)
        return QString();
    const qsizetype start = found + key.size();
    qsizetype stop = start;
    auto allowed = [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(' ')
               || c == QLatin1Char('-');
    };
    while (stop < text.size() && allowed(text.at(stop)))
        ++stop;
    if (stop >= text.size())
        return TrimBlanks(text.mid(start));
    // The character before the stop is left out; it is expected to be the blank before the next
    // word. In "Hrz 0 12 Vrt" the scan stops at the "V" and the result is "0 12". The lower bound
    // of 0 is needed when nothing allowed follows the key, because mid() takes a length of -1 as
    // "to the end".
    return TrimBlanks(text.mid(start, std::max<qsizetype>(0, stop - start - 1)));
}

MapInstructionsRead ParseMapInstructions(const QByteArray& content, const MapGeometry& previous,
                                         const MapValues& previousValues)
{
    return MapReader(previous, previousValues).read(content);
}

QString MapFileMessage(const QString& mapFilePath)
{
    return QStringLiteral("Encountered an error while trying to read your '") + mapFilePath
           + QStringLiteral("' map file.  Probably, your DispatchMap will not properly display.");
}

QString TechPositionsWarning()
{
    return QStringLiteral("You have more techs in your roster than there are positions defined in your DispatchMap.  "
                          "Map display and functions may be affected in regard to such individuals, until and unless "
                          "additional positions are defined.");
}

QString MileageRatesMessage(const QString& mileageRatesPath)
{
    return QStringLiteral("Encountered an error while trying to read you '") + mileageRatesPath
           + QStringLiteral("' file.  This will need to be corrected before the system can calculate ServiceCall "
                            "rates on the basis of mileage.");
}

bool LoadMapInstrctns(Station& station, MapGeometry& geometry)
{
    DialogHost& dialogs = *station.env.dialogs;
    const QString path = station.paths.MapFilePath;
    // `ok` is false from the start, so the missing and the unreadable file only need to set the
    // problem to reach the report below.
    MapInstructionsRead read;
    if (!fileExists(path)) {
        read.problem = QStringLiteral("the file is missing");
    } else {
        try {
            read = ParseMapInstructions(readWholeFile(path), geometry, station.map);
        } catch (const FileError& error) {
            read.problem = error.description();
        }
    }
    // One message for each short TechsPos line, shown before the outcome is known and therefore
    // also ahead of an error message.
    for (int k = 0; k < read.positionsWarnings; ++k)
        dialogs.tell(TechPositionsWarning(), Icon::None, QStringLiteral("Warning"));
    if (!read.ok) {
        dialogs.tell(MapFileMessage(path) + QStringLiteral("\n\n") + mapFileProblem(path, read.lineNumber, read.problem));
        return false;
    }
    geometry = std::move(read.geometry);
    // Must follow the move, which brings in the count from the file; from here on the station's
    // own technician count holds.
    geometry.TchQty = station.techs.TechCount;
    // The values are copied one by one so that the other fields of station.map, such as the
    // mileage rates, are not overwritten by the reading.
    station.map.GridFormat = read.values.GridFormat;
    station.map.StreetInsertionMode = read.values.StreetInsertionMode;
    station.map.LettersDown = read.values.LettersDown;
    station.map.MapClientName = read.values.MapClientName;
    // The result is ignored on purpose of the return value: it speaks for the map file alone, and
    // ReadMileageRates reports its own trouble.
    ReadMileageRates(station);
    return true;
}

std::optional<MileageRateSet> ParseMileageRates(const QByteArray& content)
{
    QStringList values;
    // A CR LF pair leaves an empty piece between its two characters, which is skipped like a blank
    // line. As commas separate values, an amount cannot have a thousands comma: "1,250" would
    // count as two values.
    for (const QString& line : QString::fromLatin1(content).split(QRegularExpression(QStringLiteral("[\r\n,]"))))
        if (!TrimBlanks(line).isEmpty())
            values.append(TrimBlanks(line));
    // Only the first three values are used, in the order miles included, base amount, amount per
    // mile; whatever follows them is ignored.
    if (values.size() < 3)
        return std::nullopt;
    MileageRateSet rates;
    try {
        rates.MilesIncluded = roundedInto<qint16>(strict(values.at(0)), values.at(0));
        for (auto [text, field] : {std::pair{values.at(1), &rates.BaseAmount}, std::pair{values.at(2), &rates.PerMileAmount}}) {
            const double amount = strict(text);
            constexpr double CurrencyLimit = 922337203685477.0;
            // Checked in both directions before the conversion, so fromDouble is not handed an
            // amount beyond the limit.
            if (std::fabs(amount) > CurrencyLimit)
                return std::nullopt;
            *field = Currency::fromDouble(amount);
        }
    } catch (const MapLineFault&) {
        return std::nullopt;
    }
    return rates;
}

bool ReadMileageRates(Station& station)
{
    const QString path = station.paths.MileageRatesPath;
    // A missing file is not an error: no message is shown, and the rates and the loaded flag stay
    // as they were.
    if (!fileExists(path))
        return false;
    std::optional<MileageRateSet> rates;
    try {
        // A file that cannot be read leaves `rates` empty, just as one with bad content does, so
        // both end in the same message.
        rates = ParseMileageRates(readWholeFile(path));
    } catch (const FileError&) {
    }
    if (!rates) {
        station.env.dialogs->tell(MileageRatesMessage(path));
        return false;
    }
    station.map.MileageRates = *rates;
    station.map.MileageRatesLoaded = true;
    return true;
}

} // namespace wf
