/*
 * Prepares the configured database before the main window opens, in a fixed order. OfferFirstStart
 * may fill a missing data folder, or create the folder's own missing database from the shipped
 * data. The configured file is then checked, and a damaged one may be replaced by the newest
 * backup that passes the check. A sound or restored database is then backed up into the data
 * folder's backup folder. Only a failed install, a refused or failed restore, or the lack of a
 * usable backup stops the start; the connection is left to report a missing or unreadable database
 * or connection file.
 */
#include "ui/DatabaseStart.h"

#include "data/InstallData.h"
#include "data/UnitBVDBConnect.h"
#include "data/UnitBVDir.h"
#include "db/Database.h"
#include "ui/MessageBox.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString Native(const std::string& Path) { return QString::fromStdString(Path); }

// Uses symlink_status, so a link whose target is gone still counts as taken; any error, such as a
// permission problem, counts as not taken.
bool PathTaken(const fs::path& Path) {
    std::error_code Ec;
    const fs::file_status St = fs::symlink_status(Path, Ec);
    return !Ec && St.type() != fs::file_type::not_found;
}

// Compares lexically only, without touching the disk: "data/./bv.db", "data/x/../bv.db" and
// "data/bv.db" match, but a path through a symbolic link does not match its target.
bool SamePath(const std::string& A, const std::string& B) {
    return fs::path(A).lexically_normal() == fs::path(B).lexically_normal();
}

// Step 1. False, with Error, when filling the folder failed.
bool OfferFirstStart(QString& Error) {
    const std::string Folder = GetDataFolder();
    QString Question;
    // A missing data folder is offered whole; otherwise only a missing database at the design-time
    // default path is offered, and both questions lead to the same InstallData call on the folder.
    if (!PathTaken(fs::path(Folder))) {
        Question = QStringLiteral("Datamappen %1 finns inte.\n\nVill du skapa den nu med databasen och de filer som "
                                  "levereras med Braskvalla?\n\nNej avslutar Braskvalla.")
                       .arg(Native(Folder));
    } else {
        std::string Database;
        try {
            Database = TDataModuleBVDBConnect::ConfiguredDatabasePath();
        } catch (const EDatabaseError&) {
            return true; // the connection names the connection file and the cause
        }
        // Only the data folder's own database is made; one the connection
        // file names elsewhere may lie on a share that is not there now.
        if (PathTaken(fs::path(Database)) || !SamePath(Database, TDataModuleBVDBConnect::DesignTimeDefaultPath())) {
            return true;
        }
        Question = QStringLiteral("Databasen %1 finns inte.\n\nVill du skapa den nu med de data som levereras med "
                                  "Braskvalla?\n\nNej avslutar Braskvalla.")
                       .arg(Native(Database));
    }
    // Any answer but Yes returns true with nothing made; the later steps then find the folder or
    // database missing and leave it to the connection.
    if (TMessageBox::Ask(nullptr, Question) != TMessageBox::Yes) {
        return true;
    }
    try {
        // The progress callback ignores each message; an EInstall becomes the Error text and
        // false, which stops the start.
        bvdata::InstallData(Folder, [](const std::string&) {});
    } catch (const bvdata::EInstall& E) {
        Error = QStringLiteral("Braskvalla kunde inte skapa datamappen %1:\n%2").arg(Native(Folder), QString::fromUtf8(E.what()));
        return false;
    }
    return true;
}

// Step 2 for a damaged database. False ends the start.
bool OfferRestore(const std::string& Database, const TDatabaseCheck& Check, TBackupTime Now, QString& Error) {
    const std::string Folder = BackupFolderOf(GetDataFolder());
    const std::optional<TBackupFile> Backup = NewestSoundBackup(Folder);
    if (!Backup) {
        Error = QStringLiteral("Databasen %1 är skadad och öppnas inte:\n%2\n\nI %3 finns ingen säkerhetskopia som "
                               "klarar kontrollen.\n\nFlytta undan den skadade filen och skapa en ny databas med\n"
                               "    braskvalla-cli install-data\neller återställ en annan kopia med\n"
                               "    braskvalla-cli restore FIL\noch starta Braskvalla igen.")
                    .arg(Native(Database), Native(Check.Problem), Native(Folder));
        return false;
    }
    const QString Question =
        QStringLiteral("Databasen %1 är skadad och öppnas inte:\n%2\n\nVill du återställa den senaste "
                       "säkerhetskopian som klarar kontrollen?\n    %3\nDen skadade filen tas inte bort utan "
                       "behålls bredvid under ett nytt namn.\n\nNej avslutar Braskvalla.")
            .arg(Native(Database), Native(Check.Problem), Native(Backup->Path));
    if (TMessageBox::Ask(nullptr, Question, TMessageBox::Warning) != TMessageBox::Yes) {
        Error.clear();
        return false;
    }
    try {
        // The damaged file is not deleted; RestoreDatabase reports in KeptAs the name it was kept
        // under beside the restored one.
        const TRestore R = RestoreDatabase(Backup->Path, Database, Now);
        TMessageBox::Inform(nullptr,
                            QStringLiteral("Databasen %1 har återställts från säkerhetskopian\n    %2\nDet som "
                                           "ändrats efter säkerhetskopian finns inte med.\n\nDen skadade filen "
                                           "finns kvar som\n    %3")
                                .arg(Native(Database), Native(Backup->Path), Native(R.KeptAs)),
                            TMessageBox::Information);
    } catch (const EBackupError& E) {
        Error = QStringLiteral("Säkerhetskopian %1 kunde inte återställas:\n%2")
                    .arg(Native(Backup->Path), QString::fromUtf8(E.what()));
        return false;
    }
    return true;
}

} // namespace

bool PrepareDatabaseAtStart(TBackupTime Now, QString& Error) {
    if (!OfferFirstStart(Error)) {
        return false;
    }
    std::string Database;
    try {
        // The configured path is read here again because OfferFirstStart may have just created the
        // database; a throw leaves the report to the connection, as in OfferFirstStart.
        Database = TDataModuleBVDBConnect::ConfiguredDatabasePath();
    } catch (const EDatabaseError&) {
        return true;
    }
    const TDatabaseCheck Check = CheckDatabaseFile(Database);
    if (Check.State == TDatabaseCheck::Damaged) {
        if (!OfferRestore(Database, Check, Now, Error)) {
            return false;
        }
    } else if (Check.State != TDatabaseCheck::Sound) {
        // Missing or not readable: the connection says so, as it always did.
        return true;
    }
    try {
        // Reached only with a database that passed the check or was just restored; the restored
        // file is backed up without a second check, and a failed backup only informs and still
        // returns true.
        BackupIntoFolder(Database, BackupFolderOf(GetDataFolder()), Now);
    } catch (const EBackupError& E) {
        TMessageBox::Inform(nullptr, QStringLiteral("Databasen kunde inte säkerhetskopieras:\n%1\n\nBraskvalla "
                                                    "fortsätter utan ny säkerhetskopia.")
                                         .arg(QString::fromUtf8(E.what())));
    }
    return true;
}
