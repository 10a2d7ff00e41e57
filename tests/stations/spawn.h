#pragma once

#include <QByteArray>

#include <unistd.h>

#include <vector>

namespace wf::stations {

// Starts args[0] with the given arguments in a child process, without a shell; gives
// the child's pid (the child ends with 127 when the program cannot be started).
inline pid_t spawnProgram(std::vector<QByteArray> args)
{
    std::vector<char*> argv;
    for (QByteArray& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

} // namespace wf::stations
