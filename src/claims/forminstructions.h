#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace wf {

// ---- The values of a form definition file ----------------------------------------------

// A form definition file (Generic.Frm, Custom.Frm, Narda.Frm) is one run of values:
// each value ends at a comma or at a line end (both count alike), blanks before a
// value are skipped, a value that begins with a double quote is a text up to the
// next double quote (commas inside it), anything else is a plain number, a truth
// value (0 false, any other number true, or the words True and False) or empty.
class DefinitionValues {
public:
    struct Value {
        QString text;      // the text as written, unquoted and trimmed
        bool quoted = false;
        int line = 0;      // the line the value starts on, from 1
    };

    explicit DefinitionValues(const QByteArray& bytes);

    // The next value; nothing once the file is used up.
    std::optional<Value> next();
    // The line the next value would start on.
    int line() const { return line_; }

private:
    void skipBlanks();
    void takeSeparator();

    QString text_;
    qsizetype at_ = 0;
    int line_ = 1;
};

// ---- The records -----------------------------------------------------------------------

// What every element of a definition gives: place and size in twips on the drawing
// surface, the background colour as a Windows colour number and the font.
struct ElementLook {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
    qint64 BackColor = 0;
    QString FontName;
    double FontSize = 0;
    bool FontBold = false;
    bool FontItalic = false;
};

// A frame or a label (10 values).
struct FrameRecord {
    ElementLook look;
    QString Caption;
};
using LabelRecord = FrameRecord;

// A plain, parts or multi-line box (13 values).
struct BoxRecord {
    QString Tag;
    ElementLook look;
    QString Text;
    int Alignment = 0;  // 0 left, 1 right, 2 centred
    int TabIndex = 0;
};

// A check box (12 values).
struct CheckBoxRecord {
    QString Tag;
    ElementLook look;
    QString Caption;
    int TabIndex = 0;
};

// The logo picture's place (4 values).
struct LogoRecord {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// The first record (10 values; the tenth is read and not used).
struct FormCountsRecord {
    int FrameCount = 0;
    int PlainBoxCount = 0;
    int PartsBoxCount = 0;
    int MultiBoxCount = 0;
    int CheckBoxCount = 0;
    int LogoFlag = 0;
    int LabelCount = 0;
    double SurfaceWidth = 0;
    double SurfaceHeight = 0;
};

// The limits of a definition: the tab tables hold 151 plain boxes and 51 of each
// other kind, the keyboard order positions 0 to 300; frames and labels, which have
// no table, are held to 500 each.
constexpr int PlainBoxTable = 151;
constexpr int OtherBoxTable = 51;
constexpr int KeyboardPositions = 301;
constexpr int FrameLabelLimit = 500;

// The surface a definition without its own size (SurfaceWidth 0 or empty) takes.
constexpr double DefaultSurfaceWidth = 11760;
constexpr double DefaultSurfaceHeight = 15170;
// A surface is never larger than the scroll bar's 16-bit range can show.
constexpr double LargestSurface = 32000;

// A note of what went wrong while a definition was read or built: the kind the
// message is chosen by, the line of the file and what was wrong there.
enum class BuildFailure { Loading, Font, Unloading };
struct FailureNote {
    BuildFailure kind = BuildFailure::Loading;
    int line = 0;
    QString what;
};

// A definition as read: each section's records in file order; a record that was read
// but is not to be made (beyond its section's table, or with a tab index outside the
// keyboard order) is empty. A record that the file cut short repeats the values of the
// one before it of its kind, as the file left them.
struct FormDefinition {
    FormCountsRecord counts;
    // Nothing is to be built: a count is negative or beyond what can be read.
    bool refused = false;
    double surfaceWidth = DefaultSurfaceWidth;
    double surfaceHeight = DefaultSurfaceHeight;
    std::vector<std::optional<FrameRecord>> frames;
    std::vector<std::optional<BoxRecord>> plainBoxes;
    std::vector<std::optional<BoxRecord>> partsBoxes;
    std::vector<std::optional<BoxRecord>> multiBoxes;
    std::vector<std::optional<CheckBoxRecord>> checkBoxes;
    std::optional<LogoRecord> logo;
    std::vector<std::optional<LabelRecord>> labels;
    std::vector<FailureNote> failures;
};

// Reads a whole definition. Counts are checked before any record is taken: a negative
// count or frames or labels above 500 refuse the whole definition (a count beyond the
// 16-bit range is no count and stays 0). Every place and size is held inside the surface.
FormDefinition ReadFormDefinition(const QByteArray& bytes);

// ---- What the loader works out ---------------------------------------------------------

// The special tags of the plain boxes: for each, the index of the plain box that bears
// it (0 for none).
struct TaggedBoxIndexes {
    qint16 MerchSold = 0;
    qint16 PartsSold = 0;
    qint16 SCallSold = 0;
    qint16 LaborSold = 0;
    qint16 TaxOnSale = 0;
    qint16 DgnstcFee = 0;
    qint16 TtldLabor = 0;
    qint16 TotalSale = 0;
    qint16 TtldParts = 0;
    qint16 Handling = 0;
    qint16 StrtTm1 = 0;
    qint16 StrtTm2 = 0;
    qint16 StrtTm3 = 0;
};

// The range of plain boxes the totals add up; 1000 and 0 while none is known.
struct SumRange {
    qint16 SumRangeFirst = 1000;
    qint16 SumRangeLast = 0;
};

// Widens the range to take in the index.
void AdjustRangeInTotal(SumRange& range, qint16 index);

// What a special tag is remembered as, in any letter case; false for another tag.
// Tags of the summed run widen the range; TtldParts sets the flag.
bool NoteSpecialTag(const QString& tag, qint16 index, TaggedBoxIndexes& indexes, SumRange& range,
                    bool& hasTtldPartsBox);

// The rows of the parts table: a seventh of the boxes for more than 40, else a fifth,
// halves to the even number.
qint16 PartsRowsFor(int partsBoxCount);

// The scroll bar of the surface: range and steps from the surface's and the window's
// heights.
struct ScrollSettings {
    qint16 Min = 0;
    qint16 Max = 0;
    qint16 SmallChange = 1;
    qint16 LargeChange = 1;
};
ScrollSettings ScrollSettingsFor(double surfaceHeight, double windowHeight);

// The keyboard order: which element takes each position.
enum class ElementKind { Plain, Multi, Parts, Check };
struct KeyboardEntry {
    ElementKind kind = ElementKind::Plain;
    int index = 0;
};
// Registers plain, multi-line, parts and check boxes in that order at their tab
// indexes (a later one at the same position replaces the earlier) and gives the
// positions 0 to count - 1 that name an element, in order.
std::vector<KeyboardEntry> KeyboardOrder(const FormDefinition& definition);

} // namespace wf
