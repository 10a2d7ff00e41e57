#pragma once

#include "core/filenames.h"
#include "support/failing_server.h"
#include "support/scripted_dialogs.h"

#include <QFile>
#include <QString>

#include <cerrno>

namespace wf::test {

// A file server that stops answering just as an operation looks whether one of its files
// is there, and answers again by the time the clerk is asked anything. While it is down
// every call of the file layer under `folder` fails (FailingServer), and the file is
// moved aside, so that a plain existence test, which a share away answers with "no such
// file", says no as well. It goes down at the first look at the file (or at `goDown`) and
// comes back at the first call after a box has come up, or at `comeBack`. With
// `FileAlone` only the calls on the file fail, its folder answering (a moment in which
// the file alone cannot be reached).
class OutageAtTheLook {
public:
    enum Reach { WholeServer, FileAlone };
    OutageAtTheLook(const QString& folder, const QString& file, ScriptedDialogHost& dialogs, Reach reach = WholeServer,
                    int errnoValue = EIO)
        : server_(folder, errnoValue)
        , file_(file)
        , dialogs_(dialogs)
    {
        const QString name = nameOfPath(withForwardSlashes(file));
        server_.downFor = [this, name, reach](FileCall call, const QString& path) {
            const bool theFile = nameOfPath(withForwardSlashes(path)).compare(name, Qt::CaseInsensitive) == 0;
            if (state_ == State::Waiting && call == FileCall::Look && theFile)
                goDown();
            if (state_ == State::Down && dialogs_.transcript().size() > shownBefore_)
                comeBack();
            return state_ == State::Down && (reach == WholeServer || theFile);
        };
    }
    ~OutageAtTheLook() { comeBack(); }
    OutageAtTheLook(const OutageAtTheLook&) = delete;
    OutageAtTheLook& operator=(const OutageAtTheLook&) = delete;

    void goDown()
    {
        if (state_ == State::Down)
            return;
        state_ = State::Down;
        shownBefore_ = dialogs_.transcript().size();
        aside_ = QFile::exists(file_) && QFile::rename(file_, file_ + QStringLiteral(".away"));
    }
    void comeBack()
    {
        if (state_ != State::Down)
            return;
        state_ = State::Back;
        if (aside_)
            QFile::rename(file_ + QStringLiteral(".away"), file_);
        aside_ = false;
    }
    bool wentDown() const { return state_ != State::Waiting; }

private:
    enum class State { Waiting, Down, Back };
    FailingServer server_;
    QString file_;
    ScriptedDialogHost& dialogs_;
    State state_ = State::Waiting;
    qsizetype shownBefore_ = 0;
    bool aside_ = false;
};

} // namespace wf::test
