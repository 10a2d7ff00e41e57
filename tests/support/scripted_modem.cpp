/*
 * Plays a modem on the master end of a pseudo-terminal, cutting what arrives into commands at each
 * carriage return. If the terminal cannot be set up, master_ stays -1 and both send and pump do
 * nothing.
 */
#include "support/scripted_modem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace wf::test {

ScriptedModem::ScriptedModem()
{
    // Non-blocking, so a read or write with nothing to do returns at once instead of hanging the
    // test.
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0)
        return;
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        ::close(master_);
        master_ = -1;
        return;
    }
    path_ = QString::fromLocal8Bit(ptsname(master_));
}

ScriptedModem::~ScriptedModem()
{
    if (master_ >= 0)
        ::close(master_);
}

void ScriptedModem::send(const QByteArray& bytes)
{
    if (master_ < 0)
        return;
    const ssize_t written = ::write(master_, bytes.constData(), size_t(bytes.size()));
    (void)written;
}

void ScriptedModem::pump(int settleMs)
{
    if (master_ < 0)
        return;
    for (;;) {
        pollfd p{master_, POLLIN, 0};
        // Nothing to read, or the far side is closed (the pty then reports an error).
        if (poll(&p, 1, settleMs) <= 0 || !(p.revents & POLLIN))
            return;
        char buffer[256];
        const ssize_t n = ::read(master_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        pending_.append(buffer, n);
        qsizetype end;
        // An unfinished command waits for a later pump: "ATZ\rAT" records "ATZ" and keeps "AT".
        while ((end = pending_.indexOf('\r')) >= 0) {
            commands_.append(pending_.left(end));
            pending_.remove(0, end + 1);
            // With 2, two commands are answered and the rest meet silence; a negative count never
            // runs down.
            if (answersLeft != 0) {
                if (answersLeft > 0)
                    --answersLeft;
                const ssize_t written = ::write(master_, answer.constData(), size_t(answer.size()));
                (void)written;
            }
        }
    }
}

} // namespace wf::test
