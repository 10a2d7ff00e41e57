/*
 * Lets the user pick a day on a small month calendar and writes it, with a time frame, into the
 * box that asked. ShowForRequest remembers the box, places the window and waits; a click or Return
 * ends in MonthView1_DateClick, which builds the text, hides the window, writes the box and
 * unloads. Escape and the close box leave the box's text alone, while Tab hides the picker but
 * keeps it loaded for the next ForRequest. The requesting box is the state these paths share, and
 * each path clears it when done.
 */
#include "core/ui/datepicker.h"

#include "core/dates.h"
#include "core/station.h"
#include "core/text.h"
#include "core/ui/placement.h"
#include "platform/clock.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace wf {

namespace {

// The calendar as designed, and the room the window keeps around it.
constexpr double CalendarWidth = 2700;
constexpr double CalendarHeight = 2370;
// In twips, like the calendar's size: 2700 + 115 and 2370 + 400 give a window of about 2815 by
// 2770 once the calendar has been fitted to whole pixels.
constexpr double ExtraWidth = 115;
constexpr double ExtraHeight = 400;
// Days ahead that are still written without their month.
constexpr qint64 DaysWithoutMonth = 24;

QString upperDayName(const QDate& day)
{
    // The C locale gives English names such as WED whatever language the machine is set to.
    return QLocale::c().dayName(day.dayOfWeek(), QLocale::ShortFormat).toUpper();
}

// The form that holds a widget, or nullptr.
Form* formOf(QWidget* widget)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* form = qobject_cast<Form*>(w))
            return form;
    return nullptr;
}

QWidget* mainWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName().compare(QStringLiteral("frmMDIMenu"), Qt::CaseInsensitive) == 0)
            return top;
    return nullptr;
}

} // namespace

QString BoxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box))
        return plain->toPlainText();
    // A null box ends here too, since both casts pass null on; MonthView1_DateClick relies on that
    // when the box has already gone.
    return QString();
}

void WriteBoxText(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->setText(text);
        // The length is read back from the box, because a change handler or a maximum length may
        // have altered the text just set.
        line->setCursorPosition(int(line->text().size()));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        plain->setPlainText(text);
        plain->moveCursor(QTextCursor::End);
    }
}

namespace {

void giveFocus(QWidget* widget)
{
    if (!widget)
        return;
    // The window comes first: a widget in an inactive window gets the keys only once that window
    // is active.
    widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
}

} // namespace

QString PickedDateText(const QDate& day, bool fullMonth, const ProgramClock& clock)
{
    const QString dayName = upperDayName(day);
    const QString monthForm = QString::number(day.month()) + QLatin1Char('/') + QString::number(day.day()) +
                              QLatin1Char(' ') + dayName;
    // With today 4/10, 5/4 is 24 days ahead and may still take the short form, while 5/5 is 25
    // days ahead and gets its month. A past day gives a negative count and passes this test, so
    // the read-back below decides for it.
    if (fullMonth || clock.today().daysTo(day) > DaysWithoutMonth)
        return monthForm;
    const QString dayForm = QString::number(day.day()) + QLatin1Char(' ') + dayName;
    const QString resolved = ResolveTypedDate(dayForm, clock);
    // A day form read back as another day would put the appointment on that day.
    if (resolved == NoDateText || ParseDateText(resolved, clock) != day)
        return monthForm;
    return dayForm;
}

QString PickedAppointmentText(const QString& dateText, const QString& oldText, const QString& defaultTimeFrame)
{
    const QString word = GetFirstWord(oldText);
    // A lone time window W in the box survives: "19 WED" with frame F becomes "19 WED W F". Any
    // other old text is dropped and gives "19 WED F". With an empty frame the result ends in a
    // blank, ready for typing.
    if (CountWords(oldText) == 1 && IsTimeWindow(word))
        return dateText + QLatin1Char(' ') + word + QLatin1Char(' ') + defaultTimeFrame;
    return dateText + QLatin1Char(' ') + defaultTimeFrame;
}

frmDatePicker::frmDatePicker(Station& station, DatePickerLinks links, QWidget* parent)
    : Form(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                       Qt::MSWindowsFixedSizeDialogHint)
    , station_(station)
    , links_(std::move(links))
{
    setObjectName(QStringLiteral("frmDatePicker"));
    // ForRequest creates the picker without a parent and keeps no pointer to it, so closing the
    // window is what frees it.
    setAttribute(Qt::WA_DeleteOnClose);
    setCaption(QStringLiteral("DatePicker"));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setTwipsGeometry(0, 0, 2880, 2535);

    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    MonthView1->setFirstDayOfWeek(Qt::Sunday);
    MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthView1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    placeTwips(MonthView1, 0, 0, CalendarWidth, CalendarHeight);
    // This signal reports mouse clicks; choosing the selected day with Return goes through
    // MonthView1_KeyDown instead.
    connect(MonthView1, &QCalendarWidget::clicked, this, &frmDatePicker::MonthView1_DateClick);

    // The day grid takes the keys; Tab never reaches a key handler, so the filter sees it.
    if (auto* grid = MonthView1->findChild<QAbstractItemView*>())
        on(grid).keyDown = [this](int& KeyCode, int Shift) { MonthView1_KeyDown(KeyCode, Shift); };
    // A key goes to whichever inner widget of the calendar has the focus, so the filter is needed
    // on each of them as well as on the calendar itself.
    for (QWidget* child : MonthView1->findChildren<QWidget*>())
        child->installEventFilter(this);
    MonthView1->installEventFilter(this);
}

frmDatePicker& frmDatePicker::ForRequest(Station& station, DatePickerLinks links)
{
    auto* loaded = qobject_cast<frmDatePicker*>(Form::findLoaded(QStringLiteral("frmDatePicker")));
    // The station is a reference fixed at construction, so a picker loaded for another station
    // cannot be reused. The links can be replaced, and are, because the new request may come from
    // another form.
    if (loaded && &loaded->station_ == &station) {
        loaded->links_ = std::move(links);
        return *loaded;
    }
    return *new frmDatePicker(station, std::move(links));
}

void frmDatePicker::ShowForRequest(QWidget* CallingSource)
{
    requestingBox_ = CallingSource;

    const double width = pixelsToTwips(MonthView1->width()) + ExtraWidth;
    const double height = pixelsToTwips(MonthView1->height()) + ExtraHeight;
    setWidthTwips(width);
    setHeightTwips(height);

    // Centred on the box, its lower edge at about the box's top: the main window's, the
    // box's window's and the box's own positions added up.
    double left = 75;
    double top = 75;
    if (const QWidget* main = mainWindow()) {
        left += pixelsToTwips(main->x());
        top += pixelsToTwips(main->y());
    }
    double boxLeft = 0;
    double boxTop = 0;
    double boxWidth = 0;
    if (CallingSource) {
        Form* window = formOf(CallingSource);
        if (window) {
            left += window->Left();
            top += window->Top();
        }
        // Mapping to the form also counts any frames the box sits in; without a form there is just
        // the position within the box's parent.
        const QPoint at = window ? CallingSource->mapTo(window, QPoint(0, 0)) : CallingSource->pos();
        boxLeft = pixelsToTwips(at.x());
        boxTop = pixelsToTwips(at.y());
        boxWidth = pixelsToTwips(CallingSource->width());
    }
    // Half the difference in width centres the picker: for a box 1200 wide and a picker 2815 wide
    // it starts 807.5 twips left of the box's summed position.
    setLeft(left + boxLeft - (width - boxWidth) / 2);
    setTop(top + boxTop - height + 1360);

    const QDate today = station_.env.clock->today();
    // A reused picker still holds the day and month of its last use, so both are set back to
    // today.
    MonthView1->setSelectedDate(today);
    MonthView1->setCurrentPage(today.year(), today.month());
    MonthView1->setFocus(Qt::OtherFocusReason);
    ShowModal();
}

void frmDatePicker::MonthView1_DateClick(const QDate& DateClicked)
{
    // A guarded copy: the events run while hiding may clear the member or destroy the box, and the
    // copy turns null in the second case.
    const QPointer<QWidget> box = requestingBox_;
    const QString dateText =
        PickedDateText(DateClicked, station_.local.FullMonthInAppointments, *station_.env.clock);
    // Read before hiding, since pending events run there could change the box.
    const QString old = BoxText(box);
    HideQuietly();
    if (box) {
        const QString frame = links_.defaultTimeFrame ? links_.defaultTimeFrame() : QString();
        WriteBoxText(box, PickedAppointmentText(dateText, old, frame));
        giveFocus(box);
    }
    requestingBox_ = nullptr;
    Unload();
}

void frmDatePicker::MonthView1_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    switch (KeyCode) {
    case vk::Return:
        // Zero tells the caller that the key has been used up.
        KeyCode = 0;
        MonthView1_DateClick(MonthView1->selectedDate());
        break;
    case vk::Escape:
        KeyCode = 0;
        // Unlike HideQuietly, this keeps the flag on until the picker is unloaded as well.
        setCallsheetsLoading(true);
        Hide();
        QCoreApplication::processEvents();
        requestingBox_ = nullptr;
        Unload();
        setCallsheetsLoading(false);
        break;
    case vk::Tab:
        KeyCode = 0;
        setCallsheetsLoading(true);
        Hide();
        // Must come before the box is forgotten below, because it chooses the focus target by the
        // box's name.
        focusBoxAfterTab();
        QCoreApplication::processEvents();
        setCallsheetsLoading(false);
        requestingBox_ = nullptr;
        break;
    default: break;
    }
}

void frmDatePicker::focusBoxAfterTab()
{
    QWidget* box = requestingBox_;
    if (box && box->objectName().startsWith(QStringLiteral("txtBox"), Qt::CaseInsensitive)) {
        // The requesting box's own form stands in only when no link is set; a link that returns
        // null leaves the focus where it is.
        QWidget* window = links_.activeCallsheetWindow ? links_.activeCallsheetWindow() : formOf(box);
        if (window)
            giveFocus(window->findChild<QWidget*>(QStringLiteral("txtBox_13")));
    } else if (IsFormShowing(QStringLiteral("frmSchdList"))) {
        if (Form* schedule = Form::findLoaded(QStringLiteral("frmSchdList")))
            giveFocus(schedule->findChild<QWidget*>(QStringLiteral("txtTech")));
    }
}

void frmDatePicker::HideQuietly()
{
    setCallsheetsLoading(true);
    Hide();
    // The queued focus and change events have to be delivered while the flag is still on; switched
    // off earlier, it would not cover them.
    QCoreApplication::processEvents();
    setCallsheetsLoading(false);
}

void frmDatePicker::setCallsheetsLoading(bool on)
{
    if (links_.setCallsheetsLoading)
        links_.setCallsheetsLoading(on);
}

void frmDatePicker::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    Q_UNUSED(Cancel);
    // The close box: put the picker away quietly; the box keeps its text.
    if (UnloadMode == 0) {
        // Cancel is left as it came, so the unload carries on after the hiding.
        requestingBox_ = nullptr;
        HideQuietly();
    }
}

bool frmDatePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tab with Ctrl or Alt is passed on, and Shift+Tab normally arrives as a different key,
        // Key_Backtab. Returning true below keeps Qt from moving the focus inside the calendar.
        if (key->key() == Qt::Key_Tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            int keyCode = vk::Tab;
            MonthView1_KeyDown(keyCode, shiftState(key->modifiers()));
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace wf
