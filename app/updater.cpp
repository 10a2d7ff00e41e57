/*
 * Decodes the program's arguments from an environment variable, lends RunUpdater one hook that
 * waits for the program to end and one that starts it again, then prints the report to stderr and
 * exits 0 only on Replaced.
 */
#include "startup/updater.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>

// The updater: started by the program from the install folder it lives in, without
// arguments, after the program wrote NewUpdateString there.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString installFolder = QCoreApplication::applicationDirPath();
    const QStringList programArguments = wf::DecodeProgramArguments(
        QProcessEnvironment::systemEnvironment().value(QString::fromLatin1(wf::ProgramArgumentsVariable)));

    wf::UpdaterHooks hooks;
    hooks.waitForEnd = [](const QString& program) {
        // A program still running after 60 seconds gives false; the 200 ms sleep keeps the polling
        // from taking a whole processor.
        QDeadlineTimer deadline(60 * 1000);
        while (wf::ProgramFileIsRunning(program)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(200);
        }
        return true;
    };
    // The captured references hold because both locals outlive the RunUpdater call.
    hooks.restart = [&programArguments, &installFolder](const QString& program) {
        return QProcess::startDetached(program, programArguments, installFolder);
    };
    QString report;
    const wf::UpdateOutcome outcome = wf::RunUpdater(installFolder, hooks, report);
    std::fprintf(stderr, "%s\n", qPrintable(report));
    return outcome == wf::UpdateOutcome::Replaced ? 0 : 1;
}
