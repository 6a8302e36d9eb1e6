/*
 * Gathers the tool's commands into one table: the built-in commands, defined as constant objects
 * in other files, followed by any added at run time through RegisterCommand. PlainArgs is the
 * shared check used by a command that takes no options of its own.
 */
#include "cli/CliCommand.h"

namespace cli {

extern const Command InitDbCommand;      // CmdData.cpp
extern const Command InstallDataCommand; // CmdData.cpp
extern const Command ListCommand;        // CmdList.cpp
extern const Command CalcCommand;        // CmdCalc.cpp
extern const Command ShowCommand;        // CmdCalc.cpp
extern const Command BalanceCommand;     // CmdBalance.cpp
extern const Command CompareCommand;     // CmdBalance.cpp
extern const Command ExportCommand;          // CmdExchange.cpp
extern const Command ImportCommand;          // CmdExchange.cpp
extern const Command ExportMaterialsCommand; // CmdExchange.cpp
extern const Command ImportMaterialsCommand; // CmdExchange.cpp
extern const Command ImportClimateCommand;   // CmdClimate.cpp
extern const Command BackupCommand;          // CmdBackup.cpp
extern const Command CheckCommand;           // CmdBackup.cpp
extern const Command RestoreCommand;         // CmdBackup.cpp

namespace {
// A function-local static, so the list is constructed on first use, even when RegisterCommand is
// called from another file's static initialiser.
std::vector<Command>& Registered() {
    static std::vector<Command> R;
    return R;
}
} // namespace

// Keeps the arguments that are not options, in order. "--" ends the options and is itself dropped,
// and a lone "-" counts as plain. Example: {"a", "--", "-x"} gives {"a", "-x"}, while {"-x"}
// raises EUsage naming Command.
std::vector<std::string> PlainArgs(const std::string& Command, const std::vector<std::string>& Args) {
    std::vector<std::string> Plain;
    bool Options = true;
    for (const std::string& S : Args) {
        if (Options && S == "--") {
            Options = false;
        } else if (Options && S.size() > 1 && S[0] == '-') {
            throw EUsage(Command + ": unknown option " + S);
        } else {
            Plain.push_back(S);
        }
    }
    return Plain;
}

void RegisterCommand(const Command& C) { Registered().push_back(C); }

const std::vector<Command>& Commands() {
    static std::vector<Command> Table;
    // The table is rebuilt on every call: the built-in commands in this fixed order, then the
    // registered ones in the order they were registered.
    Table = {
        InitDbCommand,
        InstallDataCommand,
        ListCommand,
        CalcCommand,
        ShowCommand,
        BalanceCommand,
        CompareCommand,
        ExportCommand,
        ImportCommand,
        ExportMaterialsCommand,
        ImportMaterialsCommand,
        ImportClimateCommand,
        BackupCommand,
        CheckCommand,
        RestoreCommand,
    };
    Table.insert(Table.end(), Registered().begin(), Registered().end());
    return Table;
}

} // namespace cli
