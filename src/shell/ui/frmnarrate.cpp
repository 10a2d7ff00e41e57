#include "shell/ui/frmnarrate.h"

#include "core/station.h"
#include "core/ui/placement.h"
#include "platform/canvas.h"
#include "platform/sound.h"
#include "platform/ui/keys.h"
#include "shell/ui/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wf {

namespace {

// The blue margin round the label, on every side.
constexpr double Margin = 100;
// The label's width as drawn, at which captions wrap until one narrows it.
constexpr double DesignLabelWidth = 9735;
constexpr int NoRoomLimit = 100000;
const QString PausedCaption = QStringLiteral("Demo is paused");

// The key a character is typed with on the US layout, and whether Shift is held.
QKeyEvent* keyEventFor(QEvent::Type type, QChar c)
{
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+{}|:\"<>?");
    int key = 0;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') {
        key = Qt::Key_A + (u - u'a');
    } else if (u >= u'A' && u <= u'Z') {
        key = Qt::Key_A + (u - u'A');
        modifiers = Qt::ShiftModifier;
    } else if (u == u'\r' || u == u'\n') {
        key = Qt::Key_Return;
    } else if (u == u'\t') {
        key = Qt::Key_Tab;
    } else {
        key = c.toUpper().unicode();
        if (shifted.contains(c))
            modifiers = Qt::ShiftModifier;
    }
    return new QKeyEvent(type, key, modifiers, QString(c));
}

} // namespace

int NarrationTicks(qsizetype length, float pace)
{
    const double p = pace > 0 ? double(pace) : 2.0;
    const double ticks = std::floor(double(length) / (p * 5.0) + 10.0);
    return int(std::min(ticks, double(std::numeric_limits<int>::max())));
}

frmNarrate::frmNarrate(MainWindow& main, Station& station)
    : main_(main)
    , station_(station)
{
    setObjectName(QStringLiteral("frmNarrate"));
    setCaption(QStringLiteral("Wrenfield Demo"));
    setBackColor(windowsColor(0xFFFF80));
    setFocusPolicy(Qt::ClickFocus);
    lblNarrate = new QLabel(this);
    lblNarrate->setObjectName(QStringLiteral("lblNarrate"));
    lblNarrate->setAutoFillBackground(true);
    QPalette palette = lblNarrate->palette();
    palette.setColor(QPalette::Window, windowsColor(0xC0C0FF));
    palette.setColor(QPalette::WindowText, Qt::black);
    lblNarrate->setPalette(palette);
    lblNarrate->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblNarrate->setLineWidth(1);
    lblNarrate->setMargin(0);
    lblNarrate->setIndent(0);
    lblNarrate->setAlignment(Qt::AlignCenter);
    lblNarrate->setWordWrap(true);
    lblNarrate->setTextFormat(Qt::PlainText);
    // 24 points at the design's 15 twips a pixel.
    QFont font(mapFontFamily(QStringLiteral("MS Sans Serif")));
    font.setPixelSize(32);
    font.setBold(true);
    lblNarrate->setFont(font);
    setNarrationWidth(DesignLabelWidth);
    placeTwips(lblNarrate, Margin, Margin, DesignLabelWidth, 885 - 2 * Margin);

    frame_ = main.mdiArea()->addSubWindow(this, Qt::FramelessWindowHint);
    frame_->setSystemMenu(nullptr);
    frame_->installEventFilter(this);
    setTwipsGeometry(0, 0, 9540, 885);
    connect(this, &Form::unloaded, frame_, &QObject::deleteLater);

    setKeyPreview(true);
    formEvents().keyDown = [this](int& KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); };

    if (main.values.DemoPaceFactor == 0)
        main.values.DemoPaceFactor = 2;
}

void frmNarrate::setNarrationWidth(double twips)
{
    wrapWidth_ = std::max(1, twipsToPixels(twips));
}

void frmNarrate::fitLabel(const QString& caption)
{
    lblNarrate->setText(caption);
    const QFontMetrics fm(lblNarrate->font());
    const int border = 2 * lblNarrate->frameWidth();
    const int flags = Qt::TextExpandTabs | Qt::TextWordWrap;
    int room = std::max(1, wrapWidth_ - border);
    // A caption shorter than a line narrows the label, and later captions wrap at the
    // narrower width. An empty caption keeps the width it finds.
    if (!caption.isEmpty()) {
        const int oneLine = fm.boundingRect(QRect(0, 0, NoRoomLimit, NoRoomLimit), flags, caption).width();
        room = std::min(room, std::max(1, oneLine));
        wrapWidth_ = room + border;
    }
    const QRect wrapped = fm.boundingRect(QRect(0, 0, room, NoRoomLimit), flags, caption);
    // A word longer than the line widens only this caption's label.
    const int width = std::max(room, wrapped.width()) + border;
    const int height = std::max(fm.height(), wrapped.height()) + border;
    lblNarrate->resize(width, height);
}

void frmNarrate::setNarration(const QString& caption)
{
    fitLabel(caption);
    const double labelWidth = pixelsToTwips(lblNarrate->width());
    const double labelHeight = pixelsToTwips(lblNarrate->height());
    setHeightTwips(labelHeight + 2 * Margin);
    setWidthTwips(labelWidth + 2 * Margin);
    CenterForm(*this, static_cast<const Form*>(nullptr), 0);
    placeTwips(lblNarrate, Margin, Margin, labelWidth, labelHeight);

    QMdiArea* area = main_.mdiArea();
    if (QMdiSubWindow* active = area->activeSubWindow(); active && active != frame_) {
        below_ = active;
        QWidget* focus = QApplication::focusWidget();
        focusBelow_ = focus && active->isAncestorOf(focus) ? focus : nullptr;
    }
    Show();
    area->setActiveSubWindow(frame_);
    setFocus(Qt::OtherFocusReason);
}

void frmNarrate::lblNarrate_Change(const QString& caption)
{
    // The bar may be unloaded while it waits (a notice taken down by a timer).
    QPointer<frmNarrate> self(this);
    TimedWait& wait = station_.wait;
    const int ticks = NarrationTicks(caption.size(), main_.values.DemoPaceFactor);
    setNarration(caption);
    wait.WaitTicks(ticks);
    if (self)
        self->WaitWhilePaused();
}

QString frmNarrate::narration() const
{
    return lblNarrate->text();
}

void frmNarrate::WaitWhilePaused()
{
    // One tick at a time, so the processor is not kept busy while the viewer reads.
    QPointer<frmNarrate> self(this);
    TimedWait& wait = station_.wait;
    while (self && !self->isUnloaded() && self->DemoPaused)
        wait.WaitTicks(1);
}

void frmNarrate::EndPause()
{
    DemoPaused = false;
    main_.setWindowTitle(CaptionBeforePause);
}

void frmNarrate::Form_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    MainWindowValues& values = main_.values;
    if (KeyCode == vk::Escape) {
        KeyCode = 0;
        Sound::Beep();
        values.DemoStopRequested = !values.DemoStopRequested;
        if (DemoPaused)
            EndPause();
        return;
    }
    // While a stop is pending only Escape counts.
    KeyCode = 0;
    if (values.DemoStopRequested)
        return;
    Sound::Beep();
    if (DemoPaused) {
        EndPause();
        return;
    }
    DemoPaused = true;
    CaptionBeforePause = main_.windowTitle();
    main_.setWindowTitle(PausedCaption);
}

void frmNarrate::FlashToolbarButtons()
{
    // Held here, not through the bar, which a timer may unload meanwhile.
    MainWindow& main = main_;
    TimedWait& wait = station_.wait;
    wait.WaitTicks(2);
    wait.WaitTicks(1);
    for (int n = 1; n <= 12; ++n) {
        QPushButton* button = main.cmdF[n];
        if (!button)
            continue;
        const QString caption = button->text();
        button->setText(QString());
        wait.WaitTicks(1);
        button->setText(caption);
        wait.WaitTicks(n == 12 ? 2 : 1);
    }
}

void frmNarrate::typeKeys(const QString& text, int ticksBefore)
{
    TimedWait& wait = station_.wait;
    for (const QChar c : text) {
        wait.WaitTicks(ticksBefore);
        // Posted, not sent: the key is handled when events next run, as a key typed.
        if (QWidget* target = QApplication::focusWidget()) {
            QCoreApplication::postEvent(target, keyEventFor(QEvent::KeyPress, c));
            QCoreApplication::postEvent(target, keyEventFor(QEvent::KeyRelease, c));
        }
    }
}

void frmNarrate::TypeKeysQuickly(const QString& text)
{
    typeKeys(text, 1);
}

void frmNarrate::TypeKeysSlowly(const QString& text)
{
    typeKeys(text, 3);
}

void frmNarrate::giveActivationBack()
{
    QMdiArea* area = main_.mdiArea();
    if (area->activeSubWindow() != frame_)
        return;
    // The focus leaves the bar before Qt moves it on to whichever child comes next.
    if (QWidget* focus = QApplication::focusWidget(); focus && frame_->isAncestorOf(focus))
        focus->clearFocus();
    if (!below_ || !below_->isVisible() || below_->isMinimized())
        return;
    area->setActiveSubWindow(below_);
    // The control that had the focus takes it again, unless the window's activation
    // gave it to one of its controls.
    QWidget* focus = QApplication::focusWidget();
    const bool controlChosen = focus && focus != below_ && focus != below_->widget() && below_->isAncestorOf(focus);
    if (!controlChosen && focusBelow_ && focusBelow_->isVisible() && below_->isAncestorOf(focusBelow_))
        focusBelow_->setFocus(Qt::OtherFocusReason);
}

bool frmNarrate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == frame_) {
        if (event->type() == QEvent::Hide)
            giveActivationBack();
        return false;
    }
    return Form::eventFilter(watched, event);
}

frmNarrate& NarrateWindow(MainWindow& main, Station& station)
{
    if (auto* loaded = qobject_cast<frmNarrate*>(Form::findLoaded(QStringLiteral("frmNarrate"))))
        return *loaded;
    return *new frmNarrate(main, station);
}

} // namespace wf
