/*
 * Opens the database a command runs against and wraps its use. A --db file is opened directly and
 * bypasses the data folder; otherwise a --data-dir value is put in the environment before the
 * configured database is connected or its path looked up. WithDatabase turns database errors into
 * ExitDatabase and passes warnings to Err; BackupBeforeWriting copies the data folder's database
 * before a write.
 */
#include "cli/CliDatabase.h"

#include "data/UnitBVDir.h"
#include "data/UnitBackup.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

namespace cli {

namespace {

void UseDataDir(const Options& Opts) {
    if (Opts.DataDir) {
#ifdef _WIN32
        _putenv_s("BRASKVALLA_DATA_DIR", Opts.DataDir->c_str());
#else
        // The final argument 1 overwrites any value already in the environment, so --data-dir
        // takes precedence over the variable the tool was started with.
        setenv("BRASKVALLA_DATA_DIR", Opts.DataDir->c_str(), 1);
#endif
    }
}

} // namespace

std::unique_ptr<TDataModuleBVDBConnect> ConnectDatabase(const Options& Opts) {
    if (Opts.DbFile) {
        return TDataModuleBVDBConnect::OpenFile(*Opts.DbFile);
    }
    UseDataDir(Opts);
    return std::make_unique<TDataModuleBVDBConnect>();
}

std::string DatabasePathOf(const Options& Opts) {
    if (Opts.DbFile) {
        return *Opts.DbFile;
    }
    UseDataDir(Opts);
    return TDataModuleBVDBConnect::ConfiguredDatabasePath();
}

void BackupBeforeWriting(const Options& Opts) {
    // The backup folder holds the backups of the data folder's database
    // only, so that restoring the newest one never brings back another
    // database.
    if (Opts.DbFile) {
        return;
    }
    std::string Database;
    try {
        Database = DatabasePathOf(Opts);
    } catch (const EDatabaseError&) {
        return; // the connection reports it
    }
    std::error_code Ec;
    // The error_code form does not throw; a path that cannot be checked is treated like a missing
    // file, and a database not yet created has nothing to back up.
    if (!std::filesystem::exists(std::filesystem::path(Database), Ec)) {
        return;
    }
    try {
        // A failed backup is only a warning, and the caller goes on to write; when B.Made is false
        // nothing is printed.
        const TFolderBackup B = BackupIntoFolder(Database, BackupFolderOf(GetDataFolder()),
                                                 std::chrono::system_clock::now());
        if (B.Made) {
            *Opts.Err << "braskvalla-cli: backup of the database: " << B.Path << '\n';
        }
    } catch (const EBackupError& E) {
        *Opts.Err << "braskvalla-cli: warning: no backup was made before writing: " << E.what() << '\n';
    }
}

int WithDatabase(const Options& Opts, const std::function<int(TDataModuleBVDBConnect&)>& Body) {
    std::unique_ptr<TDataModuleBVDBConnect> Connection;
    try {
        Connection = ConnectDatabase(Opts);
    } catch (const EDatabaseError& E) {
        *Opts.Err << "braskvalla-cli: " << E.what() << '\n';
        return ExitDatabase;
    }
    if (!Connection->MigrationError().empty()) {
        *Opts.Err << "braskvalla-cli: warning: the migration script failed and was kept for the next start: "
                  << Connection->MigrationError() << '\n';
    }
    // The warnings come in a fixed order (migration error, each upgrade notice, migration notice),
    // and none of them stops the command.
    for (const std::string& N : Connection->UpgradeNotices()) {
        *Opts.Err << "braskvalla-cli: warning: " << N << '\n';
    }
    if (!Connection->MigrationNotice().empty()) {
        *Opts.Err << "braskvalla-cli: warning: " << Connection->MigrationNotice() << '\n';
    }
    try {
        // Only EDatabaseError is turned into an exit code here, reported with the database's path;
        // EUsage and any other exception from Body passes on to the caller.
        return Body(*Connection);
    } catch (const EDatabaseError& E) {
        *Opts.Err << "braskvalla-cli: database '" << Connection->DatabasePath() << "': " << E.what() << '\n';
        return ExitDatabase;
    }
}

} // namespace cli
