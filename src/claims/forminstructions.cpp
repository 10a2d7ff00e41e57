/*
 * Turns the bytes of a form definition into the records a form is built from, and works out the
 * tables that go with them. ReadFormDefinition drives the reading: DefinitionValues cuts the text
 * into values, FieldReader converts them to fields, and the section readers fill one list for each
 * kind of element. The values carry no names, so their order alone decides which field gets what,
 * and the reads must follow the file's sequence exactly. A value that cannot be used leaves its
 * field as it was, and the first such trouble is noted in the definition's failures. The functions
 * after it keep no state and work from finished results: tags, parts rows, scroll range and
 * keyboard order.
 */
#include "claims/forminstructions.h"

#include "core/numbers.h"
#include "platform/cp1252.h"
#include "schedule/zoneloads.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wf {

// ---- Values ------------------------------------------------------------------------------

DefinitionValues::DefinitionValues(const QByteArray& bytes) : text_(fromCp1252(bytes)) {}

void DefinitionValues::skipBlanks()
{
    while (at_ < text_.size() && (text_.at(at_) == QLatin1Char(' ') || text_.at(at_) == QLatin1Char('\t')))
        ++at_;
}

void DefinitionValues::takeSeparator()
{
    if (at_ >= text_.size())
        return;
    const QChar c = text_.at(at_);
    if (c == QLatin1Char(',')) {
        ++at_;
    } else if (c == QLatin1Char('\r')) {
        // CR LF is taken as one line end, so it neither yields an extra empty value nor counts the
        // line twice. A lone CR or LF ends a line as well.
        ++at_;
        if (at_ < text_.size() && text_.at(at_) == QLatin1Char('\n'))
            ++at_;
        ++line_;
    } else if (c == QLatin1Char('\n')) {
        ++at_;
        ++line_;
    }
}

std::optional<DefinitionValues::Value> DefinitionValues::next()
{
    // The end is tested before blanks are skipped: a separator that closes the file starts no
    // further value, but blanks after it still give one empty value.
    if (at_ >= text_.size())
        return std::nullopt;
    skipBlanks();
    Value value;
    value.line = line_;
    const auto isSeparator = [this](qsizetype i) {
        const QChar c = text_.at(i);
        return c == QLatin1Char(',') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    if (at_ < text_.size() && text_.at(at_) == QLatin1Char('"')) {
        value.quoted = true;
        qsizetype end = text_.indexOf(QLatin1Char('"'), at_ + 1);
        if (end < 0)
            end = text_.size();
        const QString inside = text_.mid(at_ + 1, end - at_ - 1);
        // value.line was set before this, so a text running over several lines keeps the line it
        // starts on, while the count moves on for the values after it.
        line_ += int(inside.count(QLatin1Char('\n')));
        value.text = inside;
        // Without a closing quote the text runs to the end of the file and end equals the size, so
        // end + 1 must be held back to the size.
        at_ = std::min(end + 1, text_.size());
        // Anything after the closing quote up to the separator is not part of the value.
        while (at_ < text_.size() && !isSeparator(at_))
            ++at_;
    } else {
        const qsizetype start = at_;
        while (at_ < text_.size() && !isSeparator(at_))
            ++at_;
        value.text = text_.mid(start, at_ - start).trimmed();
    }
    takeSeparator();
    return value;
}

// ---- Records -----------------------------------------------------------------------------

namespace {

// Reads the fields of one record after another. A field that cannot be read (the
// file is used up, or a text where a number belongs) keeps what it held, the value of
// the record before of its kind, and the failure is noted once with its line.
class FieldReader {
public:
    FieldReader(DefinitionValues& values, std::vector<FailureNote>& failures) : values_(values), failures_(failures) {}

    void text(QString& field)
    {
        if (const auto v = take())
            field = v->text;
    }
    void number(double& field)
    {
        const auto v = take();
        if (!v)
            return;
        // An empty value is a valid 0; only a missing or unreadable one leaves the field alone.
        if (v->text.isEmpty()) {
            field = 0;
            return;
        }
        const std::optional<double> n = ConvertToNumber(v->text);
        if (!n || !std::isfinite(*n)) {
            fail(v->line, QStringLiteral("\"%1\" is no number").arg(v->text.left(40)));
            return;
        }
        field = *n;
    }
    // A whole number as a 16-bit value takes it.
    void whole(int& field)
    {
        // Starting from the field's present value lets a failed read pass through and store the
        // same number again. The line is taken first because number() moves the reader past the
        // value. A value of 40000 is noted and the field stays as it was.
        double n = field;
        const int line = values_.line();
        number(n);
        if (n < std::numeric_limits<qint16>::min() - 0.5 || n > std::numeric_limits<qint16>::max() + 0.5) {
            fail(line, QStringLiteral("%1 is out of range").arg(n));
            return;
        }
        field = RoundHalfEven(n);
    }
    void colour(qint64& field)
    {
        // Colours end up as unsigned 32-bit numbers, so a negative one is folded: -2147483643
        // becomes 2147483653 (0x80000005). A number outside both ranges leaves the field unchanged
        // and is not noted.
        double n = double(field);
        number(n);
        if (n >= 0 && n <= 0xFFFFFFFFLL)
            field = qint64(n);
        else if (n >= std::numeric_limits<qint32>::min() && n < 0)
            field = qint64(n) & 0xFFFFFFFFLL;
    }
    void truth(bool& field)
    {
        const auto v = take();
        if (!v)
            return;
        // The words are tried before the number, and an empty value counts as false. Any other
        // text keeps the old value and is noted.
        if (v->text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
            || v->text.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0) {
            field = true;
        } else if (v->text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
                   || v->text.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0 || v->text.isEmpty()) {
            field = false;
        } else if (const std::optional<double> n = ConvertToNumber(v->text)) {
            field = *n != 0;
        } else {
            fail(v->line, QStringLiteral("\"%1\" is no truth value").arg(v->text.left(40)));
        }
    }
    // Takes nine values in the file's order; moving one of these lines would shift each field
    // after it.
    void look(ElementLook& l)
    {
        number(l.Left);
        number(l.Top);
        number(l.Width);
        number(l.Height);
        colour(l.BackColor);
        text(l.FontName);
        number(l.FontSize);
        truth(l.FontBold);
        truth(l.FontItalic);
    }
    void fail(int line, const QString& what)
    {
        // Only the first loading failure is kept, since one misplaced value can make many of the
        // later ones fail too.
        if (std::none_of(failures_.begin(), failures_.end(),
                         [](const FailureNote& f) { return f.kind == BuildFailure::Loading; }))
            failures_.push_back({BuildFailure::Loading, line, what});
    }
    bool ended() const { return ended_; }
    int line() const { return values_.line(); }

private:
    std::optional<DefinitionValues::Value> take()
    {
        std::optional<DefinitionValues::Value> v = values_.next();
        if (!v) {
            // Once the values are used up, each further read returns nothing and its field keeps
            // what it held. The early end is reported on the first such read only, and ended_ lets
            // readBoxSection stop.
            if (!ended_)
                fail(values_.line(), QStringLiteral("the file ends early"));
            ended_ = true;
        }
        return v;
    }

    DefinitionValues& values_;
    std::vector<FailureNote>& failures_;
    bool ended_ = false;
};

// Holds a place and size inside the surface.
void clampToSurface(ElementLook& l, double width, double height)
{
    // Left and Top must be clamped first, because the room left for the size depends on them. On a
    // surface 11760 wide, Left 11000 with Width 2000 gives Width 760.
    l.Left = std::clamp(l.Left, 0.0, width);
    l.Top = std::clamp(l.Top, 0.0, height);
    l.Width = std::clamp(l.Width, 0.0, width - l.Left);
    l.Height = std::clamp(l.Height, 0.0, height - l.Top);
}

void readFrame(FieldReader& in, FrameRecord& r)
{
    in.look(r.look);
    in.text(r.Caption);
}

void readBox(FieldReader& in, BoxRecord& r)
{
    in.text(r.Tag);
    in.look(r.look);
    in.text(r.Text);
    in.whole(r.Alignment);
    in.whole(r.TabIndex);
}

void readCheckBox(FieldReader& in, CheckBoxRecord& r)
{
    in.text(r.Tag);
    in.look(r.look);
    in.text(r.Caption);
    in.whole(r.TabIndex);
}

// A box section: every record is read; one beyond the table or with a tab index
// outside the keyboard order is not to be made. Once the file is used up, the records
// beyond the table are not read any further (nothing would come of them).
template <typename Record, typename Read>
void readBoxSection(FieldReader& in, int count, int table, const char* kind, Read read,
                    std::vector<std::optional<Record>>& out, const FormDefinition& d)
{
    // One record serves the whole section, so a field that cannot be read keeps the value from the
    // record before it.
    Record last;
    for (int n = 0; n < count; ++n) {
        // Within the table the loop goes on after the file's end, making copies of the last
        // values; only the surplus is cut off here.
        if (n >= table && in.ended())
            break;
        const int line = in.line();
        read(in, last);
        if (n >= table) {
            in.fail(line, QStringLiteral("%1 %2 is beyond the %3 the form holds").arg(QLatin1String(kind)).arg(n).arg(table));
            // An empty entry holds the place, so an element's index in the list stays its number
            // in the file.
            out.emplace_back();
            continue;
        }
        if (last.TabIndex < 0 || last.TabIndex >= KeyboardPositions) {
            in.fail(line, QStringLiteral("%1 %2 has the tab index %3").arg(QLatin1String(kind)).arg(n).arg(last.TabIndex));
            out.emplace_back();
            continue;
        }
        // The clamping works on a copy, so the next record inherits the values as read, not as cut
        // to the surface.
        Record made = last;
        clampToSurface(made.look, d.surfaceWidth, d.surfaceHeight);
        out.emplace_back(made);
    }
}

void readFrameSection(FieldReader& in, int count, std::vector<std::optional<FrameRecord>>& out,
                      const FormDefinition& d)
{
    FrameRecord last;
    for (int n = 0; n < count; ++n) {
        readFrame(in, last);
        FrameRecord made = last;
        clampToSurface(made.look, d.surfaceWidth, d.surfaceHeight);
        out.emplace_back(made);
    }
}

} // namespace

FormDefinition ReadFormDefinition(const QByteArray& bytes)
{
    FormDefinition d;
    DefinitionValues values(bytes);
    FieldReader in(values, d.failures);
    // The first ten values must be read in this order. They decide how many records follow in each
    // section.
    FormCountsRecord& c = d.counts;
    in.whole(c.FrameCount);
    in.whole(c.PlainBoxCount);
    in.whole(c.PartsBoxCount);
    in.whole(c.MultiBoxCount);
    in.whole(c.CheckBoxCount);
    in.whole(c.LogoFlag);
    in.whole(c.LabelCount);
    in.number(c.SurfaceWidth);
    in.number(c.SurfaceHeight);
    double unused = 0;
    in.number(unused);

    const int boxCounts[] = {c.PlainBoxCount, c.PartsBoxCount, c.MultiBoxCount, c.CheckBoxCount};
    const bool negative = std::any_of(std::begin(boxCounts), std::end(boxCounts), [](int n) { return n < 0; });
    // Box counts above their tables pass here, because readBoxSection still reads the surplus
    // records to stay in step with the file.
    if (negative || c.FrameCount < 0 || c.LabelCount < 0 || c.FrameCount > FrameLabelLimit
        || c.LabelCount > FrameLabelLimit) {
        d.refused = true;
        // Inserted at the front directly, since fail() would drop this note if reading a count had
        // already left one.
        d.failures.insert(d.failures.begin(),
                          {BuildFailure::Loading, 1, QStringLiteral("the counts of the form's elements are out of range")});
        return d;
    }

    // A width of 0 keeps both default sizes, whatever height was given. With any other width both
    // are held to 15 through 32000, so a height of 0 becomes 15.
    if (c.SurfaceWidth != 0) {
        d.surfaceWidth = std::clamp(c.SurfaceWidth, 15.0, LargestSurface);
        d.surfaceHeight = std::clamp(c.SurfaceHeight, 15.0, LargestSurface);
    }

    // The surface size must be settled before this, as the section readers clamp to it. Parts
    // boxes come before multi-line boxes in the file, unlike in the keyboard order.
    readFrameSection(in, c.FrameCount, d.frames, d);
    readBoxSection<BoxRecord>(in, c.PlainBoxCount, PlainBoxTable, "plain box", readBox, d.plainBoxes, d);
    readBoxSection<BoxRecord>(in, c.PartsBoxCount, OtherBoxTable, "parts box", readBox, d.partsBoxes, d);
    readBoxSection<BoxRecord>(in, c.MultiBoxCount, OtherBoxTable, "multi-line box", readBox, d.multiBoxes, d);
    readBoxSection<CheckBoxRecord>(in, c.CheckBoxCount, OtherBoxTable, "check box", readCheckBox, d.checkBoxes, d);
    // The four logo values are in the file only when the flag is above 0; reading them otherwise
    // would eat into the labels.
    if (c.LogoFlag > 0) {
        LogoRecord logo;
        ElementLook place;
        in.number(place.Left);
        in.number(place.Top);
        in.number(place.Width);
        in.number(place.Height);
        clampToSurface(place, d.surfaceWidth, d.surfaceHeight);
        logo.Left = place.Left;
        logo.Top = place.Top;
        logo.Width = place.Width;
        logo.Height = place.Height;
        d.logo = logo;
    }
    readFrameSection(in, c.LabelCount, d.labels, d);
    return d;
}

// ---- What the loader works out -----------------------------------------------------------

void AdjustRangeInTotal(SumRange& range, qint16 index)
{
    // The starting values 1000 and 0 make the first index set both ends: 12 gives 12 to 12, and a
    // following 15 gives 12 to 15.
    range.SumRangeFirst = std::min(range.SumRangeFirst, index);
    range.SumRangeLast = std::max(range.SumRangeLast, index);
}

bool NoteSpecialTag(const QString& tag, qint16 index, TaggedBoxIndexes& indexes, SumRange& range,
                    bool& hasTtldPartsBox)
{
    struct Special {
        const char* tag;
        qint16 TaggedBoxIndexes::*member;
        bool summed;
    };
    static const Special table[] = {
        {"MerchSold", &TaggedBoxIndexes::MerchSold, false}, {"PartsSold", &TaggedBoxIndexes::PartsSold, true},
        {"SCallSold", &TaggedBoxIndexes::SCallSold, true},  {"LaborSold", &TaggedBoxIndexes::LaborSold, true},
        {"TaxOnSale", &TaggedBoxIndexes::TaxOnSale, true},  {"DgnstcFee", &TaggedBoxIndexes::DgnstcFee, false},
        {"TtldLabor", &TaggedBoxIndexes::TtldLabor, false}, {"TotalSale", &TaggedBoxIndexes::TotalSale, false},
        {"TtldParts", &TaggedBoxIndexes::TtldParts, false}, {"Handling", &TaggedBoxIndexes::Handling, false},
        {"StrtTm1", &TaggedBoxIndexes::StrtTm1, false},     {"StrtTm2", &TaggedBoxIndexes::StrtTm2, false},
        {"StrtTm3", &TaggedBoxIndexes::StrtTm3, false},
    };
    for (const Special& s : table) {
        if (tag.compare(QLatin1String(s.tag), Qt::CaseInsensitive) != 0)
            continue;
        // If two boxes bear the same tag, the later index wins, but a summed tag's range still
        // takes in the earlier one.
        indexes.*s.member = index;
        if (s.summed)
            AdjustRangeInTotal(range, index);
        if (s.member == &TaggedBoxIndexes::TtldParts)
            hasTtldPartsBox = true;
        return true;
    }
    return false;
}

qint16 PartsRowsFor(int partsBoxCount)
{
    // 40 boxes give 8 rows, while 41 give 6 (41 / 7 is about 5.86).
    return qint16(RoundHalfEven(partsBoxCount > 40 ? partsBoxCount / 7.0 : partsBoxCount / 5.0));
}

ScrollSettings ScrollSettingsFor(double surfaceHeight, double windowHeight)
{
    const auto as16 = [](double v) {
        return qint16(std::clamp<qint32>(RoundHalfEven(v), std::numeric_limits<qint16>::min(),
                                         std::numeric_limits<qint16>::max()));
    };
    ScrollSettings s;
    // A surface of 15170 in a window of 7000 gives Max 9440. With Min -135 the range is 9575, so
    // LargeChange is 9575 and SmallChange is 957.5 rounded to 958.
    s.Max = as16(surfaceHeight - windowHeight + 1270);
    s.Min = -135;
    // A surface shorter than the window shows whole: nothing to scroll beyond the top.
    if (s.Max < s.Min)
        s.Max = s.Min;
    // Both steps are at least 1, even when Max equals Min and the range is 0.
    s.SmallChange = std::max<qint16>(1, as16((double(s.Max) - s.Min) / 10));
    s.LargeChange = std::max<qint16>(1, as16(double(s.Max) - s.Min));
    return s;
}

std::vector<KeyboardEntry> KeyboardOrder(const FormDefinition& d)
{
    std::array<std::optional<KeyboardEntry>, KeyboardPositions> positions;
    int count = 0;
    const auto enter = [&](const auto& section, ElementKind kind) {
        for (int n = 0; n < int(section.size()); ++n) {
            if (!section[n])
                continue;
            // The tab index is used unchecked, so the sections must come from ReadFormDefinition,
            // which leaves records outside 0 to 300 empty. count also rises when a position is
            // replaced.
            positions[section[n]->TabIndex] = KeyboardEntry{kind, n};
            ++count;
        }
    };
    enter(d.plainBoxes, ElementKind::Plain);
    enter(d.multiBoxes, ElementKind::Multi);
    enter(d.partsBoxes, ElementKind::Parts);
    enter(d.checkBoxes, ElementKind::Check);
    std::vector<KeyboardEntry> order;
    // Boxes at 0, 1 and 5 give a count of 3, so only positions 0 to 2 are looked at and the box at
    // 5 is left out. Full tables hold 304 elements, more than the 301 positions, hence the min.
    for (int p = 0; p < std::min(count, KeyboardPositions); ++p)
        if (positions[p])
            order.push_back(*positions[p]);
    return order;
}

} // namespace wf
