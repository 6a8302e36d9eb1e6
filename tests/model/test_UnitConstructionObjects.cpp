// Layers, layered constructions, windows, doors and the foundation classes
// against small databases.
#include "model/UnitConstructionObjects.h"
#include "model/GroundKinds.h"

#include "calc/MathError.h"
#include "tests/model/TestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// A construction view of one building and kind, with its layers as detail.
struct TComponentViews {
    // Filtered to one building and one construction kind, so LoadCurrent only sees constructions
    // of that kind.
    TDataset Comp;
    // Detail of Comp. It shows only the layers of Comp's current row, in POS order.
    TDataset Layers;
    // The filter, the order and the master link are all set before either dataset opens. Comp, the
    // master, is opened before Layers, its detail.
    TComponentViews(TDatabase& Db, const std::string& Building, const std::string& Type)
        : Comp(Db, "LayeredComponents"), Layers(Db, "Layers") {
        Comp.SetFilter("BUILDING = ? AND TYPE = ?", {Building, Type});
        Layers.SetOrderBy("POS");
        // Each pair links a Layers column to the Comp column it must equal. COMPONENT matches
        // Comp's ID, and TYPE is matched too, so a wall and a roof with the same ID keep separate
        // layers.
        Layers.SetMaster(&Comp, {{"BUILDING", "BUILDING"}, {"COMPONENT", "ID"}, {"TYPE", "TYPE"}});
        Comp.Open();
        Layers.Open();
    }
    // The construction of the current row, loaded.
    std::unique_ptr<TLayeredComponent> LoadCurrent(const std::string& Building) {
        auto C = std::make_unique<TLayeredComponent>();
        C->SetComponentTable(&Comp);
        C->SetLayerTable(&Layers);
        C->SetBuilding(Building);
        C->SetID(Comp.FieldByName("ID").AsString());
        C->Load();
        return C;
    }
};

// Inserts one construction of building 'B' with every result (UVALUE, NLAYERS, capacities) at 0,
// so any nonzero result read later was written by Store. Type and ID are spliced into the SQL
// unescaped and must not contain a quote. std::to_string writes Area with six decimals.
std::string Component(const std::string& Type, const std::string& ID, double Area) {
    return "INSERT INTO LayeredComponents (BUILDING, TYPE, ID, AREA, UVALUE, NLAYERS, OUTERCAPACITY, "
           "INNERCAPACITY) VALUES ('B', '" + Type + "', '" + ID + "', " + std::to_string(Area) + ", 0, 0, 0, 0);";
}

// Depth is in millimetres, Lambda is the conductivity, C the specific heat and Rho the density.
// The parameter order differs from the column order. Every layer gets ID 'Material', an unlocked
// depth and zero results.
std::string Layer(const std::string& Type, const std::string& Comp, int Pos, double Depth, double Lambda,
                  double C, double Rho) {
    return "INSERT INTO Layers (BUILDING, TYPE, COMPONENT, POS, ID, THERMCOND, SPECCAP, DENSITY, DEPTH, RATIO, "
           "PENDEPTH, RVALUE, LOCKEDDEPTH) VALUES ('B', '" + Type + "', '" + Comp + "', " + std::to_string(Pos) +
           ", 'Material', " + std::to_string(Lambda) + ", " + std::to_string(C) + ", " + std::to_string(Rho) +
           ", " + std::to_string(Depth) + ", 0, 0, 0, 'N');";
}

// ---------------------------------------------------------------------------
// Layered constructions

TEST(LayeredComponent, ConcreteWallResultsReachTheRows) {
    // 200 mm of conductivity 1.7 on 10 m² gives R = 0.2 / 1.7 = 0.117647. Then U = 1 / (0.13 +
    // 0.117647 + 0.04) = 3.4765 and UA = 10 × 3.4765 = 34.765.
    TTestDb T({Component("OuterWall", "Vägg", 10), Layer("OuterWall", "Vägg", 1, 200, 1.7, 880, 2300)});
    TComponentViews V(T.Db(), "B", "OuterWall");
    auto C = V.LoadCurrent("B");
    C->SetInnerSurfaceResistance(0.13);
    C->SetOuterSurfaceResistance(0.04);
    C->Compute();
    C->Store();

    // Store wrote the computed results over the zeros that Component inserted.
    EXPECT_NEAR(T.Float("SELECT UVALUE FROM LayeredComponents"), 3.4765, 1e-4);
    // This is the areal capacity per m². GetInnerCapacity below is the same value times the 10 m²
    // area, 816.9.
    EXPECT_NEAR(T.Float("SELECT INNERCAPACITY FROM LayeredComponents"), 81.69, 0.01);
    EXPECT_NEAR(T.Float("SELECT OUTERCAPACITY FROM LayeredComponents"), 158.73, 0.01);
    EXPECT_EQ(T.Int("SELECT NLAYERS FROM LayeredComponents"), 1);
    EXPECT_NEAR(T.Float("SELECT RVALUE FROM Layers"), 0.117647, 1e-6);
    // The expected PENDEPTH equals sqrt(1.7 × 86400 / (π × 2300 × 880)) = 0.15199 m. RATIO below
    // is 0.2 m / 0.15199 m = 1.3159.
    EXPECT_NEAR(T.Float("SELECT PENDEPTH FROM Layers"), 0.15199, 1e-5);
    EXPECT_NEAR(T.Float("SELECT RATIO FROM Layers"), 1.3159, 1e-4);
    // DEPTH is still in millimetres after Store; the 0.2 m used in the calculation is not written
    // back in metres.
    EXPECT_DOUBLE_EQ(T.Float("SELECT DEPTH FROM Layers"), 200);
    EXPECT_NEAR(C->GetUA(), 34.765, 1e-3);
    EXPECT_NEAR(C->GetInnerCapacity(), 816.9, 0.1);
}

// Layer 1 lies on the side of the inner surface resistance: turning the
// construction round swaps the two capacities exactly.
TEST(LayeredComponent, LayerOneFacesTheInnerSurface) {
    // The same two layers appear in both orders: 150 mm at λ 1.7 and 100 mm at λ 0.04. 'In' has
    // the 150 mm layer at position 1, and 'Ut' has it at position 2.
    TTestDb T({Component("OuterWall", "In", 1), Layer("OuterWall", "In", 1, 150, 1.7, 880, 2300),
               Layer("OuterWall", "In", 2, 100, 0.04, 1000, 30), Component("OuterWall", "Ut", 1),
               Layer("OuterWall", "Ut", 1, 100, 0.04, 1000, 30), Layer("OuterWall", "Ut", 2, 150, 1.7, 880, 2300)});
    TComponentViews V(T.Db(), "B", "OuterWall");
    // Both constructions sit in one view. Locate moves Comp's cursor, and the layer detail follows
    // it, before each LoadCurrent.
    ASSERT_TRUE(V.Comp.Locate({"ID"}, {std::string("In")}));
    auto A = V.LoadCurrent("B");
    ASSERT_TRUE(V.Comp.Locate({"ID"}, {std::string("Ut")}));
    auto B = V.LoadCurrent("B");
    A->SetInnerSurfaceResistance(0.13);
    A->SetOuterSurfaceResistance(0.04);
    // B gets the surface resistances swapped, so that it is A turned round; only then can its
    // capacities equal A's exactly.
    B->SetInnerSurfaceResistance(0.04);
    B->SetOuterSurfaceResistance(0.13);
    A->Compute();
    B->Compute();
    // Concrete inside holds far more heat on the inner side.
    EXPECT_GT(A->GetInnerArealCapacity(), 5 * A->GetOuterArealCapacity());
    EXPECT_NEAR(A->GetInnerArealCapacity(), B->GetOuterArealCapacity(), 1e-9);
    EXPECT_NEAR(A->GetOuterArealCapacity(), B->GetInnerArealCapacity(), 1e-9);
    // U depends only on the sum 0.13 + 0.15/1.7 + 0.1/0.04 + 0.04, which is the same in either
    // order.
    EXPECT_NEAR(A->GetUValue(), B->GetUValue(), 1e-12);
}

TEST(LayeredComponent, StoresBackIntoTheSameRows) {
    // No surface resistances are set, so U is 1 / (0.052 + 3.75 + 0.1692) = 0.2518 from the layers
    // alone.
    TTestDb T({Component("Roof", "Tak", 50), Layer("Roof", "Tak", 1, 13, 0.25, 1090, 900),
               Layer("Roof", "Tak", 2, 150, 0.04, 840, 25), Layer("Roof", "Tak", 3, 22, 0.13, 1600, 500)});
    TComponentViews V(T.Db(), "B", "Roof");
    auto C = V.LoadCurrent("B");
    ASSERT_EQ(C->GetLayerCount(), 3);
    // Thickness is in metres: DEPTH 150 mm loads as 0.15.
    EXPECT_DOUBLE_EQ(C->GetLayers()[1]->GetThickness(), 0.15);
    C->Compute();
    C->Store();
    // Store updates the loaded rows; the counts show that nothing was appended.
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM LayeredComponents"), 1);
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM Layers"), 3);
    EXPECT_DOUBLE_EQ(T.Float("SELECT DEPTH FROM Layers WHERE POS = 2"), 150);
    // RVALUE per layer is the thickness in metres over the conductivity: 0.15 / 0.04 = 3.75.
    EXPECT_NEAR(T.Float("SELECT RVALUE FROM Layers WHERE POS = 2"), 0.15 / 0.04, 1e-12);
    EXPECT_NEAR(T.Float("SELECT RVALUE FROM Layers WHERE POS = 3"), 0.022 / 0.13, 1e-12);
    EXPECT_NEAR(T.Float("SELECT UVALUE FROM LayeredComponents"),
                1 / (0.013 / 0.25 + 0.15 / 0.04 + 0.022 / 0.13), 1e-12);
}

// Positions outside 1..n (a gap, a repeat) are renumbered in their order;
// no layer is lost, duplicated or written over another.
TEST(LayeredComponent, LayerPositionsWithGapsOrRepeatsAreRenumbered) {
    // Three ways the positions can be off: a gap (1, 3, 4), a repeat with a gap (2, 2, 5), and a
    // start below 1 with a repeat (0, 1, 1).
    for (const auto& Positions : {std::vector<int>{1, 3, 4}, std::vector<int>{2, 2, 5}, std::vector<int>{0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(Positions[0]) + "," + std::to_string(Positions[1]) + "," +
                     std::to_string(Positions[2]));
        TTestDb T({Component("Roof", "Tak", 50), Layer("Roof", "Tak", Positions[0], 13, 0.25, 1090, 900),
                   Layer("Roof", "Tak", Positions[1], 150, 0.04, 840, 25),
                   Layer("Roof", "Tak", Positions[2], 22, 0.13, 1600, 500)});
        TComponentViews V(T.Db(), "B", "Roof");
        auto C = V.LoadCurrent("B");
        ASSERT_EQ(C->GetLayerCount(), 3);
        C->Compute();
        C->Store();
        EXPECT_EQ(T.Int("SELECT COUNT(*) FROM Layers"), 3);
        EXPECT_EQ(T.Text("SELECT group_concat(POS || ':' || DEPTH, ' ') FROM (SELECT * FROM Layers ORDER BY POS)"),
                  "1:13.0 2:150.0 3:22.0");
        EXPECT_NEAR(T.Float("SELECT RVALUE FROM Layers WHERE POS = 2"), 0.15 / 0.04, 1e-12);
        // Loaded again, the construction is the same.
        auto Again = V.LoadCurrent("B");
        Again->Compute();
        EXPECT_DOUBLE_EQ(Again->GetUValue(), C->GetUValue());
    }
}

TEST(LayeredComponent, NewBuildingIDAfterLoadReachesEveryLayer) {
    TTestDb T({Component("InnerWall", "Vägg", 20), Layer("InnerWall", "Vägg", 1, 13, 0.25, 1090, 900),
               Layer("InnerWall", "Vägg", 2, 70, 0.04, 840, 25), Layer("InnerWall", "Vägg", 3, 13, 0.25, 1090, 900)});
    TComponentViews V(T.Db(), "B", "InnerWall");
    auto C = V.LoadCurrent("B");
    // Changing the building after Load makes Store write the construction and every layer as new
    // rows under 'Kopia'.
    C->SetBuilding("Kopia");
    C->Compute();
    C->Store();
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM LayeredComponents WHERE BUILDING = 'Kopia' AND ID = 'Vägg' "
                    "AND TYPE = 'InnerWall' AND NLAYERS = 3"),
              1);
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM Layers WHERE BUILDING = 'Kopia' AND COMPONENT = 'Vägg' "
                    "AND TYPE = 'InnerWall' AND POS IN (1, 2, 3)"),
              3);
    // POS 2 keeps its 70 mm, so each layer was copied with its own position.
    EXPECT_DOUBLE_EQ(T.Float("SELECT DEPTH FROM Layers WHERE BUILDING = 'Kopia' AND POS = 2"), 70);
    // The original stays as it was.
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM Layers WHERE BUILDING = 'B' AND RVALUE = 0"), 3);
}

// A foundation's construction has no surface resistances: U = 1 / sum R.
TEST(LayeredComponent, WithoutSurfaceResistancesUIsTheLayersOnly) {
    // No surface resistances are set: U = 1 / (0.1/0.04 + 0.2/1.7) = 1 / 2.6176 = 0.3820.
    TTestDb T({Component("GroundSlab", "Platta", 100), Layer("GroundSlab", "Platta", 1, 100, 0.04, 1450, 20),
               Layer("GroundSlab", "Platta", 2, 200, 1.7, 880, 2300)});
    TComponentViews V(T.Db(), "B", "GroundSlab");
    auto C = V.LoadCurrent("B");
    C->Compute();
    EXPECT_NEAR(C->GetUValue(), 1 / (0.1 / 0.04 + 0.2 / 1.7), 1e-12);
}

// Each raises, and the construction says why in the words of its editor.
TEST(LayeredComponent, LayersThatCannotBeComputedRaiseAndSayWhy) {
    // Name labels the trace, Layers holds the layer inserts of construction 'V', and Fault is the
    // exact text DescribeFault must give after Compute throws.
    struct Case {
        const char* Name;
        std::vector<std::string> Layers;
        const char* Fault;
    };
    // Each fault is a zero value, or a negative one for density. The two-layer case shows how
    // faults are joined: faults within one layer with 'och', layers with '; ', and only the first
    // sentence capitalised. The sound layer 2 is not named.
    const Case Cases[] = {
        {"zero conductivity", {Layer("OuterWall", "V", 1, 100, 0, 880, 2300)},
         "Skikt 1 (Material): konduktiviteten är 0 W/(m·K)."},
        {"zero density", {Layer("OuterWall", "V", 1, 100, 1.7, 880, 0)}, "Skikt 1 (Material): densiteten är 0 kg/m³."},
        {"zero specific heat", {Layer("OuterWall", "V", 1, 100, 1.7, 0, 2300)},
         "Skikt 1 (Material): den specifika värmekapaciteten är 0 J/(kg·K)."},
        {"two layers at fault",
         {Layer("OuterWall", "V", 1, 100, 0, 0, 2300), Layer("OuterWall", "V", 2, 50, 1.7, 880, 2300),
          Layer("OuterWall", "V", 3, 12.5, 0.25, 1090, -900)},
         "Skikt 1 (Material): konduktiviteten är 0 W/(m·K) och den specifika värmekapaciteten är 0 J/(kg·K); "
         "skikt 3 (Material): densiteten är -900 kg/m³."},
        {"no layers", {}, "Konstruktionen saknar skikt."},
        {"only layers of zero thickness",
         {Layer("OuterWall", "V", 1, 0, 1.7, 880, 2300), Layer("OuterWall", "V", 2, 0, 0.04, 1000, 30)},
         "Alla skikt har tjockleken 0 mm."},
    };
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.Name);
        // Every case shares this construction row. K.Layers may be empty, which gives the 'no
        // layers' case.
        std::vector<std::string> Sql = {Component("OuterWall", "V", 10)};
        Sql.insert(Sql.end(), K.Layers.begin(), K.Layers.end());
        TTestDb T(Sql);
        TComponentViews V(T.Db(), "B", "OuterWall");
        auto C = V.LoadCurrent("B");
        C->SetInnerSurfaceResistance(0.13);
        C->SetOuterSurfaceResistance(0.04);
        // The throw is expected in every case, including no layers and all layers 0 mm thick.
        EXPECT_THROW(C->Compute(), EMathError);
        // DescribeFault is read after the throw, from the same object.
        EXPECT_EQ(C->DescribeFault(), K.Fault);
    }
    // A construction that computes has nothing to say.
    TTestDb T({Component("OuterWall", "V", 10), Layer("OuterWall", "V", 1, 100, 1.7, 880, 2300)});
    TComponentViews V(T.Db(), "B", "OuterWall");
    // Called on a freshly loaded construction without Compute, it must be empty.
    EXPECT_EQ(V.LoadCurrent("B")->DescribeFault(), "");
}

// ---------------------------------------------------------------------------
// Windows and doors

TEST(Window, PercentagesLoadAsFractionsAndStoreBackUnchanged) {
    // FRAMEFACTOR and SHADING are stored as percentages: 'Söder' has a frame of 30 % and shading
    // of 20 %. The first row puts the cursor on another window.
    TTestDb T({"INSERT INTO Windows (BUILDING, ID, UVALUE, GVALUE, SHADING, FRAMEFACTOR, AREA, DIRECTION) VALUES "
               "('B', 'Första', 1.0, 0.5, 0, 0, 1, 0), ('B', 'Söder', 1.2, 0.6, 20, 30, 2.5, 5)"});
    TDataset W(T.Db(), "Windows");
    W.Open();
    W.First();
    TWindow Win;
    Win.SetWindowTable(&W);
    // The expected result is that 'SÖDER' finds the row stored as 'Söder'.
    Win.SetID("SÖDER"); // found without regard to case
    Win.Load();
    EXPECT_EQ(W.FieldByName("ID").AsString(), "Första"); // the cursor stays where it was
    const TSolarData S = Win.GetSolarData();
    // The glazed fraction is 1 minus the frame share: 1 − 30/100 = 0.7.
    EXPECT_DOUBLE_EQ(S.GlazedFraction, 0.7);
    EXPECT_DOUBLE_EQ(S.Shading, 0.2);
    EXPECT_DOUBLE_EQ(S.GValue, 0.6);
    EXPECT_DOUBLE_EQ(S.UValue, 1.2);
    EXPECT_DOUBLE_EQ(S.Area, 2.5);
    EXPECT_EQ(Win.GetDirection(), 5);
    // Store writes the percentages back (30 and 20, not 0.3 and 0.2) into the existing row, so the
    // count stays 2.
    Win.Store();
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM Windows"), 2);
    EXPECT_NEAR(T.Float("SELECT FRAMEFACTOR FROM Windows WHERE AREA = 2.5"), 30, 1e-12);
    EXPECT_NEAR(T.Float("SELECT SHADING FROM Windows WHERE AREA = 2.5"), 20, 1e-12);
    EXPECT_EQ(T.Int("SELECT DIRECTION FROM Windows WHERE AREA = 2.5"), 5);
}

TEST(Door, StoresUnderANewBuildingAsANewRow) {
    TTestDb T({"INSERT INTO Doors (BUILDING, ID, AREA, UVALUE) VALUES ('B', 'Entré', 2.1, 1.2)"});
    TDataset D(T.Db(), "Doors");
    D.Open();
    TDoor Door;
    Door.SetDoorTable(&D);
    // 'entré' must find the row stored as 'Entré'.
    Door.SetID("entré");
    Door.Load();
    EXPECT_DOUBLE_EQ(Door.GetArea(), 2.1);
    EXPECT_DOUBLE_EQ(Door.GetUValue(), 1.2);
    // A different building after Load makes Store append a row and leave B's row in place, giving
    // a count of 2.
    Door.SetBuilding("Kopia");
    Door.Store();
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM Doors"), 2);
    EXPECT_DOUBLE_EQ(T.Float("SELECT AREA FROM Doors WHERE BUILDING = 'Kopia'"), 2.1);
}

TEST(Window, MissingRowIsAClearError) {
    // Without scripts the Windows table is empty, so any ID is missing.
    TTestDb T;
    TDataset W(T.Db(), "Windows");
    W.Open();
    TWindow Win;
    Win.SetWindowTable(&W);
    Win.SetID("Finns ej");
    EXPECT_THROW(Win.Load(), EBVException);
}

// ---------------------------------------------------------------------------
// Foundations

// The Grounds row of building B and the three construction groups.
struct TGroundViews {
    // Filtered to building B. Each foundation test inserts one Grounds row for B, which is the row
    // the foundation loads.
    TDataset Grounds;
    // The three construction kinds a foundation reads, each with its own layer view.
    TComponentViews Floors;
    TComponentViews Walls;
    TComponentViews Slabs;
    explicit TGroundViews(TDatabase& Db)
        : Grounds(Db, "Grounds"), Floors(Db, "B", "GroundFloor"), Walls(Db, "B", "GroundWall"),
          Slabs(Db, "B", "GroundSlab") {
        Grounds.SetFilter("BUILDING = ?", {std::string("B")});
        Grounds.Open();
    }
    // The key names the foundation kind. A key without a class throws here, so the failure names
    // the key. All six tables and the building are set before Load.
    std::shared_ptr<IGround> Load(const std::string& Key) {
        auto G = CreateGroundObject(Key);
        if (!G) {
            throw std::runtime_error("no foundation class for " + Key);
        }
        G->SetGroundTable(&Grounds);
        G->SetFloorTable(&Floors.Comp);
        G->SetFloorLayerTable(&Floors.Layers);
        G->SetWallTable(&Walls.Comp);
        G->SetWallLayerTable(&Walls.Layers);
        G->SetSlabTable(&Slabs.Comp);
        G->SetSlabLayerTable(&Slabs.Layers);
        G->SetBuilding("B");
        G->Load();
        return G;
    }
};

// Values fill the columns by position. WALLHEIGHT and WALLDEPTH are in mm (500 gives h = 0.5 m,
// 300 gives w = 0.3 m), and VENTILATIONAREA is in cm² (600 gives 0.06 m²).
std::string GroundRow(const std::string& Type, const std::string& Values) {
    return "INSERT INTO Grounds (BUILDING, TYPE, AREA, PERIMETER, WALLHEIGHT, WALLDEPTH, GROUNDTHERMCOND, "
           "VENTILATIONAREA, SHIELDING, WINDSPEED, UVALUE, ISOCOND, UWALL, ISOWIDTH, ISOLENGTH, SPECIALVAR1, "
           "SPECIALVAR2, SPECIALVAR3, SOILNAME) VALUES ('B', '" + Type + "', " + Values + ");";
}

// A single-layer construction whose U is exactly 1 / R.
std::vector<std::string> ConstructionOfR(const std::string& Type, const std::string& ID, double Area, double R) {
    // 100 mm at conductivity 0.1 / R gives 0.1 / (0.1 / R) = R; for R = 5 the conductivity is
    // 0.02. Density and heat capacity of 1000 keep the layer computable.
    return {Component(Type, ID, Area), Layer(Type, ID, 1, 100, 0.1 / R, 1000, 1000)};
}

// Concatenates the groups of statements in the order given.
std::vector<std::string> Join(std::vector<std::vector<std::string>> Parts) {
    std::vector<std::string> Out;
    for (auto& P : Parts) {
        Out.insert(Out.end(), P.begin(), P.end());
    }
    return Out;
}

TEST(Foundation, SuspendedFloorTakesItsInputsFromTheRowAndTheWalls) {
    // The row has perimeter 40 m, wall height 500 mm, wall depth 300 mm, soil conductivity 2.0,
    // openings of 600 cm², shielding 5 and wind speed 4. The floor is 100 m² of R 5; the walls are
    // 12 m² of R 0.5 and 8 m² of R 2.
    TTestDb T(Join({{GroundRow("SuspendedFloor", "0, 40, 500, 300, 2.0, 600, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 'Sand'")},
                    ConstructionOfR("GroundFloor", "Golv", 100, 5), ConstructionOfR("GroundWall", "Sockel", 12, 0.5),
                    ConstructionOfR("GroundWall", "Sockel 2", 8, 2)}));
    TGroundViews V(T.Db());
    auto G = V.Load("SuspendedFloor");
    // A reference dynamic_cast throws std::bad_cast if the factory made another class.
    auto& S = dynamic_cast<TSuspendedFloor&>(*G);
    // GetArea is called before Compute in each foundation test that computes.
    ASSERT_GT(G->GetArea(), 0);
    G->Compute();
    // Inputs in millimetres arrive in metres: WALLHEIGHT 500 gives h 0.5 and WALLDEPTH 300 gives w
    // 0.3. SHIELDING 5 is expected to give fw 0.05.
    EXPECT_DOUBLE_EQ(S.h, 0.5);
    EXPECT_DOUBLE_EQ(S.w, 0.3);
    EXPECT_DOUBLE_EQ(S.fw, 0.05);
    // Openings per metre of perimeter: 600 cm2 = 0.06 m2 over 40 m.
    EXPECT_NEAR(S.Eps, 600.0 / 10000.0 / 40.0, 1e-15);
    // Full U-values: the walls between crawl-space air (0.13) and outdoor
    // air (0.04), 12 m2 of R 0.5 and 8 m2 of R 2; the floor between room
    // air and crawl-space air (0.17 on both sides), R 5.
    EXPECT_NEAR(S.Uw, (12 / (0.13 + 0.5 + 0.04) + 8 / (0.13 + 2 + 0.04)) / 20, 1e-12);
    EXPECT_NEAR(S.Uf, 1 / (0.17 + 5 + 0.17), 1e-12);
    EXPECT_DOUBLE_EQ(S.Rg, 0); // no slab at the base of the crawl space
    // A is the floor construction's area, not the row's AREA of 0.
    EXPECT_DOUBLE_EQ(S.A, 100);
    // By hand: B' = 2 * 100 / 40 = 5 m, dg = 0.3 + 2 * (0.17 + 0.04) = 0.72 m,
    // Ug = 2 * 2 / (5 pi + 0.72) * ln(5 pi / 0.72 + 1) = 0.7615038,
    // Uw = 1.0798542, Uf = 1 / 5.34 = 0.1872659,
    // Ux = 2 * 0.5 * 1.0798542 / 5 + 1450 * 0.0015 * 4 * 0.05 / 5 = 0.3029708,
    // U = Uf * (Ug + Ux) / (Uf + Ug + Ux) = 0.1592501.
    EXPECT_NEAR(G->GetU(), 0.15925010845174625, 1e-12);
}

TEST(Foundation, SuspendedFloorWithoutWallsKeepsItsVentilation) {
    TTestDb T(Join({{GroundRow("SuspendedFloor", "0, 40, 500, 300, 2.0, 600, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 'Sand'")},
                    ConstructionOfR("GroundFloor", "Golv", 100, 5)}));
    TGroundViews V(T.Db());
    auto G = V.Load("SuspendedFloor");
    auto& S = dynamic_cast<TSuspendedFloor&>(*G);
    // The result is unused; the call still comes before Compute, as in the other tests.
    G->GetArea();
    G->Compute();
    // No wall constructions: no heat through walls, but the openings still
    // ventilate the crawl space (they are per metre of perimeter).
    EXPECT_DOUBLE_EQ(S.Uw, 0);
    EXPECT_NEAR(S.Eps, 0.0015, 1e-15);
    // Only the ventilation term remains in Ux, because Uw is 0: 1450 × 0.0015 × 4 × 0.05 / 5 =
    // 0.087.
    EXPECT_NEAR(S.Ux, 1450 * 0.0015 * 4 * 0.05 / 5, 1e-15);
    // By hand: Ug = 0.7615038 (B' = 5 m, dg = 0.72 m as above), Ux = 0.087,
    // in series with the floor Uf = 1 / 5.34: U = Uf (Ug + Ux) / (Uf + Ug + Ux).
    EXPECT_NEAR(G->GetU(), 0.1534084645287821, 1e-12);
}

TEST(Foundation, SlabResistanceIsTheInverseOfTheAreaWeightedMeanU) {
    // A slab kind with perimeter 40 m. Slab A is 60 m² at U 0.2, and slab B is 40 m² at U 0.3.
    TTestDb T(Join({{GroundRow("Slab", "0, 40, 0, 300, 2.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Sand'")},
                    ConstructionOfR("GroundSlab", "A", 60, 5), ConstructionOfR("GroundSlab", "B", 40, 1 / 0.3)}));
    TGroundViews V(T.Db());
    auto G = V.Load("Slab");
    // The slab kind's area is the sum of its slabs: 60 + 40.
    EXPECT_DOUBLE_EQ(G->GetArea(), 100);
    G->Compute();
    // The mean U is (60 × 0.2 + 40 × 0.3) / 100 = 0.24, so Rf = 4.1667. An area mean of
    // resistances would give (300 + 133.3) / 100 = 4.333 instead.
    EXPECT_NEAR(dynamic_cast<TSlabonGround&>(*G).Rf, 1 / 0.24, 1e-12);
}

// A new construction starts with area 0; wherever it stands in the list it
// must not change the mean nor make the foundation fail.
TEST(Foundation, ConstructionOfZeroAreaCarriesNoWeight) {
    for (const bool ZeroFirst : {true, false}) {
        SCOPED_TRACE(ZeroFirst ? "zero area first" : "zero area last");
        // Area 0 at R 10: if its R carried any weight, Rf would move away from 1 / 0.24.
        const auto Zero = ConstructionOfR("GroundSlab", "Ny", 0, 10);
        const auto A = ConstructionOfR("GroundSlab", "A", 60, 5);
        const auto B = ConstructionOfR("GroundSlab", "B", 40, 1 / 0.3);
        TTestDb T(Join({{GroundRow("Slab", "0, 40, 0, 300, 2.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Sand'")},
                        ZeroFirst ? Zero : A, ZeroFirst ? A : B, ZeroFirst ? B : Zero}));
        TGroundViews V(T.Db());
        auto G = V.Load("Slab");
        // The zero-area slab is still loaded, so there are three slabs, not two.
        ASSERT_EQ(dynamic_cast<TSlabonGround&>(*G).GetSlabs().size(), 3u);
        G->GetArea();
        ASSERT_NO_THROW(G->Compute());
        EXPECT_NEAR(dynamic_cast<TSlabonGround&>(*G).Rf, 1 / 0.24, 1e-12);
    }
}

// Without slab constructions a slab kind has no area: the building skips
// it, and its row is written back as loaded (the kinds that set A from the
// slabs write that 0).
TEST(Foundation, SlabKindWithoutSlabsStoresItsRowAsLoaded) {
    struct Case {
        const char* Key;
        double StoredArea;
    };
    // Each case pairs a slab kind with the AREA its row must hold after Store. That is 0 where A
    // is set from the slabs, and the loaded 77 for SlabHorizontalInsulation.
    for (const Case& K : {Case{"Slab", 0}, Case{"SlabHorizontalInsulation", 77}, Case{"SlabVerticalInsulation", 0}}) {
        SCOPED_TRACE(K.Key);
        // The row has AREA 77, UVALUE 0.31, ISOCOND 0.036, ISOWIDTH 50 and ISOLENGTH 1000, but
        // there are no slab constructions.
        TTestDb T({GroundRow(K.Key, "77, 40, 0, 300, 2.0, 0, 0, 0, 0.31, 0.036, 0, 50, 1000, 0, 0, 0, 'Sand'")});
        TGroundViews V(T.Db());
        auto G = V.Load(K.Key);
        // The area is 0 although the row says 77; it comes from the slabs.
        EXPECT_DOUBLE_EQ(G->GetArea(), 0);
        // Store is called without Compute. The row keeps UVALUE 0.31 and its other inputs; only
        // AREA may change.
        G->Store();
        EXPECT_EQ(T.Int("SELECT COUNT(*) FROM Grounds"), 1);
        EXPECT_DOUBLE_EQ(T.Float("SELECT AREA FROM Grounds"), K.StoredArea);
        EXPECT_DOUBLE_EQ(T.Float("SELECT UVALUE FROM Grounds"), 0.31);
        EXPECT_DOUBLE_EQ(T.Float("SELECT PERIMETER FROM Grounds"), 40);
        // Compared within 1e-9 rather than exactly, unlike the other inputs.
        EXPECT_NEAR(T.Float("SELECT WALLDEPTH FROM Grounds"), 300, 1e-9);
        EXPECT_EQ(T.Text("SELECT SOILNAME FROM Grounds"), "Sand");
    }
}

TEST(Foundation, HeatedCellarWithoutSlabsIsAllWall) {
    // Wall height 2000 mm, perimeter 40 m, one wall construction of 80 m² at R 2, and no slab.
    TTestDb T(Join({{GroundRow("HeatedCellar", "0, 40, 2000, 300, 2.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'Sand'")},
                    ConstructionOfR("GroundWall", "Vägg", 80, 2)}));
    TGroundViews V(T.Db());
    auto G = V.Load("HeatedCellar");
    auto& C = dynamic_cast<THeatedCellar&>(*G);
    EXPECT_DOUBLE_EQ(G->GetArea(), 80); // z * P
    G->Compute();
    // The floor area A is 0 without slab constructions.
    EXPECT_DOUBLE_EQ(C.A, 0);
    // Rw is the wall construction's layer resistance alone, without surface resistances.
    EXPECT_DOUBLE_EQ(C.Rw, 2);
    // By hand: dt = 0.3 + 2 * (0.17 + 0 + 0.04) = 0.72 m, dw = 2 * (0.13 + 2 +
    // 0.04) = 4.34 m, Ubw = 2 * 2 / (2 pi) * (1 + 0.5 * 0.72 / 2.72) *
    // ln(2 / 4.34 + 1) = 0.2732161; without floor area U is Ubw.
    const double Ubw = 0.27321605148069605;
    EXPECT_NEAR(G->GetU(), Ubw, 1e-12);
    // Compute leaves the area unchanged.
    EXPECT_DOUBLE_EQ(G->GetArea(), 80);
    G->Store();
    EXPECT_DOUBLE_EQ(T.Float("SELECT AREA FROM Grounds"), 80);
    // Store writes the area z × P and Ubw into UWALL.
    EXPECT_NEAR(T.Float("SELECT UWALL FROM Grounds"), Ubw, 1e-12);
}

// Choices outside the lists leave no block: the foundation cannot be
// calculated, and nothing that is not a number reaches the row.
TEST(Foundation, FinlandBlockChoicesOutsideTheListsFailTheCalculation) {
    // SPECIALVAR1 7 and SPECIALVAR2 9 are outside the block lists. ISOCOND 0.5, ISOWIDTH 50 and
    // ISOLENGTH 600 are set, plus a 100 m² slab of R 4.
    TTestDb T(Join({{GroundRow("FinlandVertical1", "0, 40, 0, 300, 2.0, 0, 0, 0, 0, 0.5, 0, 50, 600, 7, 9, 0, 'Sand'")},
                    ConstructionOfR("GroundSlab", "Platta", 100, 4)}));
    TGroundViews V(T.Db());
    auto G = V.Load("FinlandVertical1");
    auto& F = dynamic_cast<TFinlandVertical1&>(*G);
    // Load already leaves the block values at 0 when the choices are unknown.
    EXPECT_DOUBLE_EQ(F.dn, 0);
    EXPECT_DOUBLE_EQ(F.w, 0);
    EXPECT_DOUBLE_EQ(F.LambdaN, 0);
    ASSERT_GT(G->GetArea(), 0);
    // Compute throws even though the area is positive.
    EXPECT_THROW(G->Compute(), EMathError);
    EXPECT_EQ(G->DescribeFault(), "Grundmurens tjocklek och isoleringens tjocklek är inte valda.");
    G->Store();
    // ISOCOND comes back as 0, not the loaded 0.5, while the out-of-list choices 7 and 9 are kept
    // as loaded.
    EXPECT_DOUBLE_EQ(T.Float("SELECT ISOCOND FROM Grounds"), 0);
    EXPECT_EQ(T.Int("SELECT SPECIALVAR1 FROM Grounds"), 7);
    EXPECT_EQ(T.Int("SELECT SPECIALVAR2 FROM Grounds"), 9);
}

TEST(Foundation, FinlandVertical1ChoicesMakeTheEdgeInsulation) {
    // Choices 3 and 1 are in SPECIALVAR1 and SPECIALVAR2. There are no constructions, since only
    // the values set at Load are checked.
    TTestDb T({GroundRow("FinlandVertical1", "0, 40, 0, 300, 2.0, 0, 0, 0, 0, 0.5, 0, 50, 600, 3, 1, 0, 'Sand'")});
    TGroundViews V(T.Db());
    auto G = V.Load("FinlandVertical1");
    auto& F = dynamic_cast<TFinlandVertical1&>(*G);
    // Block 0.29 m of conductivity 0.25, insulation 0.10 m of 0.039.
    const double R = 0.29 / 0.25 + 0.10 / 0.039;
    // LambdaN is the conductivity of one layer of 0.39 m that equals the two in series: 0.39 /
    // (1.16 + 2.564) = 0.1047.
    EXPECT_NEAR(F.LambdaN, 0.39 / R, 1e-15);
    EXPECT_NEAR(F.dn, 0.39, 1e-15);
    EXPECT_NEAR(F.w, 0.39, 1e-15);
    // D is ISOLENGTH 600 mm in metres.
    EXPECT_DOUBLE_EQ(F.D, 0.6);
}

TEST(Foundation, FinlandHeatedCellarWithoutWallDepthCannotBeCalculated) {
    // WALLHEIGHT is 2000 mm and SPECIALVAR1 is 1, yet for this kind z loads as 0.
    TTestDb T(Join({{GroundRow("FinlandHeatedCellar1", "0, 40, 2000, 300, 2.0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 'Sand'")},
                    ConstructionOfR("GroundSlab", "Golv", 100, 4)}));
    TGroundViews V(T.Db());
    auto G = V.Load("FinlandHeatedCellar1");
    EXPECT_DOUBLE_EQ(dynamic_cast<THeatedCellar&>(*G).z, 0);
    ASSERT_GT(G->GetArea(), 0);
    EXPECT_THROW(G->Compute(), EMathError);
    EXPECT_EQ(G->DescribeFault(), "Isoblockdjup och standardblockdjup under mark är båda 0 mm.");
}

TEST(Foundation, AlbaCrawlSpaceWallIsFixedConcrete) {
    // The row has perimeter 38 m, wall height 600 mm, wall depth 999 mm and openings of 800 cm².
    // The building also holds a wall and a slab construction.
    TTestDb T(Join({{GroundRow("AlbaCrawlSpace", "0, 38, 600, 999, 1.5, 800, 5, 4, 0, 0, 0, 0, 0, 0, 0, 0, 'Lera'")},
                    ConstructionOfR("GroundFloor", "Golv", 90, 5), ConstructionOfR("GroundWall", "Oanvänd", 10, 1),
                    ConstructionOfR("GroundSlab", "Oanvänd", 10, 1)}));
    TGroundViews V(T.Db());
    auto G = V.Load("AlbaCrawlSpace");
    auto& A = dynamic_cast<TAlbaCrawlSpace&>(*G);
    // This kind builds its own single wall and loads no slabs, whatever the database holds.
    ASSERT_EQ(A.GetWalls().size(), 1u);
    EXPECT_TRUE(A.GetSlabs().empty());
    // The wall area is perimeter × wall height: 38 m × 0.6 m = 22.8 m².
    EXPECT_NEAR(A.GetWalls()[0]->GetArea(), 38 * 0.6, 1e-12);
    G->GetArea();
    G->Compute();
    // 250 mm of concrete (1.2 W/(m K)) between crawl-space and outdoor air.
    EXPECT_NEAR(A.Uw, 1 / (0.13 + 0.25 / 1.2 + 0.04), 1e-12);
    EXPECT_NEAR(A.Eps, 800.0 / 10000.0 / 38.0, 1e-15);
    // w is fixed at 0.25 m; the row's 999 mm is not used.
    EXPECT_DOUBLE_EQ(A.w, 0.25);
    EXPECT_DOUBLE_EQ(A.Rg, 0);
    G->Store();
    // Store overwrites the row's WALLDEPTH of 999 with the fixed 250 mm.
    EXPECT_NEAR(T.Float("SELECT WALLDEPTH FROM Grounds"), 250, 1e-9);
    // The wall and slab rows of the building are not this kind's: untouched.
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM LayeredComponents WHERE TYPE <> 'GroundFloor' AND UVALUE = 0"), 2);
    // Store added no construction rows.
    EXPECT_EQ(T.Int("SELECT COUNT(*) FROM LayeredComponents"), 3);
}

} // namespace

// The catalogue of kinds: each key names its kind in any letter case, and
// the factory makes the object of the kind's calculation.
TEST(GroundKinds, EveryKeyMakesTheObjectOfItsCalculation) {
    // One catalogue entry per kind number; GroundKindOf(kGroundTypeCount) below is the first
    // number out of range.
    ASSERT_EQ(GroundKinds().size(), static_cast<size_t>(kGroundTypeCount));
    for (const TGroundKind& K : GroundKinds()) {
        // GroundKindOf returns a reference into the same catalogue, not a copy.
        EXPECT_EQ(&GroundKindOf(K.Kind), &K);
        EXPECT_STREQ(GroundTypeKey(K.Kind), K.Key);
        std::string Lower = K.Key;
        // The cast to unsigned char keeps std::tolower defined for bytes above 127.
        std::transform(Lower.begin(), Lower.end(), Lower.begin(), [](unsigned char C) { return std::tolower(C); });
        EXPECT_EQ(GroundTypeFromKey(K.Key), K.Kind);
        EXPECT_EQ(GroundTypeFromKey(Lower), K.Kind) << Lower;
        // The factory gets the lowercase key, so it must match without regard to case as well.
        const auto G = CreateGroundObject(Lower);
        ASSERT_NE(G, nullptr) << K.Key;
        const IGround* P = G.get();
        // Each calculation must be made by an object of its own class.
        switch (K.Calculation) {
        case TGroundCalculation::SlabOnGround: EXPECT_NE(dynamic_cast<const TSlabonGround*>(P), nullptr) << K.Key; break;
        case TGroundCalculation::SlabHorizontal: EXPECT_NE(dynamic_cast<const TSlabHorizontal*>(P), nullptr) << K.Key; break;
        case TGroundCalculation::SlabVertical: EXPECT_NE(dynamic_cast<const TSlabVertical*>(P), nullptr) << K.Key; break;
        case TGroundCalculation::SuspendedFloor: EXPECT_NE(dynamic_cast<const TSuspendedFloor*>(P), nullptr) << K.Key; break;
        case TGroundCalculation::HeatedCellar: EXPECT_NE(dynamic_cast<const THeatedCellar*>(P), nullptr) << K.Key; break;
        }
        EXPECT_EQ(FoundationSpaceOf(K.Kind), K.Space);
        EXPECT_FALSE(K.Results.empty());
        // UVALUE comes first among every kind's result columns.
        EXPECT_STREQ(K.Results.front().Column, "UVALUE");
    }
    // An unknown key gives -1 and a null object rather than throwing; only a kind number out of
    // range throws.
    EXPECT_EQ(GroundTypeFromKey("Okänd"), -1);
    EXPECT_EQ(CreateGroundObject("Okänd"), nullptr);
    EXPECT_THROW(GroundKindOf(kGroundTypeCount), EBVException);
}
