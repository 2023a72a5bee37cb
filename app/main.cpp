/*
 * Passes the process arguments to RunCommandLine and returns its exit code.
 */
#include "app/CommandLine.h"

int main(int argc, char** argv) { return gw::RunCommandLine(argc, argv); }
