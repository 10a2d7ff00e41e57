#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wf::test {

// A modem on the far side of a pseudo-terminal pair: the program opens
// devicePath() as its serial port; pump() reads the command lines written to it
// and answers each one "OK" while answering is on (nothing while it is off).
// Tests call pump() from the tick hook, so every virtual tick gives the modem a
// moment to read and answer.
class ScriptedModem {
public:
    ScriptedModem();
    ~ScriptedModem();
    ScriptedModem(const ScriptedModem&) = delete;
    ScriptedModem& operator=(const ScriptedModem&) = delete;

    QString devicePath() const { return path_; }
    bool isReady() const { return master_ >= 0; }

    // How many of the coming commands get an answer (-1: all of them).
    int answersLeft = -1;
    QByteArray answer = "\r\nOK\r\n";

    // Reads what arrived (waiting up to settleMs for more each time something
    // came) and answers each completed command line.
    void pump(int settleMs = 20);

    // Sends bytes to the program as the modem (its responses, the far side's lines).
    void send(const QByteArray& bytes);

    // Every command line received, without its carriage return.
    QList<QByteArray> commands() const { return commands_; }

private:
    int master_ = -1;
    QString path_;
    QByteArray pending_;
    QList<QByteArray> commands_;
};

} // namespace wf::test
