#pragma once

#include "core/station.h"
#include "platform/clock.h"
#include "platform/ending.h"
#include "platform/environment.h"
#include "platform/ticks.h"
#include "support/qt_printers.h"
#include "support/recording_canvas.h"
#include "support/recording_progress.h"
#include "support/scripted_dialogs.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace wf::test {

// A fresh station for one test, in a temporary folder:
//   install/            the install folder (holds wrenfeld.ini)
//   local/              the local root, with LclData/ and CstmrDbs/
//   server/             the file-server drive, with Wf/Netdata, Wf/Email, Wf/OldMail, Wf/InvcClms
// A second station made with TestStation(first) has its own install folder, local
// root, dialogs, clock and ticks but shares the first one's server drive.
class TestStation {
public:
    TestStation();
    explicit TestStation(TestStation& sharesServerWith);
    TestStation(const TestStation&) = delete;
    TestStation& operator=(const TestStation&) = delete;

    QString root() const { return root_; }
    QString installFolder() const { return root_ + QStringLiteral("/install"); }
    QString localRoot() const { return root_ + QStringLiteral("/local"); }
    QString localDataFolder() const { return localRoot() + QStringLiteral("/LclData"); }
    QString cstmrDbaseFolder() const { return localRoot() + QStringLiteral("/CstmrDbs"); }
    QString serverRoot() const { return server_; }
    QString netDataFolder() const { return server_ + QStringLiteral("/Wf/Netdata"); }
    QString emailFolder() const { return server_ + QStringLiteral("/Wf/Email"); }
    QString oldMailFolder() const { return server_ + QStringLiteral("/Wf/OldMail"); }
    QString invcClmsFolder() const { return server_ + QStringLiteral("/Wf/InvcClms"); }

    // Writes a file (bytes as given) under the station's root; returns its path.
    QString writeFile(const QString& relativePath, const QByteArray& bytes) const;
    QByteArray readFile(const QString& path) const;

    ScriptedDialogHost dialogs;
    ProgramClock clock;
    ManualTickSource ticks{&clock};
    TestProgramEnd ending;
    RecordingPrintService printing;
    RecordingProgressGauge progress;
    Environment env{&dialogs, &clock, &ticks, &ending, &printing, &progress};

    // The drive letter the station's server drive is mounted as.
    static QString serverDriveLetter() { return QStringLiteral("F:"); }
    // How the station's drive letter and fixed local root map onto these folders.
    StationConfig stationConfig() const;
    // A ready station over these folders: server drive "F:" at serverRoot(), the
    // local root at localRoot(), map-set code "TEST" as in its wrenfeld.ini, folders
    // and data-file paths built. Made on first use.
    Station& station();

    // The moment every test station's program clock starts at: a Wednesday morning.
    static QDateTime startMoment();

private:
    void makeFolders();
    std::unique_ptr<QTemporaryDir> temp_;
    QString root_;
    QString server_;
    std::unique_ptr<Station> station_;
};

} // namespace wf::test
