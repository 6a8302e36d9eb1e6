// Recording the rows a connection changes, as changesets that can be undone
// and redone.
//
// SQLite's session extension records only tables with a declared PRIMARY
// KEY (the rowid option arrives in 3.42); the building tables are keyed by
// UNIQUE constraints and the layers by nothing but their rowid. The recorder
// therefore listens to the same pre-update hook the session extension is
// built on and keys every row by its rowid, with the session's semantics:
//
//  * While recording, the first time a row of a watched table is touched
//    its values before the change are kept. End() compares them with what
//    the row holds now and returns one changeset: the rows inserted (their
//    values), deleted (their values) and updated (the changed columns,
//    before and after). A row changed back, or inserted and deleted again,
//    is no change. Changes rolled back inside the recording are no change
//    either, since the comparison is with the stored rows.
//  * Apply() writes a changeset forward or inverted inside one savepoint.
//    Every row must be as the changeset expects (an updated row holds the
//    expected values in the changed columns, a row to delete holds all of
//    its expected values, a row to insert has a free rowid); otherwise, or
//    when a constraint refuses a row, nothing is written and
//    EChangesetConflict is raised.
//
// Only changes made through this connection are seen: a second connection's
// changes are what Apply() detects as conflicts. The recorder borrows the
// connection, which must outlive it, and is the connection's only pre-update
// hook.
#pragma once

#include "db/Database.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A changeset that cannot be applied: a row is not as the changeset expects
// it (changed meanwhile by another connection or outside the recording), or
// a constraint refuses it. Nothing of the changeset was written.
class EChangesetConflict : public EDatabaseError {
public:
    explicit EChangesetConflict(const std::string& Msg) : EDatabaseError(Msg) {}
};

// One row's change. Table indexes the recorder's table list.
struct TRowChange {
    enum TOp : uint8_t { Insert, Delete, Update };
    TOp Op = Update;
    uint16_t Table = 0;
    int64_t RowId = 0;
    // Insert: the new row's values (every column); Delete: the old row's
    // values; Update: the changed columns' values before and after.
    std::vector<uint16_t> Columns; // Update only: column indexes
    std::vector<TValue> Old;       // Delete, Update
    std::vector<TValue> New;       // Insert, Update
};

class TChangeset {
public:
    bool Empty() const { return FChanges.empty(); }
    size_t Size() const { return FChanges.size(); }
    const std::vector<TRowChange>& Changes() const { return FChanges; }
    // The changeset that undoes this one.
    TChangeset Inverted() const;
    // This changeset followed by Later, as one: a row's changes combine
    // (inserted then updated is inserted with the later values; updated
    // back is no change; inserted then deleted is nothing).
    void Append(const TChangeset& Later);
    // The bytes the changeset holds, its vectors and texts included.
    size_t ByteSize() const;
    // True when a change of a row of table Table is in the set.
    bool Touches(uint16_t Table) const;

private:
    friend class TChangeRecorder;
    std::vector<TRowChange> FChanges;
};

class TChangeRecorder {
public:
    // Watches the named tables of the main database of Db (each must exist).
    TChangeRecorder(TDatabase& Db, const std::vector<std::string>& Tables);
    TChangeRecorder(const TChangeRecorder&) = delete;
    TChangeRecorder& operator=(const TChangeRecorder&) = delete;
    ~TChangeRecorder();

    const std::vector<std::string>& Tables() const { return FTables; }
    // The index of a watched table (case ignored), -1 for another.
    int TableIndex(const std::string& Name) const;

    // Records only rows whose column KeyColumns[table] holds Key (letter
    // case ignored, before or after the change): the rows of one building
    // when other buildings' rows are written on the same connection. An
    // empty Key records every row.
    void SetScope(const std::vector<std::string>& KeyColumns, const std::string& Key);

    // Starts recording (again: what was recorded is dropped).
    void Begin();
    bool Recording() const { return FRecording; }
    // True when a row was touched since Begin() (the changeset may still be
    // empty when every touched row is back as it was).
    bool Touched() const { return !FBefore.empty(); }
    // Stops recording and returns what changed since Begin().
    TChangeset End();
    // Stops recording and forgets what was recorded.
    void Discard();

    // Writes Changes (inverted when Invert) in one savepoint; raises
    // EChangesetConflict with nothing written when a row is not as
    // expected. Recording, if on, ignores the rows Apply writes.
    void Apply(const TChangeset& Changes, bool Invert = false);

private:
    struct TTableInfo {
        std::vector<std::string> Columns;
        std::string ColumnList; // "\"A\", \"B\", ..."
    };
    friend struct TRecorderHook;
    void OnChange(int Op, const char* DbName, const char* Table, int64_t Key1, int64_t Key2);
    std::optional<std::vector<TValue>> ReadRow(uint16_t Table, int64_t RowId);
    void ApplyOne(const TRowChange& C);
    [[noreturn]] void Conflict(const TRowChange& C, const std::string& What) const;

    TDatabase& FDb;
    std::vector<std::string> FTables;
    std::vector<TTableInfo> FInfo;
    std::vector<std::unique_ptr<TStatement>> FReadRow;
    std::vector<int> FKeyColumn; // per table, -1: no scope
    std::string FKey;
    bool FRecording = false;
    bool FApplying = false;
    // The rows touched since Begin(), with their values then (nullopt: the
    // row did not exist).
    std::map<std::pair<uint16_t, int64_t>, std::optional<std::vector<TValue>>> FBefore;
};
