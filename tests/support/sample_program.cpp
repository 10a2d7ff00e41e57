/*
 * Builds the whole program over a copy of the sample installation and drives it with simulated
 * keys and clicks. A test makes the folder with MakeSampleCopy, constructs SampleProgram on it and
 * calls start(), which hands `startup` to the start-up form; callsheets() reads its window set
 * from there, so it comes after. The typing and clicking helpers settle before they return, so a
 * test sees the state after queued events and deferred deletions have run.
 */
#include "support/sample_program.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"
#include "jobs/ui/frminvprint.h"
#include "program/ui/maintimers.h"
#include "program/ui/program.h"
#include "startup/ui/frmsettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace wf::test {

namespace {

bool copyFolder(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        // A folder is copied by recursion, a file by QFile::copy, which refuses to overwrite. The
        // first failure ends the whole copy and leaves what was already copied in place.
        if (entry.isDir() ? !copyFolder(entry.absoluteFilePath(), target)
                          : !QFile::copy(entry.absoluteFilePath(), target))
            return false;
    }
    return true;
}

} // namespace

bool MakeSampleCopy(const QString& folder, const QDate& day)
{
    // The writers run once a process for each day; every copy after that is a copy of
    // the first.
    static QTemporaryDir made;
    static QHash<QDate, QString> copies;
    if (!copies.contains(day)) {
        const QString first = made.path() + QLatin1Char('/') + day.toString(Qt::ISODate);
        const QString script =
            QDir(QStringLiteral(WF_SAMPLE_DIR "/..")).absoluteFilePath(QStringLiteral("scripts/run-sample"));
        QProcess copy;
        copy.setProcessChannelMode(QProcess::MergedChannels);
        copy.start(QStringLiteral("bash"), {script, QStringLiteral("--copy"), first, day.toString(Qt::ISODate)});
        // The exit code means something only after a normal exit, so the status is tested first.
        // The script gets two minutes, and a day is remembered only once it has succeeded.
        if (!copy.waitForFinished(120000) || copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0) {
            ADD_FAILURE() << "scripts/run-sample --copy failed: " << copy.readAll().toStdString();
            return false;
        }
        copies.insert(day, first);
    }
    // copyFolder would accept an existing folder and merge into it, so the check that `folder` is
    // new has to stand here.
    if (QFileInfo::exists(folder) || !copyFolder(copies.value(day), folder)) {
        ADD_FAILURE() << "cannot copy the sample into " << folder.toStdString();
        return false;
    }
    return true;
}

SampleProgram::SampleProgram(const QString& folder, const QDateTime& now)
    : installFolder(QDir(folder).absolutePath())
    , serverFolder(installFolder + QStringLiteral("/server"))
{
    clock.setFixed(now);
    QApplication::setFont(DesignSystemFont());
    StationConfig config;
    config.installFolder = installFolder;
    // The sample station names its file server "S:", the copy's server folder.
    config.driveMounts.insert(QStringLiteral("S:"), serverFolder);
    station = std::make_unique<Station>(env, config);
    installSettingsForm(*station);
    window = std::make_unique<frmMDIMenu>(env, installFolder);
    // The folder is looked up through the station at each call, so a later change of
    // LocalDataFolder counts.
    printing.setPdfOutput([this] { return station->folders.LocalDataFolder; }, &clock,
                          [this](const QString& path) {
                              printed.append(path);
                              window->ShowStatusNotice(QStringLiteral("Printed to ") + path);
                          });
    timers = &InstallMainTimers(*window, *station, TimerDrive::Ticks);
    InstallProgramParts(*window, *station);
}

SampleProgram::~SampleProgram()
{
    // The program's files close as at its ending, then the windows go.
    if (timers)
        timers->EnableMainTimers(false);
    for (Form* form : Form::loadedForms())
        if (form->isVisible())
            form->Hide();
    // The window was given references to the station, so it goes first, and settling in between
    // lets its deferred deletions run while the station still exists.
    window.reset();
    settle();
    station.reset();
    settle();
    QApplication::setFont(applicationFont_);
}

bool SampleProgram::start()
{
    StartupScreen screen;
    screen.screen = QSize(1024, 768);
    screen.workArea = [] { return QSize(1024, 768); };
    screen.realNow = [this] { return clock.now(); };
    screen.programFolderChanged = clock.now().addDays(-30);
    screen.startUpdater = [](const QString&, const QString&) { return false; };
    auto* form = new frmStartUp(*station, *window, startup, std::move(screen));
    try {
        form->Form_Load();
    } catch (const ProgramEnded&) {
        ADD_FAILURE() << "the program ended during its start-up; dialogs: "
                      << dialogs.texts().join(QStringLiteral(" | ")).toStdString();
        return false;
    }
    settle();
    return true;
}

bool SampleProgram::exitWithAltX()
{
    // The answer is queued before the key press because the question is asked inside keyClick. If
    // no matching dialog comes, the leftover answer fails the test when `dialogs` is destroyed.
    dialogs.answer(Answer::Yes, QStringLiteral("exit"));
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
    try {
        QTest::keyClick(target, Qt::Key_X, Qt::AltModifier);
    } catch (const ProgramEnded&) {
        return true;
    }
    return false;
}

CallsheetWindowSet& SampleProgram::callsheets() const
{
    return *startup.callsheets;
}

Form* SampleProgram::loaded(const QString& name)
{
    return Form::findLoaded(name);
}

void SampleProgram::settle()
{
    // processEvents leaves deferred deletions alone here, so they are sent explicitly. Handling
    // one round can post more events, hence the repeats; a chain longer than three rounds is left
    // for the next call.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QWidget* FocusedWidget(SampleProgram& p)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : p.window.get();
}

void TypeKeys(SampleProgram& p, const QString& text)
{
    QTest::keyClicks(FocusedWidget(p), text);
    SampleProgram::settle();
}

void ClickInto(QWidget* box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    SampleProgram::settle();
}

QString BoxText(QWidget* box)
{
    // A null pointer or another kind of widget gives an empty string, the same as an empty box.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        return plain->toPlainText();
    return QString();
}

frmCallSheet* FreeCallsheet(SampleProgram& p)
{
    // The lowest numbered free window wins. Numbers without a window are passed over, and a name
    // of blanks only counts as empty.
    for (int k = 1; k <= 4; ++k)
        if (frmCallSheet* w = p.callsheets().window(k); w && BoxText(w->txtBox[0]).trimmed().isEmpty())
            return w;
    return nullptr;
}

bool InModal(const QString& name, const std::function<void()>& act, const std::function<void(Form&)>& inForm)
{
    bool ran = false;
    QTimer poll;
    poll.setInterval(5);
    // `act` may not return until its modal form closes, so the work is done from a timer that the
    // form's own event loop keeps firing. For such a form `inForm` must get it closed, or `act`
    // never comes back.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        Form* form = Form::findLoaded(name);
        if (!form || !form->isVisible())
            return;
        if (auto* create = qobject_cast<frmInvPrint*>(form); create && create->InvoiceDate.isEmpty())
            return;
        // Stopped before `inForm` runs, since that may process events itself and would otherwise
        // be entered again.
        poll.stop();
        ran = true;
        inForm(*form);
    });
    poll.start();
    act();
    SampleProgram::settle();
    return ran;
}

} // namespace wf::test
