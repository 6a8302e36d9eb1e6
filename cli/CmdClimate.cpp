// import-climate: a climate profile from an EPW weather file into the
// archive of climate profiles, under the file's city or the name given.
#include "cli/CliDatabase.h"
#include "climate/ClimateProfile.h"
#include "climate/EpwFile.h"
#include "data/UnitClimateArchive.h"

#include <ostream>

namespace cli {

namespace {

// File is the EPW path. An absent Name means the file's city names the profile. Replace allows
// overwriting a profile with a taken name.
struct TClimateArgs {
    std::string File;
    std::optional<std::string> Name;
    bool Replace = false;
};

// "--" ends the options, so every later argument is taken as FILE even when it starts with '-'.
// "--name" takes the next argument whatever it is, and "--name=X" takes everything after its seven
// characters. A lone "-" counts as FILE, not as an option.
TClimateArgs ParseClimateArgs(const std::vector<std::string>& Args) {
    const std::string Command = "import-climate";
    TClimateArgs A;
    bool HaveFile = false;
    bool Plain = false;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& S = Args[I];
        if (!Plain && S == "--") {
            Plain = true;
        } else if (!Plain && S == "--replace") {
            A.Replace = true;
        } else if (!Plain && (S == "--name" || S.rfind("--name=", 0) == 0)) {
            if (A.Name) {
                throw EUsage(Command + ": --name given twice");
            }
            if (S == "--name") {
                if (I + 1 >= Args.size()) {
                    throw EUsage(Command + ": --name needs a value");
                }
                A.Name = Args[++I];
            } else {
                A.Name = S.substr(7);
            }
        } else if (!Plain && S.size() > 1 && S[0] == '-') {
            throw EUsage(Command + ": unknown option " + S);
        } else {
            if (HaveFile) {
                throw EUsage(Command + " takes one FILE");
            }
            A.File = S;
            HaveFile = true;
        }
    }
    if (!HaveFile) {
        throw EUsage(Command + " needs a FILE (an EPW weather file)");
    }
    // A bad --name becomes a usage error here, before the file is read. The checked name returned
    // by CheckClimateName replaces the one given.
    if (A.Name) {
        try {
            A.Name = CheckClimateName(*A.Name);
        } catch (const EClimateName& E) {
            throw EUsage(Command + ": --name: " + E.what());
        }
    }
    return A;
}

int RunImportClimate(const Options& Opts, const std::vector<std::string>& Args) {
    const TClimateArgs A = ParseClimateArgs(Args);
    // The file is read and computed before the database is touched: a file
    // that is refused leaves the database as it was.
    TClimateProfile Profile;
    try {
        // Any EEpwError while reading or converting the file gives ExitFile, with nothing stored.
        Profile = ClimateProfileFromEpw(ReadEpwFile(A.File), A.File);
    } catch (const EEpwError& E) {
        *Opts.Err << "braskvalla-cli: " << A.File << ": " << E.what() << " (nothing stored)\n";
        return static_cast<int>(ExitFile);
    }
    std::string Name;
    try {
        // For --name the name passes this check a second time. For the file's city this is its
        // first check, so a city that is not a valid name asks for --name.
        Name = CheckClimateName(A.Name ? *A.Name : Profile.Name);
    } catch (const EClimateName& E) {
        *Opts.Err << "braskvalla-cli: " << A.File << ": the file's city cannot name the profile (" << E.what()
                  << "); give --name NAME (nothing stored)\n";
        return static_cast<int>(ExitFile);
    }
    // Prints the name StoreClimateProfile returns. A taken name without --replace gives ExitFile.
    return WithDatabase(Opts, [&](TDataModuleBVDBConnect& Connection) {
        try {
            *Opts.Out << StoreClimateProfile(Connection.ZConnectionBVDB(), Profile, Name, A.Replace) << '\n';
        } catch (const EClimateNameTaken& E) {
            *Opts.Err << "braskvalla-cli: a climate profile named " << E.Existing()
                      << " already exists (replace it with --replace, or choose another name with --name NAME); "
                         "nothing stored\n";
            return static_cast<int>(ExitFile);
        }
        return static_cast<int>(ExitOk);
    });
}

} // namespace

// The extern declaration gives this const descriptor external linkage so the command table can
// refer to it.
extern const Command ImportClimateCommand;
const Command ImportClimateCommand = {
    "import-climate",
    "FILE.epw [--name NAME] [--replace]\n"
    "      store a climate profile computed from an EPW weather file (8760 hourly\n"
    "      lines): the months' mean temperature and global irradiation, and the\n"
    "      walls' irradiation by the isotropic sky. The name is the file's city\n"
    "      unless --name gives one; a taken name is refused (exit 3) unless\n"
    "      --replace. Prints the stored profile's name. A file that cannot be read\n"
    "      is one message naming the line and the field, exit 3, nothing stored.",
    RunImportClimate};

} // namespace cli
