/*
 * Merges the texts of a template into the boxes of a call sheet and can tell beforehand whether
 * one of them would clash. MergeQuickEntry picks a kind for each box and hands the pair to
 * InsertKind, which either takes one of the two texts whole or has woven mix them by character
 * position. The clash test changes nothing and is not called by the merge.
 */
#include "callsheets/insertkind.h"

#include "core/text.h"
#include "platform/dialogs.h"

namespace wf {

namespace {

bool isBlank(const QString& text)
{
    return TrimBlanks(text).isEmpty();
}

QString woven(const QString& primary, const QString& secondary)
{
    if (isBlank(primary))
        return secondary;
    // Equal lengths let one index serve both texts. Primary is not blank here, so length is at
    // least 1 and p.at(0) exists.
    const qsizetype length = std::max(primary.size(), secondary.size());
    const QString p = primary.leftJustified(length, QLatin1Char(' '));
    const QString s = secondary.leftJustified(length, QLatin1Char(' '));
    const QChar blank(QLatin1Char(' '));
    QString result;
    result.reserve(length);
    qsizetype i = 0;  // 0-based position in both texts
    if (p.at(0) == blank) {
        // The existing text shows through the leading blanks, one blank kept before the first word.
        while (i + 1 < length && p.at(i) == blank && p.at(i + 1) == blank) {
            result += s.at(i);
            ++i;
        }
        // With "  AB" over "12345" the loop has taken only "1"; this blank covers the "2" and the
        // result becomes "1 AB".
        result += blank;
        ++i;
    }
    while (i < length) {
        if (p.at(i) == blank) {
            result += blank;
            ++i;
            while (i < length && p.at(i) == blank) {
                result += s.at(i);
                ++i;
            }
            continue;
        }
        result += p.at(i);
        ++i;
    }
    return RTrimBlanks(result);
}

} // namespace

QString InsertKind(DialogHost& dialogs, const QString& newText, const QString& existing, qint16 kind)
{
    switch (kind) {
    case insertkinds::WriteOver: return RTrimBlanks(newText);
    case insertkinds::LineBased: return RTrimBlanks(isBlank(newText) ? existing : newText);
    case insertkinds::Woven: return woven(newText, existing);
    default:
        dialogs.tell(QStringLiteral("The 'InsertKind' function encountered a '") + QString::number(kind) +
                     QStringLiteral("' variable.  Please consult Harnwick."));
        return QString();
    }
}

bool QuickEntryBoxConflicts(int box, const QString& templateText, const QString& boxText)
{
    if (isBlank(templateText))
        return false;
    // An empty box cuts start to nothing, so the two compare equal and there is no conflict.
    const QString start = templateText.left(boxText.size());
    if (EqualsNoCase(boxText, start))
        return false;
    constexpr int LocationNameBox = 5;
    // With "SMITH" in box 5 and six leading blanks in the template, start is all blank and weaving
    // leaves the name whole.
    return box != LocationNameBox || !isBlank(start);
}

std::array<QString, QuickEntryRecord::BlockTextCount> MergeQuickEntry(
    DialogHost& dialogs, const QuickEntryRecord& record,
    const std::array<QString, QuickEntryRecord::BlockTextCount>& boxes, QuickEntryMerge merge)
{
    const auto fields = record.blockTexts();
    std::array<QString, QuickEntryRecord::BlockTextCount> merged;
    for (int i = 0; i < QuickEntryRecord::BlockTextCount; ++i) {
        const bool telephone = i == 3 || i == 4 || i == 8 || i == 9;
        // Weaving could mix the digits of two telephone numbers, so those boxes take one number
        // whole. NoConflict gets Woven for the other boxes, as only LineBased is tested.
        const qint16 kind = telephone || merge == QuickEntryMerge::LineBased ? insertkinds::LineBased
                                                                             : insertkinds::Woven;
        merged[i] = InsertKind(dialogs, fields[i], boxes[i], kind);
    }
    return merged;
}

} // namespace wf
