#pragma once

#include "platform/ui/form.h"

#include <QPointer>
#include <QString>

class QLabel;
class QMdiSubWindow;

namespace wf {

class MainWindow;
class Station;

// The ticks a caption of `length` characters stays up at the pace: floor(L / (P x 5)
// + 10), P the four-byte pace widened to double (0.4 is stored a little above 0.4, so
// 100 characters give 59 ticks, not 60). A pace of 0 or less, which the program
// never leaves in place, counts as 2.
int NarrationTicks(qsizetype length, float pace);

// The narration bar of the demonstration, which is also the program's notice bar: a
// borderless child of the main window, light blue round the pink label lblNarrate.
// Showing a caption fits the bar to the label with 100 twips round it, centres it on
// the design area and makes it the active child, so that keys reach it; hiding it
// gives the activation back to the child that was active before it. While it is up,
// Escape asks for (or withdraws) a stop of the demonstration and any other key
// pauses or resumes it.
class frmNarrate : public Form {
    Q_OBJECT
public:
    // Form_Load: a pace of 0 (no demonstration has set one) becomes 2.
    frmNarrate(MainWindow& main, Station& station);

    // Showing a caption: fits, centres and shows the bar with the text, waits its
    // reading time (NarrationTicks at the main window's pace) and then while the
    // narration is paused. Returns when both are over.
    void lblNarrate_Change(const QString& caption);
    // The same fitting and showing without any wait, for a timer's notice (a tick
    // never waits).
    void setNarration(const QString& caption);
    QString narration() const;
    // The width in twips at which later captions wrap (a short caption narrows it).
    void setNarrationWidth(double twips);

    // The tour's moves on the main window: the function-key toolbar's captions
    // blanked and put back one button after the other (28 ticks), and text typed
    // into the focused control one character per 1 or 3 ticks.
    void FlashToolbarButtons();
    void TypeKeysQuickly(const QString& text);
    void TypeKeysSlowly(const QString& text);

    QLabel* lblNarrate = nullptr;
    // A key has paused the narration; CaptionBeforePause is the main window's caption
    // from before the pause, put back when it ends.
    bool DemoPaused = false;
    QString CaptionBeforePause;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_KeyDown(int& KeyCode, int Shift);
    void WaitWhilePaused();
    void EndPause();
    void fitLabel(const QString& caption);
    void typeKeys(const QString& text, int ticksBefore);
    void giveActivationBack();

    MainWindow& main_;
    Station& station_;
    QMdiSubWindow* frame_ = nullptr;
    // The child that was active when the bar took the activation.
    QPointer<QMdiSubWindow> below_;
    QPointer<QWidget> focusBelow_;
    // The label's width in pixels, at which its text wraps.
    int wrapWidth_ = 0;
};

// The loaded narration bar of the main window, made when there is none.
frmNarrate& NarrateWindow(MainWindow& main, Station& station);

} // namespace wf
