/*
 * Records the rows changed through one SQLite connection as changesets keyed by watched-table
 * index and rowid, and writes such changesets back. TChangeRecorder registers the pre-update hook
 * through TRecorderHook. While recording, OnChange keeps in FBefore each touched row's values from
 * before its first change, and End reads every such row again with ReadRow and diffs the two into
 * a TChangeset. TChangeset can invert itself and fold a later set into itself. Apply sets
 * FApplying so the hook skips its own writes, then runs ApplyOne for every row inside one
 * transaction. The define must precede the sqlite3.h include, since sqlite3.h declares the
 * pre-update functions only when it is set.
 */
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "db/ChangeRecorder.h"

#include "db/Dataset.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// Turns a SQLite value into a TValue. A null pointer and SQL NULL both give an empty TValue. Texts
// take their length from sqlite3_value_bytes, so zero bytes inside them are kept.
TValue ValueOf(sqlite3_value* V) {
    if (V == nullptr) {
        return TValue();
    }
    switch (sqlite3_value_type(V)) {
    case SQLITE_INTEGER:
        return static_cast<int64_t>(sqlite3_value_int64(V));
    case SQLITE_FLOAT:
        return sqlite3_value_double(V);
    case SQLITE_TEXT: {
        const auto* T = reinterpret_cast<const char*>(sqlite3_value_text(V));
        return std::string(T, static_cast<size_t>(sqlite3_value_bytes(V)));
    }
    case SQLITE_BLOB: {
        const auto* B = static_cast<const uint8_t*>(sqlite3_value_blob(V));
        const int N = sqlite3_value_bytes(V);
        // A zero-length blob can come back as a null pointer; it then becomes an empty TBlob.
        return B != nullptr ? TBlob(B, B + N) : TBlob();
    }
    default:
        return TValue();
    }
}

std::string Quote(const std::string& Name) { return "\"" + Name + "\""; }

// Estimates the heap memory a value owns beyond the TValue itself. A text whose capacity is 40
// counts 41 bytes, its terminator included; a text with capacity 15 or less counts nothing.
size_t HeapBytes(const TValue& V) {
    if (const auto* S = std::get_if<std::string>(&V)) {
        // Short texts live inside the string object itself.
        return S->capacity() > 15 ? S->capacity() + 1 : 0;
    }
    if (const auto* B = std::get_if<TBlob>(&V)) {
        return B->capacity();
    }
    return 0;
}

// Restores a flag when the scope ends, however it ends.
class TFlagGuard {
public:
    // Remembers the flag's previous value before setting it, so a nested guard restores true
    // rather than false.
    explicit TFlagGuard(bool& Flag) : FFlag(Flag), FWas(Flag) { FFlag = true; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;
    ~TFlagGuard() { FFlag = FWas; }

private:
    bool& FFlag;
    bool FWas;
};

} // namespace

// The pre-update hook's entry into the recorder.
struct TRecorderHook {
    // Self is the recorder pointer given to sqlite3_preupdate_hook in the constructor.
    static void Call(void* Self, sqlite3*, int Op, const char* DbName, const char* Table, sqlite3_int64 Key1,
                     sqlite3_int64 Key2) {
        static_cast<TChangeRecorder*>(Self)->OnChange(Op, DbName, Table, Key1, Key2);
    }
};

// ------------------------------------------------------------- TChangeset

TChangeset TChangeset::Inverted() const {
    // Walks the changes in reverse, so the latest change is undone first. An insert becomes a
    // delete of the same values and the reverse, and an update swaps before and after while
    // keeping its column list.
    TChangeset R;
    R.FChanges.reserve(FChanges.size());
    for (auto It = FChanges.rbegin(); It != FChanges.rend(); ++It) {
        TRowChange C = *It;
        switch (C.Op) {
        case TRowChange::Insert:
            C.Op = TRowChange::Delete;
            C.Old = std::move(C.New);
            C.New.clear();
            break;
        case TRowChange::Delete:
            C.Op = TRowChange::Insert;
            C.New = std::move(C.Old);
            C.Old.clear();
            break;
        case TRowChange::Update:
            std::swap(C.Old, C.New);
            break;
        }
        R.FChanges.push_back(std::move(C));
    }
    return R;
}

// At maps each (table, rowid) to the index of that row's current entry, and Gone marks entries
// merged away, which the last loop drops. For example, an earlier insert of row 5 with values [a,
// b] followed by an update of column 1 to c becomes an insert of [a, c].
void TChangeset::Append(const TChangeset& Later) {
    std::map<std::pair<uint16_t, int64_t>, size_t> At;
    for (size_t I = 0; I < FChanges.size(); ++I) {
        At[{FChanges[I].Table, FChanges[I].RowId}] = I;
    }
    std::vector<bool> Gone(FChanges.size(), false);
    for (const TRowChange& L : Later.FChanges) {
        const auto Found = At.find({L.Table, L.RowId});
        // An entry already dropped counts as unseen, so insert, delete, insert of one rowid ends
        // as a fresh insert appended at the end.
        if (Found == At.end() || Gone[Found->second]) {
            At[{L.Table, L.RowId}] = FChanges.size();
            FChanges.push_back(L);
            Gone.push_back(false);
            continue;
        }
        TRowChange& E = FChanges[Found->second];
        const auto Drop = [&] { Gone[Found->second] = true; };
        if (E.Op == TRowChange::Insert && L.Op == TRowChange::Update) {
            for (size_t I = 0; I < L.Columns.size(); ++I) {
                // An insert holds every column by its column index, so the update's column numbers
                // address it directly.
                E.New[L.Columns[I]] = L.New[I];
            }
        } else if (E.Op == TRowChange::Insert && L.Op == TRowChange::Delete) {
            Drop();
        } else if (E.Op == TRowChange::Update && L.Op == TRowChange::Update) {
            // A column in both updates keeps the earlier before-value and takes the later
            // after-value; a column only the later update changed is appended with both of its
            // values.
            for (size_t I = 0; I < L.Columns.size(); ++I) {
                const auto Col = std::find(E.Columns.begin(), E.Columns.end(), L.Columns[I]);
                if (Col != E.Columns.end()) {
                    E.New[static_cast<size_t>(Col - E.Columns.begin())] = L.New[I];
                } else {
                    E.Columns.push_back(L.Columns[I]);
                    E.Old.push_back(L.Old[I]);
                    E.New.push_back(L.New[I]);
                }
            }
            // Columns changed back are no change.
            for (size_t I = E.Columns.size(); I-- > 0;) {
                if (E.Old[I] == E.New[I]) {
                    E.Columns.erase(E.Columns.begin() + static_cast<std::ptrdiff_t>(I));
                    E.Old.erase(E.Old.begin() + static_cast<std::ptrdiff_t>(I));
                    E.New.erase(E.New.begin() + static_cast<std::ptrdiff_t>(I));
                }
            }
            if (E.Columns.empty()) {
                Drop();
            }
        } else if (E.Op == TRowChange::Update && L.Op == TRowChange::Delete) {
            // The delete's values are the row after the update, so the updated columns are set
            // back to their values from before the update. For example, a column 1 then updated to
            // 2 and deleted with 2 ends as a delete holding 1.
            std::vector<TValue> Old = L.Old;
            for (size_t I = 0; I < E.Columns.size(); ++I) {
                Old[E.Columns[I]] = E.Old[I];
            }
            E.Op = TRowChange::Delete;
            E.Columns.clear();
            E.New.clear();
            E.Old = std::move(Old);
        } else if (E.Op == TRowChange::Delete && L.Op == TRowChange::Insert) {
            // A row deleted and then inserted under the same rowid becomes an update of the
            // columns that differ, comparing only up to the shorter row. Identical values mean no
            // change.
            TRowChange U;
            U.Op = TRowChange::Update;
            U.Table = E.Table;
            U.RowId = E.RowId;
            for (size_t I = 0; I < E.Old.size() && I < L.New.size(); ++I) {
                if (E.Old[I] != L.New[I]) {
                    U.Columns.push_back(static_cast<uint16_t>(I));
                    U.Old.push_back(E.Old[I]);
                    U.New.push_back(L.New[I]);
                }
            }
            if (U.Columns.empty()) {
                Drop();
            } else {
                E = std::move(U);
            }
        } else {
            // A later change that cannot follow the earlier one (a row
            // inserted twice, a deleted row changed) means the two sets do
            // not belong together; the later one's view of the row wins.
            E = L;
        }
    }
    // Compaction keeps the entries in the order they first appeared.
    std::vector<TRowChange> Kept;
    Kept.reserve(FChanges.size());
    for (size_t I = 0; I < FChanges.size(); ++I) {
        if (!Gone[I]) {
            Kept.push_back(std::move(FChanges[I]));
        }
    }
    FChanges = std::move(Kept);
}

// Counts vector capacities rather than sizes, so reserved but unused slots count too; HeapBytes
// adds the storage of texts and blobs.
size_t TChangeset::ByteSize() const {
    size_t N = sizeof(TChangeset) + FChanges.capacity() * sizeof(TRowChange);
    for (const TRowChange& C : FChanges) {
        N += C.Columns.capacity() * sizeof(uint16_t);
        N += (C.Old.capacity() + C.New.capacity()) * sizeof(TValue);
        for (const TValue& V : C.Old) {
            N += HeapBytes(V);
        }
        for (const TValue& V : C.New) {
            N += HeapBytes(V);
        }
    }
    return N;
}

bool TChangeset::Touches(uint16_t Table) const {
    return std::any_of(FChanges.begin(), FChanges.end(), [&](const TRowChange& C) { return C.Table == Table; });
}

// -------------------------------------------------------- TChangeRecorder

TChangeRecorder::TChangeRecorder(TDatabase& Db, const std::vector<std::string>& Tables) : FDb(Db), FTables(Tables) {
    // Column names in cid order, the order sqlite3_preupdate_old and ReadRow's SELECT use, so
    // values from both line up by index. A missing table yields no columns and is refused below.
    for (const std::string& T : FTables) {
        TTableInfo Info;
        TStatement St = FDb.Prepare("SELECT name FROM pragma_table_info(?) ORDER BY cid");
        St.Bind(1, T);
        while (St.Step()) {
            Info.Columns.push_back(std::get<std::string>(St.Column(0)));
        }
        if (Info.Columns.empty()) {
            throw EDatabaseError("Cannot record changes of the table " + T + ": it does not exist");
        }
        for (const std::string& C : Info.Columns) {
            Info.ColumnList += (Info.ColumnList.empty() ? "" : ", ") + Quote(C);
        }
        FInfo.push_back(std::move(Info));
    }
    // One cached SELECT per table, created on first use by ReadRow.
    FReadRow.resize(FTables.size());
    // Registered only after every table has been checked, so a constructor that throws leaves no
    // hook pointing at the object.
    sqlite3_preupdate_hook(FDb.Handle(), &TRecorderHook::Call, this);
}

// Clearing the hook keeps SQLite from calling into a destroyed recorder.
TChangeRecorder::~TChangeRecorder() { sqlite3_preupdate_hook(FDb.Handle(), nullptr, nullptr); }

// Linear search comparing names with strcasecmp, which ignores ASCII letter case.
int TChangeRecorder::TableIndex(const std::string& Name) const {
    for (size_t I = 0; I < FTables.size(); ++I) {
        if (strcasecmp(FTables[I].c_str(), Name.c_str()) == 0) {
            return static_cast<int>(I);
        }
    }
    return -1;
}

// Every table starts unscoped (-1); a table with no entry in KeyColumns, or whose key column is
// not found, stays unscoped and has all its rows recorded.
void TChangeRecorder::SetScope(const std::vector<std::string>& KeyColumns, const std::string& Key) {
    FKey = Key;
    FKeyColumn.assign(FTables.size(), -1);
    for (size_t T = 0; T < FTables.size() && T < KeyColumns.size(); ++T) {
        const std::vector<std::string>& Cols = FInfo[T].Columns;
        for (size_t C = 0; C < Cols.size(); ++C) {
            if (SameText(Cols[C], KeyColumns[T])) {
                FKeyColumn[T] = static_cast<int>(C);
            }
        }
    }
}

// Keeps the scope set by SetScope; only the recorded rows are dropped.
void TChangeRecorder::Begin() {
    FBefore.clear();
    FRecording = true;
}

void TChangeRecorder::Discard() {
    FBefore.clear();
    FRecording = false;
}

// Ignores changes while not recording, while Apply writes, in attached or temp databases, and in
// tables that are not watched.
void TChangeRecorder::OnChange(int Op, const char* DbName, const char* Table, int64_t Key1, int64_t Key2) {
    if (!FRecording || FApplying || DbName == nullptr || strcmp(DbName, "main") != 0 || Table == nullptr) {
        return;
    }
    const int Index = TableIndex(Table);
    if (Index < 0) {
        return;
    }
    const auto T = static_cast<uint16_t>(Index);
    if (!FKey.empty() && static_cast<size_t>(T) < FKeyColumn.size() && FKeyColumn[T] >= 0) {
        // A row of another building is none of this recording's business.
        const auto Belongs = [&](bool Old) {
            sqlite3_value* V = nullptr;
            const int Rc = Old ? sqlite3_preupdate_old(FDb.Handle(), FKeyColumn[T], &V)
                               : sqlite3_preupdate_new(FDb.Handle(), FKeyColumn[T], &V);
            if (Rc != SQLITE_OK || V == nullptr || sqlite3_value_type(V) != SQLITE_TEXT) {
                return false;
            }
            const auto* Text = reinterpret_cast<const char*>(sqlite3_value_text(V));
            return SameText(std::string(Text, static_cast<size_t>(sqlite3_value_bytes(V))), FKey);
        };
        // An insert has only new values and a delete only old ones. An update counts when either
        // side holds the key, so a row moved into or out of the building is recorded.
        const bool Mine = (Op != SQLITE_INSERT && Belongs(true)) || (Op != SQLITE_DELETE && Belongs(false));
        if (!Mine) {
            return;
        }
    }
    // Only a row's first touch is kept, so after several updates FBefore still holds the values
    // from before the first of them.
    const auto RememberOld = [&](int64_t RowId) {
        if (FBefore.count({T, RowId}) != 0) {
            return;
        }
        std::vector<TValue> Row;
        const int N = sqlite3_preupdate_count(FDb.Handle());
        Row.reserve(static_cast<size_t>(N));
        for (int C = 0; C < N; ++C) {
            sqlite3_value* V = nullptr;
            sqlite3_preupdate_old(FDb.Handle(), C, &V);
            Row.push_back(ValueOf(V));
        }
        FBefore.emplace(std::make_pair(T, RowId), std::move(Row));
    };
    // emplace leaves an existing entry alone. A row deleted and then inserted again under rowid 7
    // keeps its old values, and End reports it as an update.
    const auto RememberAbsent = [&](int64_t RowId) { FBefore.emplace(std::make_pair(T, RowId), std::nullopt); };
    switch (Op) {
    case SQLITE_INSERT:
        // For an insert only Key2, the new rowid, is meaningful; deletes and updates give the old
        // rowid in Key1.
        RememberAbsent(Key2);
        break;
    case SQLITE_DELETE:
        RememberOld(Key1);
        break;
    case SQLITE_UPDATE:
        RememberOld(Key1);
        // An update that changes the rowid also makes a row appear at a rowid that was free
        // before.
        if (Key2 != Key1) {
            RememberAbsent(Key2);
        }
        break;
    default:
        break;
    }
}

// Returns the row's current values in ColumnList order, or nullopt when no row has that rowid. The
// cached statement is reset before binding and after reading, so it is never left mid-step between
// calls.
std::optional<std::vector<TValue>> TChangeRecorder::ReadRow(uint16_t Table, int64_t RowId) {
    const TTableInfo& Info = FInfo[Table];
    std::unique_ptr<TStatement>& St = FReadRow[Table];
    if (!St) {
        St = std::make_unique<TStatement>(FDb, "SELECT " + Info.ColumnList + " FROM " + Quote(FTables[Table]) +
                                                   " WHERE rowid = ?");
    }
    St->Reset();
    St->Bind(1, RowId);
    if (!St->Step()) {
        St->Reset();
        return std::nullopt;
    }
    std::vector<TValue> Row;
    Row.reserve(Info.Columns.size());
    for (int C = 0; C < St->ColumnCount(); ++C) {
        Row.push_back(St->Column(C));
    }
    St->Reset();
    return Row;
}

// Iterates FBefore in map order, so the changeset comes out sorted by table index and rowid.
// Changes rolled back, or rows inserted and deleted again, compare equal to before and are
// skipped.
TChangeset TChangeRecorder::End() {
    FRecording = false;
    TChangeset Set;
    for (auto& [Key, Before] : FBefore) {
        std::optional<std::vector<TValue>> Now = ReadRow(Key.first, Key.second);
        TRowChange C;
        C.Table = Key.first;
        C.RowId = Key.second;
        if (!Before && !Now) {
            continue;
        }
        if (!Before) {
            C.Op = TRowChange::Insert;
            C.New = std::move(*Now);
        } else if (!Now) {
            C.Op = TRowChange::Delete;
            C.Old = std::move(*Before);
        } else {
            C.Op = TRowChange::Update;
            // Compares only up to the shorter of the two rows.
            for (size_t I = 0; I < Now->size() && I < Before->size(); ++I) {
                if ((*Before)[I] != (*Now)[I]) {
                    C.Columns.push_back(static_cast<uint16_t>(I));
                    C.Old.push_back(std::move((*Before)[I]));
                    C.New.push_back(std::move((*Now)[I]));
                }
            }
            if (C.Columns.empty()) {
                continue;
            }
        }
        Set.FChanges.push_back(std::move(C));
    }
    FBefore.clear();
    return Set;
}

// Always throws; the message names the rowid and the table.
void TChangeRecorder::Conflict(const TRowChange& C, const std::string& What) const {
    throw EChangesetConflict("The row " + std::to_string(C.RowId) + " of " + FTables[C.Table] + " " + What);
}

// Reads the row as it is now before writing. A delete needs the whole stored row to equal Old, an
// insert needs a free rowid and a value for every column, and an update checks only the changed
// columns' before-values.
void TChangeRecorder::ApplyOne(const TRowChange& C) {
    if (C.Table >= FTables.size()) {
        throw EChangesetConflict("The changeset names a table the recorder does not watch");
    }
    const TTableInfo& Info = FInfo[C.Table];
    const std::string Table = Quote(FTables[C.Table]);
    const std::optional<std::vector<TValue>> Row = ReadRow(C.Table, C.RowId);
    switch (C.Op) {
    case TRowChange::Delete: {
        if (!Row) {
            Conflict(C, "no longer exists");
        }
        if (*Row != C.Old) {
            Conflict(C, "has been changed");
        }
        TStatement St = FDb.Prepare("DELETE FROM " + Table + " WHERE rowid = ?");
        St.Bind(1, C.RowId);
        St.Execute();
        break;
    }
    case TRowChange::Insert: {
        if (Row) {
            Conflict(C, "has been taken by another row");
        }
        if (C.New.size() != Info.Columns.size()) {
            Conflict(C, "does not have the table's columns");
        }
        // One mark for the rowid plus one per column: three columns give "?, ?, ?, ?".
        std::string Marks = "?";
        for (size_t I = 0; I < Info.Columns.size(); ++I) {
            Marks += ", ?";
        }
        TStatement St =
            FDb.Prepare("INSERT INTO " + Table + " (rowid, " + Info.ColumnList + ") VALUES (" + Marks + ")");
        St.Bind(1, C.RowId);
        for (size_t I = 0; I < C.New.size(); ++I) {
            St.Bind(static_cast<int>(I) + 2, C.New[I]);
        }
        St.Execute();
        break;
    }
    case TRowChange::Update: {
        if (!Row) {
            Conflict(C, "no longer exists");
        }
        std::string Set;
        for (size_t I = 0; I < C.Columns.size(); ++I) {
            if (C.Columns[I] >= Row->size() || (*Row)[C.Columns[I]] != C.Old[I]) {
                Conflict(C, "has been changed");
            }
            // SET lists the columns in C.Columns order, the same order C.New is bound in below,
            // with the rowid bound last.
            Set += (Set.empty() ? "" : ", ") + Quote(Info.Columns[C.Columns[I]]) + " = ?";
        }
        TStatement St = FDb.Prepare("UPDATE " + Table + " SET " + Set + " WHERE rowid = ?");
        int P = 1;
        for (const TValue& V : C.New) {
            St.Bind(P++, V);
        }
        St.Bind(P, C.RowId);
        St.Execute();
        break;
    }
    }
}

// Works on an inverted copy when Invert is set. The guard makes OnChange skip these writes even
// when Apply throws, and any exception leaves before Commit.
void TChangeRecorder::Apply(const TChangeset& Changes, bool Invert) {
    const TChangeset Set = Invert ? Changes.Inverted() : Changes;
    TFlagGuard Applying(FApplying);
    TDatabase::TTransaction Tx(FDb);
    // Rows leave before others take their keys; updates before inserts for
    // the same reason.
    try {
        // Three passes over the whole set, each applying one kind of change.
        for (const TRowChange::TOp Op : {TRowChange::Delete, TRowChange::Update, TRowChange::Insert}) {
            for (const TRowChange& C : Set.Changes()) {
                if (C.Op == Op) {
                    ApplyOne(C);
                }
            }
        }
    } catch (const EChangesetConflict&) {
        throw;
    } catch (const EDatabaseError& E) {
        // A constraint refusing a row is a conflict like any other: the
        // database no longer is what the changeset was recorded against.
        throw EChangesetConflict(E.what());
    }
    Tx.Commit();
}
