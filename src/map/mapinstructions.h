#pragma once

#include "core/stationvalues.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace wf {

class DialogHost;
class Station;

// The dispatch map knows the service area only from the installation's map
// instruction file ("<map-set code>.map", MapFilePath): one instruction a line, the
// first word its keyword (letter case ignored), any other line a comment. Most
// coordinates are given in grid cells and kept in map units (twips of the map window
// at full size, 15 to a pixel of the 1024 x 768 design screen).

// One drawing instruction: a Width, LnStart, LnTo, Circle, Box, HQ, Color, FontSize or
// Title line. EntryText is the keyword as written, or a title's text; the values are in
// the order the line gives them, already scaled to map units where the line's are cells.
struct MapEntry {
    QString EntryText;
    qint32 EntryVal1 = 0;
    qint32 EntryVal2 = 0;
    qint32 EntryVal3 = 0;
    qint32 EntryVal4 = 0;

    bool operator==(const MapEntry&) const = default;
};

// A map-book page and the cell of its top-left corner.
struct PagePlace {
    QString PageName;
    qint16 PageCol = 0;
    qint16 PageRow = 0;
    bool operator==(const PagePlace&) const = default;
};

// A letter or number part of grid references and its offset in cells from a page's
// corner.
struct LetterPlace {
    QString LetterName;
    qint16 LetterOffset = 0;
    bool operator==(const LetterPlace&) const = default;
};
struct NumberPlace {
    QString NumberName;
    qint16 NumberOffset = 0;
    bool operator==(const NumberPlace&) const = default;
};

// On the key SpclMvKey ("Up", "Dn", "Lt" or "Rt") in window (FromHrz, FromVrt) the
// view goes to window (ToHrz, ToVrt) instead of its ordinary step.
struct SpecialMovement {
    QString SpclMvKey;
    qint16 FromHrz = 0;
    qint16 FromVrt = 0;
    qint16 ToHrz = 0;
    qint16 ToVrt = 0;
    bool operator==(const SpecialMovement&) const = default;
};

// Everything the map instruction file says about the area. A reading starts from the
// geometry it replaces: the drawing entries and the five lists start empty, every
// other field keeps its value until a line of the new file sets it.
struct MapGeometry {
    static constexpr int MaxEntries = 2000;
    static constexpr int MaxPages = 380;
    static constexpr int MaxLetters = 220;
    static constexpr int MaxNumbers = 120;
    static constexpr int MaxDoubledPages = 10;
    static constexpr int MaxMovements = 30;
    static constexpr int MaxTechPositions = 38;
    static constexpr int MaxWindowIndex = 10;
    static constexpr int DesignWidth = 15360;
    static constexpr int DesignHeight = 11520;

    // Drawing entries 1..MapEntryQty are entries[0..MapEntryQty - 1]. The vector keeps
    // the slots of an earlier, longer reading beyond the count: a line leaves the values
    // it does not give as that slot held them.
    std::vector<MapEntry> entries;
    qint16 MapEntryQty = 0;

    qint16 CellW = 0;
    qint16 CellH = 0;
    qint16 CellWThird = 0;
    qint16 CellHQuarter = 0;

    qint16 HrzStep = 0;
    qint16 VrtStep = 0;
    qint16 HrzLast = 0;
    qint16 VrtLast = 0;
    qint16 HomeHrz = 0;
    qint16 HomeVrt = 0;
    // Window positions in cells; the view at window (h, v) has its top-left corner at
    // (CellW x HrzPos[h], CellH x VrtPos[v]).
    std::array<double, MaxWindowIndex + 1> HrzPos{};
    std::array<double, MaxWindowIndex + 1> VrtPos{};
    qint16 MiniMapX = 0;
    qint16 MiniMapY = 0;
    qint16 TchPgHrz = 0;
    qint16 TchPgVrt = 0;
    bool TchPgSet = false;
    std::vector<SpecialMovement> SpecialMovements;  // SpclMvQty is its size

    std::vector<PagePlace> PagePlaces;      // PageQty
    std::vector<qint16> DblPages;           // DblPageQty
    std::vector<LetterPlace> LetterPlaces;  // LetterQty
    std::vector<NumberPlace> NumberPlaces;  // NumberQty
    bool LettersDown = false;

    qint32 HQX = 0;
    qint32 HQY = 0;
    double RingMiles = 0;
    // Map units a mile: the HQ ring radius over RingMiles; 0 until an HQ line was read.
    double PxlsPerMile = 0;

    double MapW = 0;
    qint32 MapH = 0;
    qint16 ColQty = 0;
    qint16 RowQty = 0;

    // Technician job-list positions by technician column, in map units.
    std::array<double, MaxTechPositions> TchLstX{};
    std::array<float, MaxTechPositions> TchLstY{};
    // Technician columns: a MappedArea line's count while the file is read, the
    // technician count of the network settings after a good reading.
    qint16 TchQty = 0;

    bool operator==(const MapGeometry&) const = default;
};

// The numbers behind a key word in a text: from the first occurrence of the key
// (letter case ignored, anywhere in the text) over digits, ".", blanks and "-" up to the
// character before the first other character (to the end when there is none), trimmed.
// Empty when the key does not occur.
QString GetNumbersAfterKey(const QString& text, const QString& key);

// What one reading of a map instruction file came to. On success `geometry` and
// `values` are what the file describes (the values keep what the file does not set);
// on failure `lineNumber` and `problem` say where and why, and nothing of the reading
// is to be used.
struct MapInstructionsRead {
    bool ok = false;
    int lineNumber = 0;  // 0 when the failure belongs to no line (an empty file, the derived sizes)
    QString problem;
    MapGeometry geometry;
    MapValues values;
    // The TechsPos lines that listed fewer positions than there were technician columns.
    int positionsWarnings = 0;
};

// Reads the file's content over the geometry and values of the last reading.
MapInstructionsRead ParseMapInstructions(const QByteArray& content, const MapGeometry& previous,
                                         const MapValues& previousValues);

QString MapFileMessage(const QString& mapFilePath);
QString TechPositionsWarning();
QString MileageRatesMessage(const QString& mileageRatesPath);

// frmMap.LoadMapInstrctns: reads MapFilePath into `geometry`, sets the station's map
// values (GridFormat, StreetInsertionMode, LettersDown, MapClientName), takes the
// technician count of the network settings and reads MileageRates. A file that does not
// read well from its first line to its last is reported with the line's number and
// changes nothing: the old geometry and values stay, and MileageRates is not read.
// Returns whether the map file read well.
bool LoadMapInstrctns(Station& station, MapGeometry& geometry);

// The three values of a MileageRates file, separated by line breaks or commas; nothing
// when a value is missing, is no number or does not fit its field.
std::optional<MileageRateSet> ParseMileageRates(const QByteArray& content);
// Reads MileageRatesPath when it exists into the station's rates and sets
// MileageRatesLoaded; a file that does not read is reported and changes nothing.
// Returns whether rates were read.
bool ReadMileageRates(Station& station);

} // namespace wf
