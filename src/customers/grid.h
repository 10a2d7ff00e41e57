#pragma once

#include "core/numbers.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wf {

class DialogHost;
class StreetFiles;

// Grid references of the area's map book: a page, a middle part (the column, or a
// separator) and a last part (the row), typed as one short text ("829J7", "25-K") and
// written at the end of an address line in brackets ('1234 Elm St [829J7]'). How a
// text splits into its parts depends on the map-book format the map instruction file
// names (GridFormat); "120*45" is a direct map position under every format.

// Where the grid routines' complaints go. Shown at once, each with an OK button, or,
// in the quiet mode, only kept, so that a caller going through many records shows one
// summary instead of one box per record. Either way the complaints are kept in order.
class GridReport {
public:
    explicit GridReport(DialogHost& dialogs);
    // The quiet mode.
    GridReport() = default;

    void complain(const QString& message);
    bool isQuiet() const { return dialogs_ == nullptr; }
    const QStringList& complaints() const { return complaints_; }

private:
    DialogHost* dialogs_ = nullptr;
    QStringList complaints_;
};

// What a split came to. Callers that only need to know whether the text is usable
// test the page: it is empty for every result but DirectPosition and Split (and for a
// two-character "SloppyThomasG" text, whose page is empty by its format).
enum class GridSplitResult {
    Empty,           // an empty or all-blank text: three empty parts
    DirectPosition,  // number "*" number
    Split,           // split under the format
    Refused,         // the format does not accept the text: the page is empty
    UnknownFormat,   // GridFormat names no format: the parts are as passed in
};

// A character whose code lies from 65 to 122 ("A" to "z", the six between included).
bool IsGridLetter(QChar ch);

QString MalformedGridMessage(const QString& text);
QString GridFormatMessage();

// The characters between the first "[" and the first "]" of the text, not trimmed;
// empty when the text holds no "[". Nothing (no value) when the brackets are
// malformed: no "]", or the first "]" before the first "[".
std::optional<QString> TryExtractGridReference(const QString& text);
// The same, complaining of malformed brackets and giving an empty text for them.
QString ExtractGridReference(const QString& text, GridReport& report);

// Splits a grid text into its three parts under the map-book format. The text is
// trimmed first. A refusal empties the page and leaves middle and last as passed in
// (a refused direct position sets them); an unrecognised format is complained of and
// leaves all three as passed in.
GridSplitResult SplitGridReference(const QString& gridText, const QString& gridFormat, QString& page,
                                   QString& middle, QString& last, GridReport& report);

// The grid text of the customer address when it has one, else that of the location
// address.
QString GetGridFromAddresses(const QString& customerAddress, const QString& locationAddress, GridReport& report);

// Whether the location block is the service block: the customer text holds no "["
// from its sixth character on and the location text does.
bool IsLocationServiceBlock(const QString& customerText, const QString& locationText);
// The grid text of the service block's address.
QString GetServiceGridReference(const QString& customerAddress, const QString& locationAddress, GridReport& report);
// The bracketed text of the service block's line with every "Z" removed: given the
// two city lines, the zone number of the zone marker ("RIVERTON, ST [Z3]" gives "3").
QString GetServiceGridWithoutZ(const QString& customerText, const QString& locationText, GridReport& report);
// The city initials (three characters as stored) of the service block's city line.
QString GetServiceCityInitials(StreetFiles& files, const QString& customerAddress, const QString& customerCity,
                               const QString& locationAddress, const QString& locationCity);
// The service block's field, trimmed.
QString PickServiceBlockField(const QString& customerAddress, const QString& customerField,
                              const QString& locationAddress, const QString& locationField);

} // namespace wf
