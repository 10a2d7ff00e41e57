#include "support/caption_fit.h"

#include "core/ui/wrappingoption.h"
#include "support/recording_canvas.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <map>

namespace wf::test {

namespace {

// Lines of the font that a height shows: a line counts when its letters above the
// baseline are inside.
int linesShown(const QFontMetrics& fm, int height)
{
    return std::max(1, (height + fm.descent()) / fm.lineSpacing());
}

int linesOf(const QFontMetrics& fm, int height)
{
    return std::max(1, (height + fm.lineSpacing() / 2) / fm.lineSpacing());
}

QString controlName(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The part of the control that lies inside its window's edges, in the control's
// coordinates.
QRect insideWindow(const QWidget* control, const QWidget* window)
{
    const QPoint corner = control->mapTo(window, QPoint(0, 0));
    return (window->rect() & control->rect().translated(corner)).translated(-corner);
}

void checkLabel(QLabel* label, const QWidget* window, const QString& form, QList<CaptionMisfit>& out)
{
    const QString text = label->text();
    if (text.trimmed().isEmpty() || label->textFormat() == Qt::RichText ||
        (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return;
    const QFontMetrics fm(label->font());
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? fm.horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    if (indent > 0)
        room.setWidth(room.width() - indent);
    // A label that runs past its window's edge shows only what lies inside it.
    if (const QRect inside = insideWindow(label, window); !inside.isEmpty())
        room.setRight(std::min(room.right(), inside.right()));
    int flags = Qt::TextExpandTabs | (label->buddy() ? Qt::TextShowMnemonic : 0);
    if (label->wordWrap()) {
        const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), flags | Qt::TextWordWrap, text);
        if (need.width() > room.width())
            out.append({form, controlName(label), text, need.width(), room.width(), false});
        else if (linesOf(fm, need.height()) > linesShown(fm, room.height()))
            out.append({form, controlName(label), text, need.height(), room.height(), true});
        return;
    }
    const QSize need = fm.size(flags, text);
    if (need.width() > room.width())
        out.append({form, controlName(label), text, need.width(), room.width(), false});
    else if (linesOf(fm, need.height()) > linesShown(fm, room.height()))
        out.append({form, controlName(label), text, need.height(), room.height(), true});
}

void checkButton(QAbstractButton* button, const QString& form, QList<CaptionMisfit>& out)
{
    const QString text = button->text();
    if (text.trimmed().isEmpty())
        return;
    const QFontMetrics fm(button->font());
    // A button narrower than two letters is a key catcher that shows no caption.
    if (button->width() < 2 * fm.averageCharWidth())
        return;
    if (auto* wrapping = qobject_cast<WrappingOption*>(button)) {
        const QRect room = wrapping->captionArea();
        const QRect need =
            fm.boundingRect(QRect(0, 0, room.width(), 100000), WrappingOption::CaptionFlags | Qt::TextShowMnemonic, text);
        if (need.width() > room.width())
            out.append({form, controlName(button), text, need.width(), room.width(), false});
        else if (linesOf(fm, need.height()) > linesShown(fm, room.height()))
            out.append({form, controlName(button), text, need.height(), room.height(), true});
        return;
    }
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = text;
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else if (auto* push = qobject_cast<QPushButton*>(button); push && (push->isDefault() || push->autoDefault()))
        option.features |= QStyleOptionButton::AutoDefaultButton;
    QRect room = button->style()->subElementRect(contents, &option, button);
    if (contents == QStyle::SE_PushButtonContents && !option.icon.isNull())
        room.setWidth(room.width() - option.iconSize.width() - 4);
    const QSize need = fm.size(Qt::TextShowMnemonic, text);
    if (need.width() > room.width())
        out.append({form, controlName(button), text, need.width(), room.width(), false});
    else if (linesOf(fm, need.height()) > linesShown(fm, button->height()))
        out.append({form, controlName(button), text, need.height(), button->height(), true});
}

void checkFrame(QGroupBox* frame, const QString& form, QList<CaptionMisfit>& out)
{
    const QString title = frame->title();
    if (title.trimmed().isEmpty())
        return;
    const QFontMetrics fm(frame->font());
    // The title stands in from the frame's left edge and stops before its right one.
    const int room = frame->width() - 2 * fm.horizontalAdvance(QLatin1Char(' ')) - 4;
    const int need = fm.size(Qt::TextShowMnemonic, title).width();
    if (need > room)
        out.append({form, controlName(frame), title, need, room, false});
}

// The choices of a pick list, beside the scroll bar it shows when they are more than
// its height holds.
void checkList(QListWidget* list, const QString& form, QList<CaptionMisfit>& out)
{
    if (list->count() == 0)
        return;
    const QFontMetrics fm(list->font());
    QStyle* style = list->style();
    const int inside = list->height() - 2 * list->frameWidth();
    const int rowHeight = std::max(1, list->sizeHintForRow(0));
    int room = list->width() - 2 * list->frameWidth();
    if (list->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        (list->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn || list->count() * rowHeight > inside))
        room -= style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    // The item's text stands in by the focus frame's margin and a pixel on each side.
    room -= 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        const int need = fm.horizontalAdvance(text);
        if (need > room)
            out.append({form, controlName(list), text, need, room, false});
    }
}

// A button whose caption its parent shows only in part, as an option below the bottom of
// its frame: the caption's line, centred in the button, must lie within the parent.
void checkInsideParent(QAbstractButton* button, const QString& form, QList<CaptionMisfit>& out)
{
    const QWidget* parent = button->parentWidget();
    if (!parent || button->text().trimmed().isEmpty())
        return;
    const QFontMetrics fm(button->font());
    const int top = button->y() + (button->height() - fm.height()) / 2;
    const int shown = std::min(top + fm.height(), parent->height()) - std::max(top, 0);
    if (shown < fm.height())
        out.append({form, controlName(button), button->text(), fm.height(), std::max(0, shown), true});
}

// The day names over a month calendar's columns: the first row of its day grid while
// the calendar shows them, each in its column as the grid's cells show their texts.
void checkCalendar(QCalendarWidget* calendar, const QString& form, QList<CaptionMisfit>& out)
{
    // A calendar lays its columns out once it shows.
    if (!calendar->isVisible() || calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader)
        return;
    auto* grid = calendar->findChild<QTableView*>();
    if (!grid || !grid->model())
        return;
    // Each cell's text stands in by the focus frame's margin and a pixel on each side,
    // and is cut short when its exact width passes what is left.
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const int first = calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
    for (int column = first; column < grid->model()->columnCount(); ++column) {
        const QModelIndex cell = grid->model()->index(0, column);
        const QString text = cell.data(Qt::DisplayRole).toString();
        const QVariant font = cell.data(Qt::FontRole);
        const double need = QFontMetricsF(font.isValid() ? font.value<QFont>() : grid->font()).horizontalAdvance(text);
        const int room = grid->columnWidth(column) - margin;
        if (!text.isEmpty() && need > room)
            out.append({form, controlName(calendar), text, int(std::ceil(need)), room, false});
    }
}

} // namespace

QList<CaptionMisfit> CaptionMisfits(QWidget* window, const QString& formName)
{
    QList<CaptionMisfit> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->width() <= 0 || w->height() <= 0)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->pixmap().isNull() && !label->movie())
                checkLabel(label, window, formName, out);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
                checkButton(button, formName, out);
                checkInsideParent(button, formName, out);
            }
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            checkFrame(frame, formName, out);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            checkList(list, formName, out);
        } else if (auto* calendar = qobject_cast<QCalendarWidget*>(w)) {
            checkCalendar(calendar, formName, out);
        }
    }
    return out;
}

QList<CaptionMisfit> DrawnTextMisfits(const RecordedDocument& drawing, const QString& formName)
{
    std::map<std::pair<int, double>, QList<DrawnItem>> lines;
    for (const DrawnItem& item : drawing.texts())
        if (!item.text.trimmed().isEmpty())
            lines[{item.page, item.y}].append(item);
    QList<CaptionMisfit> out;
    for (auto& [place, items] : lines) {
        std::sort(items.begin(), items.end(), [](const DrawnItem& a, const DrawnItem& b) { return a.x < b.x; });
        for (qsizetype k = 0; k + 1 < items.size(); ++k) {
            const DrawnItem& text = items[k];
            const DrawnItem& next = items[k + 1];
            QString shown = text.text;
            while (shown.endsWith(QLatin1Char(' ')))
                shown.chop(1);
            // The drawing's fonts are sized in twips.
            const double needed = QFontMetricsF(twipsFont(text.font)).horizontalAdvance(shown);
            if (text.x + needed > next.x)
                out.append({formName, QStringLiteral("drawn text before \"%1\"").arg(next.text.trimmed()), shown,
                            int(std::ceil(needed / TwipsPerPixel)), int((next.x - text.x) / TwipsPerPixel), false});
        }
    }
    return out;
}

QString DescribeMisfit(const CaptionMisfit& m)
{
    return QStringLiteral("%1.%2 \"%3\" needs %4 px %5, has %6")
        .arg(m.form, m.control, m.text)
        .arg(m.needed)
        .arg(m.height ? QStringLiteral("of height") : QStringLiteral("of width"))
        .arg(m.available);
}

} // namespace wf::test
