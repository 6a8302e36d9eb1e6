/*
 * Checks a stored building's rows against the limit table and returns one finding for each value
 * outside its row's range. The Database overload reads the building row and then all of its
 * component and layer rows into memory. It judges them in the order the pages show them: outer
 * walls and roofs, doors, windows, the window share, the remaining opaque kinds, the building's
 * own values, and last the yearly demand. Each judgement goes through TChecker::Judge, which looks
 * up the rule's row by id and builds the finding's text from that row. PlausibilityNumber formats
 * the numbers and Replace fills in the placeholders.
 */
#include "data/UnitPlausibility.h"
#include "db/KeyLookup.h"

#include "data/UnitBuildingData.h"
#include "db/Dataset.h"
#include "model/UnitConstructionObjects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// The limits. Each row says, in its Reason, why the limit lies where it
// does; the texts name the quantity as its input page does.
const std::vector<TPlausibilityLimit> kLimits = {
    {"no-outer-wall", 1, kNoLimit, false, "", 0, "Byggnaden har inga ytterväggar.",
     "Varje uppvärmd byggnad förlorar värme genom ytterväggar; utan dem saknas en stor del av förlusterna."},
    {"no-roof", 1, kNoLimit, false, "", 0, "Byggnaden har inget tak.",
     "Taket eller bjälklaget mot kall vind hör till klimatskalet; utan det saknas förlusterna uppåt."},
    {"component-area", 0, kNoLimit, true, "m²", 2, "Arean är {value}; den ska vara {limit}.",
     "En konstruktion utan area ger varken förluster eller värmekapacitet; oftast har arean inte skrivits in."},
    {"layer-thickness", 0, kNoLimit, true, "mm", 1, "Tjockleken är {value}; den ska vara {limit}.",
     "Ett skikt utan tjocklek isolerar inte och lagrar ingen värme."},
    {"door-area", 0, kNoLimit, true, "m²", 2, "Arean är {value}; den ska vara {limit}.",
     "En dörr utan area ger inga förluster; oftast har arean inte skrivits in."},
    {"door-u", 0.3, 6, false, "W/(m²·K)", 2, "U-värdet är {value}; rimligt är {limit}.",
     "En välisolerad dörr har U omkring 0,6 och en oisolerad plåtdörr omkring 5,5 W/(m²·K)."},
    {"window-area", 0, kNoLimit, true, "m²", 2, "Arean är {value}; den ska vara {limit}.",
     "Ett fönster utan area ger varken förluster eller solvärme; oftast har arean inte skrivits in."},
    {"window-u", 0.3, 6, false, "W/(m²·K)", 2, "U-värdet är {value}; rimligt är {limit}.",
     "De bästa fönstren har U omkring 0,5 och enkelglas omkring 5,8 W/(m²·K)."},
    {"window-g", 0, 1, false, "", 2, "g-värdet är {value}; rimligt är {limit}.",
     "g är den andel av solstrålningen som glaset släpper in, ett tal mellan 0 och 1."},
    {"window-shading", 0, 100, false, "%", 1, "Skuggfaktorn är {value}; rimligt är {limit}.",
     "Skuggfaktorn är den andel av solstrålningen som skuggas bort, i procent."},
    {"window-frame", 0, 100, false, "%", 1, "Ramandelen är {value}; rimligt är {limit}.",
     "Karm och bågar är en del av fönstrets area, i procent av den."},
    {"window-share", -kNoLimit, 50, false, "%", 0, "Fönstren har {value} av ytterväggarnas area; rimligt är {limit}.",
     "Även mycket glasade hus har sällan mer fönster än halva väggarean; oftast är en av areorna fel."},
    {"floor-area", 0, kNoLimit, true, "m²", 2, "Golvarean är {value}; den ska vara {limit}.",
     "Internvärme, flöden och energiåtgång per m² räknas på golvarean."},
    {"volume", 0, kNoLimit, true, "m³", 2, "Volymen är {value}; den ska vara {limit}.",
     "Ventilation och luftläckage räknas som luftomsättningar gånger volymen."},
    {"volume-per-area", 2, 10, false, "m", 2, "Volymen per m² golvarea är {value}; rimligt är {limit}.",
     "Volym per golvarea är medelrumshöjden: uppvärmda rum är sällan under 2 m och bara hallar över 10 m."},
    {"temperature", 10, 30, false, "°C", 1, "Innetemperaturen är {value}; rimligt är {limit}.",
     "Uppvärmda rum hålls mellan 10 °C (frostfritt förråd) och 30 °C (badhus)."},
    {"demand-per-area", 10, 400, false, "kWh/m²", 1,
     "Årlig energiåtgång för uppvärmning är {value} golvarea; rimligt är {limit}.",
     "Passivhus behöver omkring 15 kWh/m² om året och oisolerade gamla hus upp mot 300."},
};

// The headings of the members, as the pages name their lists.
const char* const kBuildingHeading = "building";
const char* const kResultHeading = "result";
const char* const kWindowHeading = "window";
const char* const kDoorHeading = "door";

// In the order of the component page, then the foundation page.
const char* const kOpaqueKinds[] = {
    kComponentTypeOuterWall,  kComponentTypeRoof,       kComponentTypeInnerWall, kComponentTypeInnerRoof,
    kComponentTypeGroundFloor, kComponentTypeGroundWall, kComponentTypeGroundSlab,
};

// A member as a finding names it: a heading key and its parts.
struct TMember {
    std::string Heading;
    std::string Name;
    // 0 means the member is no layer; MemberText then shows neither a layer number nor a material,
    // even when Material is set.
    int Layer = 0;
    std::string Material;
};

// Searches the heading table by key and falls back to the key itself, so a key with no heading
// still shows up in the finding.
std::string HeadingText(const std::string& Key) {
    for (const auto& [K, Text] : PlausibilityHeadings()) {
        if (SameText(K, Key)) {
            return Text;
        }
    }
    return Key;
}

// "Ytterväggar: Vägg 1, skikt 2 (Mineralull)".
std::string MemberText(const TMember& M) {
    std::string S = HeadingText(M.Heading);
    if (!M.Name.empty()) {
        S += ": " + M.Name;
    }
    if (M.Layer > 0) {
        S += ", skikt " + std::to_string(M.Layer);
        if (!M.Material.empty()) {
            S += " (" + M.Material + ")";
        }
    }
    return S;
}
// The kinds shown on the component page before the doors and windows.
constexpr size_t kKindsBeforeOpenings = 2;

std::string WithUnit(const std::string& Number, const std::string& Unit) {
    return Unit.empty() ? Number : Number + " " + Unit;
}

// Bounds are inclusive except a Low marked excluded: for "component-area" (0, excluded) an area of
// 0 fails and 0,01 passes. NaN fails every comparison, so it counts as implausible.
bool Plausible(const TPlausibilityLimit& L, double V) {
    return V >= L.Low && V <= L.High && !(L.LowExcluded && V == L.Low);
}

// The value with the row's decimals, or with as many as it takes to show
// that it lies outside the limit (6,004 W/(m²·K) is not shown as 6).
std::string Shown(const TPlausibilityLimit& L, double V) {
    // If rounding to the row's decimals would make the value look plausible, it is shown with 6
    // decimals instead. For "door-u" (2 decimals, at most 6), 7,123 rounds to 7,12, which is still
    // implausible, so it shows as "7,12".
    const double Scale = std::pow(10.0, L.Decimals);
    return PlausibilityNumber(V, Plausible(L, std::round(V * Scale) / Scale) ? 6 : L.Decimals);
}

std::string Replace(std::string S, const std::string& What, const std::string& By) {
    // The search resumes after the inserted text, so a replacement that itself contains What is
    // not replaced again.
    for (size_t At = S.find(What); At != std::string::npos; At = S.find(What, At + By.size())) {
        S.replace(At, What.size(), By);
    }
    return S;
}

// A number column of the current row; nothing for NULL or text that is no
// number (the calculation reports those).
std::optional<double> Num(TDataset& T, const char* Column) {
    const TField& F = T.FieldByName(Column);
    if (F.IsNull()) {
        return std::nullopt;
    }
    // A conversion error becomes nothing, so Judge skips the value instead of the whole check
    // failing.
    try {
        return F.AsFloat();
    } catch (const EDatabaseError&) {
        return std::nullopt;
    }
}

// Holds a reference to the caller's vector, so that vector must outlive the checker; findings are
// appended in the order Judge is called.
class TChecker {
public:
    explicit TChecker(std::vector<TPlausibilityWarning>& Out) : FOut(Out) {}

    // Adds the finding of Rule for Value unless the value is plausible or unknown.
    void Judge(const char* Rule, const TMember& Member, std::optional<double> Value) {
        if (!Value) {
            return;
        }
        // An id missing from the table raises EBVException here, so a misspelled rule aborts the
        // check instead of passing silently.
        const TPlausibilityLimit& L = PlausibilityLimit(Rule);
        if (Plausible(L, *Value)) {
            return;
        }
        TPlausibilityWarning W;
        W.Rule = L.Rule;
        W.Member = MemberText(Member);
        W.Value = *Value;
        W.Unit = L.Unit;
        W.Limit = PlausibilityLimitText(L);
        W.ValueText = WithUnit(Shown(L, *Value), L.Unit);
        // The value is substituted before the limit, and both come from the same row as Text.
        W.Text = Replace(Replace(L.Text, "{value}", W.ValueText), "{limit}", W.Limit);
        W.Reason = L.Reason;
        W.Heading = Member.Heading;
        W.Name = Member.Name;
        W.Layer = Member.Layer;
        W.Material = Member.Material;
        FOut.push_back(std::move(W));
    }

private:
    std::vector<TPlausibilityWarning>& FOut;
};

struct TComponentRow {
    std::string Type;
    std::string ID;
    std::optional<double> Area;
};

struct TLayerRow {
    std::string Type;
    std::string Component;
    std::string Material;
    std::optional<double> Depth; // mm
};

// Binds ID as the first parameter of Q's SQL and opens it, returning Q so a loop can chain First()
// onto it.
TQuery& Select(TQuery& Q, const std::string& ID) {
    Q.SetParam(1, ID);
    Q.Open();
    return Q;
}

} // namespace

const std::vector<TPlausibilityLimit>& PlausibilityLimits() { return kLimits; }

// The keys must match the Heading values the checker gives its members, or HeadingText shows the
// raw key.
const std::vector<std::pair<std::string, std::string>>& PlausibilityHeadings() {
    static const std::vector<std::pair<std::string, std::string>> Headings = {
        {kBuildingHeading, "Byggnad"},
        {kResultHeading, "Resultat"},
        {kWindowHeading, "Fönster"},
        {kDoorHeading, "Ytterdörrar"},
        {kComponentTypeOuterWall, "Ytterväggar"},
        {kComponentTypeRoof, "Tak"},
        {kComponentTypeInnerWall, "Innerväggar"},
        {kComponentTypeInnerRoof, "Mellanbjälklag"},
        {kComponentTypeGroundFloor, "Mellangolv"},
        {kComponentTypeGroundWall, "Grundmur"},
        {kComponentTypeGroundSlab, "Markplatta"},
        {"check", "Rimlighetskontroll"},
    };
    return Headings;
}

// Four cases: both bounds infinite gives ""; only High finite gives "högst 50 %" (window-share);
// only Low finite gives "över 0 m²" when Low is excluded, otherwise "minst"; both finite give
// "10–30 °C".
std::string PlausibilityLimitText(const TPlausibilityLimit& L, const std::string& AtMost, const std::string& Above,
                                  const std::string& AtLeast) {
    const auto N = [&](double V) { return PlausibilityNumber(V, L.Decimals); };
    if (std::isinf(L.Low) && std::isinf(L.High)) {
        return {};
    }
    if (std::isinf(L.Low)) {
        return AtMost + WithUnit(N(L.High), L.Unit);
    }
    if (std::isinf(L.High)) {
        return (L.LowExcluded ? Above : AtLeast) + WithUnit(N(L.Low), L.Unit);
    }
    return WithUnit(N(L.Low) + "–" + N(L.High), L.Unit); // en dash
}

// A linear search with exact, case-sensitive comparison of the id.
const TPlausibilityLimit& PlausibilityLimit(const std::string& Rule) {
    for (const TPlausibilityLimit& L : kLimits) {
        if (Rule == L.Rule) {
            return L;
        }
    }
    throw EBVException("Okänd rimlighetsregel: " + Rule);
}

// Negative decimals count as 0. Zeros are trimmed only after a decimal point, so "100" keeps its
// zeros. For example, 2.530 with 3 decimals becomes "2.530", then "2.53", then "2,53".
std::string PlausibilityNumber(double Value, int Decimals) {
    char Buf[64];
    std::snprintf(Buf, sizeof Buf, "%.*f", std::max(Decimals, 0), Value);
    std::string S = Buf;
    if (S.find('.') != std::string::npos) {
        while (S.back() == '0') {
            S.pop_back();
        }
        if (S.back() == '.') {
            S.pop_back();
        }
    }
    // A small negative value such as -0.004 at 2 decimals prints "-0.00" and trims to "-0", which
    // is shown as "0".
    if (S == "-0") {
        S = "0";
    }
    std::replace(S.begin(), S.end(), '.', ',');
    return S;
}

std::vector<TPlausibilityWarning> CheckPlausibility(TDatabase& Db, const std::string& BuildingID,
                                                    bool ResultsCurrent) {
    std::vector<TPlausibilityWarning> Out;
    TChecker C(Out);

    TQuery B(Db, "SELECT AREA, VOLUME, TEMPERATURE, HEATUSAGE, VENTTYPE FROM Buildings WHERE " +
                     KeyEqualsCondition("ID", BuildingID));
    // A building with no row gets no findings, and none of its member rows are read.
    if (Select(B, BuildingID).IsEmpty()) {
        return Out;
    }
    // Member rows belong to the building without regard to letter case.
    const std::string Own = " WHERE " + KeyEqualsCondition("BUILDING", BuildingID);

    // Components and layers are read once because Kind scans both lists for every kind it is
    // called with.
    std::vector<TComponentRow> Components;
    TQuery QC(Db, "SELECT TYPE, ID, AREA FROM LayeredComponents" + Own + " ORDER BY rowid");
    for (Select(QC, BuildingID).First(); !QC.Eof(); QC.Next()) {
        Components.push_back({QC.FieldByName("TYPE").AsString(), QC.FieldByName("ID").AsString(), Num(QC, "AREA")});
    }
    std::vector<TLayerRow> Layers;
    // POS order is the counting order that Kind uses to number each component's layers.
    TQuery QL(Db, "SELECT TYPE, COMPONENT, ID, DEPTH FROM Layers" + Own + " ORDER BY POS, rowid");
    for (Select(QL, BuildingID).First(); !QL.Eof(); QL.Next()) {
        Layers.push_back({QL.FieldByName("TYPE").AsString(), QL.FieldByName("COMPONENT").AsString(),
                          QL.FieldByName("ID").AsString(), Num(QL, "DEPTH")});
    }

    // Summed by Kind while it judges the outer walls; it must be complete before the window share
    // is judged, which is why the outer walls run in the first pass.
    double OuterWallArea = 0;
    const auto Kind = [&](const char* Type) {
        const bool OuterWalls = SameText(Type, kComponentTypeOuterWall);
        bool Any = false;
        for (const TComponentRow& Comp : Components) {
            if (!SameText(Comp.Type, Type)) {
                continue;
            }
            Any = true;
            C.Judge("component-area", {Type, Comp.ID}, Comp.Area);
            if (OuterWalls && Comp.Area) {
                OuterWallArea += *Comp.Area;
            }
            // Layers are numbered 1, 2, ... from the inside, as the editor and
            // the calculation's messages number them.
            int Pos = 0;
            // Each component scans every layer row and keeps those of its own type and ID.
            for (const TLayerRow& L : Layers) {
                if (SameText(L.Type, Type) && SameText(L.Component, Comp.ID)) {
                    ++Pos;
                    C.Judge("layer-thickness", {Type, Comp.ID, Pos, L.Material}, L.Depth);
                }
            }
        }
        if (OuterWalls && !Any) {
            // The value 0 is below the row's Low of 1, so this always yields a finding; the rule
            // only states that no row of the kind exists.
            C.Judge("no-outer-wall", {Type}, 0.0);
        }
        if (SameText(Type, kComponentTypeRoof) && !Any) {
            C.Judge("no-roof", {Type}, 0.0);
        }
    };
    // Relies on kOpaqueKinds starting with the outer wall and the roof, so that both come before
    // the doors and windows.
    for (size_t K = 0; K < kKindsBeforeOpenings; ++K) {
        Kind(kOpaqueKinds[K]);
    }

    TQuery QD(Db, "SELECT ID, AREA, UVALUE FROM Doors" + Own + " ORDER BY rowid");
    for (Select(QD, BuildingID).First(); !QD.Eof(); QD.Next()) {
        const TMember Member{kDoorHeading, QD.FieldByName("ID").AsString()};
        C.Judge("door-area", Member, Num(QD, "AREA"));
        C.Judge("door-u", Member, Num(QD, "UVALUE"));
    }

    double WindowArea = 0;
    TQuery QW(Db, "SELECT ID, AREA, UVALUE, GVALUE, SHADING, FRAMEFACTOR FROM Windows" + Own + " ORDER BY rowid");
    for (Select(QW, BuildingID).First(); !QW.Eof(); QW.Next()) {
        const TMember Member{kWindowHeading, QW.FieldByName("ID").AsString()};
        const std::optional<double> Area = Num(QW, "AREA");
        C.Judge("window-area", Member, Area);
        C.Judge("window-u", Member, Num(QW, "UVALUE"));
        C.Judge("window-g", Member, Num(QW, "GVALUE"));
        C.Judge("window-shading", Member, Num(QW, "SHADING"));
        C.Judge("window-frame", Member, Num(QW, "FRAMEFACTOR"));
        // Only positive areas are summed; a window of area 0 or a missing area is already reported
        // by "window-area".
        if (Area && *Area > 0) {
            WindowArea += *Area;
        }
    }
    // Without outer-wall area the share says nothing that the rules of the
    // walls have not said.
    if (WindowArea > 0 && OuterWallArea > 0) {
        // In percent: 30 m² of windows over 120 m² of walls gives 25 %, which passes; 70 m² gives
        // about 58 %, a finding.
        C.Judge("window-share", {kWindowHeading}, WindowArea * 100 / OuterWallArea);
    }

    for (size_t K = kKindsBeforeOpenings; K < std::size(kOpaqueKinds); ++K) {
        Kind(kOpaqueKinds[K]);
    }

    // The floor area is read once and also divides the volume and the demand below.
    const std::optional<double> Area = Num(B, "AREA");
    const std::optional<double> Volume = Num(B, "VOLUME");
    C.Judge("floor-area", {kBuildingHeading}, Area);
    // Mechanical ventilation with leakage at 50 Pa per envelope area does not
    // use the volume, and its page does not show it.
    const std::optional<double> VentType = Num(B, "VENTTYPE");
    // A NULL or non-numeric VENTTYPE does not count as 1, so the volume is judged then.
    if (!VentType || *VentType != 1) {
        C.Judge("volume", {kBuildingHeading}, Volume);
        if (Area && Volume && *Area > 0 && *Volume > 0) {
            // Both must be positive; for example, 1500 m³ over 100 m² gives 15 m, above the 10 m
            // limit.
            C.Judge("volume-per-area", {kBuildingHeading}, *Volume / *Area);
        }
    }
    C.Judge("temperature", {kBuildingHeading}, Num(B, "TEMPERATURE"));

    const std::optional<double> Demand = Num(B, "HEATUSAGE");
    // For example, 12000 kWh over 100 m² gives 120 kWh/m², which passes. Without current results,
    // or without a positive floor area, the demand is not judged.
    if (ResultsCurrent && Demand && Area && *Area > 0) {
        C.Judge("demand-per-area", {kResultHeading}, *Demand / *Area);
    }
    return Out;
}

std::vector<TPlausibilityWarning> CheckPlausibility(TDataModuleBuildingData& Data) {
    // The ID comes from the current row of the module's Buildings dataset; an inactive or empty
    // dataset gives no findings.
    TDataset& B = Data.TableBuildings();
    if (!B.Active() || B.IsEmpty()) {
        return {};
    }
    return CheckPlausibility(Data.Database(), B.FieldByName("ID").AsString(), Data.IsCalculated());
}
