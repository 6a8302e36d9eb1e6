// The foundation kinds of the building model (declared in
// UnitConstructionObjects.h): what they share, then by family.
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
// Foundations: what all kinds share

void TGroundObject::SetBuilding(const std::string& ID) {
    FBuilding = ID;
    for (TComponentList* G : {&FFloors, &FWalls, &FSlabs}) {
        for (auto& C : *G) {
            C->SetBuilding(ID);
        }
    }
}

namespace {

// The area-weighted running mean of Of(construction) over a group, its area
// into TotalArea. A construction without area adds no weight wherever it
// stands in the list; the running mean would otherwise divide 0 by 0 when it
// comes first.
template <class Fn> double AreaWeightedMean(const TComponentList& Group, double& TotalArea, const char* What, Fn&& Of) {
    long double S = 0;
    long double M = 0;
    for (const auto& C : Group) {
        const long double A = C->GetArea();
        if (A == 0) {
            continue;
        }
        M = Checked((A * Of(*C) + S * M) / (A + S), What);
        S = Checked(S + A, "area");
    }
    TotalArea = static_cast<double>(S);
    return static_cast<double>(M);
}

} // namespace

double TGroundObject::MeanU(const TComponentList& Group, double& TotalArea) {
    return AreaWeightedMean(Group, TotalArea, "medel-U-värde",
                            [](const TLayeredComponent& C) -> long double { return C.GetUValue(); });
}

double TGroundObject::MeanLayerConductance(const TComponentList& Group, double& TotalArea) {
    return AreaWeightedMean(Group, TotalArea, "medelvärde", [](const TLayeredComponent& C) -> long double {
        return Checked(1.0L / C.GetLayerResistance(), "skiktens värmegenomgångskoefficient");
    });
}

double TGroundObject::LoadScaled(TDataset& T, const char* Column, double Scale) {
    for (auto& [Name, L] : FLoadedColumns) {
        if (Name == Column) {
            return ReadScaled(T, Column, Scale, L);
        }
    }
    FLoadedColumns.emplace_back(Column, TLoadedColumn{});
    return ReadScaled(T, Column, Scale, FLoadedColumns.back().second);
}

void TGroundObject::StoreScaled(TDataset& T, const char* Column, double Held, double Scale) {
    for (const auto& [Name, L] : FLoadedColumns) {
        if (Name == Column) {
            WriteScaled(T, Column, Held, Scale, L);
            return;
        }
    }
    WriteFloat(T, Column, Held * Scale);
}

TDataset& TGroundObject::GroundRow() {
    TDataset& T = Need(FGroundTable, "husgrund");
    if (T.IsEmpty()) {
        throw EBVException("Byggnaden " + FBuilding + " saknar husgrund");
    }
    return T;
}

void TGroundObject::LoadGroup(TDataset* Table, TDataset* LayerTable, TComponentList& Group, TFoundationSpace Space,
                              const char* ComponentType) {
    const TSurfaceResistances Rs = FoundationSurfaceResistances(Space, ComponentType);
    const double Rsi = Rs.Inside;
    const double Rse = Rs.Outside;
    TDataset& T = Need(Table, "husgrundens konstruktioner");
    T.First();
    Group.clear();
    while (!T.Eof()) {
        auto C = std::make_unique<TLayeredComponent>();
        C->SetComponentTable(Table);
        C->SetLayerTable(LayerTable);
        C->SetBuilding(FBuilding);
        C->SetID(ReadString(T, "ID"));
        C->SetInnerSurfaceResistance(Rsi);
        C->SetOuterSurfaceResistance(Rse);
        C->Load();
        Group.push_back(std::move(C));
        T.Next();
    }
}

void TGroundObject::StoreGroup(TComponentList& Group) { StoreComponents(Group); }

void TGroundObject::ComputeGroup(TComponentList& Group) {
    for (auto& C : Group) {
        C->Compute();
    }
}

const std::vector<std::string>& GroundResultColumns() {
    static const std::vector<std::string> Columns = {"BPRIME", "DT", "DG",  "DW", "U0", "DPSI",
                                                     "UG",     "UX", "UF", "UBF", "UBW"};
    return Columns;
}

std::vector<TGroundQuantity> GroundResultQuantities(int Kind) {
    if (Kind < 0 || Kind >= kGroundTypeCount) {
        return {};
    }
    return GroundKindOf(Kind).Results;
}

void TGroundObject::WriteResults(TDataset& T) const {
    const auto Results = GetResults();
    for (const std::string& Column : GroundResultColumns()) {
        const auto It = std::find_if(Results.begin(), Results.end(),
                                     [&](const auto& R) { return R.first == Column; });
        if (It != Results.end()) {
            WriteFloat(T, Column.c_str(), It->second);
        } else {
            T.FieldByName(Column).SetNull();
        }
    }
}

std::string TGroundObject::CheckInputs() {
    std::string Fault = CheckRowLimits(GroundRow(), "Grounds", InputColumns());
    if (!Fault.empty()) {
        return Fault;
    }
    const std::pair<const char*, const TComponentList*> Groups[] = {
        {"Mellangolv", &FFloors}, {"Grundmur", &FWalls}, {"Markplatta", &FSlabs}};
    for (const auto& [Label, Group] : Groups) {
        for (const auto& C : *Group) {
            std::string F = C->InputFault();
            if (!F.empty()) {
                if (std::string D = C->DescribeFault(); !D.empty()) {
                    F = D;
                }
                F[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(F[0])));
                return std::string(Label) + " " + C->GetID() + ": " + F;
            }
        }
    }
    return {};
}

TDataset& TGroundObject::EditGroundRow() {
    TDataset& T = Need(FGroundTable, "husgrund");
    EditOrAppend(T, {"BUILDING", "TYPE"}, {FBuilding, FKindKey});
    WriteString(T, "BUILDING", FBuilding);
    WriteString(T, "TYPE", FKindKey);
    return T;
}

namespace {

// The columns every slab kind holds: area, perimeter, wall thickness,
// ground conductivity, soil, kind and U.
void LoadSlabColumns(TDataset& T, TISO13370SlabOnGround& G, TGroundObject& O, std::string& Soil, std::string& Kind) {
    G.A = ReadFloat(T, "AREA");
    G.P = ReadFloat(T, "PERIMETER");
    G.w = O.LoadScaled(T, "WALLDEPTH", 1000.0);
    G.Lambda = ReadFloat(T, "GROUNDTHERMCOND");
    Soil = ReadString(T, "SOILNAME");
    Kind = ReadString(T, "TYPE");
    G.U = ReadFloat(T, "UVALUE");
}

void StoreSlabColumns(TDataset& T, const TISO13370SlabOnGround& G, TGroundObject& O, const std::string& Soil) {
    WriteFloat(T, "AREA", G.A);
    WriteFloat(T, "PERIMETER", G.P);
    O.StoreScaled(T, "WALLDEPTH", G.w, 1000.0);
    WriteFloat(T, "GROUNDTHERMCOND", G.Lambda);
    WriteString(T, "SOILNAME", Soil);
    WriteFloat(T, "UVALUE", G.U);
}

void LoadEdgeColumns(TDataset& T, TSIOInsulatedSlabOnGround& G, TGroundObject& O) {
    G.LambdaN = ReadFloat(T, "ISOCOND");
    G.dn = O.LoadScaled(T, "ISOWIDTH", 1000.0);
    G.D = O.LoadScaled(T, "ISOLENGTH", 1000.0);
}

void StoreEdgeColumns(TDataset& T, const TSIOInsulatedSlabOnGround& G, TGroundObject& O) {
    WriteFloat(T, "ISOCOND", G.LambdaN);
    O.StoreScaled(T, "ISOWIDTH", G.dn, 1000.0);
    O.StoreScaled(T, "ISOLENGTH", G.D, 1000.0);
}

// Computes the slabs and gives a slab kind its floor area and the floor
// construction's resistance Rf. The equivalent thickness dt adds the surface
// resistances itself, so Rf is the resistance of the layers alone: one over
// the slabs' area-weighted mean conductance of their layers.
void PrepareSlabs(TComponentList& Slabs, TISO13370SlabOnGround& G) {
    for (auto& C : Slabs) {
        C->Compute();
    }
    double Area = 0;
    const double Mean = TGroundObject::MeanLayerConductance(Slabs, Area);
    G.A = Area;
    G.Rf = Checked(1.0L / Mean, "golvets värmemotstånd");
}

double SumArea(const TComponentList& Group) {
    long double S = 0;
    for (const auto& C : Group) {
        S += C->GetArea();
    }
    return Checked(S, "area");
}

double SumInnerCapacity(const TComponentList& Group) {
    long double S = 0;
    for (const auto& C : Group) {
        S += C->GetInnerCapacity();
    }
    return Checked(S, "värmekapacitet");
}

} // namespace

// ---------------------------------------------------------------------------
// Slab kinds

void TSlabonGround::Load() {
    LoadSlabColumns(GroundRow(), *this, *this, FSoilName, FKindKey);
    LoadGroup(FSlabTable, FSlabLayerTable, FSlabs, Space(), kComponentTypeGroundSlab);
}

void TSlabonGround::Store() {
    TDataset& T = EditGroundRow();
    StoreSlabColumns(T, *this, *this, FSoilName);
    WriteResults(T);
    T.Post();
    StoreGroup(FSlabs);
}

void TSlabonGround::Compute() {
    FComputed = false;
    PrepareSlabs(FSlabs, *this);
    Calculate();
    FComputed = true;
}

std::vector<std::pair<std::string, double>> TSlabonGround::GetResults() const {
    if (!FComputed) {
        return {};
    }
    return {{"BPRIME", B}, {"DT", dt}, {"U0", U0}};
}

double TSlabonGround::GetArea() {
    A = SumArea(FSlabs);
    return A;
}

double TSlabonGround::GetHeatCapacity() { return SumInnerCapacity(FSlabs); }

void TSlabHorizontal::Load() {
    TDataset& T = GroundRow();
    LoadSlabColumns(T, *this, *this, FSoilName, FKindKey);
    LoadEdgeColumns(T, *this, *this);
    LoadGroup(FSlabTable, FSlabLayerTable, FSlabs, Space(), kComponentTypeGroundSlab);
}

void TSlabHorizontal::Store() {
    TDataset& T = EditGroundRow();
    StoreSlabColumns(T, *this, *this, FSoilName);
    StoreEdgeColumns(T, *this, *this);
    WriteResults(T);
    T.Post();
    StoreGroup(FSlabs);
}

void TSlabHorizontal::Compute() {
    FComputed = false;
    PrepareSlabs(FSlabs, *this);
    Calculate();
    FComputed = true;
}

std::vector<std::pair<std::string, double>> TSlabHorizontal::GetResults() const {
    if (!FComputed) {
        return {};
    }
    return {{"BPRIME", B}, {"DT", dt}, {"U0", U0}, {"DPSI", DPsi}};
}

double TSlabHorizontal::GetArea() { return SumArea(FSlabs); }

double TSlabHorizontal::GetHeatCapacity() { return SumInnerCapacity(FSlabs); }

void TSlabVertical::Load() {
    TDataset& T = GroundRow();
    LoadSlabColumns(T, *this, *this, FSoilName, FKindKey);
    LoadEdgeColumns(T, *this, *this);
    // A foundation wall of low-density material is the vertical edge
    // insulation: it is as thick as the wall itself. The wall page enters the
    // thickness, the depth below ground and the conductivity, but no
    // insulation thickness of its own, so without this the wall would have
    // no effect on U.
    if (SameText(FKindKey, "LowDensityWall")) {
        dn = w;
    }
    LoadGroup(FSlabTable, FSlabLayerTable, FSlabs, Space(), kComponentTypeGroundSlab);
}

void TSlabVertical::Store() {
    TDataset& T = EditGroundRow();
    StoreSlabColumns(T, *this, *this, FSoilName);
    StoreEdgeColumns(T, *this, *this);
    WriteResults(T);
    T.Post();
    StoreGroup(FSlabs);
}

void TSlabVertical::PrepareFloor() { PrepareSlabs(FSlabs, *this); }

void TSlabVertical::Compute() {
    FComputed = false;
    PrepareFloor();
    TSIOInsulatedSlabOnGround::Calculate();
    FComputed = true;
}

std::vector<std::pair<std::string, double>> TSlabVertical::GetResults() const {
    if (!FComputed) {
        return {};
    }
    return {{"BPRIME", B}, {"DT", dt}, {"U0", U0}, {"DPSI", DPsi}};
}

double TSlabVertical::GetArea() {
    A = SumArea(FSlabs);
    return A;
}

double TSlabVertical::GetHeatCapacity() { return SumInnerCapacity(FSlabs); }

void TAlbaSlab::Load() {
    TSlabVertical::Load();
    w = 0.25;
    LambdaN = 0.18;
    dn = 0.25;
}

void TFinlandVertical1::Load() {
    TSlabVertical::Load();
    TDataset& T = GroundRow();
    FSpecialVar1 = ReadInt(T, "SPECIALVAR1");
    FSpecialVar2 = ReadInt(T, "SPECIALVAR2");
    constexpr double kBlock[6] = {0.15, 0.20, 0.24, 0.29, 0.34, 0.38};
    constexpr double kExtra[2] = {0.05, 0.10};
    const double t = FSpecialVar1 >= 0 && FSpecialVar1 <= 5 ? kBlock[FSpecialVar1] : 0.0;
    const double t2 = FSpecialVar2 >= 0 && FSpecialVar2 <= 1 ? kExtra[FSpecialVar2] : 0.0;
    // The block (conductivity 0.25 W/(m K)) and the added insulation
    // (0.039 W/(m K)) in series.
    const double R = t / 0.25 + t2 / 0.039;
    // Without a valid choice there is no wall (R = 0): the conductivity is
    // left 0 so that the calculation reports the foundation instead of a
    // NaN reaching the stored row.
    LambdaN = R > 0 ? (t + t2) / R : 0.0;
    dn = t + t2;
    w = dn;
}

void TFinlandVertical1::Store() {
    TSlabVertical::Store();
    TDataset& T = GroundRow();
    T.Edit();
    WriteInt(T, "SPECIALVAR1", FSpecialVar1);
    WriteInt(T, "SPECIALVAR2", FSpecialVar2);
    T.Post();
}

void TFinlandVertical2::Load() {
    TSlabVertical::Load();
    TDataset& T = GroundRow();
    FSpecialVar1 = ReadInt(T, "SPECIALVAR1");
    double k = 0;
    if (FSpecialVar1 == 0) {
        dn = 0.30;
        k = 0.25;
    } else if (FSpecialVar1 == 1) {
        dn = 0.38;
        k = 0.18;
    }
    LambdaN = k * dn;
    w = dn;
}

void TFinlandVertical2::Store() {
    TSlabVertical::Store();
    TDataset& T = GroundRow();
    T.Edit();
    WriteInt(T, "SPECIALVAR1", FSpecialVar1);
    T.Post();
}

// ---------------------------------------------------------------------------
// Suspended floors

void TSuspendedFloor::LoadColumns(bool ReadWallDepth) {
    TDataset& T = GroundRow();
    A = ReadFloat(T, "AREA");
    P = ReadFloat(T, "PERIMETER");
    if (ReadWallDepth) {
        w = LoadScaled(T, "WALLDEPTH", 1000.0);
    }
    Uw = ReadFloat(T, "UWALL");
    U = ReadFloat(T, "UVALUE");
    Lambda = ReadFloat(T, "GROUNDTHERMCOND");
    h = LoadScaled(T, "WALLHEIGHT", 1000.0);
    FVentilationArea = ReadFloat(T, "VENTILATIONAREA");
    v = ReadFloat(T, "WINDSPEED");
    fw = LoadScaled(T, "SHIELDING", 100.0);
    FSoilName = ReadString(T, "SOILNAME");
    FKindKey = ReadString(T, "TYPE");
}

void TSuspendedFloor::StoreColumns() {
    TDataset& T = EditGroundRow();
    WriteFloat(T, "AREA", A);
    WriteFloat(T, "PERIMETER", P);
    StoreScaled(T, "WALLDEPTH", w, 1000.0);
    WriteFloat(T, "UWALL", Uw);
    WriteFloat(T, "UVALUE", U);
    WriteFloat(T, "GROUNDTHERMCOND", Lambda);
    StoreScaled(T, "WALLHEIGHT", h, 1000.0);
    WriteFloat(T, "VENTILATIONAREA", FVentilationArea);
    WriteFloat(T, "WINDSPEED", v);
    StoreScaled(T, "SHIELDING", fw, 100.0);
    WriteString(T, "SOILNAME", FSoilName);
    WriteResults(T);
    T.Post();
}

void TSuspendedFloor::Load() {
    LoadColumns(true);
    // The floor has room air above and crawl-space air below; the walls
    // crawl-space air inside and outdoor air outside; the slab at the base
    // crawl-space air above and the ground below.
    LoadGroup(FFloorTable, FFloorLayerTable, FFloors, Space(), kComponentTypeGroundFloor);
    LoadGroup(FWallTable, FWallLayerTable, FWalls, Space(), kComponentTypeGroundWall);
    LoadGroup(FSlabTable, FSlabLayerTable, FSlabs, Space(), kComponentTypeGroundSlab);
}

void TSuspendedFloor::Store() {
    StoreColumns();
    StoreGroup(FFloors);
    StoreGroup(FWalls);
    StoreGroup(FSlabs);
}

void TSuspendedFloor::Compute() {
    A = 0;
    // Uw and Uf are U-values with their surface resistances; Rg enters the
    // equivalent thickness dg, which adds the surface resistances itself,
    // so it is the resistance of the base slab's layers alone.
    if (!FUseGivenWallU) {
        ComputeGroup(FWalls);
        double WallArea = 0;
        Uw = MeanU(FWalls, WallArea);
    }
    // The ventilation openings per metre of the crawl space's perimeter,
    // m2/m, from the opening area in cm2.
    Eps = P > 0 ? Checked(FVentilationArea / (10000.0L * P), "ventilationsöppningar") : 0.0;
    ComputeGroup(FSlabs);
    double SlabArea = 0;
    const double SlabMean = MeanLayerConductance(FSlabs, SlabArea);
    Rg = SlabMean > 0 ? Checked(1.0L / SlabMean, "markisoleringens värmemotstånd") : 0.0;
    ComputeGroup(FFloors);
    double FloorArea = 0;
    Uf = MeanU(FFloors, FloorArea);
    A = FloorArea;
    FComputed = false;
    Calculate();
    FComputed = true;
}

std::vector<std::pair<std::string, double>> TSuspendedFloor::GetResults() const {
    if (!FComputed) {
        return {};
    }
    return {{"BPRIME", B}, {"DG", dg}, {"UG", Ug}, {"UX", Ux}, {"UF", Uf}};
}

double TSuspendedFloor::GetArea() {
    A = SumArea(FFloors);
    return A;
}

double TSuspendedFloor::GetHeatCapacity() { return SumInnerCapacity(FFloors); }

TAlbaCrawlSpaceWallLayer1::TAlbaCrawlSpaceWallLayer1() {
    FPosition = 1;
    FThickness = 0.25;
    FThermCond = 1.2;
    FSpecCap = 880;
    FDensity = 2300;
}

TAlbaCrawlSpaceWall::TAlbaCrawlSpaceWall(double Area) {
    FArea = Area;
    // Crawl-space air inside, outdoor air outside, like every crawl-space wall.
    const TSurfaceResistances Rs = FoundationSurfaceResistances(TFoundationSpace::CrawlSpace, kComponentTypeGroundWall);
    FRsi = Rs.Inside;
    FRse = Rs.Outside;
    FLayerCount = 1;
    FLayers.push_back(std::make_unique<TAlbaCrawlSpaceWallLayer1>());
}

void TAlbaCrawlSpace::Load() {
    LoadColumns(false);
    w = 0.25;
    LoadGroup(FFloorTable, FFloorLayerTable, FFloors, Space(), kComponentTypeGroundFloor);
    FWalls.clear();
    FWalls.push_back(std::make_unique<TAlbaCrawlSpaceWall>(Checked(static_cast<long double>(P) * h, "väggarea")));
    FWalls.back()->SetBuilding(FBuilding);
    FSlabs.clear();
}

void TAlbaCrawlSpace::Store() {
    StoreColumns();
    StoreGroup(FFloors);
}

void TFinlandSuspended1::Load() {
    TSuspendedFloor::Load();
    TDataset& T = GroundRow();
    FSpecialVar1 = ReadInt(T, "SPECIALVAR1");
    if (FSpecialVar1 == 0) {
        w = 0.30;
        Uw = 0.25;
    } else if (FSpecialVar1 == 1) {
        w = 0.38;
        Uw = 0.18;
    }
    FUseGivenWallU = true;
}

void TFinlandSuspended1::Store() {
    TSuspendedFloor::Store();
    TDataset& T = GroundRow();
    T.Edit();
    WriteInt(T, "SPECIALVAR1", FSpecialVar1);
    T.Post();
}

// ---------------------------------------------------------------------------
// Heated basements

void THeatedCellar::Load() {
    TDataset& T = GroundRow();
    A = ReadFloat(T, "AREA");
    P = ReadFloat(T, "PERIMETER");
    w = LoadScaled(T, "WALLDEPTH", 1000.0);
    Ubw = ReadFloat(T, "UWALL");
    U = ReadFloat(T, "UVALUE");
    Lambda = ReadFloat(T, "GROUNDTHERMCOND");
    z = LoadScaled(T, "WALLHEIGHT", 1000.0);
    FSoilName = ReadString(T, "SOILNAME");
    FKindKey = ReadString(T, "TYPE");
    // The floor above the basement lies between heated spaces; the walls
    // and the basement floor have basement air on one side, the ground on
    // the other.
    LoadGroup(FFloorTable, FFloorLayerTable, FFloors, Space(), kComponentTypeGroundFloor);
    LoadGroup(FWallTable, FWallLayerTable, FWalls, Space(), kComponentTypeGroundWall);
    LoadGroup(FSlabTable, FSlabLayerTable, FSlabs, Space(), kComponentTypeGroundSlab);
}

void THeatedCellar::Store() {
    TDataset& T = EditGroundRow();
    WriteFloat(T, "AREA", A);
    WriteFloat(T, "PERIMETER", P);
    StoreScaled(T, "WALLDEPTH", w, 1000.0);
    WriteFloat(T, "UWALL", Ubw);
    WriteFloat(T, "UVALUE", U);
    WriteFloat(T, "GROUNDTHERMCOND", Lambda);
    StoreScaled(T, "WALLHEIGHT", z, 1000.0);
    WriteString(T, "SOILNAME", FSoilName);
    WriteResults(T);
    T.Post();
    StoreGroup(FFloors);
    StoreGroup(FWalls);
    StoreGroup(FSlabs);
}

void THeatedCellar::Compute() {
    A = 0;
    // Rw and Rf enter the equivalent thicknesses dw and dt, which add the
    // surface resistances themselves: they are the resistances of the
    // layers alone, one over the group's mean conductance of its layers.
    // The given wall value of a chosen block is such a conductance too.
    if (!FUseGivenWallU) {
        ComputeGroup(FWalls);
        double WallArea = 0;
        Ubw = MeanLayerConductance(FWalls, WallArea);
    }
    Rw = Ubw > 0 ? Checked(1.0L / Ubw, "väggens värmemotstånd") : 0.0;
    // The floor above the basement lies between heated spaces: it is computed
    // for its stored results only.
    ComputeGroup(FFloors);
    ComputeGroup(FSlabs);
    double SlabArea = 0;
    UFloor = MeanLayerConductance(FSlabs, SlabArea);
    Rf = UFloor > 0 ? Checked(1.0L / UFloor, "golvets värmemotstånd") : 0.0;
    A = SlabArea;
    FComputed = false;
    Calculate();
    FComputed = true;
}

std::vector<std::pair<std::string, double>> THeatedCellar::GetResults() const {
    if (!FComputed) {
        return {};
    }
    return {{"BPRIME", B}, {"DT", dt}, {"DW", dw}, {"UBF", Ubf}, {"UBW", Ubw}};
}

double THeatedCellar::GetArea() {
    A = Checked(static_cast<long double>(SumArea(FSlabs)) + static_cast<long double>(z) * P, "area");
    return A;
}

double THeatedCellar::GetHeatCapacity() {
    long double S = 0;
    for (const auto& C : FFloors) {
        S += static_cast<long double>(C->GetInnerCapacity()) + C->GetOuterCapacity();
    }
    S += SumInnerCapacity(FWalls);
    S += SumInnerCapacity(FSlabs);
    return Checked(S, "värmekapacitet");
}

void TFinlandHeatedCellar1::Load() {
    THeatedCellar::Load();
    FUseGivenWallU = true;
    TDataset& T = GroundRow();
    FSpecialVar1 = ReadInt(T, "SPECIALVAR1");
    FSpecialVar2 = ReadInt(T, "SPECIALVAR2");
    FSpecialVar3 = ReadInt(T, "SPECIALVAR3");
    double k = 0;
    if (FSpecialVar1 == 0) {
        w = 0.30;
        k = 0.25;
    } else if (FSpecialVar1 == 1) {
        w = 0.38;
        k = 0.18;
    }
    const double k2 = w > 0 ? 0.25 / w : 0.0;
    const double s2 = FSpecialVar2;
    const double s3 = FSpecialVar3;
    Ubw = s2 + s3 > 0 ? (k * s2 + k2 * s3) / (s2 + s3) : 0.0;
    z = (s2 + s3) / 1000.0;
}

void TFinlandHeatedCellar1::Store() {
    THeatedCellar::Store();
    TDataset& T = GroundRow();
    T.Edit();
    WriteInt(T, "SPECIALVAR1", FSpecialVar1);
    WriteInt(T, "SPECIALVAR2", FSpecialVar2);
    WriteInt(T, "SPECIALVAR3", FSpecialVar3);
    T.Post();
}

// ---------------------------------------------------------------------------
// Why a foundation cannot be calculated, in the words of its page

std::string TGroundObject::DescribeFault() {
    std::vector<std::string> Faults;
    const std::pair<const char*, const TComponentList*> Groups[] = {
        {"Mellangolv", &FFloors}, {"Grundmur", &FWalls}, {"Markplatta", &FSlabs}};
    for (const auto& [Label, Group] : Groups) {
        for (const auto& C : *Group) {
            std::string F = C->DescribeFault();
            if (!F.empty()) {
                F[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(F[0])));
                Faults.push_back(std::string(Label) + " " + C->GetID() + ": " + F);
            }
        }
    }
    DescribeInputs(Faults);
    return Sentences(Faults);
}

namespace {

// The inputs every kind divides by: the perimeter and the conductivity of
// the ground (which comes with the soil chosen).
void DescribeGroundInputs(std::vector<std::string>& Faults, double P, double Lambda, const std::string& Soil) {
    NeedPositive(Faults, P, "Byggnadens yttre omkrets", "m");
    NeedPositive(Faults, Lambda, Soil.empty() ? "Markens konduktivitet" : "Markens konduktivitet (marktyp " + Soil + ")",
                 "W/(m·K)");
}

} // namespace

void TSlabonGround::DescribeInputs(std::vector<std::string>& Faults) const {
    DescribeGroundInputs(Faults, P, Lambda, FSoilName);
}

void TSlabHorizontal::DescribeInputs(std::vector<std::string>& Faults) const {
    DescribeGroundInputs(Faults, P, Lambda, FSoilName);
    NeedPositive(Faults, LambdaN, "Isoleringens konduktivitet", "W/(m·K)");
}

void TSlabVertical::DescribeInputs(std::vector<std::string>& Faults) const {
    DescribeGroundInputs(Faults, P, Lambda, FSoilName);
    if (!(LambdaN > 0)) {
        Faults.push_back(EdgeConductivityFault());
    }
}

std::string TSlabVertical::EdgeConductivityFault() const {
    // The low-density wall is the edge insulation; its page names it so.
    const char* What = SameText(FKindKey, "LowDensityWall") ? "Grundmurens konduktivitet" : "Isoleringens konduktivitet";
    return std::string(What) + " är " + Number(LambdaN) + " W/(m·K).";
}

std::string TFinlandVertical1::EdgeConductivityFault() const {
    return "Grundmurens tjocklek och isoleringens tjocklek är inte valda.";
}

std::string TFinlandVertical2::EdgeConductivityFault() const { return "Grundmurens tjocklek är inte vald."; }

void TSuspendedFloor::DescribeInputs(std::vector<std::string>& Faults) const {
    DescribeGroundInputs(Faults, P, Lambda, FSoilName);
}

void THeatedCellar::DescribeInputs(std::vector<std::string>& Faults) const {
    DescribeGroundInputs(Faults, P, Lambda, FSoilName);
    if (!(z > 0)) {
        Faults.push_back(DepthFault());
    }
}

std::string THeatedCellar::DepthFault() const {
    return "Grundmurens djup under mark är " + Number(z * 1000.0) + " mm.";
}

std::string TFinlandHeatedCellar1::DepthFault() const {
    // The depth is the sum of the two depths of the page.
    return z == 0 ? std::string("Isoblockdjup och standardblockdjup under mark är båda 0 mm.")
                  : "Isoblockdjup och standardblockdjup under mark är tillsammans " + Number(z * 1000.0) + " mm.";
}

std::vector<const char*> TGroundObject::InputColumns() const {
    // The kind of the row; a row whose key names no kind is read by the
    // class of the object the building holds.
    const int Kind = GroundTypeFromKey(FKindKey);
    return GroundKindOf(Kind >= 0 ? Kind : DefaultKind()).InputColumns;
}

std::shared_ptr<IGround> CreateGroundObject(const std::string& Key) {
    const int Kind = GroundTypeFromKey(Key);
    if (Kind < 0) {
        return nullptr;
    }
    // Every kind has its class; the compiler names a kind missing here.
    switch (static_cast<GROUNDTYPE>(Kind)) {
    case Slab: return std::make_shared<TSlabonGround>();
    case LowDensityWall:
    case SlabVerticalInsulation: return std::make_shared<TSlabVertical>();
    case SlabHorizontalInsulation: return std::make_shared<TSlabHorizontal>();
    case SuspendedFloor: return std::make_shared<TSuspendedFloor>();
    case HeatedCellar: return std::make_shared<THeatedCellar>();
    case AlbaSlab: return std::make_shared<TAlbaSlab>();
    case AlbaCrawlSpace: return std::make_shared<TAlbaCrawlSpace>();
    case FinlandVertical1: return std::make_shared<TFinlandVertical1>();
    case FinlandVertical2: return std::make_shared<TFinlandVertical2>();
    case FinlandSuspended1: return std::make_shared<TFinlandSuspended1>();
    case FinlandHeatedCellar1: return std::make_shared<TFinlandHeatedCellar1>();
    }
    return nullptr;
}
