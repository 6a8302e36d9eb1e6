// The building of one calculation (declared in UnitConstructionObjects.h):
// loading its rows, computing, storing back.
#include "model/UnitConstructionObjects.h"

#include "calc/ISO13786Lib.h"
#include "calc/MathError.h"
#include "db/Dataset.h"
#include "model/GroundKinds.h"
#include "model/InputLimits.h"
#include "model/ModelDetail.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

using namespace bvmodel_detail;

// ===========================================================================
// TBuilding

TBuilding::TBuilding() : FGround(std::make_shared<TSuspendedFloor>()) {}

TBuilding::~TBuilding() = default;

// Every view the building is bound to; an entry stays null when that table was never set, so
// RereadTables skips nulls.
std::vector<TDataset*> TBuilding::Tables() const {
    return {FBuildingsTable,       FOuterWallTable,       FOuterWallLayerTable, FInnerWallTable,
            FInnerWallLayerTable,  FRoofTable,            FRoofLayerTable,      FInnerRoofTable,
            FInnerRoofLayerTable,  FGroundTable,          FGroundFloorTable,    FGroundFloorLayerTable,
            FGroundSlabTable,      FGroundSlabLayerTable, FGroundWallTable,     FGroundWallLayerTable,
            FWindowTable,          FDoorTable,            FMonthTable};
}

// Saves the positions of the building and the four component tables, loads from the building's
// rows, and puts those five views back on the saved rows at the end.
void TBuilding::Load(const std::string& ID) {
    TDataset& B = Need(FBuildingsTable, "byggnader");
    FID = ID;
    const TBookmark BuildingRow = Remember(FBuildingsTable);
    const TBookmark OuterRow = Remember(FOuterWallTable);
    const TBookmark InnerRow = Remember(FInnerWallTable);
    const TBookmark RoofRow = Remember(FRoofTable);
    const TBookmark InnerRoofRow = Remember(FInnerRoofTable);

    // The building row must be current here, since LoadBuildingRow and LoadMonths read B's current
    // row without moving it.
    if (!B.Locate({"ID"}, {ID})) {
        throw EBVException("Byggnaden " + ID + " finns inte");
    }
    ClearMathFlags();
    LoadBuildingRow();
    LoadMonths();
    // All four lists take kRsiWallRoof inside; inner walls and inner roofs take kRseInner outside,
    // outer walls and roofs kRseOuter.
    LoadComponents(FInnerWallTable, FInnerWallLayerTable, kRsiWallRoof, kRseInner, FInnerWalls);
    LoadComponents(FOuterWallTable, FOuterWallLayerTable, kRsiWallRoof, kRseOuter, FOuterWalls);
    LoadComponents(FRoofTable, FRoofLayerTable, kRsiWallRoof, kRseOuter, FRoofs);
    LoadComponents(FInnerRoofTable, FInnerRoofLayerTable, kRsiWallRoof, kRseInner, FInnerRoofs);

    TDataset& W = Need(FWindowTable, "fönster");
    FWindows.clear();
    // Only window rows whose BUILDING matches this building's ID are loaded; each window keeps a
    // pointer to W.
    for (W.First(); !W.Eof(); W.Next()) {
        if (!SameText(ReadString(W, "BUILDING"), FID)) {
            continue;
        }
        auto Win = std::make_unique<TWindow>();
        Win->SetWindowTable(&W);
        Win->SetID(ReadString(W, "ID"));
        Win->Load();
        FWindows.push_back(std::move(Win));
    }

    TDataset& D = Need(FDoorTable, "dörrar");
    FDoors.clear();
    for (D.First(); !D.Eof(); D.Next()) {
        auto Door = std::make_unique<TDoor>();
        Door->SetDoorTable(&D);
        Door->SetID(ReadString(D, "ID"));
        Door->Load();
        FDoors.push_back(std::move(Door));
    }

    // Loaded last; an empty ground table throws from here, after the other lists are already
    // filled.
    LoadGround();

    ReturnTo(FBuildingsTable, BuildingRow);
    ReturnTo(FOuterWallTable, OuterRow);
    ReturnTo(FInnerWallTable, InnerRow);
    ReturnTo(FRoofTable, RoofRow);
    ReturnTo(FInnerRoofTable, InnerRoofRow);
}

// Reads the current building row into members and FBalance.Vent. VENTTYPE 0 means natural
// ventilation and 1 or 2 mechanical; any other value leaves V.Mechanical as it was.
void TBuilding::LoadBuildingRow() {
    TDataset& B = *FBuildingsTable;
    VENTILATION& V = FBalance.Vent;
    FArea = ReadFloat(B, "AREA");
    FNatVent = ReadFloat(B, "NATVENT");
    FVentType = ReadInt(B, "VENTTYPE");
    if (FVentType == 0) {
        V.Mechanical = false;
    } else if (FVentType == 1 || FVentType == 2) {
        V.Mechanical = true;
    }
    const double Volume = ReadFloat(B, "VOLUME");
    FAirChangesPerH = ReadFloat(B, "AIRCHANGESPERH");
    // Air changes per hour times volume, e.g. 0.5 × 300 m³ = 150. Flow50 starts equal to it;
    // Compute replaces it only for VENTTYPE 1 or 2.
    V.NaturalAirFlow = Checked(static_cast<long double>(FAirChangesPerH) * Volume, "luftflöde");
    V.Flow50 = V.NaturalAirFlow;
    FAirChangeIDNo = ReadInt(B, "AIRCHANGEIDNO");
    V.MechVent = ReadFloat(B, "MECHVENT");
    FVSup = ReadFloat(B, "VSUP");
    FVEx = ReadFloat(B, "VEX");
    FVSupLSek = ReadFloat(B, "VSUPLSEK");
    FVExLSek = ReadFloat(B, "VEXLSEK");
    FVSupLArea = ReadFloat(B, "VSUPLAREA");
    FVExLArea = ReadFloat(B, "VEXLAREA");
    // VENTUNIT chooses which stored pair becomes the supply and extract flows: 0 takes VSUP/VEX as
    // they are, 1 takes l/s × 3.6 (20 → 72), 2 takes the per-area flow × AREA × 3.6 (0.35 × 100 ×
    // 3.6 = 126). Any other value leaves both flows unchanged.
    const int32_t Unit = ReadInt(B, "VENTUNIT");
    if (Unit == 0) {
        V.SupplyFlow = FVSup;
        V.ExtractFlow = FVEx;
    } else if (Unit == 1) {
        V.SupplyFlow = Checked(FVSupLSek * 3.6L, "tilluftsflöde");
        V.ExtractFlow = Checked(FVExLSek * 3.6L, "frånluftsflöde");
    } else if (Unit == 2) {
        V.SupplyFlow = Checked(static_cast<long double>(FVSupLArea) * FArea * 3.6L, "tilluftsflöde");
        V.ExtractFlow = Checked(static_cast<long double>(FVExLArea) * FArea * 3.6L, "frånluftsflöde");
    }
    FVentUnit = Unit;
    FP50 = ReadFloat(B, "P50");
    FN50 = ReadFloat(B, "N50");
    V.Facades = ReadInt(B, "FACADES");
    V.Shielding = ReadInt(B, "SHIELDING");
    V.HeatExEff = ReadScaled(B, "HEATEX", 100.0, FHeatExColumn);
    FBalance.HT = ReadFloat(B, "RADLOSSCOEFF");
    FBalance.C = ReadFloat(B, "CAPACITY");

    FIntPower = ReadFloat(B, "INTPOWER");
    FIntPUndef = ReadFloat(B, "INTPUNDEF");
    FIntPMetabolic = ReadFloat(B, "INTPMETABOLIC");
    FIntPAppliances = ReadFloat(B, "INTPAPPLIANCES");
    FIntPLighting = ReadFloat(B, "INTPLIGHTING");
    FIntPowerW = ReadFloat(B, "INTPOWERW");
    FIntPUndefW = ReadFloat(B, "INTPUNDEFW");
    FIntPMetabolicW = ReadFloat(B, "INTPMETABOLICW");
    FIntPAppliancesW = ReadFloat(B, "INTPAPPLIANCESW");
    FIntPLightingW = ReadFloat(B, "INTPLIGHTINGW");
    FIntGainUnit = ReadInt(B, "INTGAINUNIT");
    // With INTGAINUNIT 0 the power is per area, 5 × 120 m² = 600; any other unit takes INTPOWERW
    // as it stands.
    FBalance.P = FIntGainUnit == 0 ? Checked(static_cast<long double>(FIntPower) * FArea, "intern effekt")
                                   : FIntPowerW;
    FIntGainsDef = ReadInt(B, "INTGAINSDEF");

    FBalance.YearIntGain = ReadFloat(B, "INTGAIN");
    FBalance.YearSolarGain = ReadFloat(B, "SOLARGAIN");
    FBalance.YearTotalGain = ReadFloat(B, "HEATGAIN");
    FBalance.YearTransLoss = ReadFloat(B, "RADLOSS");
    FBalance.YearVentLoss = ReadFloat(B, "VENTLOSS");
    FBalance.YearTotalLoss = ReadFloat(B, "HEATLOSS");
    FBalance.YearHeatDemand = ReadFloat(B, "HEATUSAGE");
    FBalance.Ti = ReadFloat(B, "TEMPERATURE");

    FMeanU = ReadFloat(B, "UVALUE");
    FVolume = Volume;
    FSurfaceArea = ReadFloat(B, "SURFACEAREA");
    FP50IDNo = ReadInt(B, "P50IDNO");
    FN50IDNo = ReadInt(B, "N50IDNO");
    FWeatherID = ReadString(B, "WEATHERID");
    // Null INFO or WEATHERINFO leaves the member as it was instead of reading the field.
    if (!B.FieldByName("INFO").IsNull()) {
        FInfo = ReadString(B, "INFO");
    }
    if (!B.FieldByName("WEATHERINFO").IsNull()) {
        FWeatherInfo = ReadString(B, "WEATHERINFO");
    }
    FCalculated = StoredResultsCurrent(B);
    // Only inputs of the chosen case are limit-checked: VENTTYPE 1 with VENTUNIT 2 checks AREA,
    // VOLUME, AIRCHANGESPERH, HEATEX, P50, VSUPLAREA and VEXLAREA.
    std::vector<const char*> Columns = {"AREA", "VOLUME", "AIRCHANGESPERH", "HEATEX"};
    if (FVentType == 1) {
        Columns.push_back("P50");
    } else if (FVentType == 2) {
        Columns.push_back("N50");
    }
    // Only the flows of the unit in use enter the calculation.
    const std::vector<const char*> Flows[] = {{"VSUP", "VEX"}, {"VSUPLSEK", "VEXLSEK"}, {"VSUPLAREA", "VEXLAREA"}};
    // Keeps an out-of-range unit from indexing past Flows; such a unit adds no flow columns.
    if (FVentUnit >= 0 && FVentUnit <= 2) {
        Columns.insert(Columns.end(), Flows[FVentUnit].begin(), Flows[FVentUnit].end());
    }
    // The fault text is only kept here; loading still succeeds, and RequirePossibleInputs raises
    // it when Compute runs.
    FInputFault = CheckRowLimits(B, "Buildings", Columns);
}

// The four loss coefficients come from the building row and are copied into every month, as are Ti
// and the ventilation set by LoadBuildingRow, which therefore has to run first.
void TBuilding::LoadMonths() {
    TDataset& B = *FBuildingsTable;
    TDataset& T = Need(FMonthTable, "månader");
    const double TransCoeff = ReadFloat(B, "RADLOSSCOEFF");
    const double VentCoeff = ReadFloat(B, "VENTLOSSCOEFF");
    const double LeakCoeff = ReadFloat(B, "LEAKLOSSCOEFF");
    const double TotalCoeff = ReadFloat(B, "HEATLOSSCOEFF");
    for (int m = 1; m <= 12; ++m) {
        // A missing month would otherwise be read from another month's row
        // and stored under this one.
        if (!T.Locate({"MONTH"}, {static_cast<int64_t>(m)})) {
            throw EBVException("Månad " + std::to_string(m) + " saknas för byggnaden " + FID);
        }
        // Month m (1..12) is stored at index m − 1.
        MONTHDATA& M = FBalance.Months[m - 1];
        M.Te = ReadFloat(T, "TEMP");
        M.Irradiance[GLZ_HORIZONTAL] = ReadFloat(T, "RADHOR");
        M.Irradiance[GLZ_SOUTH] = ReadFloat(T, "RADSOUTH");
        M.Irradiance[GLZ_EAST] = ReadFloat(T, "RADEAST");
        M.Irradiance[GLZ_WEST] = ReadFloat(T, "RADWEST");
        M.Irradiance[GLZ_NORTH] = ReadFloat(T, "RADNORTH");
        M.Days = ReadInt(T, "DAYS");
        M.Ti = FBalance.Ti;
        M.SolarGain = ReadWhole(T, "SOLGAIN");
        M.IntPower = ReadFloat(T, "INTPOWER");
        M.IntGain = ReadWhole(T, "INTGAIN");
        // The column holds a percentage: 80 becomes 0.8. StoreMonths multiplies by 100 again.
        M.UtilFactor = ReadFloat(T, "UTILFACTOR") / 100.0;
        M.TransCoeff = TransCoeff;
        M.TransLoss = ReadWhole(T, "RADLOSS");
        M.VentCoeff = VentCoeff;
        M.InfCoeff = LeakCoeff;
        M.VentLoss = ReadWhole(T, "VENTLOSS");
        M.TotalCoeff = TotalCoeff;
        M.TotalLoss = ReadWhole(T, "HEATLOSS");
        M.HeatDemand = ReadFloat(T, "HEATUSAGE");
        M.Vent = FBalance.Vent;
    }
}

// Each component row of this building becomes a TLayeredComponent bound to both tables; the list
// is cleared first, so a reload never duplicates members.
void TBuilding::LoadComponents(TDataset* Table, TDataset* LayerTable, double Rsi, double Rse,
                               TComponentList& List) {
    TDataset& T = Need(Table, "konstruktioner");
    List.clear();
    for (T.First(); !T.Eof(); T.Next()) {
        if (!SameText(ReadString(T, "BUILDING"), FID)) {
            continue;
        }
        auto C = std::make_unique<TLayeredComponent>();
        C->SetComponentTable(Table);
        C->SetLayerTable(LayerTable);
        C->SetBuilding(FID);
        C->SetID(ReadString(T, "ID"));
        C->Load();
        // The surface resistances are set after Load, so these values are the ones the component
        // holds afterwards.
        C->SetOuterSurfaceResistance(Rse);
        C->SetInnerSurfaceResistance(Rsi);
        List.push_back(std::move(C));
    }
}

void TBuilding::LoadGround() {
    TDataset& G = Need(FGroundTable, "husgrund");
    if (G.IsEmpty()) {
        throw EBVException("Byggnaden " + FID + " saknar husgrund");
    }
    // When the type gives no object, the previous ground object stays; on a fresh building that is
    // the TSuspendedFloor from the constructor.
    if (auto Kind = CreateGroundObject(ReadString(G, "TYPE"))) {
        FGround = std::move(Kind);
    }
    FGround->SetGroundTable(FGroundTable);
    FGround->SetFloorTable(FGroundFloorTable);
    FGround->SetFloorLayerTable(FGroundFloorLayerTable);
    FGround->SetWallTable(FGroundWallTable);
    FGround->SetWallLayerTable(FGroundWallLayerTable);
    FGround->SetSlabTable(FGroundSlabTable);
    FGround->SetSlabLayerTable(FGroundSlabLayerTable);
    FGround->SetBuilding(FID);
    FGround->Load();
    // Kept, not thrown, like the building row's fault; raised by RequirePossibleInputs.
    FGroundFault = FGround->CheckInputs();
}

// Checks in a fixed order: the building row, then outer walls, inner walls, roofs and inner roofs,
// then the ground, windows and doors. The first fault found is thrown, so only one is reported at
// a time.
void TBuilding::RequirePossibleInputs() const {
    if (!FInputFault.empty()) {
        throw ECalcException(FID, FInputFault);
    }
    // Where a member's own description of its faults covers the value (a
    // negative thickness, a negative door U), it says it as it always has.
    for (const TComponentList* L : {&FOuterWalls, &FInnerWalls, &FRoofs, &FInnerRoofs}) {
        for (const auto& C : *L) {
            // The member's DescribeFault text is preferred; its InputFault text is used only when
            // that is empty.
            if (std::string F = C->InputFault(); !F.empty()) {
                const std::string D = C->DescribeFault();
                throw ECalcException(C->GetID(), D.empty() ? F : D);
            }
        }
    }
    if (!FGroundFault.empty()) {
        throw ECalcException(kFoundationName, FGroundFault);
    }
    for (const auto& W : FWindows) {
        if (!W->GetInputFault().empty()) {
            throw ECalcException(W->GetID(), W->GetInputFault());
        }
    }
    for (const auto& D : FDoors) {
        if (!D->GetInputFault().empty()) {
            const std::string Why = D->DescribeFault();
            throw ECalcException(D->GetID(), Why.empty() ? D->GetInputFault() : Why);
        }
    }
}

void TBuilding::Compute() {
    // A value no input can hold stops the calculation before anything is
    // computed: it would give a result, but not a true one.
    RequirePossibleInputs();
    // Long double sums: HT is transmission U·A, C heat capacity, UASum total U·A, Envelope the
    // heat-losing area. Every addition goes through Checked.
    long double HT = 0;
    long double C = 0;
    long double UASum = 0;
    long double Envelope = 0;

    for (const auto& Door : FDoors) {
        // Each member is computed inside AsCalcStep, which gets the member's ID and a function
        // giving that member's own fault description.
        AsCalcStep(
            Door->GetID(),
            [&] {
                // A door adds U × A to HT and UASum, e.g. 1.2 × 2 m² = 2.4, and its area to the
                // envelope; it adds no heat capacity.
                const long double UA = Checked(static_cast<long double>(Door->GetUValue()) * Door->GetArea(), "U·A");
                HT = Checked(HT + UA, "U·A");
                UASum = Checked(UASum + UA, "U·A");
                Envelope = Checked(Envelope + Door->GetArea(), "area");
            },
            [&] { return Door->DescribeFault(); });
    }
    // Outer walls and roofs lose heat to the outside; inner walls and
    // intermediate floors only store heat, on both sides.
    const auto Envelopes = [&](TComponentList& List) {
        for (const auto& Comp : List) {
            AsCalcStep(
                Comp->GetID(),
                [&] {
                    Comp->Compute();
                    const long double UA = Checked(Comp->GetUA(), "U·A");
                    UASum = Checked(UASum + UA, "U·A");
                    HT = Checked(HT + UA, "U·A");
                    // Envelope members count only their inner-side capacity, while Inner below
                    // adds both sides.
                    C = Checked(C + Comp->GetInnerCapacity(), "värmekapacitet");
                    Envelope = Checked(Envelope + Comp->GetArea(), "area");
                },
                [&] { return Comp->DescribeFault(); });
        }
    };
    const auto Inner = [&](TComponentList& List) {
        for (const auto& Comp : List) {
            AsCalcStep(
                Comp->GetID(),
                [&] {
                    Comp->Compute();
                    C = Checked(C + Comp->GetInnerCapacity() + Comp->GetOuterCapacity(), "värmekapacitet");
                },
                [&] { return Comp->DescribeFault(); });
        }
    };
    // Outer walls and roofs go through Envelopes; inner walls and inner roofs only add capacity.
    Envelopes(FOuterWalls);
    Inner(FInnerWalls);
    Envelopes(FRoofs);
    Inner(FInnerRoofs);

    double GroundArea = 0;
    AsCalcStep(
        kFoundationName,
        [&] {
            GroundArea = FGround->GetArea();
            // Ground with zero or negative area is not computed and adds nothing; GroundArea then
            // stays at that value for the 50 Pa flow.
            if (GroundArea > 0) {
                FGround->Compute();
                ClearMathFlags();
                const long double UA =
                    Checked(static_cast<long double>(FGround->GetU()) * FGround->GetArea(), "U·A");
                // The area read after Compute is the one added to the envelope and later taken off
                // it for the VENTTYPE 1 flow.
                GroundArea = FGround->GetArea();
                HT = Checked(HT + UA, "U·A");
                C = Checked(C + FGround->GetHeatCapacity(), "värmekapacitet");
                UASum = Checked(UASum + UA, "U·A");
                Envelope = Checked(Envelope + GroundArea, "area");
            }
        },
        [&] { return FGround->DescribeFault(); });

    // Errors of the window sums are not the windows' own: they pass on as
    // they are.
    ClearMathFlags();
    // The five glazing groups are reset so that a second Compute does not add the windows twice.
    for (GLAZING& G : FBalance.Glazing) {
        G = GLAZING{};
    }
    for (const auto& Win : FWindows) {
        const TSolarData S = Win->GetSolarData();
        // A window with zero area is skipped entirely: no U·A, no area, no solar group.
        if (S.Area == 0) {
            continue;
        }
        const long double UA = Checked(static_cast<long double>(S.UValue) * S.Area, "U·A");
        UASum = Checked(UASum + UA, "U·A");
        HT = Checked(HT + UA, "U·A");
        Envelope = Checked(Envelope + S.Area, "area");
        // A direction outside the five still counts in U·A and envelope area, but goes into no
        // glazing group.
        int Group = -1;
        switch (Win->GetDirection()) {
        case DirNorth: Group = GLZ_NORTH; break;
        case DirSouth: Group = GLZ_SOUTH; break;
        case DirWest: Group = GLZ_WEST; break;
        case DirEast: Group = GLZ_EAST; break;
        case DirHorizontal: Group = GLZ_HORIZONTAL; break;
        default: break;
        }
        if (Group < 0) {
            continue;
        }
        GLAZING& G = FBalance.Glazing[Group];
        const long double A = S.Area;
        // Abar is a copy of the group's area before this window, so all three means below use the
        // old area, whatever order they run in.
        const long double Abar = G.Area;
        // Area-weighted mean: a group of 2 m² at g = 0.5 plus a window of 3 m² at g = 0.6 gives (3
        // × 0.6 + 0.5 × 2) / 5 = 0.56.
        const auto Mean = [&](double X, double XBar) {
            return Checked((A * X + XBar * Abar) / (A + Abar), "fönstermedelvärde");
        };
        G.GValue = Mean(S.GValue, G.GValue);
        G.Shading = Mean(S.Shading, G.Shading);
        G.GlazedFraction = Mean(S.GlazedFraction, G.GlazedFraction);
        G.Area = Checked(A + Abar, "fönsterarea");
    }

    FBalance.HT = static_cast<double>(HT);
    FBalance.C = static_cast<double>(C);
    FSurfaceArea = static_cast<double>(Envelope);
    FMeanU = static_cast<double>(UASum);

    VENTILATION& V = FBalance.Vent;
    if (FVentType == 1) {
        // VENTTYPE 1 uses P50 times the envelope without the ground, 0.8 × (400 − 100) × 3.6 =
        // 864; VENTTYPE 2 uses N50 times the volume, 2 × 300 = 600. VENTTYPE 0 keeps the flow from
        // loading.
        V.Flow50 = Checked(static_cast<long double>(FP50) * (Envelope - GroundArea) * 3.6L, "luftflöde vid 50 Pa");
    } else if (FVentType == 2) {
        V.Flow50 = Checked(static_cast<long double>(FN50) * FVolume, "luftflöde vid 50 Pa");
    }
    // Every month holds its own copy of the ventilation, so the new Flow50 has to be copied into
    // each one.
    for (MONTHDATA& M : FBalance.Months) {
        M.Vent = V;
    }

    // With no envelope area there is no mean U and no balance, and the building is marked not
    // calculated; e.g. U·A 120 over 400 m² gives a mean U of 0.3.
    if (Envelope > 0) {
        FMeanU = Checked(UASum / Envelope, "medel-U-värde");
        // The balance is both input and output of the calculation.
        CalculateBalance(FBalance, FBalance);
        FCalculated = true;
    } else {
        FCalculated = false;
    }
}

// All rows are written in one transaction. On any exception the views are reread before the error
// is rethrown, so they do not keep rows the rollback removed.
void TBuilding::Store() {
    TDataset& B = Need(FBuildingsTable, "byggnader");
    try {
        TDatabase::TTransaction Tx(B.Database());
        StoreRows();
        Tx.Commit();
    } catch (...) {
        // The transaction has rolled back; the views still hold the rows
        // posted inside it.
        RereadTables();
        throw;
    }
}

// Cancels any pending edit or insert and refreshes every active view. Errors are swallowed so the
// original exception from Store is the one that propagates.
void TBuilding::RereadTables() noexcept {
    for (TDataset* T : Tables()) {
        if (T == nullptr) {
            continue;
        }
        try {
            if (T->State() == TDatasetState::Edit || T->State() == TDatasetState::Insert) {
                T->Cancel();
            }
            if (T->Active()) {
                T->Refresh();
            }
        } catch (...) {
            // The error that made the store fail is the one to report.
        }
    }
}

// Order of writing: the building row, the ground, the months, the four component lists, then
// windows and doors.
void TBuilding::StoreRows() {
    StoreBuildingRow();
    FGround->Store();
    StoreMonths();
    for (TComponentList* L : {&FOuterWalls, &FInnerWalls, &FRoofs, &FInnerRoofs}) {
        StoreComponents(*L);
    }
    for (auto& Win : FWindows) {
        Win->Store();
    }
    for (auto& Door : FDoors) {
        Door->Store();
    }
}

void TBuilding::StoreBuildingRow() {
    TDataset& B = *FBuildingsTable;
    const VENTILATION& V = FBalance.Vent;
    // The four loss coefficients are written back from the first month; LoadMonths gives every
    // month the same ones.
    const MONTHDATA& Jan = FBalance.Months[0];
    // Edits the row with this ID, or appends one when there is none, so a building with a changed
    // ID is written as a new row.
    EditOrAppend(B, {"ID"}, {FID});
    WriteString(B, "ID", FID);
    WriteFloat(B, "NATVENT", FNatVent);
    WriteFloat(B, "MECHVENT", V.MechVent);
    WriteInt(B, "VENTUNIT", FVentUnit);
    WriteFloat(B, "VSUP", FVSup);
    WriteFloat(B, "VEX", FVEx);
    WriteFloat(B, "VSUPLSEK", FVSupLSek);
    WriteFloat(B, "VEXLSEK", FVExLSek);
    WriteFloat(B, "VSUPLAREA", FVSupLArea);
    WriteFloat(B, "VEXLAREA", FVExLArea);
    WriteFloat(B, "P50", FP50);
    WriteFloat(B, "N50", FN50);
    WriteInt(B, "FACADES", V.Facades);
    WriteInt(B, "SHIELDING", V.Shielding);
    WriteScaled(B, "HEATEX", V.HeatExEff, 100.0, FHeatExColumn);
    WriteFloat(B, "UVALUE", FMeanU);
    WriteFloat(B, "CAPACITY", FBalance.C);
    WriteFloat(B, "INTPUNDEF", FIntPUndef);
    WriteFloat(B, "INTPMETABOLIC", FIntPMetabolic);
    WriteFloat(B, "INTPAPPLIANCES", FIntPAppliances);
    WriteFloat(B, "INTPLIGHTING", FIntPLighting);
    WriteInt(B, "INTGAINUNIT", FIntGainUnit);
    WriteInt(B, "INTGAINSDEF", FIntGainsDef);
    WriteFloat(B, "INTPUNDEFW", FIntPUndefW);
    WriteFloat(B, "INTPMETABOLICW", FIntPMetabolicW);
    WriteFloat(B, "INTPAPPLIANCESW", FIntPAppliancesW);
    WriteFloat(B, "INTPLIGHTINGW", FIntPLightingW);
    WriteInt(B, "AIRCHANGEIDNO", FAirChangeIDNo);
    WriteFloat(B, "INTGAIN", FBalance.YearIntGain);
    WriteFloat(B, "SOLARGAIN", FBalance.YearSolarGain);
    WriteFloat(B, "HEATGAIN", FBalance.YearTotalGain);
    WriteFloat(B, "RADLOSS", FBalance.YearTransLoss);
    WriteFloat(B, "VENTLOSS", FBalance.YearVentLoss);
    WriteFloat(B, "HEATLOSS", FBalance.YearTotalLoss);
    WriteFloat(B, "HEATUSAGE", FBalance.YearHeatDemand);
    WriteFloat(B, "VOLUME", FVolume);
    WriteFloat(B, "TEMPERATURE", FBalance.Ti);
    WriteFloat(B, "AREA", FArea);
    WriteFloat(B, "SURFACEAREA", FSurfaceArea);
    WriteInt(B, "P50IDNO", FP50IDNo);
    WriteInt(B, "N50IDNO", FN50IDNo);
    WriteString(B, "WEATHERID", FWeatherID);
    WriteString(B, "INFO", FInfo);
    WriteString(B, "WEATHERINFO", FWeatherInfo);
    WriteBool(B, "CALCULATED", FCalculated);
    WriteInt(B, "CALCMETHOD", kCalcMethodVersion);
    WriteFloat(B, "VENTLOSSCOEFF", Jan.VentCoeff);
    WriteFloat(B, "LEAKLOSSCOEFF", Jan.InfCoeff);
    WriteFloat(B, "RADLOSSCOEFF", Jan.TransCoeff);
    WriteFloat(B, "HEATLOSSCOEFF", Jan.TotalCoeff);
    WriteInt(B, "VENTTYPE", FVentType);
    WriteFloat(B, "V50", V.Flow50);
    WriteFloat(B, "AIRCHANGESPERH", FAirChangesPerH);
    B.Post();
}

void TBuilding::StoreMonths() {
    TDataset& T = Need(FMonthTable, "månader");
    for (int m = 1; m <= 12; ++m) {
        const MONTHDATA& M = FBalance.Months[m - 1];
        // Months are keyed by building and month number, so each of the twelve rows is edited or
        // appended on its own.
        EditOrAppend(T, {"BUILDING", "MONTH"}, {FID, static_cast<int64_t>(m)});
        WriteInt(T, "MONTH", m);
        WriteString(T, "BUILDING", FID);
        WriteFloat(T, "TEMP", M.Te);
        WriteFloat(T, "RADHOR", M.Irradiance[GLZ_HORIZONTAL]);
        WriteFloat(T, "RADSOUTH", M.Irradiance[GLZ_SOUTH]);
        WriteFloat(T, "RADEAST", M.Irradiance[GLZ_EAST]);
        WriteFloat(T, "RADWEST", M.Irradiance[GLZ_WEST]);
        WriteFloat(T, "RADNORTH", M.Irradiance[GLZ_NORTH]);
        WriteInt(T, "DAYS", M.Days);
        WriteFloat(T, "SOLGAIN", M.SolarGain);
        WriteFloat(T, "INTPOWER", M.IntPower);
        WriteFloat(T, "INTGAIN", M.IntGain);
        // Stored as a percentage again, the reverse of LoadMonths: 0.8 becomes 80.
        WriteFloat(T, "UTILFACTOR", M.UtilFactor * 100.0);
        WriteFloat(T, "RADLOSS", M.TransLoss);
        WriteFloat(T, "VENTLOSS", M.VentLoss);
        WriteFloat(T, "HEATLOSS", M.TotalLoss);
        WriteFloat(T, "HEATUSAGE", M.HeatDemand);
        T.Post();
    }
}

// An empty ID throws before anything changes. The new ID goes to the ground and every member so
// that a later Store writes all of them under it; nothing is written here.
void TBuilding::ChangeBuildingID(const std::string& ID) {
    if (ID.empty()) {
        throw ECalcException(kNoBuildingID);
    }
    FID = ID;
    FGround->SetBuilding(ID);
    for (TComponentList* L : {&FOuterWalls, &FInnerWalls, &FRoofs, &FInnerRoofs}) {
        for (auto& Comp : *L) {
            Comp->SetBuilding(ID);
        }
    }
    for (auto& Win : FWindows) {
        Win->SetBuilding(ID);
    }
    for (auto& Door : FDoors) {
        Door->SetBuilding(ID);
    }
}

