#pragma once

#include "core/station.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "platform/ticks.h"
#include "platform/ui/printing.h"
#include "program/ui/frmmdimenu.h"
#include "program/ui/frmstartup.h"
#include "support/recording_progress.h"
#include "support/scripted_dialogs.h"

#include <QApplication>
#include <QDate>
#include <QFont>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace wf {
class CallsheetWindowSet;
class MainTimers;
class frmCallSheet;
}

namespace wf::test {

// Makes a copy of the shipped sample installation in `folder` (which must not exist
// yet), dated from `day`, with the same writers `make run` uses. Fails the test and
// answers false when the copy cannot be made.
bool MakeSampleCopy(const QString& folder, const QDate& day);

// The whole program on an install folder made by MakeSampleCopy: the program's own
// layers but for the dialogs (scripted), the clock (fixed), the ticks (virtual) and the
// ending (which throws). Printing is the program's, with its PDF printer writing into
// the local data folder's "Printed". `start` runs the real start-up sequence; the
// window, its call sheets and every form are then as a clerk finds them. Dropping the
// object closes the program's files as its ending does.
class SampleProgram {
public:
    SampleProgram(const QString& installFolder, const QDateTime& now);
    ~SampleProgram();
    SampleProgram(const SampleProgram&) = delete;
    SampleProgram& operator=(const SampleProgram&) = delete;

    // The start-up sequence on a 1024 x 768 screen; the dialogs it asks must have been
    // scripted. Answers false (the test failed) when the program ended during it.
    bool start();
    // Ends the program as Alt-X does, answering its question with Yes; true when it ended.
    bool exitWithAltX();

    CallsheetWindowSet& callsheets() const;
    // The form of that name that is loaded, or nullptr.
    static Form* loaded(const QString& name);
    // Lets queued events and deferred deletions run.
    static void settle();

    QString installFolder;
    QString serverFolder;
    ScriptedDialogHost dialogs;
    ProgramClock clock;
    ManualTickSource ticks{&clock};
    TestProgramEnd ending;
    QtPrintService printing;
    RecordingProgressGauge progress;
    Environment env{&dialogs, &clock, &ticks, &ending, &printing, &progress};
    std::unique_ptr<Station> station;
    std::unique_ptr<frmMDIMenu> window;
    MainTimers* timers = nullptr;
    StartupValues startup;
    // Every path the PDF printer told the clerk of, in order.
    QStringList printed;

private:
    // The program sets its font; the tests after this one get theirs back.
    QFont applicationFont_ = QApplication::font();
};

// Runs `act`; once the form of that name shows (the job creation window once its
// activation is done), `inForm` works in it. False when it never showed.
bool InModal(const QString& name, const std::function<void()>& act, const std::function<void(Form&)>& inForm);

// The clerk's hands on the program: the widget with the focus (the main window when
// none has it), keys typed there, a click into a box, and what a text box shows.
QWidget* FocusedWidget(SampleProgram& p);
void TypeKeys(SampleProgram& p, const QString& text);
void ClickInto(QWidget* box);
QString BoxText(QWidget* box);
// The call sheet window with an empty name box, or nullptr.
frmCallSheet* FreeCallsheet(SampleProgram& p);

} // namespace wf::test
