/*
 * Hands the command line to wf::runProgram and exits with its result.
 */
#include "program/ui/program.h"

int main(int argc, char** argv)
{
    return wf::runProgram(argc, argv);
}
