/*
 * Entry point: hands the arguments to RunWindowProgram and returns its exit code.
 */
#include "app/shell/WindowProgram.h"

int main(int argc, char *argv[])
{
    return RunWindowProgram(argc, argv);
}
