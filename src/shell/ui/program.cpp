/*
 * Starts the application: reads the command line, builds the platform services, hands them to the
 * main window as one Environment and runs the event loop. The services are locals of runProgram,
 * so they live exactly as long as the run.
 */
#include "shell/ui/program.h"

#include "core/ui/dialogforms.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "platform/ticks.h"
#include "platform/ui/printing.h"
#include "platform/ui/qtdialogs.h"
#include "shell/ui/frmmdimenu.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

namespace wf {

int runProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wrenfield"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Wrenfield: the office system of an appliance-repair service"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("install-folder"),
                                 QStringLiteral("The installation folder (default: the program's folder)."));
    // Ends the process here after --help or an unknown option, before any service or window
    // exists.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    const QString installFolder =
        QDir(args.isEmpty() ? QApplication::applicationDirPath() : args.constFirst()).absolutePath();

    // Declared before the window because env holds their addresses: locals are destroyed in
    // reverse order, so the window goes first while its services still exist.
    QtDialogHost dialogs;
    ProgramClock clock;
    TimerTickSource ticks;
    ProcessEnd ending;
    QtPrintService printing;
    PrcntGauge progress;
    Environment env{&dialogs, &clock, &ticks, &ending, &printing, &progress};
    registerDialogForms(dialogs);

    frmMDIMenu window(env, installFolder);
    dialogs.setDefaultParent(&window);
    window.show();
    return app.exec();
}

} // namespace wf
