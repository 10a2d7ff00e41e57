#pragma once

#include <QString>

#include <array>

namespace wf {

// The shown day of the dispatch map: its schedule lines with what the map needs of
// them, and the technician columns beside the map. Entry 0 holds only the position of
// a requested location; entries 1..RstrQty are the day's lines in file order.
struct RosterEntry {
    qint32 RstrRcrd = 0;
    qint32 RstrInv = 0;
    QString RstrNm;
    QString RstrTel;
    QString RstrCty;
    QString RstrAppmnt;
    QString RstrTech;          // initials; "OF" for the office
    QString RstrDefOrTnt;      // "D" definite, otherwise tentative
    QString RstrMark;          // blank, character 214, character 223, "X", "W"
    bool RstrIsJob = false;
    qint16 RstrJbCnt = 0;
    qint32 RstrX = 0;
    qint32 RstrY = 0;
    qint16 RstrColor = 0;
};

// The marks of a schedule line that the map draws.
inline constexpr char16_t DispatchedMark = 214;
inline constexpr char16_t ArrivedMark = 223;

struct DayRoster {
    static constexpr int MaxEntries = 200;
    static constexpr int MaxColumns = 38;

    std::array<RosterEntry, MaxEntries + 1> entries{};
    qint16 RstrQty = 0;
    qint16 RstrJobQty = 0;

    // Technician columns 0..TchQty of the map geometry: column 0 is the office.
    std::array<QString, MaxColumns> TchIntls;
    std::array<QString, MaxColumns> TchNm;
    std::array<qint16, MaxColumns> TchColor{};

    // A requested location is shown at entry 0, with this label.
    bool RqstdLocationShown = false;
    QString LocationLabel;

    // The roster entry a technician's route was last drawn to (0: none).
    qint16 PrevStop = 0;

    // The technicians' list lines 1..LnQty as last drawn: the line's text origin and
    // its roster entry (index 0 unused).
    std::array<qint32, MaxEntries + 1> LnX{};
    std::array<qint32, MaxEntries + 1> LnY{};
    std::array<qint16, MaxEntries + 1> LnRstr{};
    qint16 LnQty = 0;

    // The technician column whose list and route alone are drawn (0: all).
    qint16 SoloRouteTech = 0;
    // The day's estimated route miles of the last drawing, and the route length of the
    // technician drawn last, in map units.
    float TotalEstMiles = 0;
    qint32 LegSumPxls = 0;
};

} // namespace wf
