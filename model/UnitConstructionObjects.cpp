// The building model's members: layers, layered constructions, windows
// and doors; the foundation kinds are in Foundations.cpp, the building in
// BuildingObject.cpp.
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

// The seven kind names are compared with SameText, so letter case in the TYPE columns does not
// matter; FoundationSurfaceResistances tests two of them, and it treats every other text as a
// slab.
const char* const kComponentTypeOuterWall = "OuterWall";
const char* const kComponentTypeInnerWall = "InnerWall";
const char* const kComponentTypeRoof = "Roof";
const char* const kComponentTypeInnerRoof = "InnerRoof";
const char* const kComponentTypeGroundFloor = "GroundFloor";
const char* const kComponentTypeGroundSlab = "GroundSlab";
const char* const kComponentTypeGroundWall = "GroundWall";

// CALCULATED is tested first. A NULL CALCMETHOD also counts as stale, so a row marked calculated
// but with CALCMETHOD NULL or 0 yields false.
bool StoredResultsCurrent(TDataset& Buildings) {
    if (!Buildings.FieldByName("CALCULATED").AsBoolean()) {
        return false;
    }
    const TField& Method = Buildings.FieldByName("CALCMETHOD");
    return !Method.IsNull() && Method.AsInteger() == kCalcMethodVersion;
}

// The range test keeps GroundKindOf from seeing an ordinal it would reject; GroundTypeFromKey's -1
// for an unknown key therefore falls back to Ground.
TFoundationSpace FoundationSpaceOf(int Kind) {
    return Kind >= 0 && Kind < kGroundTypeCount ? GroundKindOf(Kind).Space : TFoundationSpace::Ground;
}

// For a GroundWall, a crawl space puts outdoor air on the outer face (kRsOutdoor), while a
// basement or slab kind puts ground there (kRsGround). A floor always has room or underfloor air
// on both faces.
TSurfaceResistances FoundationSurfaceResistances(TFoundationSpace Space, const std::string& ComponentType) {
    if (SameText(ComponentType, kComponentTypeGroundFloor)) {
        // A suspended floor, or the floor above a basement: air on both sides.
        return {kRsFloorAir, kRsFloorAir};
    }
    if (SameText(ComponentType, kComponentTypeGroundWall)) {
        return {kRsWallAir, Space == TFoundationSpace::CrawlSpace ? kRsOutdoor : kRsGround};
    }
    // A slab: on the ground, with room, basement or crawl-space air above.
    return {kRsFloorAir, kRsGround};
}

// Linear search with case ignored; the first entry whose key matches wins, and its Kind field is
// returned, not its place in the list.
int GroundTypeFromKey(const std::string& Key) {
    for (const TGroundKind& K : GroundKinds()) {
        if (SameText(Key, K.Key)) {
            return K.Kind;
        }
    }
    return -1;
}

const char* GroundTypeKey(int Kind) { return GroundKindOf(Kind).Key; }

// ===========================================================================
// TLayer

void TLayer::Load() {
    // Reads the current row without moving it, so the caller steps through the rows. DEPTH is in
    // millimetres: 10 in the column gives 0.010 m, and FDepthColumn keeps the 10 so Store can
    // write it back unchanged.
    TDataset& T = Need(FLayerTable, "skikt");
    FID = ReadString(T, "ID");
    FThickness = ReadScaled(T, "DEPTH", 1000.0, FDepthColumn);
    FLockedDepth = T.FieldByName("LOCKEDDEPTH").AsBoolean();
    FThermCond = ReadFloat(T, "THERMCOND");
    FSpecCap = ReadFloat(T, "SPECCAP");
    FDensity = ReadFloat(T, "DENSITY");
    FType = ReadString(T, "TYPE");
    // A conductivity of 0 or below fails the construction's computation,
    // which names it; a negative thickness would not.
    FInputFault = CheckRowLimits(T, "Layers", {"DEPTH"});
}

void TLayer::Store() {
    TDataset& T = Need(FLayerTable, "skikt");
    // The bookmark is taken on the first row, so after Store the layer table sits on its first
    // row, whichever row was current on entry.
    T.First();
    const TBookmark First = T.GetBookmark();
    // The row is found by position, so positions must be 1..n in table order before any layer
    // stores; StoreHere renumbers the rows first.
    EditOrAppend(T, {"BUILDING", "COMPONENT", "POS"},
                 {FBuilding, FComponent, static_cast<int64_t>(FPosition)});
    WriteString(T, "COMPONENT", FComponent);
    WriteString(T, "BUILDING", FBuilding);
    WriteInt(T, "POS", FPosition);
    WriteString(T, "TYPE", FType);
    WriteString(T, "ID", FID);
    WriteScaled(T, "DEPTH", FThickness, 1000.0, FDepthColumn);
    WriteBool(T, "LOCKEDDEPTH", FLockedDepth);
    WriteFloat(T, "THERMCOND", FThermCond);
    WriteFloat(T, "SPECCAP", FSpecCap);
    WriteFloat(T, "DENSITY", FDensity);
    // The last Compute's layer results are stored with the inputs; before any Compute they are 0.
    WriteFloat(T, "RATIO", FRatio);
    WriteFloat(T, "PENDEPTH", FPenDepth);
    WriteFloat(T, "RVALUE", FRValue);
    T.Post();
    ReturnTo(&T, First);
}

void TLayer::SetResults(double Ratio, double PenDepth, double RValue) {
    FRatio = Ratio;
    FPenDepth = PenDepth;
    FRValue = RValue;
}

// ===========================================================================
// TLayeredComponent

void TLayeredComponent::SetBuilding(const std::string& ID) {
    // Layers made later by Load take FBuilding themselves, so the building ID stays the same
    // across the construction and all its layers.
    FBuilding = ID;
    for (auto& L : FLayers) {
        L->SetBuilding(ID);
    }
}

void TLayeredComponent::Load() {
    TDataset& Layers = Need(FLayerTable, "skikt");
    TDataset& Comp = Need(FComponentTable, "konstruktioner");
    // RecordCount becomes the layer count, so the layer view must already be limited to this
    // construction. The bookmark restores the current row at the end.
    const TBookmark Current = Layers.GetBookmark();
    FLayerCount = Layers.RecordCount();
    FType = ReadString(Comp, "TYPE");
    FArea = ReadFloat(Comp, "AREA");
    FKappaInner = ReadFloat(Comp, "INNERCAPACITY");
    FKappaOuter = ReadFloat(Comp, "OUTERCAPACITY");
    FUValue = ReadFloat(Comp, "UVALUE");
    FInputFault = CheckRowLimits(Comp, "LayeredComponents", {"AREA"});
    FLayers.clear();
    Layers.First();
    // Positions come from table order, not the POS column: the third row read is layer 3 even if
    // its POS says 4.
    for (int32_t k = 1; k <= FLayerCount; ++k) {
        auto L = std::make_unique<TLayer>();
        L->SetLayerTable(&Layers);
        L->SetBuilding(FBuilding);
        L->SetComponent(FID);
        L->SetPosition(k);
        L->Load();
        FLayers.push_back(std::move(L));
        Layers.Next();
    }
    ReturnTo(&Layers, Current);
}

void TLayeredComponent::Compute() {
    // Position k in FLayers is layer k of the calculation, with Rs1 the inner surface and Rs2 the
    // outer. The same COMPONENT is passed as both input and output, so the per-layer results and
    // Kappa1/Kappa2 are read back from C.
    COMPONENT C;
    C.Layers.resize(FLayers.size());
    for (size_t k = 0; k < FLayers.size(); ++k) {
        C.Layers[k].Thickness = FLayers[k]->GetThickness();
        C.Layers[k].ThermCond = FLayers[k]->GetThermCond();
        C.Layers[k].SpecCap = FLayers[k]->GetSpecCap();
        C.Layers[k].Density = FLayers[k]->GetDensity();
    }
    C.Rs1 = FRsi;
    C.Rs2 = FRse;
    CalculateComponent(C, C);
    // The sum is kept as long double. Example: layers of 0.1, 2.5 and 0.05 m²K/W with Rsi 0.13 and
    // Rse 0.04 give SumR 2.65 and U = 1/2.82 ≈ 0.355 W/(m²K).
    long double SumR = 0;
    for (size_t k = 0; k < FLayers.size(); ++k) {
        FLayers[k]->SetResults(C.Layers[k].Ratio, C.Layers[k].PenDepth, C.Layers[k].RValue);
        SumR += C.Layers[k].RValue;
    }
    FLayerResistance = Checked(SumR, "värmemotstånd");
    FUValue = Checked(1.0L / (SumR + FRsi + FRse), "U-värde");
    FKappaInner = C.Kappa1;
    FKappaOuter = C.Kappa2;
}

// The construction row's own fault comes first; after that, only the first faulty layer is
// reported. Example: layer 2 "Mineralull" with "Tjockleken är -10 mm" gives "Skikt 2 (Mineralull):
// tjockleken är -10 mm". With an empty ID the parentheses are left out.
std::string TLayeredComponent::InputFault() const {
    if (!FInputFault.empty()) {
        return FInputFault;
    }
    for (const auto& L : FLayers) {
        std::string F = L->GetInputFault();
        if (!F.empty()) {
            F[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(F[0])));
            const std::string Name = L->GetID().empty() ? "" : " (" + L->GetID() + ")";
            return "Skikt " + std::to_string(L->GetPosition()) + Name + ": " + F;
        }
    }
    return {};
}

std::string TLayeredComponent::DescribeFault() const {
    if (FLayers.empty()) {
        return "Konstruktionen saknar skikt.";
    }
    std::vector<std::string> Faults;
    bool AnyThickness = false;
    for (const auto& L : FLayers) {
        std::vector<std::string> Wrong;
        const auto Positive = [&](double V, const char* What, const char* Unit) {
            // Written as !(V > 0) so that NaN is reported along with 0 and negative values.
            if (!(V > 0)) {
                Wrong.push_back(std::string(What) + " är " + Number(V) + " " + Unit);
            }
        };
        Positive(L->GetThermCond(), "konduktiviteten", "W/(m·K)");
        Positive(L->GetDensity(), "densiteten", "kg/m³");
        Positive(L->GetSpecCap(), "den specifika värmekapaciteten", "J/(kg·K)");
        // Only a negative thickness is wrong for a single layer; a 0 mm layer is reported only
        // when every layer is 0 mm.
        if (L->GetThickness() < 0) {
            Wrong.push_back("tjockleken är " + Number(L->GetThickness() * 1000.0) + " mm");
        }
        AnyThickness = AnyThickness || L->GetThickness() != 0;
        if (!Wrong.empty()) {
            const std::string Name = L->GetID().empty() ? "" : " (" + L->GetID() + ")";
            Faults.push_back("skikt " + std::to_string(L->GetPosition()) + Name + ": " + JoinAnd(Wrong));
        }
    }
    // The all-zero-thickness sentence is given only when no layer has a fault of its own.
    if (Faults.empty()) {
        return AnyThickness ? std::string() : "Alla skikt har tjockleken 0 mm.";
    }
    // Each part begins with lowercase "skikt" and parts are joined with "; ". Example: "skikt 1:
    // …; skikt 3 (Puts): …" becomes "Skikt 1: …; skikt 3 (Puts): …." after the first letter is
    // swapped.
    std::string S;
    for (const std::string& F : Faults) {
        S += (S.empty() ? "" : "; ") + F;
    }
    return "S" + S.substr(1) + "."; // the sentence starts with "Skikt"
}

double TLayeredComponent::GetUA() const { return FUValue * FArea; }
// FKappa is in kJ/(m²K), so the capacities come out in kJ/K.
double TLayeredComponent::GetInnerCapacity() const { return FArea * FKappaInner; }
double TLayeredComponent::GetOuterCapacity() const { return FArea * FKappaOuter; }

void TLayeredComponent::Store() {
    TDataset& Comp = Need(FComponentTable, "konstruktioner");
    const TBookmark Current = Comp.GetBookmark();
    // StoreHere leaves the component table on the construction's row; the bookmark puts back the
    // row current on entry.
    StoreHere();
    ReturnTo(&Comp, Current);
}

void TLayeredComponent::StoreHere() {
    TDataset& Comp = Need(FComponentTable, "konstruktioner");
    EditOrAppend(Comp, {"BUILDING", "ID"}, {FBuilding, FID});
    WriteString(Comp, "ID", FID);
    WriteString(Comp, "BUILDING", FBuilding);
    WriteString(Comp, "TYPE", FType);
    WriteInt(Comp, "NLAYERS", FLayerCount);
    WriteFloat(Comp, "INNERCAPACITY", FKappaInner);
    WriteFloat(Comp, "OUTERCAPACITY", FKappaOuter);
    WriteFloat(Comp, "UVALUE", FUValue);
    WriteFloat(Comp, "AREA", FArea);
    Comp.Post();
    // Renumbering has to come before the layers store, because each layer finds its row by the
    // position Load gave it.
    if (FLayerTable != nullptr) {
        RenumberLayerRows(*FLayerTable);
    }
    for (auto& L : FLayers) {
        L->Store();
    }
}

void TLayeredComponent::RenumberLayerRows(TDataset& Layers) {
    // Without this, a layer read from the row at position 3 of positions
    // 1, 3, 4 would be stored as position 2 into a new row, the next one
    // into the row of position 3, and the last row would be left over as a
    // fourth layer.
    std::vector<int64_t> Pos;
    // A NULL POS counts as 0, so any NULL forces renumbering. Example: 1, 3, 4 is not consecutive
    // and is rewritten as 1, 2, 3 in table order; 1, 2, 3 is left untouched.
    for (Layers.First(); !Layers.Eof(); Layers.Next()) {
        TField& F = Layers.FieldByName("POS");
        Pos.push_back(F.IsNull() ? 0 : F.AsLargeInt());
    }
    bool Consecutive = true;
    for (size_t k = 0; k < Pos.size(); ++k) {
        Consecutive = Consecutive && Pos[k] == static_cast<int64_t>(k) + 1;
    }
    if (Consecutive) {
        return;
    }
    int64_t k = 1;
    for (Layers.First(); !Layers.Eof(); Layers.Next(), ++k) {
        Layers.Edit();
        Layers.FieldByName("POS").SetInteger(k);
        Layers.Post();
    }
}

void StoreComponents(const TComponentList& List) {
    // Every construction of a list lies in the same table: the table returns
    // to its row once, after the last one, instead of after each (every
    // move of the construction table re-reads its layers).
    TDataset* Table = nullptr;
    TBookmark Current;
    for (const auto& C : List) {
        // A table is remembered each time it differs from the previous construction's table. With
        // tables A, B, A, table A is remembered twice and returned to twice.
        if (C->GetComponentTable() != Table) {
            ReturnTo(Table, Current);
            Table = C->GetComponentTable();
            Current = Remember(Table);
        }
        C->StoreHere();
    }
    ReturnTo(Table, Current);
}

// ===========================================================================
// TWindow, TDoor

void TWindow::Load() {
    TDataset& T = Need(FWindowTable, "fönster");
    const TBookmark Current = T.GetBookmark();
    // The row is found by ID alone, not by building; the building is then read from the row
    // itself.
    if (!T.Locate({"ID"}, {FID})) {
        throw EBVException("Fönstret " + FID + " finns inte");
    }
    FSolar.UValue = ReadFloat(T, "UVALUE");
    FSolar.GValue = ReadFloat(T, "GVALUE");
    // FRAMEFACTOR holds the frame share in percent. A value of 20 gives a glazed fraction of 0.8;
    // SHADING 50 gives 0.5.
    FSolar.GlazedFraction = 1.0 - ReadScaled(T, "FRAMEFACTOR", 100.0, FFrameFactorColumn);
    FSolar.Shading = ReadScaled(T, "SHADING", 100.0, FShadingColumn);
    FSolar.Area = ReadFloat(T, "AREA");
    FDirection = ReadInt(T, "DIRECTION");
    FBuilding = ReadString(T, "BUILDING");
    // A window of area 0 is skipped by the calculation, whatever it holds.
    FInputFault = FSolar.Area == 0 ? std::string()
                                   : CheckRowLimits(T, "Windows", {"AREA", "UVALUE", "GVALUE", "SHADING", "FRAMEFACTOR"});
    ReturnTo(&T, Current);
}

// No bookmark is taken, so the window table is left on the row that was written.
void TWindow::Store() {
    TDataset& T = Need(FWindowTable, "fönster");
    EditOrAppend(T, {"BUILDING", "ID"}, {FBuilding, FID});
    WriteString(T, "BUILDING", FBuilding);
    WriteString(T, "ID", FID);
    WriteFloat(T, "UVALUE", FSolar.UValue);
    WriteFloat(T, "GVALUE", FSolar.GValue);
    // The column holds the frame share, the window the glazed fraction.
    const bool FrameAsLoaded =
        FFrameFactorColumn.Loaded && 1.0 - FFrameFactorColumn.Value / 100.0 == FSolar.GlazedFraction;
    WriteFloat(T, "FRAMEFACTOR", FrameAsLoaded ? FFrameFactorColumn.Value : (1.0 - FSolar.GlazedFraction) * 100.0);
    WriteScaled(T, "SHADING", FSolar.Shading, 100.0, FShadingColumn);
    WriteFloat(T, "AREA", FSolar.Area);
    WriteInt(T, "DIRECTION", FDirection);
    T.Post();
}

void TDoor::Load() {
    TDataset& T = Need(FDoorTable, "dörrar");
    const TBookmark Current = T.GetBookmark();
    // Like TWindow::Load, the door is found by ID only, and the current row is restored
    // afterwards.
    if (!T.Locate({"ID"}, {FID})) {
        throw EBVException("Dörren " + FID + " finns inte");
    }
    FArea = ReadFloat(T, "AREA");
    FUValue = ReadFloat(T, "UVALUE");
    FBuilding = ReadString(T, "BUILDING");
    FInputFault = CheckRowLimits(T, "Doors", {"AREA", "UVALUE"});
    ReturnTo(&T, Current);
}

std::string TDoor::DescribeFault() const {
    std::vector<std::string> Faults;
    if (FUValue < 0) {
        Faults.push_back("U-värdet är " + Number(FUValue) + " W/(m²·K).");
    }
    if (FArea < 0) {
        Faults.push_back("Arean är " + Number(FArea) + " m².");
    }
    // The product is formed in long double so that it can exceed the double range. If the product
    // is infinite, or NaN, the !(… <= max) test still reports it. Example: U 1e200 and area 1e200
    // give the "too large" sentence.
    const long double UA = static_cast<long double>(FUValue) * FArea;
    // The overflow sentence is added only when U and area are both non-negative, so one input
    // yields at most the sentences about its signs.
    if (Faults.empty() && !(std::fabs(UA) <= std::numeric_limits<double>::max())) {
        Faults.push_back("U-värdet " + Number(FUValue) + " W/(m²·K) gånger arean " + Number(FArea) +
                         " m² är för stort för beräkningen.");
    }
    return Sentences(Faults);
}

void TDoor::Store() {
    TDataset& T = Need(FDoorTable, "dörrar");
    // Like the window, the door row is found by building and ID, or appended, and the table stays
    // on the written row.
    EditOrAppend(T, {"BUILDING", "ID"}, {FBuilding, FID});
    WriteString(T, "BUILDING", FBuilding);
    WriteString(T, "ID", FID);
    WriteFloat(T, "UVALUE", FUValue);
    WriteFloat(T, "AREA", FArea);
    T.Post();
}
