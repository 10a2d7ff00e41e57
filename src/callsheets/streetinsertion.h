#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class RecordSource;
struct StreetRecord;

// The street match list of a call sheet and the rules of inserting one of its
// streets into an address and city box, apart from the widgets.

// The most streets the list shows, and the line that stands after them when the key
// matches more.
constexpr int StreetListMaxLines = 151;
inline const QString TooManyStreetsLine = QStringLiteral("     Too many matches to fit in list");

// The width of the address and city boxes (and of the job's address fields).
constexpr int StreetAddressWidth = 38;

// The streets of the sorted street list whose names begin with a key: the first and
// the last match by record number (two binary searches in the list's order,
// StreetOrderKey), their count, and the list lines of at most StreetListMaxLines of
// them with TooManyStreetsLine after them when more match.
struct StreetMatches {
    qint64 first = 0;
    qint64 last = 0;
    qint64 count = 0;
    QStringList lines;
};
// Reading the list throws FileError.
StreetMatches FindStreetMatches(const RecordSource& streetList, const QString& key);

// One line of the list: the name (28), the city initials (3), a blank, the zip (5),
// a blank and the joined grid text.
QString StreetMatchLine(const StreetRecord& street);

// A list line read back in those positions.
struct StreetMatchLineParts {
    QString street;    // trimmed
    QString initials;  // as stored
    QString zip;       // as stored, five characters
    QString grid;      // everything after character 38
};
StreetMatchLineParts ReadStreetMatchLine(const QString& line);

// "CITY, ST" split at its first comma: the city name and the state code, trimmed.
QString CityNameOfCityText(const QString& cityText);
QString StateCodeOfCityText(const QString& cityText);

// The house number checked against the address blocks, from the first word of the
// address: cut before a "-" that stands from its second character on; nothing when
// what remains is not numeric.
std::optional<QString> HouseNumberToCheck(const QString& firstWord);

// How far a house number lies outside the lowest and highest known number (0 inside).
double RangeDistance(double number, qint32 low, qint32 high);

// The question a distance brings: none below 10, the caution below 200, else the
// warning, followed after Yes by the second warning when the distance is above 1000.
enum class RangeQuestion { None, Caution, Warning };
RangeQuestion RangeQuestionFor(double distance);
bool NeedsSecondWarning(double distance);

inline const QString NotNumericHouseNumberText =
    QStringLiteral("The characters you've entered for an address number are not numeric.  Please correct.");
inline const QString CautionTitle = QStringLiteral("-----Caution, possible error-----");
inline const QString WarningTitle = QStringLiteral("-----WARNING: PROBABLE ERROR!!!!!-----");
inline const QString SecondWarningTitle = QStringLiteral("-----SECOND WARNING: PLEASE CHECK AGAIN!!!!!-----");
inline const QString SorryTitle = QStringLiteral("-----SORRY-----");
QString CautionText(const QString& number, qint32 low, qint32 high);
QString WarningText(const QString& number, qint32 low, qint32 high);
QString SecondWarningText(double distance);
extern const QString NoCityForMailingAddressText;
extern const QString NoZipForMailingAddressText;

// The notices on the block's heading after an insertion.
inline const QString AddressConfirmedWord = QStringLiteral("Mssg1");
inline const QString GridHonedWord = QStringLiteral("Mssg2");

// The address box after a street and city insertion: house-number word, the street
// and " [grid]". The street part is shortened so that the bracketed grid always fits
// the box's width: a cut bracket would leave the address without its grid reference,
// and the job could not be placed on the map.
QString StreetAddressWithGrid(const QString& houseWord, const QString& street, const QString& grid,
                              int width = StreetAddressWidth);

// The city box after a street and city insertion: with full address insertions the
// city text and the trimmed zip; else with the city line mode on the city text; else
// the city name.
QString StreetCityBoxText(const QString& cityText, const QString& zip, bool fullAddressInsertions,
                          bool cityLineWithState);
// The city box of the full mailing address: "CITY, state name zip ".
QString MailingCityBoxText(const QString& cityName, const QString& stateName, const QString& zip);

// The zip is a number above 0.
bool HasZip(const QString& zip);

} // namespace wf
