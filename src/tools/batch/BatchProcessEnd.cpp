/*
 * Flushes stdout and stderr, then ends at once through std::_Exit, skipping exit handlers and
 * destructors.
 */
#include "tools/batch/BatchProcessEnd.h"

#include <cstdio>
#include <cstdlib>

void EndBatchProcess(int exitCode)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(exitCode);
}
