// The report command. Rendering the report needs Qt, which the other
// commands do without: the report executable (braskvalla-report) runs the
// command in its own process (ReportCommand), and braskvalla-cli registers
// ReportProcessCommand, which hands the command to that executable, so that
// braskvalla-cli loads no Qt library.
#pragma once

#include "cli/CliCommand.h"

#include <filesystem>

namespace cli {

inline constexpr const char* kReportExecutableName = "braskvalla-report";
inline constexpr const char* kReportSynopsis = "ID --pdf FILE [--layout FILE]   the building report as PDF";

// Renders the report in this process (links Qt; the report executable's).
extern const Command ReportCommand;
// Runs the report executable with the same options and arguments, passing
// on its output and its exit code; a missing executable or one that ends
// by a signal is a file error (3).
extern const Command ReportProcessCommand;

// The report executable: beside the running program, or in
// ../libexec/braskvalla/ from it (as installed); empty when there is none.
std::filesystem::path ReportExecutable();

} // namespace cli
