/*
 * Imports the buildings of a building file into the database behind the data module and reports
 * what became of each one. ImportBuildingFile reads the file's bytes and hands them to
 * ImportBuildings, which runs one TImporter over them. Run reads the records one by one, drives
 * the notifier's progress and abort check, and passes each readable building to
 * StoreWithConflictHandling. That method lets FConflict, which is kept across all buildings of the
 * import, choose to store, replace, skip or cancel; Replace deletes the old building and stores
 * the new one in one transaction. A failing look-up, delete or store becomes that building's
 * Failed outcome with a warning, while what the dialogs raise ends the import.
 */
#include "exchange/UnitImport.h"

#include "db/FileIO.h"
#include "exchange/UnitBuildingFile.h"

#include <algorithm>
#include <exception>

// Sums Count, not the number of outcomes, because one Unreadable outcome can stand for several
// buildings.
int TImportResult::CountOf(TImportOutcomeKind Kind) const {
    int N = 0;
    for (const TImportOutcome& O : Outcomes)
        if (O.Kind == Kind)
            N += O.Count;
    return N;
}

namespace {

class TImporter {
public:
    TImporter(TDataModuleExportBuilding& M, IImportDialogs& Dialogs, IImportNotifier& Notifier)
        : FM(M), FDialogs(Dialogs), FNotifier(Notifier) {}

    TImportResult Run(std::span<const uint8_t> Bytes);

private:
    void StoreWithConflictHandling(TExpBuilding2& B, TImportOutcome& Out);
    void Replace(TExpBuilding2& B, const TFoundBuilding& Existing, TImportOutcome& Out);
    void Fail(TImportOutcome& Out, const std::string& Warning, const std::exception& Cause);
    void Report(TImportResult& R, TImportOutcome Out);

    TDataModuleExportBuilding& FM;
    IImportDialogs& FDialogs;
    IImportNotifier& FNotifier;
    // Lives for the whole import, so the conflict decision is carried from one building to the
    // next; it starts at AskAgain.
    TConflictAnswer FConflict{TConflictAnswer::AskAgain};
};

void TImporter::Report(TImportResult& R, TImportOutcome Out) {
    FNotifier.BuildingHandled(Out);
    R.Outcomes.push_back(std::move(Out));
}

// Records the exception's message as the reason and whether it was an EDatabaseError, then shows
// Warning to the user.
void TImporter::Fail(TImportOutcome& Out, const std::string& Warning, const std::exception& Cause) {
    Out.Kind = TImportOutcomeKind::Failed;
    Out.Reason = Cause.what();
    Out.DatabaseError = dynamic_cast<const EDatabaseError*>(&Cause) != nullptr;
    FDialogs.Warning(Warning);
}

TImportResult TImporter::Run(std::span<const uint8_t> Bytes) {
    TImportResult R;
    std::optional<TBuildingFileReader> Reader;
    try {
        Reader.emplace(Bytes);
    } catch (const EStreamError& E) {
        // Not a building file, a broken first record or a newer version:
        // refused before anything is shown or stored.
        return RefusedImport<TImportResult>(FDialogs, E.what());
    }
    R.Announced = Reader->NBuildings();
    // The views must show what the database holds: a replacement deletes
    // through them.
    FM.RefreshAll();
    FNotifier.Start(R.Announced);
    try {
        int64_t I = 1; // a file may announce up to INT32_MAX buildings
        TReadBuilding Read;
        while (I <= R.Announced) {
            FNotifier.ProcessEvents();
            FNotifier.SetPosition(static_cast<int>(I));
            // The abort request is checked before the record is read, so an aborted import leaves
            // the rest unread.
            if (FNotifier.AbortRequested()) {
                R.Aborted = true;
                break;
            }
            if (!Reader->Next(Read))
                break;
            I = int64_t{Read.Number} + Read.Count;
            TImportOutcome Out;
            Out.Number = Read.Number;
            Out.Count = Read.Count;
            // No building means the record could not be read; a record that covers several
            // buildings moves the progress to its end.
            if (!Read.Building) {
                R.ReadFailed = true;
                Out.Kind = TImportOutcomeKind::Unreadable;
                Out.Reason = Read.Error;
                if (Read.Count > 1)
                    FNotifier.SetPosition(R.Announced);
                Report(R, std::move(Out));
                continue;
            }
            TExpBuilding2& B = *Read.Building;
            Out.FileID = B.GetBuildingID();
            FNotifier.SetProgress(Read.Number, R.Announced, Out.FileID);
            FNotifier.ProcessEvents();
            StoreWithConflictHandling(B, Out);
            Report(R, std::move(Out));
            // Frees the building before the next record is read into Read.
            Read.Building.reset();
        }
    } catch (...) {
        // What the dialogs raise ends the import; the progress closes.
        FNotifier.Finish();
        throw;
    }
    // Read failures give one warning after the loop, not one per building.
    if (R.ReadFailed)
        FDialogs.Warning(SImportReadFailed);
    if (!R.Aborted) {
        // Checked only when the import was not aborted, since an abort leaves records unread on
        // purpose.
        R.UnreadRecords = Reader->UnreadRecords();
        if (R.UnreadRecords > 0)
            FDialogs.Warning(UnreadRecordsWarning(R.UnreadRecords));
    }
    FNotifier.Finish();
    return R;
}

// Decide gets three callbacks: one looks up a building with the same ID and reports whether one
// exists, one asks the user through the dialog, and one renames the building. Asking is true only
// while the dialog is open, so what the dialog raises passes on while other failures stay this
// building's.
void TImporter::StoreWithConflictHandling(TExpBuilding2& B, TImportOutcome& Out) {
    std::optional<TFoundBuilding> Existing;
    bool Asking = false;
    TConflictAction Action = TConflictAction::Skip;
    try {
        Action = FConflict.Decide(
            [&] {
                Existing = FindBuilding(FM.Database(), B.GetBuildingID());
                return Existing.has_value();
            },
            [&] {
                Asking = true;
                TImportReply Reply = FDialogs.AskReplace(Existing->ID, B);
                Asking = false;
                return Reply;
            },
            [&](const std::string& Name) { B.RenameBuilding(Name); });
        // Taken after Decide because a rename may have changed the ID.
        Out.StoredID = B.GetBuildingID();
        if (Action == TConflictAction::Store) {
            B.StoreToDatabase(FM);
            Out.Kind = TImportOutcomeKind::Stored;
            return;
        }
    } catch (const std::exception& E) {
        // What the question raises ends the import; a failing look-up or
        // store is this building's failure.
        if (Asking)
            throw;
        Out.StoredID = B.GetBuildingID();
        Fail(Out, SImportStoreFailed + B.GetBuildingID(), E);
        return;
    }
    // Runs outside the try, so Replace handles its own failures.
    switch (Action) {
    case TConflictAction::Replace: Replace(B, *Existing, Out); break;
    case TConflictAction::Skip:
        Out.Kind = TImportOutcomeKind::Skipped;
        // A skipped building is reported under the ID of the building already in the database.
        Out.StoredID = Existing->ID;
        break;
    case TConflictAction::Cancel: Out.Kind = TImportOutcomeKind::Cancelled; break;
    // Store has already returned inside the try.
    case TConflictAction::Store: break;
    }
}

// Positions the buildings table on the existing row, then deletes that row and stores the new
// building. Deleting tells which of the two steps failed, so the warning can name it.
void TImporter::Replace(TExpBuilding2& B, const TFoundBuilding& Existing, TImportOutcome& Out) {
    Out.StoredID = B.GetBuildingID();
    bool Deleting = true;
    try {
        // The views stand on the existing building's row; they follow the
        // database unless something else changed it meanwhile.
        TDataset& T = FM.TableBuildings;
        T.GotoBookmark(TBookmark{Existing.RowId, 0, true});
        // Stale views may leave the bookmark on no row or on another row; the views are refreshed
        // once before giving up.
        if (T.IsEmpty() || T.RowId() != Existing.RowId) {
            FM.RefreshAll();
            T.GotoBookmark(TBookmark{Existing.RowId, 0, true});
            if (T.IsEmpty() || T.RowId() != Existing.RowId)
                throw EExchangeError("The building " + Existing.ID + " is no longer in the database");
        }
        // Delete and store share one transaction: a failure before Commit leaves the old building
        // in place, which the catch below relies on.
        TDatabase::TTransaction Tx(FM.Database());
        FM.DeleteCurrentBuilding();
        Deleting = false;
        B.StoreToDatabase(FM);
        Tx.Commit();
        Out.Kind = TImportOutcomeKind::Replaced;
    } catch (const std::exception& E) {
        // Rolled back: the old building is in place again, which the views
        // do not show yet.
        try {
            // A failing refresh is swallowed so that Fail still reports the original error.
            FM.RefreshAll();
        } catch (const std::exception&) {
            // The failure itself is what the user is told about.
        }
        Fail(Out, (Deleting ? SImportDeleteFailed : SImportStoreFailed) + B.GetBuildingID(), E);
    }
}

} // namespace

// Each call builds a fresh importer, so the conflict answer starts over with every import.
TImportResult ImportBuildings(TDataModuleExportBuilding& M, std::span<const uint8_t> Bytes,
                              IImportDialogs& Dialogs, IImportNotifier& Notifier) {
    return TImporter(M, Dialogs, Notifier).Run(Bytes);
}

TImportResult ImportBuildingFile(TDataModuleExportBuilding& M, const std::string& Path,
                                 IImportDialogs& Dialogs, IImportNotifier& Notifier) {
    std::vector<uint8_t> Bytes;
    try {
        // A file that cannot be read is refused like a broken building file, before any progress
        // is shown.
        Bytes = ReadFileBytes(Path);
    } catch (const EFileError& E) {
        return RefusedImport<TImportResult>(Dialogs, E.what());
    }
    return ImportBuildings(M, Bytes, Dialogs, Notifier);
}
