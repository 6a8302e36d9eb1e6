// init-db and install-data: a new database, and a data folder filled with
// what the application needs to start.
#include "cli/CliCommand.h"
#include "data/InstallData.h"

#include "data/UnitBVDir.h"
#include "data/UnitInitDB.h"

#include <filesystem>
#include <ostream>

namespace fs = std::filesystem;

namespace cli {

namespace {

// Only an SQL failure counts as a database error. Every other kind of ECreateDatabase gives
// ExitFile.
int ExitCodeOf(const ECreateDatabase& E) {
    return E.Kind() == ECreateDatabase::SqlError ? ExitDatabase : ExitFile;
}

int RunInitDb(const Options& Opts, const std::vector<std::string>& Args) {
    if (Args.size() != 1) {
        throw EUsage("init-db needs exactly one argument, the new database file");
    }
    try {
        CreateDatabase(Args[0]);
    } catch (const ECreateDatabase& E) {
        *Opts.Err << "braskvalla-cli: " << E.what() << '\n';
        return ExitCodeOf(E);
    }
    *Opts.Out << "Created the database " << Args[0] << '\n';
    return ExitOk;
}

int RunInstallData(const Options& Opts, const std::vector<std::string>& Args) {
    if (Args.size() > 1) {
        throw EUsage("install-data takes at most one argument, the data folder");
    }
    if (Opts.DbFile) {
        throw EUsage("install-data fills a data folder; --db does not apply");
    }
    // DIR and --data-dir together are refused only when they differ. fs::path compares lexically,
    // so "data" and "./data" count as different.
    if (Args.size() == 1 && Opts.DataDir && fs::path(Args[0]) != fs::path(*Opts.DataDir)) {
        throw EUsage("install-data: the folder is given twice, as DIR and as --data-dir");
    }
    // The folder comes from DIR first, then --data-dir, then GetDataFolder().
    std::string Dir;
    if (!Args.empty()) {
        Dir = Args[0];
    } else if (Opts.DataDir) {
        Dir = *Opts.DataDir;
    } else {
        Dir = GetDataFolder();
    }
    if (Dir.empty()) {
        throw EUsage("install-data: the data folder name is empty");
    }
    try {
        // Each progress line from InstallData is written to Out as it comes.
        bvdata::InstallData(Dir, [&](const std::string& Line) { *Opts.Out << Line << '\n'; });
    } catch (const bvdata::EInstall& E) {
        *Opts.Err << "braskvalla-cli: " << E.what() << '\n';
        // A DatabaseError gives ExitDatabase and every other EInstall kind gives ExitFile.
        return E.Kind() == bvdata::EInstall::DatabaseError ? ExitDatabase : ExitFile;
    }
    return ExitOk;
}

} // namespace

// These extern declarations give the two const descriptors external linkage so other translation
// units can reach them.
extern const Command InitDbCommand;
extern const Command InstallDataCommand;

const Command InitDbCommand = {"init-db", "FILE  new database with schema and predefined data", RunInitDb};
const Command InstallDataCommand = {
    "install-data", "[DIR]  create the data folder if absent and fill it (never replaces a database)",
    RunInstallData};

} // namespace cli
