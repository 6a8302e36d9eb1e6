// braskvalla-cli: every command in this process, but the report, which the
// report executable renders (it needs Qt; this program loads none).
#include "cli/CliCommand.h"
#include "cli/CmdReport.h"

#include <iostream>

int main(int argc, char** argv) {
    cli::RegisterCommand(cli::ReportProcessCommand);
    std::vector<std::string> Args(argv + 1, argv + argc);
    return cli::Main(Args, std::cout, std::cerr);
}
