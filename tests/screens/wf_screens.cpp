// Takes the README's pictures: starts the program on a copy of the sample installation
// (made by scripts/run-sample --copy), presses the keys a clerk would and saves what
// the screen shows as PNG files.
//
//   wf_screens INSTALL-FOLDER OUTPUT-FOLDER
//
// Run it on a display (scripts/screens starts a virtual one); the day of the copy is
// read from its sample-copied file, and the program's clock stands at 9:30 that day.

#include "support/sample_program.h"

#include "callsheets/ui/callsheetwindows.h"
#include "callsheets/ui/frmcallsheet.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>

namespace {

using wf::test::SampleProgram;

// Lets the window system draw what the keys changed.
void settleFor(int ms = 400)
{
    QTest::qWait(ms);
    SampleProgram::settle();
}

bool grab(const QString& folder, const char* name, const QWidget& main)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = main.frameGeometry().intersected(screen->geometry());
    const QPixmap picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const QString path = QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    if (picture.isNull() || !picture.save(path, "PNG", 9)) {
        std::fprintf(stderr, "could not save %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (target)
        QTest::keyClick(target, key, modifiers);
    settleFor();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: wf_screens INSTALL-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    const QString install = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QFile copied(QDir(install).filePath(QStringLiteral("sample-copied")));
    const QDate day = copied.open(QIODevice::ReadOnly) ? QDate::fromString(QString::fromLatin1(copied.readAll()).trimmed(), Qt::ISODate)
                                                       : QDate();
    if (!day.isValid() || !QDir().mkpath(output)) {
        std::fprintf(stderr, "%s is no copy of the sample (no sample-copied day)\n", argv[1]);
        return 2;
    }

    int failures = 0;
    {
        SampleProgram program(install, QDateTime(day, QTime(9, 30)));
        // What the program asks on the way is answered as a clerk in a hurry would.
        program.dialogs.setFallback([](const wf::DialogRequest& request) -> wf::DialogReply {
            std::fprintf(stderr, "answered: %s\n", qPrintable(request.text.left(80)));
            return wf::DialogReply{int(wf::Answer::Ok), QString(), true};
        });
        if (!program.start())
            return 1;
        QWidget& main = *program.window;
        main.move(0, 0);
        main.activateWindow();
        settleFor(1000);

        // The main window with this morning's call sheets.
        if (wf::frmCallSheet* sheet = program.callsheets().window(1))
            sheet->txtBox[0]->setFocus(Qt::OtherFocusReason);
        settleFor();
        // The first page of the morning's calls.
        press(Qt::Key_PageUp, Qt::ControlModifier);
        failures += !grab(output, "callsheets", main);

        // A job in the jobs-current window (F7 shows the newest); Escape closes it.
        press(Qt::Key_F7);
        failures += !grab(output, "job", main);
        for (int i = 0; i < 4 && SampleProgram::loaded(QStringLiteral("frmWipReview")); ++i)
            press(Qt::Key_Escape);
        press(Qt::Key_F1);

        // The dispatch map with the day's dispatches.
        press(Qt::Key_F5);
        settleFor(600);
        failures += !grab(output, "map", main);
        press(Qt::Key_Escape);
        press(Qt::Key_F1);

        // The parts request window on the sample's first request (Alt-F8).
        press(Qt::Key_F8, Qt::AltModifier);
        failures += !grab(output, "parts-request", main);
        press(Qt::Key_Escape);
        press(Qt::Key_F1);

        // The post-dispatch report's first question.
        press(Qt::Key_F7, Qt::AltModifier);
        failures += !grab(output, "report", main);
    }
    return failures == 0 ? 0 : 1;
}
