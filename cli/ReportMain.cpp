// braskvalla-report: the report command of braskvalla-cli in a process of
// its own, with Qt. braskvalla-cli runs it with its own options and
// arguments ("--db FILE report ID --pdf FILE"); it takes every command of
// the tool, so it can be run by hand the same way.
#include "cli/CliCommand.h"
#include "cli/CmdReport.h"

#include <iostream>

int main(int argc, char** argv) {
    cli::RegisterCommand(cli::ReportCommand);
    std::vector<std::string> Args(argv + 1, argv + argc);
    return cli::Main(Args, std::cout, std::cerr);
}
