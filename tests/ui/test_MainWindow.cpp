// What a user of the main window notices: the state display after a
// calculation and an edit, the ventilation panels, the inputs that the
// default-value choices lock, the commands and their questions, the
// foundation pages, refused input and the general error report.
#include "GuiTestSupport.h"

#include "data/UnitPreDefData.h"
#include "model/GroundKinds.h"
#include "report/UnitReport.h"
#include "ui/DirectionList.h"
#include "ui/EnergyPanel.h"
#include "ui/UnitFileHandler.h"
#include "ui/UnitWindowEdit.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DBTableModel.h"
#include "ui/bind/FieldFormat.h"

#include <QFile>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

using namespace bvtest;

namespace {

// Sends a left mouse press and release to the widget through QTest, so the widget's own click
// handling runs just as it would for a user.
void Click(QWidget* W) { QTest::mouseClick(W, Qt::LeftButton); }

// Reads the named column of the dataset's current record as a floating-point value.
double Number(TDataset& D, const char* Column) { return D.FieldByName(Column).AsFloat(); }

// A construction of the kind taken from the archive, with an area.
void AddConstruction(TGuiApp& A, int Kind, double Area) {
    // The next lines assume the component just taken is the current record of its view, so the
    // area is written to that new construction.
    A.Data().TakeComponentFromArchive(Kind);
    TDataset& C = A.Data().ComponentView(Kind);
    // Edit puts the current record into editing before the field is set, and Post commits it; the
    // tests that follow expect the dataset back in browse state afterwards.
    C.Edit();
    C.FieldByName("AREA").SetFloat(Area);
    C.Post();
}

// Returns true only when all three energy panels agree with Current: their flag matches, and both
// the value text and the unit text are navy when current and red when not. It returns false at the
// first panel that differs.
bool PanelsCurrent(TGuiApp& A, bool Current) {
    const QColor Want = Current ? TEnergyPanel::Navy() : TEnergyPanel::Red();
    for (const char* Name : {"PanelEnergyUsage1", "PanelEnergyUsage2", "PanelEnergyUsage3"}) {
        auto* P = A.Find<TEnergyPanel>(Name);
        if (P->IsCurrent() != Current || P->Value()->palette().color(QPalette::WindowText) != Want ||
            P->Unit()->palette().color(QPalette::WindowText) != Want) {
            return false;
        }
    }
    // The caption of the fourth main tab (index 3) must follow the same colour rule as the panels,
    // so that tab also shows whether the results are up to date.
    auto* Tabs = A.Find<QTabWidget>("PageControlMain");
    return Tabs->tabBar()->tabTextColor(3) == Want;
}

// Each private slot is one test and QTest runs them in the order they are declared; a slot ending
// in _data supplies the rows for the slot of the same name. Most tests build their own TGuiApp, so
// one test's building data does not leak into the next.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Follows the state display through three steps: red before calculating, navy after
    // calculating, and red again as soon as an input is edited.
    void CalculateMakesTheResultsCurrentAndAnEditOutdatesThem() {
        TGuiApp A;
        AddConstruction(A, ckOuterWall, 120);
        AddConstruction(A, ckRoof, 100);
        auto* Calc = A.Find<QToolButton>("IBEAntialiasButtonCalc");
        // The template starts out uncalculated, so all panels and the result tab caption must be
        // red.
        QVERIFY(PanelsCurrent(A, false));
        Click(Calc);
        // An empty list means the calculation produced no message box.
        QCOMPARE(TMessageBox::Shown(), QStringList());
        QVERIFY(A.Data().IsCalculated());
        QVERIFY(PanelsCurrent(A, true));
        // While the results are current the calculate button is disabled; the edit further down
        // must enable it again.
        QVERIFY(!Calc->isEnabled());
        QVERIFY(A.Find<QLabel>("LabelCalculated")->isVisible());
        QVERIFY(!A.Find<QLabel>("LabelNotCalculated")->isVisible());
        // The headline and the result page show the stored yearly demand.
        const double Heat = Number(A.Buildings(), "HEATUSAGE");
        QVERIFY(Heat > 0);
        // The headline shows the stored demand rounded to the nearest whole number, for example
        // 12345.6 becomes "12346". The result page uses the same rounding.
        QCOMPARE(A.Find<TEnergyPanel>("PanelEnergyUsage1")->Value()->text(), QString::number(std::lround(Heat)));
        QCOMPARE(A.Find<TDBText>("DBTextHEATUSAGE")->text(), QString::number(std::lround(Heat)));

        // Typing a new floor area stores it and marks the calculation as outdated; every display
        // checked before must switch back.
        TypeInto(A.Find<TDBEdit>("DBEditArea"), QStringLiteral("200"));
        QCOMPARE(Number(A.Buildings(), "AREA"), 200.0);
        QVERIFY(!A.Data().IsCalculated());
        QVERIFY(PanelsCurrent(A, false));
        QVERIFY(Calc->isEnabled());
        QVERIFY(A.Find<QLabel>("LabelNotCalculated")->isVisible());
    }

    // Each row gives a ventilation type index and whether each of the four panels should be shown.
    // P50 (1) and N50 (2) both show the advanced panel.
    void EachVentilationTypeShowsItsPanels_data() {
        QTest::addColumn<int>("Type");
        QTest::addColumn<bool>("Simple");
        QTest::addColumn<bool>("Aeric");
        QTest::addColumn<bool>("Volumetric");
        QTest::addColumn<bool>("Advanced");
        QTest::newRow("simple") << 0 << true << false << false << false;
        QTest::newRow("P50") << 1 << false << true << false << true;
        QTest::newRow("N50") << 2 << false << false << true << true;
    }
    void EachVentilationTypeShowsItsPanels() {
        QFETCH(int, Type);
        TGuiApp A;
        // Index 2 makes the ventilation page current. Widgets on a page that is not shown report
        // isVisible false, so without this every panel would count as hidden.
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(2);
        auto* Combo = A.Find<QComboBox>("ComboBoxVentType");
        // Pass through another type first, so that each case really switches.
        Choose(Combo, (Type + 1) % 3);
        // For example, Type 2 first selects 0 and then 2, so the change handler runs even if the
        // combo already held the wanted index.
        Choose(Combo, Type);
        QCOMPARE(A.Buildings().FieldByName("VENTTYPE").AsInteger(), Type);
        QCOMPARE(Combo->currentIndex(), Type);
        // A panel counts as shown only when it is both visible and enabled.
        const auto Shown = [&](const char* Name) {
            QWidget* P = A.Find<QWidget>(Name);
            return P->isVisible() && P->isEnabled();
        };
        // QTEST compares each result with the named column of the current data row.
        QTEST(Shown("PanelSimpleVentilation"), "Simple");
        QTEST(Shown("PanelAericInf"), "Aeric");
        QTEST(Shown("PanelVolumetricInf"), "Volumetric");
        QTEST(Shown("PanelAdvancedVent"), "Advanced");
    }

    void AChosenAirChangeClassLocksTheFlows() {
        TGuiApp A;
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(2);
        // Type 1 is the P50 case, whose panels include the air change controls used below.
        Choose(A.Find<QComboBox>("ComboBoxVentType"), 1);
        auto* Class = A.Find<TDBLookupComboBox>("DBLookupComboBoxAirChangePredef");
        // The index of the own-value entry is looked up by its text; the QVERIFY stops the test if
        // the entry is missing instead of letting the test choose index -1.
        const int Own = Class->findText(QStringLiteral("Eget värde"));
        QVERIFY(Own >= 0);
        const char* Locked[] = {"DBEditVSup", "DBEditVex", "DBEditVsupLSek", "DBEditVexLSek", "DBEditVsupLArea",
                                "DBEditVexLArea", "ComboBoxVentUnit"};
        Choose(Class, Own);
        // The own-value entry is stored as -1, and all seven flow inputs are then open for typing.
        QCOMPARE(A.Buildings().FieldByName("AIRCHANGEIDNO").AsInteger(), -1);
        for (const char* Name : Locked) {
            QVERIFY2(A.Find<QWidget>(Name)->isEnabled(), Name);
        }
        // Picks an index that is sure to differ from Own: 1 when Own is 0, otherwise 0. Any
        // predefined class must lock all seven inputs.
        Choose(Class, Own == 0 ? 1 : 0);
        QVERIFY(A.Buildings().FieldByName("AIRCHANGEIDNO").AsInteger() >= 0);
        for (const char* Name : Locked) {
            QVERIFY2(!A.Find<QWidget>(Name)->isEnabled(), Name);
        }
        // The flow unit switches the visible pair of flow edits.
        Choose(A.Find<QComboBox>("ComboBoxVentUnit"), 0);
        QVERIFY(A.Find<QWidget>("Panelm3vent")->isVisible());
    }

    void ActivityKeyZeroLeavesTheGainsOpen() {
        // The lambda receives the database to adjust the template row, so the window opens with
        // activity key 0 and gain unit 0.
        TGuiApp A([](TDatabase& Db) { Db.Exec("UPDATE Buildings SET INTGAINSDEF = 0, INTGAINUNIT = 0"); });
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(2);
        const char* Gains[] = {"DBEditHeatGainUndef", "DBEditHeatGainMetabolic", "DBEditHeatGainAppliances",
                               "DBEditHeatGainLighting", "ComboBoxIntGainUnit"};
        for (const char* Name : Gains) {
            QVERIFY2(A.Find<QWidget>(Name)->isEnabled(), Name);
        }
        QVERIFY(A.Find<QWidget>("PanelIntGains")->isVisible());
        auto* Activity = A.Find<TDBLookupComboBox>("DBLookupComboBoxIntGainsPreDef");
        // MatchStartsWith finds the first entry whose text begins with "Kontor". Choosing it
        // stores key 23 and locks every gain input and the unit combo.
        Choose(Activity, Activity->findText(QStringLiteral("Kontor"), Qt::MatchStartsWith));
        QCOMPARE(A.Buildings().FieldByName("INTGAINSDEF").AsInteger(), 23);
        for (const char* Name : Gains) {
            QVERIFY2(!A.Find<QWidget>(Name)->isEnabled(), Name);
        }
    }

    // Covers the route from a new building through the save-as dialog to a renamed record, with no
    // leftover temporary row.
    void SavingANewBuildingAsksForItsName() {
        TGuiApp A;
        // A new building gets a temporary ID that must not be "Default"; the save-as dialog later
        // proposes this ID.
        Click(A.Find<QToolButton>("IBEAntialiasButtonNew"));
        QVERIFY(A.Data().IsNewBuilding());
        const QString Temporary = QString::fromStdString(A.Buildings().FieldByName("ID").AsString());
        QVERIFY(Temporary != QLatin1String("Default"));
        // Saving a building that is still new opens the file handler in SaveAs mode rather than
        // storing it under the temporary ID.
        Click(A.Find<QToolButton>("IBEAntialiasButtonSave"));
        auto& Handler = A.App.FileHandler();
        QVERIFY(Handler.isVisible());
        QCOMPARE(Handler.Mode(), TFormFileHandler::SaveAs);
        auto* Name = Handler.findChild<QLineEdit*>(QStringLiteral("EditName"));
        QCOMPARE(Name->text(), Temporary);
        // The list leaves out the building being saved.
        auto* List = Handler.findChild<QListWidget*>(QStringLiteral("ListBoxBuildings"));
        // Only "Default" remains in the list, because the building being saved is left out.
        QCOMPARE(List->count(), 1);
        QCOMPARE(List->item(0)->text(), QStringLiteral("Default"));
        // A name of another building (case ignored) is refused; the dialog stays.
        TypeInto(Name, QStringLiteral("DEFAULT"));
        QCOMPARE(TMessageBox::Shown().size(), 1);
        QVERIFY(Handler.isVisible());
        // An unused name closes the dialog, renames the record and clears the new-building state.
        TypeInto(Name, QStringLiteral("Villa Ekbacken"));
        QVERIFY(!Handler.isVisible());
        QCOMPARE(A.Buildings().FieldByName("ID").AsString(), std::string("Villa Ekbacken"));
        QVERIFY(!A.Data().IsNewBuilding());
        QCOMPARE(A.Find<QLabel>("DBTextBuildingName")->text(), QStringLiteral("Villa Ekbacken"));
        // No trace of the temporary name.
        TDataset& B = A.Buildings();
        // Two records are left, Default and the renamed building; none carries the temporary ID.
        QCOMPARE(B.RecordCount(), 2);
        QVERIFY(!B.Locate({"ID"}, {Temporary.toStdString()}));
    }

    void TheDefaultBuildingCannotBeDeleted() {
        TGuiApp A;
        Click(A.Find<QToolButton>("IBEAntialiasButtonDelete"));
        // Exactly one message is shown, the third entry of the window's message list, and the
        // default building remains the only record.
        QCOMPARE(TMessageBox::Shown(), QStringList{A.Main().Messages.at(2)});
        QCOMPARE(A.Buildings().RecordCount(), 1);
        QCOMPARE(A.Buildings().FieldByName("ID").AsString(), std::string("Default"));
    }

    void DeletingAnotherBuildingAsksAndReturnsToTheDefault() {
        TGuiApp A;
        // Creates a second building so that there is something that can be deleted.
        A.Data().NewBuilding();
        QVERIFY(A.Data().SaveBuildingAs("Att ta bort"));
        // The answer set here is used by the next question; No must leave both records in place.
        TMessageBox::SetNextAnswer(TMessageBox::No);
        Click(A.Find<QToolButton>("IBEAntialiasButtonDelete"));
        QCOMPARE(A.Buildings().RecordCount(), 2);
        TMessageBox::SetNextAnswer(TMessageBox::Yes);
        Click(A.Find<QToolButton>("IBEAntialiasButtonDelete"));
        // The question names the building it is about.
        const QString Question = A.Main().Messages.at(1) + QStringLiteral("\n\n") +
                                 A.Main().ListText(TFormMain::ltDeleteName).arg(QStringLiteral("Att ta bort"));
        // Both clicks asked the same question, so the recorded list holds it twice. Only the
        // second click, answered Yes, deleted the building and returned to Default.
        QCOMPARE(TMessageBox::Shown(), (QStringList{Question, Question}));
        QCOMPARE(A.Buildings().RecordCount(), 1);
        QCOMPARE(A.Buildings().FieldByName("ID").AsString(), std::string("Default"));
    }

    void ComponentButtonsAddAndRemoveRows() {
        TGuiApp A;
        auto* Grid = A.Find<TDBGrid>("DBGridOuterWalls");
        // Two clicks add two outer walls; the grid and the table must both count 2.
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewOuterWall"));
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewOuterWall"));
        QCOMPARE(Grid->model()->rowCount(), 2);
        QCOMPARE(A.Data().TableOuterWalls().RecordCount(), 2);
        // The selected row is the current construction.
        Grid->selectRow(0);
        // RecNo counts from 1, so selecting grid row 0 makes record 1 current.
        QCOMPARE(A.Data().TableOuterWalls().RecNo(), 1);
        const std::string First = A.Data().TableOuterWalls().FieldByName("ID").AsString();
        Click(A.Find<QToolButton>("IBEAntialiasButtonDeleteOuterWall"));
        QCOMPARE(Grid->model()->rowCount(), 1);
        // After a delete another record becomes current, so its ID differs from the deleted one.
        QVERIFY(A.Data().TableOuterWalls().FieldByName("ID").AsString() != First);
        Click(A.Find<QToolButton>("IBEAntialiasButtonDeleteOuterWall"));
        // The second delete empties the table. The third click has nothing to delete and must not
        // show a message.
        Click(A.Find<QToolButton>("IBEAntialiasButtonDeleteOuterWall")); // empty: nothing happens
        QCOMPARE(Grid->model()->rowCount(), 0);
        QCOMPARE(TMessageBox::Shown(), QStringList());
    }

    void TheWindowGridNamesTheDirection() {
        TGuiApp A;
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewWindow"));
        TDataset& W = A.Data().TableWindows();
        // Column 6 of the grid model holds the window direction.
        auto* Model = &A.Find<TDBGrid>("DBGridWindows")->Model();
        const auto SetDirection = [&W](int D) {
            W.Edit();
            W.FieldByName("DIRECTION").SetInteger(D);
            W.Post();
        };
        // The name the window editor's list shows, in the language it shows.
        auto* Directions = A.FindIn<QComboBox>(A.App.Dialogs().WindowEdit, "ComboBoxDirection");
        Directions->setItemText(2, QStringLiteral("Västerut"));
        SetDirection(2);
        QCOMPARE(Model->index(0, 6).data().toString(), QStringLiteral("Västerut"));
        Directions->setItemText(2, WindowDirectionItems()[2]);
        // Outside the list the grid shows the row's own text.
        SetDirection(7);
        QCOMPARE(Model->index(0, 6).data().toString(), QString::fromStdString(W.FieldByName("DIRECTIONSTR").AsString()));
    }

    void PickingAFoundationKindShowsItsPageAndClearsTheOldConstructions() {
        TGuiApp A;
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(1);
        auto* Kinds = A.Find<QComboBox>("ComboBoxGroundType");
        auto* Pages = A.Find<QStackedWidget>("PageControlGrounds");
        // The foundation kind values serve as both the page index and the combo index. The
        // template starts as a slab.
        QCOMPARE(Pages->currentIndex(), static_cast<int>(Slab));
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewSlabSlab1"));
        QCOMPARE(A.Find<TDBGrid>("DBGridSlab1")->model()->rowCount(), 1);
        const std::string Slab1 = A.Data().TableGroundSlabs().FieldByName("ID").AsString();
        // The template's wall depth is above zero, which lets the test see later whether the
        // dimensions were cleared.
        const double Wall = A.Data().TableGrounds().FieldByName("WALLDEPTH").AsFloat();
        QVERIFY(Wall > 0);

        // The kind the foundation already is: nothing happens, no question.
        TMessageBox::ClearShown();
        Choose(Kinds, Slab);
        QCOMPARE(TMessageBox::Shown(), QStringList());
        QCOMPARE(A.Data().TableGroundSlabs().RecordCount(), 1);
        QCOMPARE(A.Data().TableGrounds().FieldByName("WALLDEPTH").AsFloat(), Wall);

        // Another kind asks first, naming what would go; No keeps it all.
        TMessageBox::SetNextAnswer(TMessageBox::No);
        Choose(Kinds, SuspendedFloor);
        QCOMPARE(TMessageBox::Shown().size(), 1);
        const QString Question = TMessageBox::Shown().first();
        // The question must name the existing slab construction, the wall thickness that would be
        // lost and the caption of the new kind.
        QVERIFY2(Question.contains(QString::fromStdString(Slab1)), qPrintable(Question));
        QVERIFY2(Question.contains(QStringLiteral("grundmurens tjocklek")), qPrintable(Question));
        QVERIFY2(Question.contains(Kinds->itemText(SuspendedFloor)), qPrintable(Question));
        // After No, page, combo, stored TYPE, slab rows and wall depth are all unchanged.
        QCOMPARE(Pages->currentIndex(), static_cast<int>(Slab));
        QCOMPARE(Kinds->currentIndex(), static_cast<int>(Slab));
        QCOMPARE(A.Data().TableGrounds().FieldByName("TYPE").AsString(), std::string("Slab"));
        QCOMPARE(A.Data().TableGroundSlabs().RecordCount(), 1);
        QCOMPARE(A.Data().TableGrounds().FieldByName("WALLDEPTH").AsFloat(), Wall);

        // Yes removes the constructions and dimensions and shows the new page.
        TMessageBox::SetNextAnswer(TMessageBox::Yes);
        Choose(Kinds, SuspendedFloor);
        QCOMPARE(Pages->currentIndex(), static_cast<int>(SuspendedFloor));
        QCOMPARE(Pages->currentWidget()->objectName(), QStringLiteral("TabSheetSuspendedFloor"));
        QCOMPARE(A.Data().TableGrounds().FieldByName("TYPE").AsString(), std::string("SuspendedFloor"));
        QCOMPARE(A.Data().TableGroundSlabs().RecordCount(), 0);
        // After Yes the slab rows are gone and the wall depth is reset to 0.
        QCOMPARE(A.Data().TableGrounds().FieldByName("WALLDEPTH").AsFloat(), 0.0);

        // The same kind again keeps the constructions made since.
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewFloor5"));
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewWall5"));
        QCOMPARE(A.Find<TDBGrid>("DBGridFloor5")->model()->rowCount(), 1);
        TMessageBox::ClearShown();
        Choose(Kinds, SuspendedFloor);
        QCOMPARE(TMessageBox::Shown(), QStringList());
        QCOMPARE(A.Data().TableGroundFloors().RecordCount(), 1);
        QCOMPARE(A.Data().TableGroundWalls().RecordCount(), 1);
        QCOMPARE(Kinds->currentIndex(), static_cast<int>(SuspendedFloor));
    }

    void TheFoundationListOffersTheEightNationalKinds() {
        TGuiApp A;
        auto* Kinds = A.Find<QComboBox>("ComboBoxGroundType");
        QStringList Items;
        for (int I = 0; I < Kinds->count(); ++I) {
            Items << Kinds->itemText(I);
        }
        // The combo holds exactly the first eight captions, while the stacked widget has 12 pages.
        // The Finnish test below shows a page that has no combo entry.
        QCOMPARE(Items, A.Main().GroundTypeCaptions.mid(0, 8));
        QCOMPARE(Items.first(), QStringLiteral("ISO Platta på mark utan kantisolering"));
        QCOMPARE(Items.last(), QStringLiteral("ALBA Kryprumsgrund"));
        QCOMPARE(A.Find<QStackedWidget>("PageControlGrounds")->count(), 12);
    }

    void AFinnishFoundationShowsItsPageAndLists() {
        TGuiApp A([](TDatabase& Db) {
            // TYPE names a kind without a combo entry. SPECIALVAR1 and SPECIALVAR2 are the
            // positions chosen in the wall and thickness lists.
            Db.Exec("UPDATE Grounds SET TYPE = 'FinlandVertical1', SPECIALVAR1 = 3, SPECIALVAR2 = 1");
        });
        auto* Pages = A.Find<QStackedWidget>("PageControlGrounds");
        QCOMPARE(Pages->currentIndex(), static_cast<int>(FinlandVertical1));
        // The kind has no combo entry, so the combo shows no selection (-1) while its page is
        // shown.
        QCOMPARE(A.Find<QComboBox>("ComboBoxGroundType")->currentIndex(), -1);
        auto* Wall = A.Find<QComboBox>("ComboBoxWallthickness9");
        QCOMPARE(Wall->currentText(), QStringLiteral("290"));
        QCOMPARE(A.Find<QComboBox>("ComboBoxThickness9")->currentText(), QStringLiteral("100"));
        // The list stores the position of the chosen thickness.
        Choose(Wall, 5);
        // Choosing position 5 stores 5, the position and not the text. The Browse state shows the
        // change was posted.
        QCOMPARE(A.Data().TableGrounds().FieldByName("SPECIALVAR1").AsInteger(), 5);
        QCOMPARE(A.Data().TableGrounds().State(), TDatasetState::Browse);
    }

    // A kind key in other letter case (as an exchange file may carry it) is
    // the kind: its page shows, as the calculation uses it.
    void AFoundationKindInOtherLetterCaseShowsItsPage() {
        // The lower-case key must still select the SuspendedFloor page, combo entry and current
        // ground type.
        TGuiApp A([](TDatabase& Db) { Db.Exec("UPDATE Grounds SET TYPE = 'suspendedfloor'"); });
        QCOMPARE(A.Find<QStackedWidget>("PageControlGrounds")->currentIndex(), static_cast<int>(SuspendedFloor));
        QCOMPARE(A.Find<QComboBox>("ComboBoxGroundType")->currentIndex(), static_cast<int>(SuspendedFloor));
        QCOMPARE(A.Data().CurrentGroundType(), static_cast<int>(SuspendedFloor));
    }

    // After a calculation the foundation's U and its quantities stand beside
    // the kind; an edit greys them with the rest of the results.
    void TheFoundationResultsShowAfterACalculation() {
        // The template with a slab of 100 m² on the ground: an envelope to calculate.
        TGuiApp A([](TDatabase& Db) {
            // Inserts a 100 m² ground slab with one concrete layer for the template, so the
            // building has an envelope to calculate.
            Db.Exec("INSERT INTO LayeredComponents (BUILDING, TYPE, ID, AREA, UVALUE, NLAYERS, OUTERCAPACITY, "
                    "INNERCAPACITY) VALUES ('Default', 'GroundSlab', 'Platta', 100, 0, 1, 0, 0);"
                    "INSERT INTO Layers (BUILDING, TYPE, COMPONENT, POS, ID, THERMCOND, SPECCAP, DENSITY, DEPTH) "
                    "VALUES ('Default', 'GroundSlab', 'Platta', 1, 'Betong', 1.7, 880, 2300, 100);");
        });
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(1);
        auto* Result = A.Find<QLabel>("LabelGroundResult");
        // Typing a perimeter outdates the results, so the label is disabled and says it is not
        // calculated.
        TypeInto(A.Find<TDBEdit>("DBEditPerimeter1"), QStringLiteral("40"));
        QVERIFY(!Result->isEnabled());
        QVERIFY2(Result->text().contains(QStringLiteral("ej beräknad")), qPrintable(Result->text()));
        A.Data().CalculateBuilding();
        QVERIFY(A.Data().IsCalculated());
        QVERIFY(Result->isEnabled());
        // The values are formatted with three decimals, as the label should show them; the label
        // must contain U and B′ in that form.
        const QString U = FormatNumber(A.Data().TableGrounds().FieldByName("UVALUE").AsFloat(), TDisplayFormat::FixedN(3));
        const QString B = FormatNumber(A.Data().TableGrounds().FieldByName("BPRIME").AsFloat(), TDisplayFormat::FixedN(3));
        QVERIFY2(Result->text().contains(QStringLiteral("<i>U</i>&nbsp;") + U), qPrintable(Result->text()));
        QVERIFY2(Result->text().contains(QStringLiteral("<i>B′</i>&nbsp;") + B), qPrintable(Result->text()));
        // The text must not show Ubw here.
        QVERIFY(!Result->text().contains(QStringLiteral("Ubw")));
        QVERIFY(!Result->text().contains(QStringLiteral("ej beräknad")));
    }

    // Every kind of the catalogue and every input it has, through the real
    // page: the page's fields are the kind's input columns; a value typed
    // into one lands in its column, moves the calculated U, and the report
    // prints it among the foundation's rows.
    void EveryKindsInputsReachTheCalculationAndTheReport() {
        // The default locale stays C for the rest of the run, so QLocale() below, and in tests
        // that run later, formats numbers with that locale.
        QLocale::setDefault(QLocale::c());
        for (const TGroundKind& K : GroundKinds()) {
            const auto Read = [](const QString& Name) {
                // Reads a fixture under BV_TEST_DATA/model; a file that cannot be opened gives an
                // empty string. The check on "Grounds" then requires that the joined text mention
                // that table.
                QFile F(qEnvironmentVariable("BV_TEST_DATA") + QStringLiteral("/model/") + Name);
                return F.open(QIODevice::ReadOnly) ? QString::fromUtf8(F.readAll()).toStdString() : std::string();
            };
            const std::string Fixture = Read(QStringLiteral("common.sql")) + Read(QLatin1String(K.Key) + QStringLiteral(".sql"));
            QVERIFY2(Fixture.find("Grounds") != std::string::npos, K.Key);
            TGuiApp A([&](TDatabase& Db) { Db.ExecScript(Fixture); });
            // The fixtures are expected to define the building "Hus" with the kind under test.
            A.Data().OpenBuilding("Hus");
            auto* Pages = A.Find<QStackedWidget>("PageControlGrounds");
            QCOMPARE(Pages->currentIndex(), static_cast<int>(K.Kind));
            QWidget* Page = Pages->widget(K.Kind);
            QCOMPARE(Page->property("helpContext").toInt(), K.HelpContext);
            std::vector<std::string> Expected;
            for (const char* C : K.InputColumns) {
                if (std::string(C) != "GROUNDTHERMCOND") { // comes with the soil
                    Expected.push_back(C);
                }
            }
            // Collects the field of every data edit on the page. Sorting both lists makes the
            // comparison ignore order, while duplicate or extra fields still fail it.
            std::vector<std::string> OnPage;
            for (TDBEdit* E : Page->findChildren<TDBEdit*>()) {
                OnPage.push_back(E->Link().Field());
            }
            std::sort(OnPage.begin(), OnPage.end());
            std::vector<std::string> Sorted = Expected;
            std::sort(Sorted.begin(), Sorted.end());
            QVERIFY2(OnPage == Sorted, K.Key);
            // One combo on the page is the soil choice, so the other combos must match the kind's
            // choice columns one to one.
            QCOMPARE(static_cast<size_t>(Page->findChildren<QComboBox*>().size() - 1), K.ChoiceColumns.size()); // and the soil

            for (const std::string& Column : Expected) {
                const QString Where = QStringLiteral("%1.%2").arg(QLatin1String(K.Key), QString::fromStdString(Column));
                // Finds the edit bound to the column. The OnPage == Sorted check above ensures
                // there is one for each expected column.
                TDBEdit* Edit = nullptr;
                for (TDBEdit* E : Page->findChildren<TDBEdit*>()) {
                    if (E->Link().Field() == Column) {
                        Edit = E;
                    }
                }
                QVERIFY2(A.Data().CalculateBuilding(), qPrintable(Where));
                const double U = A.Data().TableGrounds().FieldByName("UVALUE").AsFloat();
                const double Old = A.Data().TableGrounds().FieldByName(Column).AsFloat();
                // A value a quarter larger (a share stays below 100 %).
                const double New = Column == "SHIELDING" ? Old / 2 + 10 : std::round(Old * 1.25 + 7);
                TypeInto(Edit, QLocale().toString(New));
                QCOMPARE(TMessageBox::Shown(), QStringList());
                QCOMPARE(A.Data().TableGrounds().FieldByName(Column).AsFloat(), New);
                QVERIFY2(A.Data().CalculateBuilding(), qPrintable(Where));
                // Each input must affect the result: after recalculating, U must differ from the
                // value read before the edit.
                QVERIFY2(A.Data().TableGrounds().FieldByName("UVALUE").AsFloat() != U, qPrintable(Where));
                TReportParameters Params;
                Params.SetLabelParameters();
                TBuildingReport Report(A.Data(), Params);
                Report.SetRowParameters(TBuildingReport::DefaultChoices(A.Data()));
                bool Printed = false;
                // Searches report rows 1 to 10 for a value that parses as a number within 0.05 of
                // the typed one; rows that do not parse are skipped.
                for (int N = 1; N <= 10; ++N) {
                    bool Ok = false;
                    const double V = Params.Get(QStringLiteral("GroundRow%1Value").arg(N)).toDouble(&Ok);
                    Printed = Printed || (Ok && std::fabs(V - New) < 0.05);
                }
                QVERIFY2(Printed, qPrintable(Where));
            }
        }
    }

    void AFoundationKindOutsideTheListsLeavesPageAndComboAlone() {
        TGuiApp A([](TDatabase& Db) { Db.Exec("UPDATE Grounds SET TYPE = 'Okänd'"); });
        // An unknown kind leaves page 0 and no combo selection, and shows no message.
        QCOMPARE(A.Find<QStackedWidget>("PageControlGrounds")->currentIndex(), 0);
        QCOMPARE(A.Find<QComboBox>("ComboBoxGroundType")->currentIndex(), -1);
        QCOMPARE(TMessageBox::Shown(), QStringList());
    }

    // Each row gives the typed text, the AREA expected afterwards and whether the input is
    // refused. Refused rows keep the template's 150.
    void TypedNumbers_data() {
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<double>("Stored");
        QTest::addColumn<bool>("Refused");
        QTest::newRow("comma") << "12,5" << 12.5 << false;
        QTest::newRow("point") << "12.5" << 12.5 << false;
        QTest::newRow("blanks") << " 180 " << 180.0 << false;
        QTest::newRow("text") << "abc" << 150.0 << true;
        // Mixing both separators is refused, just like text and an empty field.
        QTest::newRow("two separators") << "1,234.5" << 150.0 << true;
        QTest::newRow("empty") << "" << 150.0 << true;
    }
    void TypedNumbers() {
        QFETCH(QString, Typed);
        QFETCH(double, Stored);
        QFETCH(bool, Refused);
        TGuiApp A;
        auto* Area = A.Find<TDBEdit>("DBEditArea");
        QCOMPARE(Area->text(), QStringLiteral("150"));
        TypeInto(Area, Typed);
        QCOMPARE(Number(A.Buildings(), "AREA"), Stored);
        // Whether the input is accepted or refused, the dataset ends in browse state, so a refusal
        // does not leave a pending edit.
        QCOMPARE(A.Buildings().State(), TDatasetState::Browse);
        QCOMPARE(A.Data().IsModified(), !Refused);
        if (Refused) {
            QCOMPARE(TMessageBox::Shown().size(), 1);
            // The refusal message names the field's caption in quotes, and the edit shows 150
            // again.
            QVERIFY(TMessageBox::Shown().first().contains(QStringLiteral("\"Bruksarea\"")));
            QCOMPARE(Area->text(), QStringLiteral("150"));
        } else {
            QCOMPARE(TMessageBox::Shown(), QStringList());
            // Accepted input is shown again in the default locale's shortest form; for example, "
            // 180 " shows as "180".
            QCOMPARE(Area->text(), QLocale().toString(Stored, 'f', QLocale::FloatingPointShortest));
        }
    }

    void AnExceptionInAHandlerIsShownAndTheWindowGoesOn() {
        TGuiApp A;
        // Without its template a new building cannot be made.
        A.Data().SetTemplateBuildingName("Mall som saknas");
        Click(A.Find<QToolButton>("IBEAntialiasButtonNew"));
        QCOMPARE(TMessageBox::Shown().size(), 1);
        QCOMPARE(A.Buildings().FieldByName("ID").AsString(), std::string("Default"));
        QCOMPARE(A.Buildings().RecordCount(), 1);
        // The window still works.
        TypeInto(A.Find<TDBEdit>("DBEditTemp"), QStringLiteral("20"));
        QCOMPARE(Number(A.Buildings(), "TEMPERATURE"), 20.0);
    }

    void ClosingAfterAFacadeChangeAsksToSave() {
        TGuiApp A;
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(2);
        // Choosing facade entry 1 marks the building modified.
        Choose(A.Find<QComboBox>("ComboBoxFacades"), 1);
        QVERIFY(A.Data().IsModified());
        TMessageBox::SetNextAnswer(TMessageBox::No);
        // Closing asks the first entry of the message list; answering No discards the change, so
        // FACADES is 0 again and nothing is modified.
        A.Main().close();
        QCOMPARE(TMessageBox::Shown(), QStringList{A.Main().Messages.at(0)});
        QCOMPARE(A.Buildings().FieldByName("FACADES").AsInteger(), 0);
        QVERIFY(!A.Data().IsModified());
    }

    void AnUnusableDatabaseStopsTheStartWithAdvice_data() {
        QTest::addColumn<int>("Case");
        QTest::addColumn<QString>("Says");
        QTest::newRow("no data folder") << 0 << "datamappen finns inte";
        QTest::newRow("no database") << 1 << "does not exist";
        QTest::newRow("not a database") << 2 << "bvdb.s3db";
        QTest::newRow("tables missing") << 3 << "lacks the table";
        QTest::newRow("no default building") << 4 << "\"Default\"";
    }
    void AnUnusableDatabaseStopsTheStartWithAdvice() {
        QFETCH(int, Case);
        TTempDataFolder Folder;
        const std::string Db = Folder.Database();
        // Creates each defect in a fresh temporary folder before the start is attempted.
        switch (Case) {
        case 0:
            // With the folder removed, the start offers to create it; answering No must stop the
            // start.
            fs::remove_all(Folder.Folder);
            TMessageBox::SetNextAnswer(TMessageBox::No); // create it?
            break;
        case 1:
            TMessageBox::SetNextAnswer(TMessageBox::No);
            break;
        case 2: {
            // Writes plain text where the database file should be.
            std::ofstream(Db) << "dies ist keine Datenbank, sondern Text";
            break;
        }
        case 3:
            // A real database that has only a one-column Buildings table, so the other tables are
            // missing.
            TDatabase::Create(Db)->Exec("CREATE TABLE Buildings (ID TEXT)");
            break;
        case 4:
            // A complete database with every building deleted, so the default building is missing.
            CreateDatabase(Db, ArchiveScripts());
            TDatabase::Open(Db)->Exec("DELETE FROM Buildings");
            break;
        }
        TBraskvalla App;
        QString Error;
        // The start must fail and fill Error with the install command, the data folder path and
        // the text for this case.
        QVERIFY(!App.Start(Error));
        QVERIFY2(Error.contains(QStringLiteral("braskvalla-cli install-data")), qPrintable(Error));
        QVERIFY2(Error.contains(QString::fromStdString(Folder.Folder.string())), qPrintable(Error));
        QFETCH(QString, Says);
        QVERIFY2(Error.contains(Says), qPrintable(Error));
    }

    void NewAsksToSaveAModifiedBuilding() {
        TGuiApp A;
        TypeInto(A.Find<TDBEdit>("DBEditTemp"), QStringLiteral("19"));
        TMessageBox::SetNextAnswer(TMessageBox::Yes);
        Click(A.Find<QToolButton>("IBEAntialiasButtonNew"));
        // The question is the fourth entry of the message list followed by the quoted building
        // name.
        QCOMPARE(TMessageBox::Shown(), QStringList{A.Main().Messages.at(3) + QStringLiteral(" \"Default\"?")});
        QVERIFY(A.Data().IsNewBuilding());
        // The answer Yes kept the edit in the template.
        A.Data().OpenBuilding("Default");
        QCOMPARE(Number(A.Buildings(), "TEMPERATURE"), 19.0);
    }

    // The result page lists what is probably wrong as the inputs change and
    // drops it once the input is put right.
    void ThePlausibilityPanelFollowsTheInputs() {
        TGuiApp A;
        auto* Tabs = A.Find<QTabWidget>("PageControlMain");
        auto* Panel = A.Find<QWidget>("PanelWarnings");
        auto* List = A.Find<QListWidget>("ListWarnings");
        // Handles pending events so that the warning list is up to date before it is checked.
        QApplication::processEvents();
        // The template has no envelope yet.
        QCOMPARE(List->count(), 2);
        QVERIFY(!Panel->isHidden());
        QVERIFY(!Tabs->tabIcon(3).isNull());
        AddConstruction(A, ckOuterWall, 120);
        AddConstruction(A, ckRoof, 100);
        QApplication::processEvents();
        // isHidden is used here because the result tab is not current; isVisible would be false
        // either way.
        QVERIFY(Panel->isHidden());
        QVERIFY(Tabs->tabIcon(3).isNull());

        Tabs->setCurrentIndex(2);
        // 4.5 °C lies outside 10–30 °C, so the warning list then holds exactly one entry.
        TypeInto(A.Find<TDBEdit>("DBEditTemp"), QStringLiteral("4,5"));
        QApplication::processEvents();
        // Makes the result tab current so that isVisible reflects the panel's own state.
        Tabs->setCurrentIndex(3);
        QVERIFY(Panel->isVisible());
        QCOMPARE(List->count(), 1);
        QCOMPARE(List->item(0)->text(), QStringLiteral("Byggnad: Innetemperaturen är 4,5 °C; rimligt är 10–30 °C."));
        QVERIFY(!List->item(0)->icon().isNull());
        QVERIFY(!Tabs->tabIcon(3).isNull());
        // A warning never stops the calculation.
        Click(A.Find<QToolButton>("IBEAntialiasButtonCalc"));
        QCOMPARE(TMessageBox::Shown(), QStringList());
        QVERIFY(A.Data().IsCalculated());

        Tabs->setCurrentIndex(2);
        // A temperature of 21 lies within the range, so the list empties, the panel hides and the
        // tab icon goes away.
        TypeInto(A.Find<TDBEdit>("DBEditTemp"), QStringLiteral("21"));
        QApplication::processEvents();
        QVERIFY(Panel->isHidden());
        QCOMPARE(List->count(), 0);
        QVERIFY(Tabs->tabIcon(3).isNull());
    }
};

} // namespace

int main(int Argc, char** Argv) {
    TBVApplication App(Argc, Argv);
    // Message boxes are put into test mode before any test runs. The tests read what was asked
    // through TMessageBox::Shown and answer through SetNextAnswer.
    TMessageBox::SetTestMode(true);
    TestMainWindow T;
    // Runs every test slot of T in declaration order and returns the QTest result as the exit
    // code.
    return QTest::qExec(&T, Argc, Argv);
}

#include "test_MainWindow.moc"
