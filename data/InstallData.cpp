/*
 * Fills a data folder, creating it when absent, by running a fixed list of steps: the database,
 * the connection file and the shipped files. Each step adds only what is missing and returns a
 * line for Report. Failures from database creation and from file writing are rethrown as EInstall
 * with a kind. A throw stops the remaining steps and leaves what was already made.
 */
#include "data/InstallData.h"

#include "data/DistFiles.h"

#include "data/UnitInitDB.h"
#include "db/FileIO.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace bvdata {

namespace {

// SqlError maps to DatabaseError, and every other kind to FileError.
EInstall::TKind KindOf(const ECreateDatabase& E) {
    return E.Kind() == ECreateDatabase::SqlError ? EInstall::DatabaseError : EInstall::FileError;
}

// symlink_status counts a dangling link as present, so it is kept rather than written through. A
// status error counts as absent.
bool Exists(const fs::path& P) {
    std::error_code Ec;
    const fs::file_status St = fs::symlink_status(P, Ec);
    return !Ec && St.type() != fs::file_type::not_found;
}

// Writes Text to Target, which must not exist, as every file is written
// (WriteFileAtomically).
void WriteNewFile(const fs::path& Target, const std::string& Text) {
    try {
        WriteFileAtomically(Target.string(), Text, TWriteMode::CreateNew);
    } catch (const EFileError& E) {
        // Callers see a single exception type, EInstall.
        throw EInstall(EInstall::FileError, E.what());
    }
}

// The parts of an installed data folder. Each step looks at the folder,
// adds what is missing, never replaces what is there, and returns a line
// saying what it did.
struct TInstallStep {
    std::string (*Run)(const fs::path& Folder);
};

const char* const DatabaseFileName = "bvdb.s3db";
const char* const ConnectionFileName = "dbconnection";
#ifdef _WIN32
const char* const LineEnd = "\r\n";
#else
const char* const LineEnd = "\n";
#endif

// An existing database is kept whatever it holds.
std::string InstallDatabase(const fs::path& Folder) {
    const fs::path Db = Folder / DatabaseFileName;
    if (Exists(Db)) {
        return "Kept the existing database " + Db.string();
    }
    try {
        CreateDatabase(Db.string());
    } catch (const ECreateDatabase& E) {
        throw EInstall(KindOf(E), E.what());
    }
    return "Created the database " + Db.string();
}

std::string InstallConnectionFile(const fs::path& Folder) {
    const fs::path File = Folder / ConnectionFileName;
    if (Exists(File)) {
        return "Kept the existing connection file " + File.string();
    }
    const fs::path Db = Folder / DatabaseFileName;
    // The connection file holds the absolute database path and a platform line end. It is written
    // even when the database step kept an existing file.
    WriteNewFile(File, Db.string() + LineEnd);
    return "Created the connection file " + File.string() + " naming " + Db.string();
}

// The shipped files (the report layout), each unless one is there.
std::string InstallDistFiles(const fs::path& Folder) {
    std::string Lines;
    for (const TDistFile& F : ShippedDistFiles()) {
        const fs::path Target = Folder / fs::path(F.Path);
        // Lines are joined with '\n', so one Report call may carry several lines. With no shipped
        // files, Report receives an empty string.
        if (!Lines.empty()) {
            Lines += '\n';
        }
        if (Exists(Target)) {
            Lines += "Kept the existing " + Target.string();
            continue;
        }
        std::error_code Ec;
        // A shipped file's path may include subfolders, which must exist before it is written.
        fs::create_directories(Target.parent_path(), Ec);
        if (Ec) {
            throw EInstall(EInstall::FileError, "Cannot create the folder " + Target.parent_path().string() + ": " + Ec.message());
        }
        WriteNewFile(Target, F.Content);
        Lines += "Created " + Target.string();
    }
    return Lines;
}

// The database comes first; the connection file names it, and a throw in any step skips those
// after it.
const TInstallStep InstallSteps[] = {
    {InstallDatabase},
    {InstallConnectionFile},
    {InstallDistFiles},
};

} // namespace

void InstallData(const std::string& Dir, const std::function<void(const std::string&)>& Report) {
    std::error_code Ec;
    // A relative Dir resolves against the current directory, so report lines and the connection
    // file hold a full path.
    const fs::path Folder = fs::absolute(fs::path(Dir), Ec);
    if (Ec) {
        throw EInstall(EInstall::FileError, "Cannot resolve the folder " + Dir + ": " + Ec.message());
    }
    if (Exists(Folder)) {
        // Anything other than a folder at Dir is refused instead of replaced.
        if (!fs::is_directory(Folder, Ec)) {
            throw EInstall(EInstall::FileError, Folder.string() + " exists and is not a folder");
        }
    } else {
        fs::create_directories(Folder, Ec);
        if (Ec) {
            throw EInstall(EInstall::FileError, "Cannot create the data folder " + Folder.string() + ": " + Ec.message());
        }
        Report("Created the data folder " + Folder.string());
    }
    for (const TInstallStep& Step : InstallSteps) {
        Report(Step.Run(Folder));
    }
}

} // namespace bvdata
