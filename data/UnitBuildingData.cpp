/*
 * Holds the views of one open building and of its member rows (constructions of seven kinds with
 * their layers, windows, doors, the foundation row and the months), along with every edit made to
 * them. Construct builds the views as master and details under the buildings' view, adds their
 * calculated fields and change listeners, and registers them by name. An editing operation nests
 * AsAction, which records one undo step, inside which Round silences observers and notifies once
 * at the end, inside which Atomically writes in one transaction and re-reads the views on failure.
 * Whole buildings are copied, saved, renamed and reverted as row sets read straight from the
 * tables.
 */
#include "data/UnitBuildingData.h"
#include "db/KeyLookup.h"

#include "model/GroundKinds.h"

#include "data/UnitPreDefData.h"
#include "db/Database.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// The TYPE value of a LayeredComponents row, indexed by construction kind 0 to kComponentKindCount
// - 1. Construct filters each component view on it, and new construction rows are written with it.
const char* const kComponentTypes[kComponentKindCount] = {
    "OuterWall", "InnerWall", "Roof", "InnerRoof", "GroundFloor", "GroundSlab", "GroundWall",
};

// Heading of the calculation-failure message until a language is applied.
const char* const kCalcFailedHeading = "Beräkningen kunde inte genomföras";

// Base names of new members until a language is applied: the seven
// construction kinds, a window, a door, a building.
const std::array<const char*, kDefaultNameCount> kBuiltInDefaultNames = {
    "Ny yttervägg", "Ny innervägg", "Nytt tak",     "Nytt bjälklag", "Nytt mellangolv",
    "Ny markplatta", "Ny grundmur", "Nytt fönster", "Ny dörr",       "Ny byggnad",
};

// Windows.DIRECTION 0..4; the same in every language.
const std::array<const char*, kDirectionCount> kBuiltInDirections = {"Norr", "Söder", "Väster", "Öster",
                                                                     "Horisontell"};

// Initial value of FTemplateName, the building whose rows NewBuilding copies into every new
// building. It is looked up with the same key condition as member rows, so a row whose ID differs
// from it only in letter case is found.
const char* const kTemplateBuilding = "Default";

// The size of Buildings.ID: a name must stay below it.
constexpr size_t kBuildingNameSize = 100;

// Guards every per-kind accessor before it indexes the fixed arrays. An out-of-range kind, such as
// -1 or kComponentKindCount itself, becomes an EBVException instead of an index past the end.
void CheckKind(int Kind) {
    if (Kind < 0 || Kind >= kComponentKindCount) {
        throw EBVException("Okänd konstruktionstyp: " + std::to_string(Kind));
    }
}

// A column of the current row as a number for a derived value: NULL counts
// as 0, as an empty input field does; a value that is no number has no
// derived value (nullopt).
std::optional<double> Num(TDataset& T, const char* Column) {
    // A column the dataset does not have counts as 0 here, like a NULL, so a view without one of
    // the columns still gets its derived values.
    TField* F = T.FindField(Column);
    if (F == nullptr || F->IsNull()) {
        return 0.0;
    }
    // AsFloat fails with EDatabaseError on text that is no number. The caller then gets nullopt,
    // and SetDerived writes that as an empty field.
    try {
        return F->AsFloat();
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
}

// Writes a derived value; one that is not a finite number is left empty.
void SetDerived(TDataset& T, const char* Column, std::optional<double> V) {
    TField& F = T.FieldByName(Column);
    // A division that produces infinity or NaN is written as NULL, so an unusable result is never
    // shown as a number.
    if (V && std::isfinite(*V)) {
        F.SetFloat(*V);
    } else {
        F.SetNull();
    }
}

// Nearest whole number, halves to the even neighbour (nearbyint in the
// default rounding mode, which the program never changes).
double RoundEven(double V) { return std::nearbyint(V); }

// Adds four columns of the current row. A NULL counts as 0, as in Num. If any one column holds no
// number, the whole sum is nullopt and not a partial sum. Example: 100, NULL, 50 and 25 give 175.
std::optional<double> SumOf(TDataset& T, const char* A, const char* B, const char* C, const char* D) {
    double S = 0;
    for (const char* Name : {A, B, C, D}) {
        const std::optional<double> V = Num(T, Name);
        if (!V) {
            return std::nullopt;
        }
        S += *V;
    }
    return S;
}

// The share of the ventilation loss that goes through the ventilation
// system; the rest is leakage.
void VentilationShares(TDataset& Target, std::optional<double> VentLoss, std::optional<double> VentCoeff,
                       std::optional<double> LeakCoeff) {
    // The ventilation share stays empty unless all three inputs are numbers. Example: a loss of
    // 1000 with a ventilation coefficient of 3 and a leakage coefficient of 1 gives a sum of 4, so
    // the ventilation share is 1000 * 3 / 4 = 750.
    std::optional<double> Vent;
    if (VentLoss && VentCoeff && LeakCoeff) {
        const double Sum = *LeakCoeff + *VentCoeff;
        // When both coefficients are 0, or they sum to less, there is no ratio to split by. The
        // ventilation share is then 0, and the whole loss goes to leakage.
        Vent = Sum > 0 ? RoundEven(*VentLoss * *VentCoeff / Sum) : 0.0;
    }
    SetDerived(Target, "VENTLOSSVENT", Vent);
    std::optional<double> Leak;
    if (Vent && VentLoss) {
        // Leakage is taken from the already rounded ventilation share, so the two add up to a
        // whole-number loss exactly. Example: a loss of 1001 split evenly gives 500.5, which
        // rounds to 500 (the even neighbour), so leakage is 501.
        Leak = RoundEven(*VentLoss - *Vent);
    }
    SetDerived(Target, "VENTLOSSLEAK", Leak);
}

// Increments a counter for the lifetime of the guard.
class TCounterGuard {
public:
    // Used on FQuiet. The destructor decrements again during unwinding, so a throwing body cannot
    // leave the module silenced. Copying is disabled so that each increment is undone exactly
    // once.
    explicit TCounterGuard(int& C) : FC(C) { ++FC; }
    TCounterGuard(const TCounterGuard&) = delete;
    TCounterGuard& operator=(const TCounterGuard&) = delete;
    ~TCounterGuard() { --FC; }

private:
    int& FC;
};

// True while the current row holds an unposted edit or a new row. Insert counts too, because both
// states leave a pending row that must be posted or cancelled.
bool Editing(const TDataset& T) { return T.State() == TDatasetState::Edit || T.State() == TDatasetState::Insert; }

// The values of a material or archived layer that a building layer takes.
struct TLayerValues {
    // The values are kept as TValue, not converted to numbers. A NULL or text in the source row is
    // written to the target layer unchanged.
    TValue ID, ThermCond, SpecCap, Density, Depth;
    bool Locked = false;
};

// Reads the dataset's current row only. Callers that copy several layers move the cursor
// themselves and put it back afterwards.
TLayerValues ReadLayerValues(TDataset& T) {
    TLayerValues L;
    L.ID = T.FieldByName("ID").Value();
    L.ThermCond = T.FieldByName("THERMCOND").Value();
    L.SpecCap = T.FieldByName("SPECCAP").Value();
    L.Density = T.FieldByName("DENSITY").Value();
    L.Depth = T.FieldByName("DEPTH").Value();
    L.Locked = T.FieldByName("LOCKEDDEPTH").AsBoolean();
    return L;
}


// The tables that hold a building's members, each with a BUILDING column.
const char* const kMemberTables[] = {"Layers", "LayeredComponents", "Windows", "Doors", "Months", "Grounds"};

// How member rows find their building: as the views restrict them, ASCII
// names compared as SQLite's NOCASE does, others with the full case folding
// (through the index, KeyEqualsCondition).
std::string OwnedBy(const std::string& ID) { return " WHERE " + KeyEqualsCondition("BUILDING", ID); }

} // namespace

// Every row of one building, every column as stored.
struct TBuildingRows {
    // Columns holds the names in the order the statement returned them. Every row holds its values
    // in that same order, so Row[C] belongs to Columns[C].
    struct TTable {
        std::string Name;
        std::vector<std::string> Columns;
        std::vector<std::vector<TValue>> Rows;
    };
    // Buildings comes first so that InsertBuildingRows, which walks Tables in order, writes the
    // building row before any member row that names it.
    std::vector<TTable> Tables; // Buildings first
};

namespace {

// Prepares Sql, which has one parameter, and binds Key to it. It takes the column names once and
// then every row as stored. A table with no rows is still appended, with its columns, so the table
// list keeps its shape.
void ReadRows(TDatabase& Db, const std::string& Name, const std::string& Sql, const TValue& Key,
              TBuildingRows& Out) {
    TBuildingRows::TTable T;
    T.Name = Name;
    TStatement St = Db.Prepare(Sql);
    St.Bind(1, Key);
    for (int C = 0; C < St.ColumnCount(); ++C) {
        T.Columns.push_back(St.ColumnName(C));
    }
    while (St.Step()) {
        std::vector<TValue> Row;
        for (int C = 0; C < St.ColumnCount(); ++C) {
            Row.push_back(St.Column(C));
        }
        T.Rows.push_back(std::move(Row));
    }
    Out.Tables.push_back(std::move(T));
}

// The building row RowId and the member rows of its ID.
TBuildingRows ReadBuildingRows(TDatabase& Db, int64_t RowId, const std::string& ID) {
    TBuildingRows R;
    // The building row is selected by rowid, not by ID, so that exactly one row is taken even when
    // IDs could match under a case-insensitive comparison.
    ReadRows(Db, "Buildings", "SELECT * FROM Buildings WHERE rowid = ?", RowId, R);
    for (const char* T : kMemberTables) {
        // The member rows are read in rowid order, so a copy is inserted, and later re-read, in
        // the order the rows were first written.
        ReadRows(Db, T,
                 std::string("SELECT * FROM ") + T + OwnedBy(ID) +
                     " ORDER BY rowid",
                 ID, R);
    }
    return R;
}

// Inserts the rows under building ID. A copy (Restore false) is a new
// building: its time stamps take the column defaults, as every building
// made here does; a restored building gets back exactly what it had.
void InsertBuildingRows(TDatabase& Db, const TBuildingRows& R, const std::string& ID, bool Restore) {
    // For each table, it builds one INSERT from the column names, each quoted. For a copy, it
    // leaves out the Buildings time stamps so that the column defaults apply. It then runs the
    // INSERT once per row.
    for (const TBuildingRows::TTable& T : R.Tables) {
        const bool IsBuilding = T.Name == "Buildings";
        std::vector<size_t> Cols;
        std::string Names;
        std::string Marks;
        for (size_t C = 0; C < T.Columns.size(); ++C) {
            if (IsBuilding && !Restore && (SameText(T.Columns[C], "CREATED") || SameText(T.Columns[C], "CHANGED"))) {
                continue;
            }
            Cols.push_back(C);
            Names += (Names.empty() ? "\"" : ", \"") + T.Columns[C] + "\"";
            Marks += Marks.empty() ? "?" : ", ?";
        }
        TStatement St = Db.Prepare("INSERT INTO \"" + T.Name + "\" (" + Names + ") VALUES (" + Marks + ")");
        const char* KeyColumn = IsBuilding ? "ID" : "BUILDING";
        for (const std::vector<TValue>& Row : T.Rows) {
            int P = 1;
            for (const size_t C : Cols) {
                // The key column (ID for the building row, BUILDING for member rows) is replaced
                // by the target ID, so the same rows can be filed under a new name. Every other
                // value is written as it was read.
                St.Bind(P++, SameText(T.Columns[C], KeyColumn) ? TValue(ID) : Row[C]);
            }
            St.Execute();
            // Reset lets the prepared statement be bound and run again for the next row without
            // preparing it anew.
            St.Reset();
        }
    }
}
} // namespace

// Returns the TYPE string for a kind. It throws for an unknown kind, through CheckKind, before the
// array is read.
const char* ComponentTypeName(int Kind) {
    CheckKind(Kind);
    return kComponentTypes[Kind];
}

// ===========================================================================
// Construction, views, derived values

TDataModuleBuildingData::TDataModuleBuildingData(TDatabase& Db) : FDb(Db) { Construct(); }

// With a PreDef module given, that module is used. With the other constructor, PreDefData creates
// one of its own on first use.
TDataModuleBuildingData::TDataModuleBuildingData(TDatabase& Db, TDataModulePreDefData& PreDef)
    : FDb(Db), FPreDef(&PreDef) {
    Construct();
}

TDataModuleBuildingData::~TDataModuleBuildingData() = default;

// Sets the names to their built-in values first. The calculated-field handlers and the message
// code read them from the first calculation on.
void TDataModuleBuildingData::Construct() {
    FMessages = {kCalcFailedHeading};
    for (size_t I = 0; I < FDefaultNames.size(); ++I) {
        FDefaultNames[I] = kBuiltInDefaultNames[I];
    }
    for (size_t I = 0; I < FDirectionNames.size(); ++I) {
        FDirectionNames[I] = kBuiltInDirections[I];
    }
    FTemplateName = kTemplateBuilding;

    // The buildings' view is the master of every other view. The views are ordered by ID, so the
    // rows of the building list and UniqueName's walk follow name order.
    FTableBuildings = MakeView("Buildings");
    FTableBuildings->SetOrderBy("ID");
    for (const char* Name : {"VENTLOSSVENT", "VENTLOSSLEAK", "UTILFACTOR", "USEDHEATGAIN", "HEATINGPERM2",
                             "HEATINGPERSURFACE", "TIMECONST", "INTPOWERW", "INTPOWER"}) {
        FTableBuildings->AddCalculatedField(Name, TFieldType::Double);
    }
    // The calculated fields above are filled by CalcBuildingFields each time the view computes a
    // row, and they are never stored.
    FTableBuildings->SetOnCalcFields([this](TDataset& T) { CalcBuildingFields(T); });

    // Each detail's BUILDING column follows the current building row's ID, so it shows only that
    // building's rows.
    const std::vector<std::pair<std::string, std::string>> ByBuilding = {{"BUILDING", "ID"}};
    for (int K = 0; K < kComponentKindCount; ++K) {
        auto& Comp = FComponentViews[static_cast<size_t>(K)];
        Comp = MakeView("LayeredComponents");
        // Seven component views over one table, each one restricted to its kind's TYPE value.
        Comp->SetFilter("TYPE = ?", {std::string(kComponentTypes[K])});
        Comp->SetMaster(FTableBuildings.get(), ByBuilding);
        auto& Layers = FLayerViews[static_cast<size_t>(K)];
        Layers = MakeView("Layers");
        Layers->SetOrderBy("POS");
        // A layer belongs to one construction through three columns: the building, the
        // construction's ID and its type. Matching on ID alone would mix constructions of
        // different kinds that share a name.
        Layers->SetMaster(Comp.get(), {{"BUILDING", "BUILDING"}, {"COMPONENT", "ID"}, {"TYPE", "TYPE"}});
    }
    FTableWindows = MakeView("Windows");
    FTableWindows->SetMaster(FTableBuildings.get(), ByBuilding);
    FTableWindows->AddCalculatedField("DIRECTIONSTR", TFieldType::String);
    FTableWindows->SetOnCalcFields([this](TDataset& T) { CalcWindowFields(T); });
    FTableDoors = MakeView("Doors");
    FTableDoors->SetMaster(FTableBuildings.get(), ByBuilding);
    FTableGrounds = MakeView("Grounds");
    FTableGrounds->SetMaster(FTableBuildings.get(), ByBuilding);
    FTableMonths = MakeView("Months");
    FTableMonths->SetOrderBy("MONTH");
    FTableMonths->SetMaster(FTableBuildings.get(), ByBuilding);
    FTableMonths->AddCalculatedField("VENTLOSSVENT", TFieldType::Double);
    FTableMonths->AddCalculatedField("VENTLOSSLEAK", TFieldType::Double);
    FTableMonths->SetOnCalcFields([this](TDataset& T) { CalcMonthFields(T); });
    FTableLayeredComps = MakeView("LayeredComponents");
    FTableLayeredComps->SetMaster(FTableBuildings.get(), ByBuilding);
    FTableLayers = MakeView("Layers");
    FTableLayers->SetMaster(FTableBuildings.get(), ByBuilding);
    // The :ID parameter takes the current building's ID through the master link. It gives every
    // layer of the building, of all kinds, in position order.
    FQueryAllLayersSorted = std::make_unique<TQuery>(FDb, "SELECT * FROM Layers WHERE Building = :ID\nORDER BY pos");
    FQueryAllLayersSorted->SetMaster(FTableBuildings.get(), {{":ID", "ID"}});
    // A query without SQL. ComponentExists sets its text each time it is used.
    FQueryBV = std::make_unique<TQuery>(FDb);

    // Masters open before their details, so that a detail starts out
    // restricted to the master's current row.
    FTableBuildings->Open();
    // Each component view opens before its layer view, which is a detail of it, and after the
    // buildings' view, of which it is a detail.
    for (int K = 0; K < kComponentKindCount; ++K) {
        FComponentViews[static_cast<size_t>(K)]->Open();
        FLayerViews[static_cast<size_t>(K)]->Open();
    }
    for (TDataset* V : {FTableWindows.get(), FTableDoors.get(), FTableGrounds.get(), FTableMonths.get(),
                        FTableLayeredComps.get(), FTableLayers.get()}) {
        V->Open();
    }
    FQueryAllLayersSorted->Open();

    // Every view but the months records the building as changed when one
    // of its rows is edited, inserted or deleted.
    WireChangeTracking(*FTableBuildings, apBuilding);
    for (int K = 0; K < kComponentKindCount; ++K) {
        WireChangeTracking(*FComponentViews[static_cast<size_t>(K)], K);
        WireChangeTracking(*FLayerViews[static_cast<size_t>(K)], K);
    }
    WireChangeTracking(*FTableWindows, apWindows);
    WireChangeTracking(*FTableDoors, apDoors);
    WireChangeTracking(*FTableGrounds, apGround);
    WireChangeTracking(*FTableLayeredComps, apBuilding);
    WireChangeTracking(*FTableLayers, apBuilding);
    // The months are no change of the building by themselves (the
    // calculation writes them), but an edit of them is a step to undo.
    FTableMonths->AddListener([this](TDataset&, TDatasetEvent E, TField*) {
        // Only a month row posted outside any action and outside a quiet round closes a step. It
        // does not mark the building changed.
        if (E == TDatasetEvent::AfterPost && FActionDepth == 0 && FQuiet == 0) {
            FImplicitPart = apMonths;
            CloseImplicitStep();
        }
    });
    // Runs after the views are open, because the validation handlers are attached to the fields of
    // the open buildings' view.
    WireDefaultLookups();
    // What the windows show of the building changes with its current row.
    FTableBuildings->AddListener([this](TDataset&, TDatasetEvent E, TField* F) {
        // The second half of a default lookup. PrepareDefaults ran when the choice column was
        // validated, and now that the column holds its new value, the values found then are
        // written.
        if (E == TDatasetEvent::FieldChange && F != nullptr) {
            ApplyPendingDefaults(*F);
        }
        if (E == TDatasetEvent::Scroll || E == TDatasetEvent::Refresh || E == TDatasetEvent::FieldChange) {
            NotifyObservers();
        }
    });

    // The stems of the names under which the views are registered. In order, these are the same
    // strings as kComponentTypes.
    static const char* const KindStems[kComponentKindCount] = {
        "OuterWall", "InnerWall", "Roof", "InnerRoof", "GroundFloor", "GroundSlab", "GroundWall",
    };
    std::vector<std::pair<std::string, TDataset*>> Tables = {{"Buildings", FTableBuildings.get()}};
    for (int K = 0; K < kComponentKindCount; ++K) {
        Tables.emplace_back(std::string(KindStems[K]) + "s", FComponentViews[static_cast<size_t>(K)].get());
        Tables.emplace_back(std::string(KindStems[K]) + "Layers", FLayerViews[static_cast<size_t>(K)].get());
    }
    for (const auto& [Stem, View] :
         std::vector<std::pair<std::string, TDataset*>>{{"Windows", FTableWindows.get()},
                                                        {"Doors", FTableDoors.get()},
                                                        {"Grounds", FTableGrounds.get()},
                                                        {"Months", FTableMonths.get()},
                                                        {"LayeredComps", FTableLayeredComps.get()},
                                                        {"Layers", FTableLayers.get()}}) {
        Tables.emplace_back(Stem, View);
    }
    // Each view is registered twice, under a "Table" name and a "DataSource" name. Both names
    // point at the same dataset.
    for (const auto& [Stem, View] : Tables) {
        FViewsByName["Table" + Stem] = View;
        FViewsByName["DataSource" + Stem] = View;
    }
    FViewsByName["QueryAllLayersSorted"] = FQueryAllLayersSorted.get();
    FViewsByName["ZQueryBV"] = FQueryBV.get();
    // The views the report reads.
    for (const auto& [Name, View] : std::vector<std::pair<const char*, TDataset*>>{
             {"Buildings", FTableBuildings.get()},
             {"Months", FTableMonths.get()},
             {"Ground", FTableGrounds.get()},
             {"GroundFloors", &ComponentView(ckGroundFloor)},
             {"GroundWalls", &ComponentView(ckGroundWall)},
             {"GroundSlabs", &ComponentView(ckGroundSlab)},
             {"OuterWalls", &ComponentView(ckOuterWall)},
             {"Roofs", &ComponentView(ckRoof)},
             {"InnerWalls", &ComponentView(ckInnerWall)},
             {"InnerRoofs", &ComponentView(ckInnerRoof)},
             {"Windows", FTableWindows.get()},
             {"Doors", FTableDoors.get()},
             {"AllLayers", FQueryAllLayersSorted.get()}}) {
        // The same views again, under the names with this prefix. Three of them (the foundation,
        // the components and the layers) use stems that differ from the names above.
        FViewsByName[std::string("RvDataSetConnectionBV") + Name] = View;
    }
}

// Every view is a dataset over one table of the module's database.
std::unique_ptr<TDataset> TDataModuleBuildingData::MakeView(const std::string& Table) {
    return std::make_unique<TDataset>(FDb, Table);
}

// Creates and owns a PreDef module only when none was given. Later calls return the same one.
TDataModulePreDefData& TDataModuleBuildingData::PreDefData() {
    if (FPreDef == nullptr) {
        FOwnPreDef = std::make_unique<TDataModulePreDefData>(FDb);
        FPreDef = FOwnPreDef.get();
    }
    return *FPreDef;
}

// Returns nullptr for a name that Construct did not register, so callers can test whether a view
// exists.
TDataset* TDataModuleBuildingData::FindView(const std::string& Name) const {
    const auto It = FViewsByName.find(Name);
    return It == FViewsByName.end() ? nullptr : It->second;
}

// Part names the part of the building that the view holds and becomes the kind of the implicit
// undo step. Each view gets its own listener capturing its part.
void TDataModuleBuildingData::WireChangeTracking(TDataset& View, int Part) {
    View.AddListener([this, Part](TDataset& T, TDatasetEvent E, TField*) {
        // A row entering Edit or Insert, or a row being deleted, marks the building changed and
        // uncalculated at once, before anything is posted.
        if ((E == TDatasetEvent::StateChange && Editing(T)) || E == TDatasetEvent::AfterDelete) {
            FImplicitPart = Part;
            MarkChanged();
        }
        // A row written outside an action (a field left) is a step.
        if ((E == TDatasetEvent::AfterPost || E == TDatasetEvent::AfterDelete) && FActionDepth == 0 && FQuiet == 0) {
            FImplicitPart = Part;
            CloseImplicitStep();
        }
    });
}

// Derives the building's display values from the stored inputs of the current row. Each value that
// lacks a numeric input is left empty instead of being guessed.
void TDataModuleBuildingData::CalcBuildingFields(TDataset& B) {
    VentilationShares(B, Num(B, "VENTLOSS"), Num(B, "VENTLOSSCOEFF"), Num(B, "LEAKLOSSCOEFF"));
    const std::optional<double> HeatLoss = Num(B, "HEATLOSS");
    const std::optional<double> HeatUsage = Num(B, "HEATUSAGE");
    const std::optional<double> HeatGain = Num(B, "HEATGAIN");
    std::optional<double> Used;
    // The used heat gain is the heat loss minus the heat usage. Example: a loss of 5000 and a
    // usage of 3000 give 2000.
    if (HeatLoss && HeatUsage) {
        Used = *HeatLoss - *HeatUsage;
    }
    SetDerived(B, "USEDHEATGAIN", Used);
    std::optional<double> Util;
    if (HeatGain) {
        // The utilisation factor is the used gain as a percentage of the gain. Example: a used
        // gain of 2000 out of a gain of 4000 gives 50. A gain of 0 or less counts as fully used,
        // 100, even when the used gain is empty.
        if (*HeatGain > 0) {
            if (Used) {
                Util = *Used * 100 / *HeatGain;
            }
        } else {
            Util = 100;
        }
    }
    SetDerived(B, "UTILFACTOR", Util);
    // Heating per unit of area. Example: a usage of 12000 over an area of 100 gives 120. An area
    // of 0 or less gives 0 even when the usage is no number, and an area that is no number gives
    // an empty value.
    const auto PerArea = [&](const char* Column, const char* AreaColumn) {
        const std::optional<double> A = Num(B, AreaColumn);
        std::optional<double> V;
        if (A && HeatUsage) {
            V = *A > 0 ? *HeatUsage / *A : 0.0;
        } else if (A && *A <= 0) {
            V = 0.0;
        }
        SetDerived(B, Column, V);
    };
    PerArea("HEATINGPERM2", "AREA");
    PerArea("HEATINGPERSURFACE", "SURFACEAREA");
    const std::optional<double> Capacity = Num(B, "CAPACITY");
    const std::optional<double> LossCoeff = Num(B, "HEATLOSSCOEFF");
    std::optional<double> TimeConst;
    if (Capacity && LossCoeff) {
        // Example: a capacity of 36000 with a loss coefficient of 100 gives 36000 * 1000 / 100 /
        // 3600 = 100, rounded to the even neighbour. When either input is 0, the time constant is
        // 0 instead of a division by zero.
        TimeConst = *Capacity != 0 && *LossCoeff != 0 ? RoundEven(*Capacity * 1000 / *LossCoeff / 3600) : 0.0;
    }
    SetDerived(B, "TIMECONST", TimeConst);
    // Each total is empty as soon as one of its four parts holds text that is no number.
    SetDerived(B, "INTPOWER", SumOf(B, "INTPMETABOLIC", "INTPAPPLIANCES", "INTPLIGHTING", "INTPUNDEF"));
    SetDerived(B, "INTPOWERW", SumOf(B, "INTPMETABOLICW", "INTPAPPLIANCESW", "INTPLIGHTINGW", "INTPUNDEFW"));
}

// The coefficients are read from the buildings' view's current row. That row is the months'
// master, so every month shown belongs to it.
void TDataModuleBuildingData::CalcMonthFields(TDataset& M) {
    // The coefficients are the building's, the loss the month's own.
    TDataset& B = *FTableBuildings;
    VentilationShares(M, Num(M, "VENTLOSS"), Num(B, "VENTLOSSCOEFF"), Num(B, "LEAKLOSSCOEFF"));
}

// DIRECTIONSTR is the language's name of DIRECTION 0 to kDirectionCount - 1. A NULL, an
// out-of-range number or text that is no number gives an empty string.
void TDataModuleBuildingData::CalcWindowFields(TDataset& W) {
    TField& Direction = W.FieldByName("DIRECTION");
    std::string Name;
    try {
        if (!Direction.IsNull()) {
            const int64_t D = Direction.AsLargeInt();
            if (D >= 0 && D < kDirectionCount) {
                Name = FDirectionNames[static_cast<size_t>(D)];
            }
        }
    } catch (const EDatabaseError&) {
        // A direction that is no number names no direction.
    }
    W.FieldByName("DIRECTIONSTR").SetString(Name);
}

// Throws for an unknown kind instead of indexing past the array. The returned view stays owned by
// the module.
TDataset& TDataModuleBuildingData::ComponentView(int Kind) {
    CheckKind(Kind);
    return *FComponentViews[static_cast<size_t>(Kind)];
}

TDataset& TDataModuleBuildingData::LayerView(int Kind) {
    CheckKind(Kind);
    return *FLayerViews[static_cast<size_t>(Kind)];
}

// Index runs over the seven construction kinds and then the window, door and building names. Any
// other index throws.
const std::string& TDataModuleBuildingData::DefaultName(int Index) const {
    if (Index < 0 || Index >= kDefaultNameCount) {
        throw EBVException("Okänt standardnamn: " + std::to_string(Index));
    }
    return FDefaultNames[static_cast<size_t>(Index)];
}

// Calls DefaultName only for its range check, so an unknown index throws before anything is
// written.
void TDataModuleBuildingData::SetDefaultName(int Index, const std::string& Name) {
    DefaultName(Index);
    FDefaultNames[static_cast<size_t>(Index)] = Name;
}

const std::string& TDataModuleBuildingData::DirectionName(int Direction) const {
    if (Direction < 0 || Direction >= kDirectionCount) {
        throw EBVException("Okänd riktning: " + std::to_string(Direction));
    }
    return FDirectionNames[static_cast<size_t>(Direction)];
}

// Replaces all direction names at once. The refresh recomputes DIRECTIONSTR for the window rows,
// which would otherwise show the old language until the next scroll.
void TDataModuleBuildingData::SetDirectionNames(const std::array<std::string, kDirectionCount>& Names) {
    FDirectionNames = Names;
    FTableWindows->Refresh();
}

// ===========================================================================
// Default-value look-ups

void TDataModuleBuildingData::WireDefaultLookups() {
    // The four choice columns whose new value sets other columns. A column that the buildings'
    // table lacks gets no handler and no effect.
    for (const char* Column : {"N50IDNO", "P50IDNO", "INTGAINSDEF", "AIRCHANGEIDNO"}) {
        if (TField* F = FTableBuildings->FindField(Column)) {
            const std::string Name = Column;
            F->SetOnValidate([this, Name](const TField&, const TValue& V) { PrepareDefaults(Name, V); });
        }
    }
}

// Reads one DEFVALUE from DefaultValues through PreDef's general query. Throws EBVException when
// there is no matching row or the value is NULL, and rethrows a read error only after the query is
// closed.
double TDataModuleBuildingData::LookupDefault(const std::string& Type, int64_t Choice) {
    TQuery& Q = PreDefData().QueryGeneral();
    Q.SetSQL("SELECT DEFVALUE FROM DefaultValues WHERE TYPE = :TYPE AND DEFAULTCHOICESIDNO = :IDNO");
    Q.SetParam(":TYPE", Type);
    Q.SetParam(":IDNO", Choice);
    Q.Open();
    std::optional<double> V;
    // The failure is held until Close has run, so a failed read does not leave the shared query
    // open for its next user.
    std::exception_ptr Failure;
    try {
        if (!Q.IsEmpty() && !Q.FieldByName("DEFVALUE").IsNull()) {
            V = Q.FieldByName("DEFVALUE").AsFloat();
        }
    } catch (...) {
        Failure = std::current_exception();
    }
    Q.Close();
    if (Failure) {
        std::rethrow_exception(Failure);
    }
    if (!V) {
        throw EBVException("Standardvärdet " + Type + " saknas för val " + std::to_string(Choice));
    }
    return *V;
}

// Runs before a choice column takes its new value. Every value the choice
// sets is looked up first: when one is missing the choice is refused with
// that error and nothing changes. Only a change of the choice in a row being
// edited counts: a building being stored (a new row, or the values the row
// already holds) keeps the values it writes.
void TDataModuleBuildingData::PrepareDefaults(const std::string& Column, const TValue& Value) {
    // The pending effects are cleared first. A refused or irrelevant change can then never leave
    // an earlier choice's values for ApplyPendingDefaults to write.
    FPendingColumn.clear();
    FPendingDefaults.clear();
    // Only a whole number counts as a choice. A NULL or text value, a quiet round (a restore or
    // calculation writing rows), a row not in Edit, or the value the row already holds sets
    // nothing.
    const auto* N = std::get_if<int64_t>(&Value);
    if (FQuiet > 0 || N == nullptr || FTableBuildings->State() != TDatasetState::Edit ||
        FTableBuildings->FieldByName(Column).Value() == Value) {
        return;
    }
    std::vector<std::pair<std::string, TValue>> Effects;
    // N50 and P50 take choices from 0 up, while the internal gains take choices from 1 up. Any
    // other number sets nothing, but still becomes the pending column with no effects.
    if (Column == "N50IDNO" && *N >= 0) {
        Effects = {{"N50", LookupDefault("N50", *N)}};
    } else if (Column == "P50IDNO" && *N >= 0) {
        Effects = {{"P50", LookupDefault("P50", *N)}};
    } else if (Column == "INTGAINSDEF" && *N > 0) {
        // The internal gains are set per unit with INTGAINUNIT 1. The metabolic and appliance
        // gains are looked up for the choice, and lighting and other gains are cleared.
        Effects = {{"INTGAINUNIT", int64_t{1}},
                   {"INTPMETABOLICW", LookupDefault("METINTGAIN", *N)},
                   {"INTPAPPLIANCESW", LookupDefault("APPINTGAIN", *N)},
                   {"INTPLIGHTINGW", 0.0},
                   {"INTPUNDEFW", 0.0}};
    } else if (Column == "AIRCHANGEIDNO" && *N == 6) {
        // Only air change choices 6, 7 and 8 set values. Each sets VENTUNIT to 2 and looks up its
        // supply or exhaust value for that same choice, and 8 writes one looked-up value to both
        // columns.
        Effects = {{"VSUPLAREA", LookupDefault("INAIRCHANGE", *N)}, {"VEXLAREA", 0.0}, {"VENTUNIT", int64_t{2}}};
    } else if (Column == "AIRCHANGEIDNO" && *N == 7) {
        Effects = {{"VSUPLAREA", 0.0}, {"VEXLAREA", LookupDefault("OUTAIRCHANGE", *N)}, {"VENTUNIT", int64_t{2}}};
    } else if (Column == "AIRCHANGEIDNO" && *N == 8) {
        const double V = LookupDefault("BALANCEDAIRCHANGE", *N);
        Effects = {{"VSUPLAREA", V}, {"VEXLAREA", V}, {"VENTUNIT", int64_t{2}}};
    }
    // The pending column is set only after every lookup has succeeded. A lookup that throws leaves
    // nothing pending, and the choice is refused.
    FPendingColumn = Column;
    FPendingDefaults = std::move(Effects);
}

// Only the field whose validation prepared the effects applies them, with the name compared
// regardless of letter case.
void TDataModuleBuildingData::ApplyPendingDefaults(const TField& Field) {
    if (FPendingColumn.empty() || !SameText(Field.FieldName(), FPendingColumn)) {
        return;
    }
    // The effects are moved out and the pending state cleared before writing. Each write below
    // raises FieldChange again, and that event must find nothing pending.
    const std::vector<std::pair<std::string, TValue>> Effects = std::move(FPendingDefaults);
    FPendingColumn.clear();
    FPendingDefaults.clear();
    for (const auto& [Column, V] : Effects) {
        FTableBuildings->FieldByName(Column).SetValue(V);
    }
}

// ===========================================================================
// Status, rounds of changes, transactions

void TDataModuleBuildingData::NotifyObservers() {
    // While a round or restore is under way, notifications are dropped. Round notifies once when
    // its outermost level ends.
    if (FQuiet == 0) {
        FNotifier.Notify();
    }
}

// Any change of the rows invalidates the stored results. FCalculated becomes false until a
// calculation or an undo sets it.
void TDataModuleBuildingData::MarkChanged() {
    FCalculated = false;
    FModified = true;
    NotifyObservers();
}

// Runs Body with observers silenced. It notifies once afterwards whether Body failed or not, so
// observers see the state a failure left, and then rethrows. In nested rounds, the inner
// notification still falls inside the outer quiet and is dropped.
void TDataModuleBuildingData::Round(const std::function<void()>& Body) {
    std::exception_ptr Failure;
    {
        TCounterGuard Quiet(FQuiet);
        try {
            Body();
        } catch (...) {
            Failure = std::current_exception();
        }
    }
    NotifyObservers();
    if (Failure) {
        std::rethrow_exception(Failure);
    }
}

// The buildings' view first, then each kind's component and layer view in pairs, then the six
// other views. The layers query is not included, because it is only refreshed.
std::vector<TDataset*> TDataModuleBuildingData::AllViews() const {
    std::vector<TDataset*> V = {FTableBuildings.get()};
    for (int K = 0; K < kComponentKindCount; ++K) {
        V.push_back(FComponentViews[static_cast<size_t>(K)].get());
        V.push_back(FLayerViews[static_cast<size_t>(K)].get());
    }
    for (TDataset* T : {FTableWindows.get(), FTableDoors.get(), FTableGrounds.get(), FTableMonths.get(),
                        FTableLayeredComps.get(), FTableLayers.get()}) {
        V.push_back(T);
    }
    return V;
}

// CheckBrowseMode posts a row in Edit or Insert. A post that fails propagates before anything else
// happens.
void TDataModuleBuildingData::PostPending() {
    for (TDataset* V : AllViews()) {
        V->CheckBrowseMode();
    }
}

// Each view is cancelled on its own, so one failure does not leave the rest pending.
void TDataModuleBuildingData::CancelPending() noexcept {
    for (TDataset* V : AllViews()) {
        try {
            if (Editing(*V)) {
                V->Cancel();
            }
        } catch (...) {
            // Cancelling writes nothing; a view that cannot cancel is
            // re-read by the caller.
        }
    }
}

// Handles the pending edits before the transaction starts, so that a posted edit is not undone
// together with the body when it fails. Extra lists views outside the module, such as archive
// views, that must also be cancelled and re-read after a failure.
void TDataModuleBuildingData::Atomically(const std::function<void()>& Body, TPending Pending,
                                         const std::vector<TDataset*>& Extra) {
    if (Pending == TPending::Post) {
        PostPending();
    } else {
        CancelPending();
    }
    // The flags and the current building are saved before Body runs. Its row changes set FModified
    // and FCalculated through the listeners even though a failed transaction undoes them.
    const bool Calculated = FCalculated;
    const bool Modified = FModified;
    const bool New = FNewBuilding;
    const std::string ID = CurrentBuildingID();
    std::exception_ptr Failure;
    {
        TCounterGuard Quiet(FQuiet);
        try {
            // Body runs inside the transaction and inside the quiet counter. The transaction is
            // committed only when Body returns, and otherwise it ends without Commit.
            TDatabase::TTransaction Tx(FDb);
            Body();
            Tx.Commit();
        } catch (...) {
            Failure = std::current_exception();
        }
    }
    if (Failure) {
        // The restore is quiet as well. Its refreshes would otherwise notify observers with a
        // half-restored state before the flags are put back.
        TCounterGuard Quiet(FQuiet);
        RestoreAfterRollback(ID, Extra);
        FCalculated = Calculated;
        FModified = Modified;
        FNewBuilding = New;
        std::rethrow_exception(Failure);
    }
}

// Each step is guarded on its own and swallows its errors, so the caller's own exception is the
// one that propagates and the remaining views are still re-read.
void TDataModuleBuildingData::RestoreAfterRollback(const std::string& BuildingID,
                                                   const std::vector<TDataset*>& Extra) noexcept {
    // The views still hold rows posted inside the rolled-back transaction.
    CancelPending();
    for (TDataset* V : Extra) {
        try {
            if (Editing(*V)) {
                V->Cancel();
            }
        } catch (...) {
        }
    }
    try {
        FTableBuildings->Refresh();
        if (!BuildingID.empty()) {
            // Refresh may leave another row current. The building is found again by the ID it had
            // before the body ran.
            FTableBuildings->Locate({"ID"}, {BuildingID});
        }
    } catch (...) {
    }
    try {
        RefreshAllData();
    } catch (...) {
    }
    for (TDataset* V : Extra) {
        try {
            V->Refresh();
        } catch (...) {
        }
    }
}

// The three views across all of the building's constructions and layers. They follow the per-kind
// views only when re-read, so every construction or layer operation refreshes them.
void TDataModuleBuildingData::RefreshAggregates() {
    FTableLayeredComps->Refresh();
    FTableLayers->Refresh();
    FQueryAllLayersSorted->Refresh();
}

std::string TDataModuleBuildingData::CurrentBuildingID() const {
    // An empty view gives an empty ID. A row being inserted counts, so a new, unposted building
    // already has the ID typed into it.
    if (FTableBuildings->IsEmpty() && FTableBuildings->State() != TDatasetState::Insert) {
        return {};
    }
    return FTableBuildings->FieldByName("ID").AsString();
}

// Every member operation needs a building to file its rows under. An empty ID means there is none.
void TDataModuleBuildingData::RequireBuilding() const {
    if (CurrentBuildingID().empty()) {
        throw EBVException("Ingen byggnad är öppen");
    }
}

// ===========================================================================
// Building life cycle

std::string TDataModuleBuildingData::UniqueName(const std::string& Base, TDataset& View) {
    // The view is walked to collect every ID it shows, and it is then returned to the row that was
    // current.
    std::vector<std::string> Taken;
    View.CheckBrowseMode();
    const TBookmark Current = View.GetBookmark();
    // Walking the rows must not make the details follow each row.
    View.DisableControls();
    try {
        for (View.First(); !View.Eof(); View.Next()) {
            Taken.push_back(View.FieldByName("ID").AsString());
        }
        View.GotoBookmark(Current);
    } catch (...) {
        View.EnableControls();
        throw;
    }
    View.EnableControls();
    // Names compare regardless of letter case. Example: with "B" and "b (1)" taken, base "B"
    // yields "B (2)".
    const auto Free = [&](const std::string& Name) {
        return std::none_of(Taken.begin(), Taken.end(), [&](const std::string& T) { return SameText(T, Name); });
    };
    if (Free(Base)) {
        return Base;
    }
    // Counts up from 1 until a free name appears. Taken is finite, so the loop ends by its size +
    // 1 at the latest.
    for (size_t N = 1;; ++N) {
        const std::string Name = Base + " (" + std::to_string(N) + ")";
        if (Free(Name)) {
            return Name;
        }
    }
}

// Reads the table directly and not through the view, so the list holds every building in ID order
// whatever the view shows. An ID that is not text is skipped.
std::vector<std::string> TDataModuleBuildingData::BuildingIDs() const {
    std::vector<std::string> IDs;
    TStatement St = FDb.Prepare("SELECT ID FROM Buildings ORDER BY ID");
    while (St.Step()) {
        const TValue V = St.Column(0);
        if (const auto* S = std::get_if<std::string>(&V)) {
            IDs.push_back(*S);
        }
    }
    return IDs;
}

// The calculation object reads and writes through the module's own views, one per member table.
// Each construction kind's component view and layer view are given as a pair.
std::unique_ptr<TBuilding> TDataModuleBuildingData::CreateBuildingObject(const std::string& ID) {
    auto B = std::make_unique<TBuilding>();
    B->SetBuildingsTable(FTableBuildings.get());
    B->SetOuterWallTable(&ComponentView(ckOuterWall));
    B->SetOuterWallLayerTable(&LayerView(ckOuterWall));
    B->SetInnerWallTable(&ComponentView(ckInnerWall));
    B->SetInnerWallLayerTable(&LayerView(ckInnerWall));
    B->SetRoofTable(&ComponentView(ckRoof));
    B->SetRoofLayerTable(&LayerView(ckRoof));
    B->SetInnerRoofTable(&ComponentView(ckInnerRoof));
    B->SetInnerRoofLayerTable(&LayerView(ckInnerRoof));
    B->SetGroundTable(FTableGrounds.get());
    B->SetGroundFloorTable(&ComponentView(ckGroundFloor));
    B->SetGroundFloorLayerTable(&LayerView(ckGroundFloor));
    B->SetGroundSlabTable(&ComponentView(ckGroundSlab));
    B->SetGroundSlabLayerTable(&LayerView(ckGroundSlab));
    B->SetGroundWallTable(&ComponentView(ckGroundWall));
    B->SetGroundWallLayerTable(&LayerView(ckGroundWall));
    B->SetWindowTable(FTableWindows.get());
    B->SetDoorTable(FTableDoors.get());
    B->SetMonthTable(FTableMonths.get());
    B->Load(ID);
    return B;
}

void TDataModuleBuildingData::ReloadBuildingObjects() {
    // Both objects are released first, so a failed load leaves no object belonging to the building
    // that was open before.
    const std::string ID = FTableBuildings->FieldByName("ID").AsString();
    FCalcBuilding.reset();
    FSnapshotBuilding.reset();
    FSnapshotRows.reset();
    FCalcBuilding = CreateBuildingObject(ID);
    FSnapshotBuilding = CreateBuildingObject(ID);
    // The point of return, every column of every row as stored: the
    // building objects hold only what the calculation uses.
    FSnapshotRows = std::make_unique<TBuildingRows>(
        ReadBuildingRows(FDb, FTableBuildings->RowId(), FTableBuildings->FieldByName("ID").AsString()));
    // FSnapshotID records which building the snapshot belongs to. RevertBuilding and
    // SaveBuildingAs refuse to use the snapshot for another building.
    FSnapshotID = FTableBuildings->FieldByName("ID").AsString();
}

// Refreshes first, so that rows just inserted with SQL are in the view. It throws when the ID is
// not found, instead of leaving another building current.
void TDataModuleBuildingData::LocateBuilding(const std::string& ID) {
    FTableBuildings->Refresh();
    if (!FTableBuildings->Locate({"ID"}, {ID})) {
        throw EBVException("Byggnaden " + ID + " finns inte");
    }
}

void TDataModuleBuildingData::PostAll() {
    // Component rows are posted before their layers, and the building row last. Only rows in Edit
    // are posted here, while an unposted new row stays pending.
    std::vector<TDataset*> Order;
    for (int K = 0; K < kComponentKindCount; ++K) {
        Order.push_back(FComponentViews[static_cast<size_t>(K)].get());
    }
    for (int K = 0; K < kComponentKindCount; ++K) {
        Order.push_back(FLayerViews[static_cast<size_t>(K)].get());
    }
    // The windows too: an edit left pending there would otherwise be saved
    // only when something else happens to post it.
    for (TDataset* V : {FTableDoors.get(), FTableWindows.get(), FTableMonths.get(), FTableLayers.get(),
                        FTableGrounds.get(), FTableBuildings.get()}) {
        Order.push_back(V);
    }
    for (TDataset* V : Order) {
        if (V->State() == TDatasetState::Edit) {
            V->Post();
        }
    }
}

// Re-reads every view, masters before their details, so each detail is read for the master row
// current after the refresh.
void TDataModuleBuildingData::RefreshAllData() {
    FTableBuildings->Refresh();
    for (int K = 0; K < kComponentKindCount; ++K) {
        FComponentViews[static_cast<size_t>(K)]->Refresh();
        FLayerViews[static_cast<size_t>(K)]->Refresh();
    }
    for (TDataset* V : {FTableWindows.get(), FTableDoors.get(), FTableGrounds.get(), FTableMonths.get(),
                        FTableLayeredComps.get(), FTableLayers.get()}) {
        V->Refresh();
    }
    FQueryAllLayersSorted->Refresh();
}

void TDataModuleBuildingData::NewBuilding() {
    Round([&] {
        // The name is made unique against every building in the view, so a second new building
        // gets the default name followed by " (1)".
        const std::string Name = UniqueName(DefaultName(dnBuilding), *FTableBuildings);
        int64_t TemplateRow = 0;
        std::string TemplateID;
        {
            // The template is found with the same key condition as member rows. Its stored ID,
            // which may differ in letter case, is the one used to read its members.
            TStatement St =
                FDb.Prepare("SELECT rowid, ID FROM Buildings WHERE " + KeyEqualsCondition("ID", FTemplateName));
            St.Bind(1, FTemplateName);
            if (!St.Step()) {
                throw EBVException("Byggnaden " + FTemplateName + " finns inte");
            }
            TemplateRow = std::get<int64_t>(St.Column(0));
            TemplateID = std::get<std::string>(St.Column(1));
        }
        // A template that cannot be loaded (a month or its foundation row
        // missing) would give a building that cannot be opened.
        CreateBuildingObject(TemplateID);
        Atomically([&] {
            // Every column of the template's rows, not only those the
            // calculation uses: a foundation keeps the values of the kinds
            // it is not (yet) of.
            InsertBuildingRows(FDb, ReadBuildingRows(FDb, TemplateRow, TemplateID), Name, false);
            LocateBuilding(Name);
        });
        // The snapshot taken here is of the fresh copy. Reverting a new building deletes it
        // instead, through FNewBuilding.
        ReloadBuildingObjects();
        FCalculated = StoredResultsCurrent(*FTableBuildings);
        FModified = true;
        FNewBuilding = true;
        RefreshAllData();
        // A new building starts with an empty undo history, scoped to its own ID.
        ResetHistory();
    });
}

void TDataModuleBuildingData::OpenBuilding(const std::string& Name) {
    Round([&] {
        // The view is not refreshed before Locate, so only a building already in the view can be
        // opened.
        if (!FTableBuildings->Locate({"ID"}, {Name})) {
            throw EBVException("Byggnaden " + Name + " finns inte");
        }
        ReloadBuildingObjects();
        FCalculated = StoredResultsCurrent(*FTableBuildings);
        FModified = false;
        FNewBuilding = false;
        // The building's own rows are read afresh. The buildings' view is
        // not: re-reading every building's row would make opening one cost
        // as much as the database holds.
        for (TDataset* V : AllViews()) {
            if (V != FTableBuildings.get()) {
                V->Refresh();
            }
        }
        FQueryAllLayersSorted->Refresh();
        ResetHistory();
    });
}

// Writes the CALCULATED flag into the building row, posts every pending edit, and takes a new
// snapshot. The save then becomes the point at which the building counts as unmodified.
void TDataModuleBuildingData::SaveBuilding() {
    RequireBuilding();
    if (FRecorder) {
        // The user's pending edits are a step of their own; what the save
        // writes (the calculated flag) belongs to the step on top, so that
        // undoing it gives the rows back exactly.
        PostAll();
        CloseImplicitStep();
    }
    Round([&] {
        // The flag value is read before any post. The listeners clear FCalculated as soon as a row
        // enters Edit.
        const bool Calculated = FCalculated;
        try {
            FTableBuildings->Edit();
            FTableBuildings->FieldByName("CALCULATED").SetBoolean(Calculated);
            PostAll();
        } catch (...) {
            // Unposted edits stay pending, as the user left them; the
            // flag write is no change of the building.
            FCalculated = Calculated;
            throw;
        }
        ReloadBuildingObjects();
        FNewBuilding = false;
        FModified = false;
        FCalculated = Calculated;
        RefreshAllData();
    });
    if (FRecorder && FActionDepth == 0) {
        // What the save wrote is folded into the top undo step. Undoing that step then also
        // restores the flag, so the rows go back as they were.
        TChangeset Flag = FRecorder->End();
        FRecorder->Begin();
        if (!Flag.Empty()) {
            if (FUndo.empty()) {
                // Nothing to join it to: the steps to redo were recorded
                // against the rows before it.
                FRedo.clear();
            } else {
                FUndo.back().Changes.Append(Flag);
            }
        }
        // The building counts as unmodified while the top step is the one this serial names.
        // ApplyStep compares against it.
        FSavedSerial = TopSerial();
        FCalculatedAtStep = FCalculated;
    }
}

bool TDataModuleBuildingData::SaveBuildingAs(const std::string& Name) {
    RequireBuilding();
    // An empty name, or one of 100 characters or more, is refused with false. A name of 99
    // characters is accepted.
    if (Name.empty() || Utf8Length(Name) >= kBuildingNameSize) {
        return false;
    }
    const std::string Current = CurrentBuildingID();
    {
        TStatement St = FDb.Prepare("SELECT 1 FROM Buildings WHERE " + KeyEqualsCondition("ID", Name));
        St.Bind(1, Name);
        // A name that matches another building under the key condition is refused. Only the
        // current building's own ID, byte for byte, may be saved over.
        if (St.Step() && Name != Current) {
            return false;
        }
    }
    const bool WasNew = FNewBuilding;
    // Renaming a building that was saved before needs the snapshot of that building, because its
    // old name gets the saved rows back.
    if (!WasNew && Name != Current && (!FSnapshotRows || !SameText(FSnapshotID, Current))) {
        // The old name returns to its saved state, which only the snapshot
        // of the building as it was opened knows.
        throw EBVException("Byggnaden " + Current + " är inte den som öppnades");
    }
    Round([&] {
        const bool Calculated = FCalculated;
        Atomically([&] {
            FTableBuildings->Edit();
            FTableBuildings->FieldByName("CALCULATED").SetBoolean(Calculated);
            FTableBuildings->Post();
            // The edited rows are read after the flag is posted, so the copy under the new name
            // carries the flag.
            const TBuildingRows Edited = ReadBuildingRows(FDb, FTableBuildings->RowId(), Current);
            DeleteBuildingRows();
            if (!WasNew && Name != Current) {
                // The old name keeps the state it was last saved in; a
                // building never saved leaves nothing under its old name.
                InsertBuildingRows(FDb, *FSnapshotRows, FSnapshotID, true);
            }
            // Saving under the same name keeps the time stamps, because Restore is true. A new
            // name gets fresh ones from the column defaults.
            InsertBuildingRows(FDb, Edited, Name, Name == Current);
            RefreshAllData();
        });
        FModified = false;
        FNewBuilding = false;
        FCalculated = Calculated;
        // Reopening reloads the snapshot and objects and starts a new undo history under the saved
        // name.
        OpenBuilding(Name);
    });
    return true;
}

void TDataModuleBuildingData::RevertBuilding() {
    // A building never saved has no saved state to go back to. Reverting it deletes it.
    if (FNewBuilding) {
        DeleteBuilding();
        return;
    }
    // The snapshot belongs to the building that was opened; never write it
    // over another one.
    if (!FSnapshotRows || !SameText(CurrentBuildingID(), FSnapshotID)) {
        throw EBVException("Byggnaden " + CurrentBuildingID() + " är inte den som öppnades");
    }
    Round([&] {
        // Pending edits are cancelled, not posted, because the rows are replaced anyway. The
        // snapshot is written back with its own time stamps.
        Atomically(
            [&] {
                DeleteBuildingRows();
                InsertBuildingRows(FDb, *FSnapshotRows, FSnapshotID, true);
                LocateBuilding(FSnapshotID);
            },
            TPending::Cancel);
        RefreshAllData();
        FModified = false;
        FNewBuilding = false;
        FCalculated = StoredResultsCurrent(*FTableBuildings);
        // The undo history belonged to the rows that were just replaced, so it is cleared.
        ResetHistory();
    });
}

void TDataModuleBuildingData::DeleteBuildingRows() {
    TDataset& B = *FTableBuildings;
    // Pending rows are cancelled first, so that the current row is a stored one and its ID and
    // rowid name stored rows.
    CancelPending();
    if (B.IsEmpty()) {
        return;
    }
    const std::string ID = B.FieldByName("ID").AsString();
    const int64_t RowId = B.RowId();
    // The member rows go first, matched by BUILDING under the key condition. The building row
    // itself is deleted by rowid.
    for (const char* Table : kMemberTables) {
        TStatement St =
            FDb.Prepare(std::string("DELETE FROM ") + Table + OwnedBy(ID));
        St.Bind(1, ID);
        St.Execute();
    }
    TStatement St = FDb.Prepare("DELETE FROM Buildings WHERE rowid = ?");
    St.Bind(1, RowId);
    St.Execute();
}

void TDataModuleBuildingData::DeleteBuilding() {
    Round([&] {
        // A row still being inserted is only cancelled. Nothing was written, so no transaction is
        // needed.
        if (FTableBuildings->State() == TDatasetState::Insert) {
            // A building row never posted: nothing is stored to delete, and
            // the row that becomes current is another building's.
            FTableBuildings->Cancel();
        } else {
            Atomically(
                [&] {
                    DeleteBuildingRows();
                    RefreshAllData();
                },
                TPending::Cancel);
        }
        // The current row is now another building, or none, so the history and the new-building
        // flag start afresh.
        FNewBuilding = false;
        ResetHistory();
    });
}

bool TDataModuleBuildingData::CalculateBuilding() {
    // The step opens by posting the pending edits (a step of their own) and
    // then writes the results: all of it in one transaction, so that a crash
    // cannot leave the new inputs beside the old results still marked
    // calculated. What was posted stays posted when the calculation fails.
    bool Result = false;
    // The failure is held until the transaction has been committed. Edits posted before the
    // calculation failed stay stored.
    std::exception_ptr Failure;
    {
        TDatabase::TTransaction Tx(FDb);
        try {
            AsAction(TActionKind::Calculation, apBuilding, {}, [&] { Result = CalculateNow(); });
        } catch (...) {
            Failure = std::current_exception();
        }
        Tx.Commit();
    }
    if (Failure) {
        std::rethrow_exception(Failure);
    }
    return Result;
}

bool TDataModuleBuildingData::CalculateNow() {
    // The flags are saved so that a calculation that fails can put them back. Posting the pending
    // edits would otherwise leave the building marked changed and uncalculated.
    const bool WasCalculated = FCalculated;
    const bool WasModified = FModified;
    try {
        // The pending edits and the results computed from them are written
        // in one transaction: a crash between the two would leave the new
        // inputs stored beside the results of the old ones, still marked
        // calculated. When the calculation fails, what was posted stays
        // posted (the results' own writes are undone by their savepoint).
        std::exception_ptr Failure;
        {
            TDatabase::TTransaction Tx(FDb);
            try {
                PostAll();
                const std::string ID = FTableBuildings->FieldByName("ID").AsString();
                // Quiet while the object loads, computes and stores, so the rows it writes do not
                // raise notifications or implicit steps.
                TCounterGuard Quiet(FQuiet);
                // The object is created only when none exists. Every run loads it again, so it
                // sees the rows just posted.
                if (!FCalcBuilding) {
                    FCalcBuilding = CreateBuildingObject(ID);
                }
                FCalcBuilding->Load(ID);
                FCalcBuilding->Compute();
                FCalcBuilding->Store();
            } catch (...) {
                Failure = std::current_exception();
            }
            Tx.Commit();
        }
        if (Failure) {
            std::rethrow_exception(Failure);
        }
    } catch (const ECalcException& E) {
        FCalculated = WasCalculated;
        FModified = WasModified;
        // Without a report target, the calculation error propagates to the caller. With one, the
        // error is shown under the heading, and false reports that nothing was calculated.
        if (FCalcErrorReport == nullptr) {
            throw;
        }
        const std::string Heading = FMessages.empty() ? std::string(kCalcFailedHeading) : FMessages.front();
        FCalcErrorReport->ShowCalcError(Heading + "\r\n" + E.what());
        return false;
    } catch (...) {
        // Nothing of the calculation was kept (the store is one
        // transaction), so the flags stay as they were.
        FCalculated = WasCalculated;
        FModified = WasModified;
        throw;
    }
    // A building without envelope area is stored without a balance; it is
    // not calculated, whatever its results were before.
    FCalculated = FCalcBuilding->GetCalculated();
    NotifyObservers();
    return true;
}

// ===========================================================================
// Constructions

TDataset& TDataModuleBuildingData::RequireComponent(int Kind) {
    TDataset& Comp = ComponentView(Kind);
    // A construction row still being inserted counts as present. Only an empty view without a
    // pending new row throws.
    if (Comp.IsEmpty() && Comp.State() != TDatasetState::Insert) {
        throw EBVException(std::string("Byggnaden har ingen konstruktion av typen ") + ComponentTypeName(Kind));
    }
    return Comp;
}

// True when a row of View other than the current one has the ID Name
// (letter case ignored). The current row stays.
bool TDataModuleBuildingData::OtherRowNamed(TDataset& View, const std::string& Name) {
    // Compares rowids, not positions, so the current row is never counted as another row with the
    // same name.
    View.CheckBrowseMode();
    const TBookmark Current = View.GetBookmark();
    bool Found = false;
    View.DisableControls();
    try {
        // The walk stops at the first match. The cursor is put back whether or not a match was
        // found, and also when reading a row throws.
        for (View.First(); !View.Eof() && !Found; View.Next()) {
            Found = View.RowId() != Current.RowId && SameText(View.FieldByName("ID").AsString(), Name);
        }
        View.GotoBookmark(Current);
    } catch (...) {
        View.EnableControls();
        throw;
    }
    View.EnableControls();
    return Found;
}

void TDataModuleBuildingData::NewLayeredComponent(int Kind) {
    CheckKind(Kind);
    RequireBuilding();
    // The action records one undo step, named after the new construction, for the row this
    // creates.
    AsAction(TActionKind::New, Kind, {}, [&] { Round([&] {
        TDataset& Comp = ComponentView(Kind);
        const std::string Name = UniqueName(DefaultName(Kind), Comp);
        Atomically([&] {
            Comp.Append();
            Comp.FieldByName("ID").SetString(Name);
            Comp.FieldByName("TYPE").SetString(ComponentTypeName(Kind));
            // A new construction starts with no layers and an area of 0.
            Comp.FieldByName("NLAYERS").SetInteger(0);
            Comp.FieldByName("AREA").SetFloat(0);
            Comp.Post();
        });
        RefreshAggregates();
        // Only the outermost action's entry names the construction. A nested call does not rename
        // the step that encloses it.
        if (FActionDepth == 1) {
            FAction.Name = Name;
        }
    }); });
}

void TDataModuleBuildingData::TakeComponentFromArchive(int Kind) {
    CheckKind(Kind);
    RequireBuilding();
    // The archive views' current construction is the one copied. An empty archive of the kind
    // throws before any step is opened.
    const TDataModulePreDefData::TArchiveViews Archive = PreDefData().ArchiveViews(Kind);
    if (Archive.Components.IsEmpty()) {
        throw EBVException(std::string("Arkivet har ingen konstruktion av typen ") + ComponentTypeName(Kind));
    }
    const std::string ArchivedID = Archive.Components.FieldByName("ID").AsString();
    // The archived layers in the order of their positions, numbered anew
    // 1, 2, ... so that a gap or a repeated position copies each layer once.
    std::vector<TLayerValues> Layers;
    {
        const TBookmark Current = Archive.Layers.GetBookmark();
        // The archive's layers are read before the action, and the archive's layer cursor is
        // returned afterwards. The copy does not depend on the archive views' state during the
        // write.
        for (Archive.Layers.First(); !Archive.Layers.Eof(); Archive.Layers.Next()) {
            Layers.push_back(ReadLayerValues(Archive.Layers));
        }
        Archive.Layers.GotoBookmark(Current);
    }
    AsAction(TActionKind::TakeFromArchive, Kind, ArchivedID, [&] { Round([&] {
        TDataset& Comp = ComponentView(Kind);
        TDataset& LayerRows = LayerView(Kind);
        // The copy takes the archived name, made unique among the building's constructions of the
        // same kind.
        const std::string Name = UniqueName(ArchivedID, Comp);
        Atomically([&] {
            Comp.Append();
            Comp.FieldByName("ID").SetString(Name);
            Comp.FieldByName("TYPE").SetString(ComponentTypeName(Kind));
            Comp.FieldByName("NLAYERS").SetInteger(static_cast<int64_t>(Layers.size()));
            Comp.FieldByName("AREA").SetFloat(0);
            Comp.Post();
            // The positions are written anew from 1. Example: archived positions 1, 3 and 3 become
            // 1, 2 and 3 in read order.
            int64_t Pos = 1;
            for (const TLayerValues& L : Layers) {
                // BUILDING, COMPONENT and TYPE come from the new construction row.
                LayerRows.Append();
                LayerRows.FieldByName("ID").SetValue(L.ID);
                LayerRows.FieldByName("SPECCAP").SetValue(L.SpecCap);
                LayerRows.FieldByName("THERMCOND").SetValue(L.ThermCond);
                LayerRows.FieldByName("DENSITY").SetValue(L.Density);
                LayerRows.FieldByName("DEPTH").SetValue(L.Depth);
                LayerRows.FieldByName("LOCKEDDEPTH").SetBoolean(L.Locked);
                LayerRows.FieldByName("POS").SetInteger(Pos++);
                LayerRows.Post();
            }
            // The first layer becomes current, so the view of the new construction starts at the
            // top.
            LayerRows.First();
        });
        RefreshAggregates();
        if (FActionDepth == 1) {
            FAction.Name = Name;
        }
    }); });
}

void TDataModuleBuildingData::DeleteComponentRows(int Kind) {
    TDataset& Comp = ComponentView(Kind);
    TDataset& Layers = LayerView(Kind);
    // Every layer the view shows, whatever its position.
    while (!Layers.IsEmpty()) {
        Layers.First();
        Layers.Delete();
    }
    // The construction row is deleted last, while its layers' view still follows it.
    Comp.Delete();
}

void TDataModuleBuildingData::DeleteLayeredComponent(int Kind) {
    CheckKind(Kind);
    TDataset& Comp = ComponentView(Kind);
    // Nothing to delete means no action and no undo step.
    if (Comp.IsEmpty()) {
        return;
    }
    AsAction(TActionKind::Delete, Kind, CurrentName(Comp), [&] {
        Round([&] {
            Atomically([&] { DeleteComponentRows(Kind); });
            RefreshAggregates();
        });
    });
}

void TDataModuleBuildingData::RenameComponent(int Kind, const std::string& Name) {
    TDataset& Comp = RequireComponent(Kind);
    if (Name.empty()) {
        throw EBVException("En konstruktion måste ha ett namn");
    }
    Comp.CheckBrowseMode();
    const std::string Old = Comp.FieldByName("ID").AsString();
    // An unchanged name records no step. A name that differs only in letter case is a rename and
    // goes ahead.
    if (Name == Old) {
        return;
    }
    // The check covers other constructions of the same kind in this building only, ignoring letter
    // case.
    if (OtherRowNamed(Comp, Name)) {
        throw EBVException("Byggnaden har redan en konstruktion med namnet " + Name);
    }
    AsAction(TActionKind::Rename, Kind, Name, [&] { Round([&] {
        TDataset& Layers = LayerView(Kind);
        Atomically([&] {
            // The layers move first, row by row as the view shows them;
            // the construction row keeps its place (so that a change of
            // letter case only does not collide with the row's own key),
            // and its layer view then follows it to the new name.
            std::vector<int64_t> LayerRows;
            // The rowids are collected first, because updating COMPONENT moves each row out of the
            // layer view's master link while it is being walked.
            for (Layers.First(); !Layers.Eof(); Layers.Next()) {
                LayerRows.push_back(Layers.RowId());
            }
            TStatement St = FDb.Prepare("UPDATE Layers SET COMPONENT = ? WHERE rowid = ?");
            for (const int64_t R : LayerRows) {
                St.Bind(1, Name);
                St.Bind(2, R);
                St.Execute();
                St.Reset();
            }
            Comp.Edit();
            Comp.FieldByName("ID").SetString(Name);
            Comp.Post();
            // The layer view is re-read for the renamed construction row, which now matches the
            // updated layers.
            Layers.Refresh();
        });
        RefreshAggregates();
    }); });
}

bool TDataModuleBuildingData::ComponentExists(const std::string& Building, const std::string& Type,
                                              const std::string& ID) {
    // Every column is compared with binary collation, so only an exact, case-sensitive match of
    // building, type and ID counts.
    TQuery& Q = *FQueryBV;
    Q.SetSQL("SELECT ID FROM LayeredComponents WHERE ID = :ID COLLATE BINARY AND Building = :BUILDING COLLATE BINARY "
             "AND Type = :TYPE COLLATE BINARY");
    Q.SetParam(":ID", ID);
    Q.SetParam(":BUILDING", Building);
    Q.SetParam(":TYPE", Type);
    // The shared query is closed again before returning, so it is left free for its next use.
    Q.Open();
    const bool Found = !Q.IsEmpty();
    Q.Close();
    return Found;
}

bool TDataModuleBuildingData::ArchiveComponent(int Kind, const std::string& Name) {
    RequireComponent(Kind);
    if (Name.empty()) {
        throw EBVException("En arkiverad konstruktion måste ha ett namn");
    }
    const TDataModulePreDefData::TArchiveViews Archive = PreDefData().ArchiveViews(Kind);
    const TBookmark ArchiveRow = Archive.Components.GetBookmark();
    // A name already in the archive returns false, with the archive's cursor put back. Nothing is
    // written.
    if (Archive.Components.Locate({"ID"}, {Name})) {
        Archive.Components.GotoBookmark(ArchiveRow);
        return false;
    }
    // Pending edits are posted first, so the layers are copied as they show.
    PostPending();
    std::vector<TLayerValues> Layers;
    {
        TDataset& LayerRows = LayerView(Kind);
        const TBookmark Current = LayerRows.GetBookmark();
        for (LayerRows.First(); !LayerRows.Eof(); LayerRows.Next()) {
            Layers.push_back(ReadLayerValues(LayerRows));
        }
        LayerRows.GotoBookmark(Current);
    }
    // The archive views are passed as extra views, so a failed write cancels and re-reads them as
    // well.
    Atomically(
        [&] {
            Archive.Components.Append();
            Archive.Components.FieldByName("ID").SetString(Name);
            Archive.Components.FieldByName("TYPE").SetString(ComponentTypeName(Kind));
            Archive.Components.FieldByName("NLAYERS").SetInteger(static_cast<int64_t>(Layers.size()));
            // The new entry is posted before its layers. The archive's layer view then follows the
            // new entry.
            Archive.Components.Post();
            // Layers left filed under the name by an earlier entry of it.
            while (!Archive.Layers.IsEmpty()) {
                Archive.Layers.First();
                Archive.Layers.Delete();
            }
            int64_t Pos = 1;
            for (const TLayerValues& L : Layers) {
                // COMPONENT and TYPE come from the archived construction.
                Archive.Layers.Append();
                Archive.Layers.FieldByName("ID").SetValue(L.ID);
                Archive.Layers.FieldByName("SPECCAP").SetValue(L.SpecCap);
                Archive.Layers.FieldByName("THERMCOND").SetValue(L.ThermCond);
                Archive.Layers.FieldByName("DENSITY").SetValue(L.Density);
                Archive.Layers.FieldByName("DEPTH").SetValue(L.Depth);
                Archive.Layers.FieldByName("LOCKEDDEPTH").SetBoolean(L.Locked);
                Archive.Layers.FieldByName("POS").SetInteger(Pos++);
                Archive.Layers.Post();
            }
        },
        TPending::Post, {&Archive.Components, &Archive.Layers});
    // The new entry takes its place in the list; the list stays where it was.
    Archive.Components.Refresh();
    Archive.Components.GotoBookmark(ArchiveRow);
    return true;
}

// ===========================================================================
// Layers

void TDataModuleBuildingData::SetLayerCount(int Kind) {
    TDataset& Comp = ComponentView(Kind);
    Comp.Edit();
    // NLAYERS is the number of layer rows the view shows, whatever their positions.
    Comp.FieldByName("NLAYERS").SetInteger(LayerView(Kind).RecordCount());
    Comp.Post();
}

// Positions 1, 2, ... in view order; only rows whose position differs are written.
void TDataModuleBuildingData::RenumberLayerRows(TDataset& Layers) {
    int64_t Pos = 1;
    // Example: positions 2, 5 and 5 in view order become 1, 2 and 3. A NULL position is written
    // too.
    for (Layers.First(); !Layers.Eof(); Layers.Next(), ++Pos) {
        TField& F = Layers.FieldByName("POS");
        if (F.IsNull() || F.AsLargeInt() != Pos) {
            Layers.Edit();
            F.SetInteger(Pos);
            Layers.Post();
        }
    }
}

namespace {

TLayerValues CurrentMaterial(TDataModulePreDefData& PreDef, int Kind) {
    TDataset& Materials = PreDef.ArchiveViews(Kind).Materials;
    // The material row current in the archive views for the kind is the one used. With no material
    // rows, the call throws.
    if (Materials.IsEmpty()) {
        throw EBVException(std::string("Det finns inget materialskikt för ") + ComponentTypeName(Kind));
    }
    return ReadLayerValues(Materials);
}

void WriteMaterial(TDataset& Layer, const TLayerValues& M, bool WithDepth) {
    Layer.FieldByName("ID").SetValue(M.ID);
    Layer.FieldByName("LOCKEDDEPTH").SetBoolean(M.Locked);
    // With WithDepth false, the layer keeps its own thickness, and every other material value is
    // replaced.
    if (WithDepth) {
        Layer.FieldByName("DEPTH").SetValue(M.Depth);
    }
    Layer.FieldByName("THERMCOND").SetValue(M.ThermCond);
    Layer.FieldByName("SPECCAP").SetValue(M.SpecCap);
    Layer.FieldByName("DENSITY").SetValue(M.Density);
}

int64_t LastPosition(TDataset& Layers) {
    // Starts from the row count, so positions that are NULL or lower still leave room. Example:
    // three rows at 1, 7 and NULL give 7, and the new layer goes to 8.
    int64_t Last = Layers.RecordCount();
    for (Layers.First(); !Layers.Eof(); Layers.Next()) {
        TField& F = Layers.FieldByName("POS");
        if (!F.IsNull()) {
            Last = std::max(Last, F.AsLargeInt());
        }
    }
    return Last;
}

} // namespace

void TDataModuleBuildingData::AddLayer(int Kind) {
    RequireComponent(Kind);
    const TLayerValues M = CurrentMaterial(PreDefData(), Kind);
    AsAction(TActionKind::Layers, Kind, CurrentName(ComponentView(Kind)), [&] { Round([&] {
        TDataset& Layers = LayerView(Kind);
        Atomically([&] {
            // After the last position, also when the positions have gaps.
            const int64_t Pos = LastPosition(Layers) + 1;
            Layers.Append();
            WriteMaterial(Layers, M, true);
            Layers.FieldByName("POS").SetInteger(Pos);
            Layers.Post();
            // SetLayerCount posts the construction row, which re-reads its layer details. The
            // bookmark returns the cursor to the layer just added.
            const TBookmark Added = Layers.GetBookmark();
            SetLayerCount(Kind);
            Layers.GotoBookmark(Added);
        });
        RefreshAggregates();
    }); });
}

void TDataModuleBuildingData::InsertLayer(int Kind) {
    RequireComponent(Kind);
    const TLayerValues M = CurrentMaterial(PreDefData(), Kind);
    AsAction(TActionKind::Layers, Kind, CurrentName(ComponentView(Kind)), [&] { Round([&] {
        TDataset& Layers = LayerView(Kind);
        Atomically([&] {
            // The current layer's record number is taken before renumbering, which moves the
            // cursor through every row.
            const int At = Layers.RecNo();
            RenumberLayerRows(Layers);
            int64_t Pos = 1;
            // After renumbering, the new layer takes the current layer's position, and that layer
            // and every later one move down by one. Example: at the second of 1, 2, 3, the layers
            // become 1, 3, 4, and the new one is 2.
            if (!Layers.IsEmpty()) {
                Layers.SetRecNo(At);
                Pos = Layers.FieldByName("POS").AsLargeInt();
                for (Layers.SetRecNo(At); !Layers.Eof(); Layers.Next()) {
                    Layers.Edit();
                    Layers.FieldByName("POS").SetInteger(Layers.FieldByName("POS").AsLargeInt() + 1);
                    Layers.Post();
                }
                Layers.SetRecNo(At);
            }
            Layers.Insert();
            WriteMaterial(Layers, M, true);
            Layers.FieldByName("POS").SetInteger(Pos);
            Layers.Post();
            const TBookmark Inserted = Layers.GetBookmark();
            SetLayerCount(Kind);
            Layers.GotoBookmark(Inserted);
        });
        RefreshAggregates();
    }); });
}

void TDataModuleBuildingData::ReplaceLayer(int Kind) {
    RequireComponent(Kind);
    TDataset& Layers = LayerView(Kind);
    // With no layer to replace, the call becomes AddLayer, which records its own step.
    if (Layers.IsEmpty()) {
        AddLayer(Kind);
        return;
    }
    const TLayerValues M = CurrentMaterial(PreDefData(), Kind);
    AsAction(TActionKind::Layers, Kind, CurrentName(ComponentView(Kind)), [&] { Round([&] {
        Atomically([&] {
            // The current layer is edited in place, so its position is kept.
            Layers.Edit();
            // An unlocked material leaves the layer its own thickness.
            WriteMaterial(Layers, M, M.Locked);
            Layers.Post();
        });
        RefreshAggregates();
    }); });
}

void TDataModuleBuildingData::RemoveLayer(int Kind) {
    RequireComponent(Kind);
    TDataset& Layers = LayerView(Kind);
    // An empty layer view means no action and no step.
    if (Layers.IsEmpty()) {
        return;
    }
    AsAction(TActionKind::Layers, Kind, CurrentName(ComponentView(Kind)), [&] { Round([&] {
        Atomically([&] {
            Layers.Delete();
            // After Delete, the cursor is on the row that took the deleted one's place. Its record
            // number is restored after renumbering moves through every row.
            const int At = Layers.RecNo();
            // The later layers move up one; positions stay 1..n.
            RenumberLayerRows(Layers);
            SetLayerCount(Kind);
            if (!Layers.IsEmpty()) {
                Layers.SetRecNo(At);
            }
        });
        RefreshAggregates();
    }); });
}

void TDataModuleBuildingData::RenumberLayers(int Kind) {
    RequireComponent(Kind);
    AsAction(TActionKind::Layers, Kind, CurrentName(ComponentView(Kind)), [&] { Round([&] {
        TDataset& Layers = LayerView(Kind);
        Atomically([&] {
            // The layer current before the renumbering stays current after it.
            const TBookmark Current = Layers.GetBookmark();
            RenumberLayerRows(Layers);
            SetLayerCount(Kind);
            Layers.GotoBookmark(Current);
        });
        RefreshAggregates();
    }); });
}

// ===========================================================================
// Windows and doors

void TDataModuleBuildingData::RenameMember(TDataset& View, const std::string& Name, const char* What) {
    // The checks run before the action opens, so a refused rename records no step.
    if (View.IsEmpty()) {
        throw EBVException(std::string("Byggnaden har ingen ") + What + " att byta namn på");
    }
    if (Name.empty()) {
        throw EBVException(std::string("Namnet får inte vara tomt"));
    }
    View.CheckBrowseMode();
    // Compared exactly, so a change of letter case alone is a rename.
    if (View.FieldByName("ID").AsString() == Name) {
        return;
    }
    if (OtherRowNamed(View, Name)) {
        throw EBVException(std::string("Byggnaden har redan en ") + What + " med namnet " + Name);
    }
    AsAction(TActionKind::Rename, PartOf(View), Name, [&] { Round([&] {
        Atomically([&] {
            View.Edit();
            View.FieldByName("ID").SetString(Name);
            View.Post();
        });
    }); });
}

void TDataModuleBuildingData::NewWindow() {
    RequireBuilding();
    AsAction(TActionKind::New, apWindows, {}, [&] { Round([&] {
        TDataset& W = *FTableWindows;
        const std::string Name = UniqueName(DefaultName(dnWindow), W);
        Atomically([&] {
            W.Append();
            W.FieldByName("ID").SetString(Name);
            // A new window starts with U 2 and g 0.6, and zero frame factor, shading and area.
            // DIRECTION 0 is the first of the direction names.
            W.FieldByName("UVALUE").SetFloat(2);
            W.FieldByName("GVALUE").SetFloat(0.6);
            W.FieldByName("FRAMEFACTOR").SetFloat(0);
            W.FieldByName("SHADING").SetFloat(0);
            W.FieldByName("AREA").SetFloat(0);
            W.FieldByName("DIRECTION").SetInteger(0);
            W.Post();
        });
    }); });
}

void TDataModuleBuildingData::TakeWindowFromArchive() {
    RequireBuilding();
    // The U and g values, the frame factor and the area come from the archive's current window.
    // The shading and the direction are reset on the new row.
    TakeMemberFromArchive(*FTableWindows, &TDataModulePreDefData::TableWindows, "Arkivet har inga fönster",
                          {"UVALUE", "GVALUE", "FRAMEFACTOR", "AREA"}, [](TDataset& W) {
                              W.FieldByName("SHADING").SetFloat(0);
                              W.FieldByName("DIRECTION").SetInteger(0);
                          });
}

void TDataModuleBuildingData::DeleteWindow() { DeleteMember(*FTableWindows); }

void TDataModuleBuildingData::RenameWindow(const std::string& Name) { RenameMember(*FTableWindows, Name, "fönster"); }

bool TDataModuleBuildingData::ArchiveWindow(const std::string& Name) {
    // Archives the current window's U and g values, area and frame factor under Name.
    return ArchiveMember(*FTableWindows, &TDataModulePreDefData::TableWindows, Name,
                         "Byggnaden har inget fönster att arkivera", "Ett arkiverat fönster måste ha ett namn",
                         {"UVALUE", "GVALUE", "AREA", "FRAMEFACTOR"});
}

void TDataModuleBuildingData::NewDoor() {
    RequireBuilding();
    AsAction(TActionKind::New, apDoors, {}, [&] { Round([&] {
        TDataset& D = *FTableDoors;
        const std::string Name = UniqueName(DefaultName(dnDoor), D);
        Atomically([&] {
            D.Append();
            D.FieldByName("ID").SetString(Name);
            // A new door starts with U 0 and area 0.
            D.FieldByName("UVALUE").SetFloat(0);
            D.FieldByName("AREA").SetFloat(0);
            D.Post();
        });
    }); });
}

void TDataModuleBuildingData::TakeDoorFromArchive() {
    RequireBuilding();
    // Only the U value and the area come from the archived door.
    TakeMemberFromArchive(*FTableDoors, &TDataModulePreDefData::TableDoors, "Arkivet har inga dörrar",
                          {"UVALUE", "AREA"}, [](TDataset&) {});
}

void TDataModuleBuildingData::DeleteDoor() { DeleteMember(*FTableDoors); }

void TDataModuleBuildingData::RenameDoor(const std::string& Name) { RenameMember(*FTableDoors, Name, "dörr"); }

bool TDataModuleBuildingData::ArchiveDoor(const std::string& Name) {
    // The door's U value and area are archived under Name.
    return ArchiveMember(*FTableDoors, &TDataModulePreDefData::TableDoors, Name,
                         "Byggnaden har ingen dörr att arkivera", "En arkiverad dörr måste ha ett namn",
                         {"UVALUE", "AREA"});
}

void TDataModuleBuildingData::TakeMemberFromArchive(TDataset& View, TArchiveTable ArchiveTable,
                                                    const char* EmptyArchive,
                                                    std::initializer_list<const char*> Columns,
                                                    const std::function<void(TDataset&)>& SetRest) {
    // ArchiveTable is a member of the PreDef module that returns the archive view for the member
    // kind. Its current row is the one copied.
    TDataset& Archive = (PreDefData().*ArchiveTable)();
    if (Archive.IsEmpty()) {
        throw EBVException(EmptyArchive);
    }
    AsAction(TActionKind::TakeFromArchive, PartOf(View), Archive.FieldByName("ID").AsString(), [&] { Round([&] {
        // The new row takes the archived name, made unique among the building's rows in View.
        const std::string Name = UniqueName(Archive.FieldByName("ID").AsString(), View);
        Atomically([&] {
            View.Append();
            View.FieldByName("ID").SetString(Name);
            for (const char* Column : Columns) {
                View.FieldByName(Column).SetValue(Archive.FieldByName(Column).Value());
            }
            // SetRest runs before Post, so the caller's extra values go into the same row write.
            SetRest(View);
            View.Post();
        });
    }); });
}

void TDataModuleBuildingData::DeleteMember(TDataset& View) {
    if (View.IsEmpty()) {
        return;
    }
    // Deleting from an empty view does nothing and records no step. Otherwise the deleted row's
    // name labels the step.
    AsAction(TActionKind::Delete, PartOf(View), CurrentName(View),
             [&] { Round([&] { Atomically([&] { View.Delete(); }); }); });
}

bool TDataModuleBuildingData::ArchiveMember(TDataset& View, TArchiveTable ArchiveTable, const std::string& Name,
                                            const char* NothingToArchive, const char* NoName,
                                            std::initializer_list<const char*> Columns) {
    if (View.IsEmpty()) {
        throw EBVException(NothingToArchive);
    }
    if (Name.empty()) {
        throw EBVException(NoName);
    }
    TDataset& Archive = (PreDefData().*ArchiveTable)();
    const TBookmark ArchiveRow = Archive.GetBookmark();
    // A name already archived returns false, with the archive's current row put back.
    if (Archive.Locate({"ID"}, {Name})) {
        Archive.GotoBookmark(ArchiveRow);
        return false;
    }
    Atomically(
        [&] {
            Archive.Append();
            for (const char* Column : Columns) {
                Archive.FieldByName(Column).SetValue(View.FieldByName(Column).Value());
            }
            // The ID is written after the copied columns, so the archived name replaces any ID a
            // column might carry.
            Archive.FieldByName("ID").SetString(Name);
            Archive.Post();
        },
        TPending::Post, {&Archive});
    // Re-read so the new entry takes its place in the list, then the cursor returns to the entry
    // that was current.
    Archive.Refresh();
    Archive.GotoBookmark(ArchiveRow);
    return true;
}

// ===========================================================================
// Climate, foundation kind, soil

void TDataModuleBuildingData::ApplyClimateProfile() {
    RequireBuilding();
    TDataset& B = *FTableBuildings;
    const std::string WeatherID = B.FieldByName("WEATHERID").AsString();
    TDataModulePreDefData& PreDef = PreDefData();
    TDataset& Profiles = PreDef.TableClimateProfiles();
    TDataset& ProfileMonths = PreDef.TableClimateMonths();
    // The profile named by the building row's WEATHERID must exist. An empty WEATHERID throws with
    // the empty name.
    if (WeatherID.empty() || !Profiles.Locate({"ID"}, {WeatherID}, TLocateOptions{true})) {
        throw EBVException("Klimatprofilen \"" + WeatherID + "\" finns inte");
    }
    // Both sides must have all twelve months before anything is copied.
    static const char* const Columns[] = {"DAYS", "TEMP", "RADNORTH", "RADSOUTH", "RADWEST", "RADEAST", "RADHOR"};
    std::vector<std::vector<TValue>> Months;
    // All twelve months are read first. A profile missing any month throws before anything has
    // been written.
    for (int64_t M = 1; M <= 12; ++M) {
        if (!ProfileMonths.Locate({"MONTH"}, {M})) {
            throw EBVException("Klimatprofilen \"" + WeatherID + "\" saknar månad " + std::to_string(M));
        }
        std::vector<TValue> Row;
        for (const char* C : Columns) {
            Row.push_back(ProfileMonths.FieldByName(C).Value());
        }
        Months.push_back(std::move(Row));
    }
    ProfileMonths.First();
    TDataset& Own = *FTableMonths;
    Own.CheckBrowseMode();
    // The building must have a row for every month. Otherwise the copy below would find nothing to
    // edit.
    for (int64_t M = 1; M <= 12; ++M) {
        if (!Own.Locate({"MONTH"}, {M})) {
            throw EBVException("Byggnaden " + CurrentBuildingID() + " saknar månad " + std::to_string(M));
        }
    }
    const TValue Info = Profiles.FieldByName("INFO").Value();
    // The building row may hold the user's pending choice of the profile,
    // which stays pending.
    AsAction(TActionKind::ClimateProfile, apMonths, WeatherID, [&] { Round([&] {
        // The months only: the building row may hold the user's pending
        // choice of the profile, which stays as it is.
        const TBookmark OwnRow = Own.GetBookmark();
        // Its own transaction instead of Atomically, which would post or cancel every pending
        // edit, including the user's pending edit of the building row.
        std::exception_ptr Failure;
        {
            TDatabase::TTransaction Tx(FDb);
            try {
                for (int64_t M = 1; M <= 12; ++M) {
                    // The month rows are edited in month order. Each value comes from the row read
                    // for month M, at index M - 1.
                    Own.Locate({"MONTH"}, {M});
                    Own.Edit();
                    for (size_t C = 0; C < std::size(Columns); ++C) {
                        Own.FieldByName(Columns[C]).SetValue(Months[static_cast<size_t>(M - 1)][C]);
                    }
                    Own.Post();
                }
                Tx.Commit();
            } catch (...) {
                Failure = std::current_exception();
            }
        }
        if (Failure) {
            // On failure, only the months' view is cancelled and re-read. The building row's
            // pending edit is left as it was.
            try {
                if (Editing(Own)) {
                    Own.Cancel();
                }
                Own.Refresh();
            } catch (...) {
            }
            std::rethrow_exception(Failure);
        }
        Own.GotoBookmark(OwnRow);
        // WEATHERINFO is written into the building row and left unposted. It joins the user's
        // pending edit and is saved with it.
        if (B.FieldByName("WEATHERINFO").Value() != Info) {
            B.Edit();
            B.FieldByName("WEATHERINFO").SetValue(Info);
        }
    }); }, false);
}

void TDataModuleBuildingData::SetGroundTypeData(int Kind) {
    // GroundTypeKey is called before RequireBuilding, so an unknown kind fails before the building
    // check.
    const std::string Key = GroundTypeKey(Kind);
    RequireBuilding();
    AsAction(TActionKind::GroundKind, apGround, Key, [&] { Round([&] {
        Atomically([&] {
            // Every foundation construction of the three kinds is deleted with its layers. The
            // first row is deleted each time until the view is empty.
            for (int K : {ckGroundFloor, ckGroundWall, ckGroundSlab}) {
                TDataset& Comp = ComponentView(K);
                while (!Comp.IsEmpty()) {
                    Comp.First();
                    DeleteComponentRows(K);
                }
            }
            TDataset& G = *FTableGrounds;
            // A building without a foundation row gets one appended. Otherwise the existing row is
            // overwritten.
            if (G.IsEmpty()) {
                G.Append();
            } else {
                G.Edit();
            }
            // Every dimension is reset to 0, so no value of the previous kind is carried over into
            // the new one.
            for (const char* C : {"WALLHEIGHT", "WALLDEPTH", "UWALL", "UVALUE", "ISOCOND", "VENTILATIONAREA",
                                  "ISOWIDTH", "ISOLENGTH"}) {
                G.FieldByName(C).SetFloat(0);
            }
            G.FieldByName("TYPE").SetString(Key);
            // The kind's list positions start at the first item; its typed
            // integer inputs (the Finnish basement's depths) at 0.
            const TGroundKind& K = GroundKindOf(Kind);
            for (const char* C : K.ChoiceColumns) {
                G.FieldByName(C).SetInteger(0);
            }
            for (const char* C : K.InputColumns) {
                if (G.FieldByName(C).DataType() == TFieldType::Integer) {
                    G.FieldByName(C).SetInteger(0);
                }
            }
            G.Post();
        });
        RefreshAggregates();
        // The listeners already marked the building changed while the rows were written. The call
        // notifies inside the round, and the round notifies again when it ends.
        MarkChanged();
    }); });
}

int TDataModuleBuildingData::CurrentGroundType() {
    TDataset& G = *FTableGrounds;
    // Returns -1 for no foundation row. Otherwise the stored TYPE key is mapped back to a kind.
    if (!G.Active() || G.IsEmpty()) {
        return -1;
    }
    return GroundTypeFromKey(G.FieldByName("TYPE").AsString());
}

// Lists what SetGroundTypeData would discard: the names of every foundation construction, and the
// descriptions of the dimensions that hold a value other than 0.
TDataModuleBuildingData::TGroundTypeLoss TDataModuleBuildingData::GroundTypeChangeLoss() {
    TGroundTypeLoss Loss;
    RequireBuilding();
    for (int K : {ckGroundFloor, ckGroundWall, ckGroundSlab}) {
        TDataset& Comp = ComponentView(K);
        const TBookmark Here = Comp.GetBookmark();
        for (Comp.First(); !Comp.Eof(); Comp.Next()) {
            Loss.Constructions.push_back(Comp.FieldByName("ID").AsString());
        }
        if (!Comp.IsEmpty()) {
            // Each component view's cursor is put back, so asking what would be lost moves
            // nothing.
            Comp.GotoBookmark(Here);
        }
    }
    TDataset& G = *FTableGrounds;
    if (G.Active() && !G.IsEmpty()) {
        const std::pair<const char*, const char*> Dimensions[] = {
            {"WALLHEIGHT", "höjden"},
            {"WALLDEPTH", "grundmurens tjocklek"},
            {"ISOWIDTH", "isoleringens tjocklek"},
            {"ISOLENGTH", "isoleringens utbredning"},
            {"ISOCOND", "isoleringens konduktivitet"},
            {"VENTILATIONAREA", "ventilationsöppningarnas area"},
        };
        for (const auto& [Column, Words] : Dimensions) {
            const TField& F = G.FieldByName(Column);
            if (!F.IsNull() && F.AsFloat() != 0) {
                Loss.Dimensions.emplace_back(Words);
            }
        }
    }
    return Loss;
}

void TDataModuleBuildingData::ApplySoil() {
    RequireBuilding();
    TDataset& G = *FTableGrounds;
    if (G.IsEmpty()) {
        throw EBVException("Byggnaden " + CurrentBuildingID() + " saknar husgrund");
    }
    const std::string Soil = G.FieldByName("SOILNAME").AsString();
    TDataset& Soils = PreDefData().TableSoils();
    // The soil named in the foundation row must exist in the soils table. An empty name throws
    // with that name.
    if (Soil.empty() || !Soils.Locate({"ID"}, {Soil})) {
        throw EBVException("Marktypen \"" + Soil + "\" finns inte");
    }
    const TValue Cond = Soils.FieldByName("THERMCOND").Value();
    AsAction(TActionKind::Soil, apGround, Soil, [&] { Round([&] {
        Atomically([&] {
            G.Edit();
            // Only the soil's thermal conductivity is copied into the foundation row.
            G.FieldByName("GROUNDTHERMCOND").SetValue(Cond);
            G.Post();
        });
    }); });
}

// ===========================================================================
// Undo and redo

namespace {

// The watched tables and, in the same order, the column that names the
// building a row belongs to.
const std::vector<std::string> kUndoTables = {"Buildings", "LayeredComponents", "Layers", "Windows",
                                              "Doors",     "Grounds",           "Months"};
// The building key column of each table in kUndoTables, in the same order. The recorder limits its
// watch to rows whose key holds the current building's ID.
const std::vector<std::string> kUndoKeys = {"ID", "BUILDING", "BUILDING", "BUILDING", "BUILDING", "BUILDING", "BUILDING"};

} // namespace

void TDataModuleBuildingData::EnableUndo(bool On) {
    // Asking for the state already in force does nothing, so the history is kept.
    if (On == (FRecorder != nullptr)) {
        return;
    }
    FRecorder.reset();
    if (On) {
        FRecorder = std::make_unique<TChangeRecorder>(FDb, kUndoTables);
    }
    ResetHistory();
}

void TDataModuleBuildingData::ResetHistory() {
    FUndo.clear();
    FRedo.clear();
    // A building modified before the history starts gets UINT64_MAX, a serial that no step takes.
    // Undoing every step then still leaves it modified.
    FSavedSerial = FModified && !FNewBuilding ? UINT64_MAX : 0;
    FCalculatedAtStep = FCalculated;
    if (FRecorder) {
        // The recorder now watches only the current building's rows. Its recording starts afresh.
        FRecorder->SetScope(kUndoKeys, CurrentBuildingID());
        FRecorder->Begin();
    }
}

void TDataModuleBuildingData::ClearHistory() { ResetHistory(); }

// The approximate memory held by both stacks: each step's recorded changes plus the capacity of
// its name.
size_t TDataModuleBuildingData::HistoryBytes() const {
    size_t N = 0;
    for (const auto* Steps : {&FUndo, &FRedo}) {
        for (const TUndoStep& S : *Steps) {
            N += S.Changes.ByteSize() + S.Entry.Name.capacity();
        }
    }
    return N;
}

std::string TDataModuleBuildingData::CurrentName(TDataset& View) const {
    // An empty view gives an empty name, but a row being inserted gives the ID typed into it.
    if (View.IsEmpty() && View.State() != TDatasetState::Insert) {
        return {};
    }
    TField* F = View.FindField("ID");
    return F != nullptr ? F->AsString() : std::string();
}

int TDataModuleBuildingData::PartOf(const TDataset& View) const {
    // The doors' view counts as doors. Any other view counts as windows.
    return &View == FTableDoors.get() ? apDoors : apWindows;
}

void TDataModuleBuildingData::PushStep(const TUndoEntry& Entry, TChangeset&& Changes, bool CalculatedBefore) {
    TUndoStep S;
    S.Entry = Entry;
    S.Changes = std::move(Changes);
    S.CalculatedBefore = CalculatedBefore;
    // The step records the calculated state on both sides of the change, so undo and redo can
    // restore it without recalculating.
    S.CalculatedAfter = FCalculated;
    S.Serial = ++FSerial;
    FUndo.push_back(std::move(S));
    // Rows changed: the building is no longer as saved.
    FModified = true;
    // A new step makes the steps that could be redone invalid.
    FRedo.clear();
    FCalculatedAtStep = FCalculated;
}

void TDataModuleBuildingData::CloseImplicitStep() {
    // Only outside an action, while recording, and when the recorder has seen a write does
    // anything become a step.
    if (!FRecorder || FActionDepth > 0 || !FRecorder->Recording() || !FRecorder->Touched()) {
        return;
    }
    TChangeset C = FRecorder->End();
    // Recording starts again at once, so the next edit becomes a step of its own.
    FRecorder->Begin();
    if (!C.Empty()) {
        PushStep(TUndoEntry{TActionKind::Edit, FImplicitPart, {}}, std::move(C), FCalculatedAtStep);
        // The Undo command names the new step.
        NotifyObservers();
    }
}

void TDataModuleBuildingData::BeginAction(TActionKind Kind, int Part, const std::string& Name) {
    OpenAction(Kind, Part, Name, true);
}

void TDataModuleBuildingData::OpenAction(TActionKind Kind, int Part, const std::string& Name, bool PostEdits) {
    // Only the outermost action posts, closes the implicit step, takes its entry and saves the
    // flags. Nested calls only deepen the count.
    if (FActionDepth == 0) {
        // The user's pending edits are a step of their own, before this one.
        if (PostEdits) {
            PostPending();
        }
        CloseImplicitStep();
        FAction = TUndoEntry{Kind, Part, Name};
        FActionCalculated = FCalculated;
        FActionModified = FModified;
        FActionCalculatedAtStep = FCalculatedAtStep;
        if (FRecorder) {
            FRecorder->Begin();
        }
    }
    ++FActionDepth;
}

void TDataModuleBuildingData::EndAction() { FinishAction(false); }

void TDataModuleBuildingData::FinishAction(bool Failed) {
    if (FActionDepth == 0) {
        return;
    }
    // Only the outermost action's end records. Inner ends only lower the depth.
    if (--FActionDepth > 0) {
        return;
    }
    if (!FRecorder) {
        return;
    }
    TChangeset C = FRecorder->End();
    FRecorder->Begin();
    if (!C.Empty()) {
        // The step's "before" state is the calculated flag saved when the action opened.
        PushStep(FAction, std::move(C), FActionCalculatedAtStep);
        return;
    }
    if (Failed) {
        return; // the failed operation has set the flags back itself
    }
    // Nothing changed: the building is as it was.
    FModified = FActionModified;
    // An action that changed nothing restores the flags. A calculation keeps the flag it computed,
    // which becomes the state the last step left.
    if (FAction.Kind != TActionKind::Calculation) {
        FCalculated = FActionCalculated;
    } else {
        // The rows as the last step left them hold current results.
        FCalculatedAtStep = FCalculated;
    }
    NotifyObservers();
}

void TDataModuleBuildingData::CancelAction() {
    if (FActionDepth == 0) {
        return;
    }
    // Pending edits are cancelled at every level, before the depth is checked.
    CancelPending();
    if (--FActionDepth > 0) {
        return;
    }
    if (!FRecorder) {
        return;
    }
    TChangeset C = FRecorder->End();
    FRecorder->Begin();
    if (!C.Empty()) {
        try {
            // The recorded changes are applied in reverse, returning the rows to their state when
            // the action opened.
            FRecorder->Apply(C, true);
        } catch (const EChangesetConflict& E) {
            // The rows stay as the action left them, and count as a change.
            ResetHistory();
            Round([&] { RefreshAllData(); });
            throw EUndoRefused(E.what());
        }
    }
    FModified = FActionModified;
    FCalculated = FActionCalculated;
    FCalculatedAtStep = FActionCalculatedAtStep;
    Round([&] { RefreshAllData(); });
}

void TDataModuleBuildingData::AsAction(TActionKind Kind, int Part, const std::string& Name,
                                       const std::function<void()>& Body, bool PostEdits) {
    // PostEdits false leaves the user's pending edits as they are. ApplyClimateProfile uses this
    // to keep the building row's pending choice.
    OpenAction(Kind, Part, Name, PostEdits);
    try {
        Body();
    } catch (...) {
        // What the operation committed before failing (nothing, as a rule)
        // is still a step.
        FinishAction(true);
        throw;
    }
    EndAction();
}

void TDataModuleBuildingData::ApplyStep(bool Undo) {
    if (!FRecorder) {
        return;
    }
    std::vector<TUndoStep>& From = Undo ? FUndo : FRedo;
    std::vector<TUndoStep>& To = Undo ? FRedo : FUndo;
    if (From.empty()) {
        return;
    }
    // Applies the top step of the stack being drawn from. Undo applies it in reverse, and Redo
    // forwards.
    TUndoStep& S = From.back();
    try {
        FRecorder->Apply(S.Changes, Undo);
    } catch (const EChangesetConflict& E) {
        // A step that no longer fits the rows clears the whole history. The rows are re-read, and
        // the refusal propagates.
        ResetHistory();
        Round([&] { RefreshAllData(); });
        throw EUndoRefused(E.what());
    }
    FCalculated = Undo ? S.CalculatedBefore : S.CalculatedAfter;
    To.push_back(std::move(S));
    From.pop_back();
    FCalculatedAtStep = FCalculated;
    // A never-saved building is always modified. Any other building is unmodified only when the
    // top step is the one it was saved at.
    FModified = FNewBuilding || TopSerial() != FSavedSerial;
    // Recording restarts so that the rows just written by the step are not taken for a new edit.
    FRecorder->Begin();
    Round([&] { RefreshAllData(); });
}

void TDataModuleBuildingData::Undo() {
    if (!FRecorder || FActionDepth > 0) {
        return;
    }
    // The pending edits are posted and closed as a step first. Undo then takes back that step
    // before any older one.
    PostPending();
    CloseImplicitStep();
    ApplyStep(true);
}

void TDataModuleBuildingData::Redo() {
    if (!FRecorder || FActionDepth > 0) {
        return;
    }
    // Posting a pending edit creates a new step, which clears the redo stack. A Redo issued with a
    // pending edit therefore redoes nothing.
    PostPending();
    CloseImplicitStep();
    // A pending edit just posted is a new step, after which nothing is redone.
    ApplyStep(false);
}
