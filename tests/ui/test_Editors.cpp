// The construction, window and door editors and archives, and the building
// file handler, driven through their own controls; and a whole building made
// in the windows, whose stored results must equal the command-line tool's.
#include "GuiTestSupport.h"

#include "cli/CliCommand.h"
#include "data/UnitPreDefData.h"
#include "ui/UnitDoorEdit.h"
#include "ui/UnitDoorSelect.h"
#include "ui/UnitFileHandler.h"
#include "ui/UnitOuterWallEdit.h"
#include "ui/UnitOuterWallSelect.h"
#include "ui/UnitWindowEdit.h"
#include "ui/UnitWindowSelect.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DBTableModel.h"

#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <nlohmann/json.hpp>

#include <cmath>
#include <sstream>

using namespace bvtest;

namespace {

// Presses and releases the left button with no position given, so QTest clicks at the widget's
// centre.
void Click(QWidget* W) { QTest::mouseClick(W, Qt::LeftButton); }

// Looks a child of Dialog up by object name through TGuiApp::FindIn, typed as T.
template <class T> T* In(QWidget* Dialog, const char* Name) { return TGuiApp::FindIn<T>(Dialog, Name); }

// Reads the column through FieldByName and converts the std::string as UTF-8, so names such as
// "Yttervägg norr" compare equal to widget texts.
QString Text(TDataset& D, const char* Column) { return QString::fromStdString(D.FieldByName(Column).AsString()); }

// The layered editor on a new construction of the kind, opened from the
// main window's New button of the kind's list.
TFormOuterWallEdit* NewConstruction(TGuiApp& A, const char* NewButton) {
    // Clicks the kind's New button on the main window. The layered editor it opens is the one
    // object kept in Dialogs().LayeredEdit, shared by every construction kind.
    Click(A.Find<QToolButton>(NewButton));
    auto* E = A.App.Dialogs().LayeredEdit;
    // qFatal aborts the whole test run, not just the current slot, because an editor that did not
    // open leaves nothing further to drive.
    if (!E->isVisible()) {
        qFatal("the editor did not open");
    }
    return E;
}

// A click on row Row of a grid.
void ClickRow(TDBGrid* Grid, int Row) {
    QApplication::processEvents(); // a grid just made is laid out first
    // Uses the rectangle of column 0 of the row. Item views receive mouse input on their viewport,
    // so the click goes there, in viewport coordinates.
    const QRect Cell = Grid->visualRect(Grid->model()->index(Row, 0));
    QTest::mouseClick(Grid->viewport(), Qt::LeftButton, {}, Cell.center());
}

// Picks material Row of the editor's material list and adds it.
void AddMaterial(TFormOuterWallEdit* E, int Row) {
    // Row numbers count in the order of the predefined-layer grid's model. The row is selected
    // first so that Add takes it.
    auto* Grid = In<TDBGrid>(E, "DBGridPreDefLayers");
    Grid->selectRow(Row);
    Click(In<QPushButton>(E, "IBEAntialiasButtonAdd"));
}

// Runs the command-line tool in process, with stdout and stderr captured in strings. A nonzero
// exit aborts with the tool's error text. nlohmann::json::parse throws if the output is not valid
// JSON.
nlohmann::json Show(const std::string& Db, const std::string& ID) {
    std::ostringstream Out, Err;
    if (cli::Main({"--db", Db, "show", ID, "--json"}, Out, Err) != 0) {
        qFatal("show failed: %s", Err.str().c_str());
    }
    return nlohmann::json::parse(Out.str());
}

// Every slot builds its own TGuiApp at its start. Slots with a _data partner run once per row
// added there.
class TestEditors : public QObject {
    Q_OBJECT
private slots:
    // Yes is the answer preset for the question asked when the new name is already taken.
    void RenamingOntoAnotherConstructionAsksFirst_data() {
        QTest::addColumn<bool>("Yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    // A first outer wall with one layer is stored. A second one, with two layers and area 30, is
    // then renamed onto the first one's ID.
    void RenamingOntoAnotherConstructionAsksFirst() {
        QFETCH(bool, Yes);
        TGuiApp A;
        TDataModuleBuildingData& D = A.Data();
        auto* E = NewConstruction(A, "IBEAntialiasButtonNewOuterWall");
        AddMaterial(E, 0);
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        QVERIFY(!E->isVisible());
        // The ID is read from the table's current record right after OK and is taken as the name
        // the first construction received.
        const std::string First = D.TableOuterWalls().FieldByName("ID").AsString();
        E = NewConstruction(A, "IBEAntialiasButtonNewOuterWall");
        AddMaterial(E, 1);
        AddMaterial(E, 2);
        TypeInto(In<TDBEdit>(E, "DBEditArea"), QStringLiteral("30"));
        // The log of shown messages is emptied and the answer is preset before the click, because
        // the question comes up during the OK handler.
        TMessageBox::ClearShown();
        TMessageBox::SetNextAnswer(Yes ? TMessageBox::Yes : TMessageBox::No);
        In<QLineEdit>(E, "EditName")->setText(QString::fromStdString(First));
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        // Exactly one message was shown, and it is the editor's third text in Messages.
        QCOMPARE(TMessageBox::Shown(), QStringList{E->Messages.at(2)});
        TDataset& Walls = D.TableOuterWalls();
        if (Yes) {
            QVERIFY(!E->isVisible());
            // One wall and two layers remain. The first wall and its single layer are gone, and
            // the second wall's data, area 30 included, is stored under First.
            QCOMPARE(Walls.RecordCount(), 1);
            QCOMPARE(Walls.FieldByName("ID").AsString(), First);
            QCOMPARE(Walls.FieldByName("AREA").AsFloat(), 30.0);
            QCOMPARE(D.TableOuterWallLayers().RecordCount(), 2);
            QVERIFY(Walls.FieldByName("UVALUE").AsFloat() > 0); // recalculated
        } else {
            // On No the editor stays open so another name can be typed, and both walls remain.
            // Hiding the editor directly stores nothing more.
            QVERIFY(E->isVisible());
            QCOMPARE(Walls.RecordCount(), 2);
            E->hide();
        }
    }

    void WindowAndDoorEditorsCloseWithoutRenamingOnNo_data() {
        QTest::addColumn<bool>("Window");
        QTest::newRow("window") << true;
        QTest::newRow("door") << false;
    }
    // Unlike the layered editor, the window and door editors close on No as well, and the member
    // keeps its own name.
    void WindowAndDoorEditorsCloseWithoutRenamingOnNo() {
        QFETCH(bool, Window);
        TGuiApp A;
        const char* New = Window ? "IBEAntialiasButtonNewWindow" : "IBEAntialiasButtonNewDoor";
        // The two editors have different dialog types, so the cast gives both branches of the
        // conditional the common type QDialog*.
        QDialog* E = Window ? static_cast<QDialog*>(A.App.Dialogs().WindowEdit) : A.App.Dialogs().DoorEdit;
        TDataset& V = Window ? A.Data().TableWindows() : A.Data().TableDoors();
        Click(A.Find<QToolButton>(New));
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        // First is the generated ID of the member stored by OK. Second is the ID of the new
        // member, read while its editor is open.
        const QString First = Text(V, "ID");
        Click(A.Find<QToolButton>(New));
        QVERIFY(E->isVisible());
        const QString Second = Text(V, "ID");
        // Another member's name in other letter case counts as taken.
        In<QLineEdit>(E, "EditName")->setText(First.toUpper());
        TMessageBox::ClearShown();
        TMessageBox::SetNextAnswer(TMessageBox::No);
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        // One question was asked. Both members remain, and the current one still carries Second.
        QCOMPARE(TMessageBox::Shown().size(), 1);
        QVERIFY(!E->isVisible());
        QCOMPARE(V.RecordCount(), 2);
        QCOMPARE(Text(V, "ID"), Second);
        // Yes: the other one goes, this one takes the name.
        Click(A.Find<QToolButton>(Window ? "IBEAntialiasButtonEditWindow" : "IBEAntialiasButtonEditDoor"));
        In<QLineEdit>(E, "EditName")->setText(First.toUpper());
        TMessageBox::SetNextAnswer(TMessageBox::Yes);
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        // Yes removes the other member, leaving one record. The survivor takes the typed text
        // exactly, in upper case, and not First's original spelling.
        QVERIFY(!E->isVisible());
        QCOMPARE(V.RecordCount(), 1);
        QCOMPARE(Text(V, "ID"), First.toUpper());
    }

    // Values no input can hold are refused where they are typed: the field
    // names the reason and shows the stored value again. The tab or editor
    // to reach the field: "main" (the field's tab is chosen), "natural" (the
    // same with natural ventilation chosen), "window" or "door" (a new
    // member's editor).
    void ImpossibleValuesAreRefusedWhereTheyAreTyped_data() {
        // Tab is an index into PageControlMain and is used only for "main" and "natural". Why is a
        // piece of text the refusal message must contain.
        QTest::addColumn<QString>("Where");
        QTest::addColumn<int>("Tab");
        QTest::addColumn<QString>("Field");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<QString>("Why");
        // Part of the refusal text for values below zero.
        const QString Negative = QStringLiteral("kan inte vara negativt");
        QTest::newRow("floor area") << "main" << 2 << "DBEditArea" << "-120" << Negative;
        // Natural ventilation shows the volume and the air changes.
        QTest::newRow("volume") << "natural" << 2 << "DBEdit6" << "-1" << Negative;
        QTest::newRow("air changes") << "natural" << 2 << "DBEditAirChanges" << "-0,5" << Negative;
        // Heat recovery accepts 0 to 100, so 120 is refused with the range text.
        QTest::newRow("heat recovery") << "main" << 2 << "DBEditHeatEx" << "120" << "mellan 0 och 100";
        QTest::newRow("perimeter") << "main" << 1 << "DBEditPerimeter1" << "-40" << Negative;
        QTest::newRow("foundation wall") << "main" << 1 << "DBEditWallThickness1" << "-300" << Negative;
        QTest::newRow("window area") << "window" << 0 << "DBEditArea" << "-2" << Negative;
        QTest::newRow("window U") << "window" << 0 << "DBEditUValue" << "-1" << Negative;
        QTest::newRow("g above 1") << "window" << 0 << "DBEditGValue" << "1,5" << "mellan 0 och 1";
        QTest::newRow("shading above 100") << "window" << 0 << "DBEditShading" << "120" << "mellan 0 och 100";
        // The frame share is a range field, so even a negative value gets the range text rather
        // than the negative one.
        QTest::newRow("frame below 0") << "window" << 0 << "DBEditFrame" << "-5" << "mellan 0 och 100";
        QTest::newRow("door U") << "door" << 0 << "DBEditUValue" << "-1" << Negative;
    }
    void ImpossibleValuesAreRefusedWhereTheyAreTyped() {
        QFETCH(QString, Where);
        QFETCH(int, Tab);
        QFETCH(QString, Field);
        QFETCH(QString, Typed);
        QFETCH(QString, Why);
        TGuiApp A;
        TDBEdit* Edit = nullptr;
        if (Where == QLatin1String("main") || Where == QLatin1String("natural")) {
            A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(Tab);
            if (Where == QLatin1String("natural")) {
                Choose(A.Find<QComboBox>("ComboBoxVentType"), 0);
            }
            // toLatin1() makes a temporary QByteArray that lives until the end of the full
            // expression, so constData() stays valid for the whole Find call.
            Edit = A.Find<TDBEdit>(Field.toLatin1().constData());
        } else {
            const bool Window = Where == QLatin1String("window");
            Click(A.Find<QToolButton>(Window ? "IBEAntialiasButtonNewWindow" : "IBEAntialiasButtonNewDoor"));
            QDialog* E = Window ? static_cast<QDialog*>(A.App.Dialogs().WindowEdit) : A.App.Dialogs().DoorEdit;
            QVERIFY(E->isVisible());
            Edit = In<TDBEdit>(E, Field.toLatin1().constData());
        }
        // The text from before the typing is kept, because a refused value must be replaced by the
        // stored value again.
        const QString Before = Edit->text();
        TMessageBox::ClearShown();
        TypeInto(Edit, Typed);
        QCOMPARE(TMessageBox::Shown().size(), 1);
        // QVERIFY2 prints the shown message if it lacks the expected reason.
        QVERIFY2(TMessageBox::Shown().first().contains(Why), qPrintable(TMessageBox::Shown().first()));
        QCOMPARE(Edit->text(), Before);
        // A possible value of the same field is taken.
        TMessageBox::ClearShown();
        // 0.5 lies inside every range in the table (0 to 1, 0 to 100, not negative), so no row
        // should produce a message.
        TypeInto(Edit, QStringLiteral("0,5"));
        QCOMPARE(TMessageBox::Shown(), QStringList());
        // The accepted value is shown back formatted with the default QLocale.
        QCOMPARE(Edit->text(), QLocale().toString(0.5));
    }

    // Rows sit on either side of the 45-character limit.
    void NamesOfFortyFiveCharactersPassAndLongerOnesAreRefused_data() {
        QTest::addColumn<int>("Length");
        QTest::addColumn<bool>("Accepted");
        QTest::newRow("45") << 45 << true;
        QTest::newRow("46") << 46 << false;
    }
    void NamesOfFortyFiveCharactersPassAndLongerOnesAreRefused() {
        QFETCH(int, Length);
        QFETCH(bool, Accepted);
        TGuiApp A;
        auto* E = NewConstruction(A, "IBEAntialiasButtonNewRoof");
        // Letters beyond ASCII count as one character each.
        const QString Name = QString(Length, QChar(0x00E5));
        // The name is set on the line edit directly, not typed key by key.
        In<QLineEdit>(E, "EditName")->setText(Name);
        TMessageBox::ClearShown();
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        // Accepted means the editor closed, no message was shown, and the roof table's current ID
        // is the long name. Refused means the editor stays open with a message, and that ID
        // differs.
        QCOMPARE(E->isVisible(), !Accepted);
        QCOMPARE(TMessageBox::Shown().isEmpty(), Accepted);
        QCOMPARE(Text(A.Data().TableRoofs(), "ID") == Name, Accepted);
        E->hide();
    }

    // Kind travels as an int because the kind enum is not a registered test data type. Rse and Rsi
    // are the outside and inside surface resistances.
    void EachKindIsComputedWithItsSurfaceResistances_data() {
        QTest::addColumn<int>("Kind");
        QTest::addColumn<QString>("NewButton");
        QTest::addColumn<double>("Rse");
        QTest::addColumn<double>("Rsi");
        // Outer walls and roofs face outside air, 0.04, on one side and room air, 0.13, on the
        // other. Inner walls and intermediate floors have room air on both sides.
        QTest::newRow("outer wall") << int(ckOuterWall) << "IBEAntialiasButtonNewOuterWall" << 0.04 << 0.13;
        QTest::newRow("inner wall") << int(ckInnerWall) << "IBEAntialiasButtonNewInnerWall" << 0.13 << 0.13;
        QTest::newRow("roof") << int(ckRoof) << "IBEAntialiasButtonNewRoof" << 0.04 << 0.13;
        QTest::newRow("intermediate floor") << int(ckInnerRoof) << "IBEAntialiasButtonNewInnerRoof" << 0.13 << 0.13;
        // The default building's foundation is a slab on the ground: room
        // air above, the ground below.
        QTest::newRow("ground slab") << int(ckGroundSlab) << "IBEAntialiasButtonNewSlabSlab1" << 0.0 << 0.17;
    }
    void EachKindIsComputedWithItsSurfaceResistances() {
        QFETCH(int, Kind);
        QFETCH(QString, NewButton);
        QFETCH(double, Rse);
        QFETCH(double, Rsi);
        TGuiApp A;
        auto* E = NewConstruction(A, NewButton.toLatin1().constData());
        // The thickness is locked to no layer: empty list, disabled edit.
        QVERIFY(!In<TDBEdit>(E, "DBEditThickness")->isEnabled());
        AddMaterial(E, 0);
        // Once one layer exists, the thickness edit becomes enabled and applies to that layer.
        QVERIFY(In<TDBEdit>(E, "DBEditThickness")->isEnabled());
        TypeInto(In<TDBEdit>(E, "DBEditThickness"), QStringLiteral("100"));
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        QVERIFY(!E->isVisible());
        // LayerView and ComponentView pick the kind's own layer and construction datasets, read at
        // their current records.
        TDataset& L = A.Data().LayerView(Kind);
        const double Lambda = L.FieldByName("THERMCOND").AsFloat();
        QCOMPARE(L.FieldByName("DEPTH").AsFloat(), 100.0);
        // The 100 typed is stored as DEPTH 100, and the formula uses 0.1, so depth is in
        // millimetres. Example: an outer wall with a conductivity of 0.04 gives 0.1/0.04 = 2.5, so
        // U = 1/(0.04+0.13+2.5) ≈ 0.3745.
        const double Expected = 1.0 / (Rse + Rsi + 0.1 / Lambda);
        const double U = A.Data().ComponentView(Kind).FieldByName("UVALUE").AsFloat();
        // The tolerance is relative, a billionth of the expected value. The failure text prints
        // both values.
        QVERIFY2(std::fabs(U - Expected) < 1e-9 * Expected, qPrintable(QStringLiteral("%1 against %2").arg(U).arg(Expected)));
    }

    // The same archived outer wall is taken three times. The first copy keeps the archive name,
    // and each later copy gets the next free number in parentheses.
    void ArchivedConstructionsComeInUnderFreeNames() {
        TGuiApp A;
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(0);
        auto* Archive = A.App.Dialogs().LayeredSelect;
        auto* Editor = A.App.Dialogs().LayeredEdit;
        // The name is that of the archive's current construction.
        TDataset& Archived = A.App.PreDefData().ArchiveViews(ckOuterWall).Components;
        const QString Name = QString::fromStdString(Archived.FieldByName("ID").AsString());
        const QStringList Expected = {Name, Name + QStringLiteral(" (1)"), Name + QStringLiteral(" (2)")};
        for (const QString& Want : Expected) {
            Click(A.Find<QToolButton>("IBEAntialiasButtonSelectOuterWall"));
            QVERIFY(Archive->isVisible());
            // Typing the name, in other letter case, into the archive's name field is enough to
            // close the archive and open the layered editor in outer-wall mode.
            TypeInto(In<QLineEdit>(Archive, "EditName"), Name.toUpper());
            QVERIFY(!Archive->isVisible());
            QVERIFY(Editor->isVisible());
            QCOMPARE(Editor->ComponentMode(), int(ckOuterWall));
            QCOMPARE(In<QLineEdit>(Editor, "EditName")->text(), Want);
            Click(In<QPushButton>(Editor, "IBEAntialiasButtonOk"));
            QCOMPARE(Text(A.Data().TableOuterWalls(), "ID"), Want);
        }
        QCOMPARE(A.Data().TableOuterWalls().RecordCount(), 3);
        // A name the archive does not hold.
        TMessageBox::ClearShown();
        Click(A.Find<QToolButton>("IBEAntialiasButtonSelectOuterWall"));
        TypeInto(In<QLineEdit>(Archive, "EditName"), QStringLiteral("Finns inte"));
        // An unknown name brings up the archive's first text with the name in quotes. The archive
        // stays open, and Cancel stores nothing, so the count stays at 3.
        QCOMPARE(TMessageBox::Shown(), QStringList{Archive->Messages.at(0) + QStringLiteral(" \"Finns inte\"")});
        QVERIFY(Archive->isVisible());
        Click(In<QPushButton>(Archive, "IBEAntialiasButtonCancel"));
        QCOMPARE(A.Data().TableOuterWalls().RecordCount(), 3);
    }

    void ArchivingUnderATakenNameAsksBeforeOverwriting_data() {
        QTest::addColumn<int>("Answer"); // 0 cancel the name, 1 No, 2 Yes
        QTest::newRow("cancel") << 0;
        QTest::newRow("no") << 1;
        QTest::newRow("yes") << 2;
    }
    // A new outer wall with one layer is archived with Save under the name of the archive's
    // current construction.
    void ArchivingUnderATakenNameAsksBeforeOverwriting() {
        QFETCH(int, Answer);
        TGuiApp A;
        TDataModulePreDefData& P = A.App.PreDefData();
        TDataset& Archived = P.ArchiveViews(ckOuterWall).Components;
        const std::string Taken = Archived.FieldByName("ID").AsString();
        // The layer count of the archive's layer view is read before the save, for comparison
        // afterwards.
        const int ArchivedLayers = P.ArchiveViews(ckOuterWall).Layers.RecordCount();
        auto* E = NewConstruction(A, "IBEAntialiasButtonNewOuterWall");
        AddMaterial(E, 0);
        TMessageBox::ClearShown();
        // SetNextText presets the text entered at the name prompt, and nullopt cancels the prompt.
        // SetNextAnswer presets the reply to the overwrite question.
        TMessageBox::SetNextText(Answer == 0 ? std::nullopt : std::optional<QString>(QString::fromStdString(Taken)));
        TMessageBox::SetNextAnswer(Answer == 2 ? TMessageBox::Yes : TMessageBox::No);
        Click(In<QPushButton>(E, "IBEAntialiasButtonSave"));
        // A cancelled prompt shows only the prompt. Otherwise the overwrite question follows as a
        // second message.
        QCOMPARE(TMessageBox::Shown().size(), Answer == 0 ? 1 : 2);
        // The view is refreshed so that it sees rows the save wrote.
        Archived.Refresh();
        QVERIFY(Archived.Locate({"ID"}, {Taken}));
        const int Now = P.ArchiveViews(ckOuterWall).Layers.RecordCount();
        // With Yes the layer view holds the single layer of the new wall. With No or Cancel it
        // keeps the count read before the save.
        QCOMPARE(Now, Answer == 2 ? 1 : ArchivedLayers);
        E->hide();
    }

    // Default and Villa Solsidan are both stored, and Villa Solsidan is the open building.
    void TheFileHandlerOpensByNameAndAsksBeforeDroppingChanges() {
        TGuiApp A;
        A.Data().NewBuilding();
        QVERIFY(A.Data().SaveBuildingAs("Villa Solsidan"));
        auto& H = A.App.FileHandler();
        Click(A.Find<QToolButton>("IBEAntialiasButtonOpen"));
        QVERIFY(H.isVisible());
        auto* List = In<QListWidget>(&H, "ListBoxBuildings");
        // The list holds only Default: the open building is not offered.
        QCOMPARE(List->count(), 1);
        QCOMPARE(List->item(0)->text(), QStringLiteral("Default"));
        H.reject();
        // Unsaved changes: the question, and No discards them.
        TypeInto(A.Find<TDBEdit>("DBEditTemp"), QStringLiteral("17"));
        Click(A.Find<QToolButton>("IBEAntialiasButtonOpen"));
        TMessageBox::ClearShown();
        TMessageBox::SetNextAnswer(TMessageBox::No);
        // The name is found in any letter case. The question names the open building and ends with
        // a question mark, and No opens Default without storing 17.
        TypeInto(In<QLineEdit>(&H, "EditName"), QStringLiteral("dEfAuLt"));
        QCOMPARE(TMessageBox::Shown(), QStringList{H.Messages.at(2) + QStringLiteral(" \"Villa Solsidan\"?")});
        QVERIFY(!H.isVisible());
        QCOMPARE(A.Buildings().FieldByName("ID").AsString(), std::string("Default"));
        A.Data().OpenBuilding("Villa Solsidan");
        // Reopened, Villa Solsidan still has 21, so the typed 17 was discarded.
        QCOMPARE(A.Buildings().FieldByName("TEMPERATURE").AsFloat(), 21.0);
        // Save as: another building's name in other case is taken, the own name is not.
        Click(A.Find<QToolButton>("IBEAntialiasButtonOpen"));
        H.reject();
        A.Main().SaveCalcAsClick();
        TMessageBox::ClearShown();
        // The save-as dialog refuses another building's name in any case with its first text and
        // stays open.
        TypeInto(In<QLineEdit>(&H, "EditName"), QStringLiteral("DEFAULT"));
        QCOMPARE(TMessageBox::Shown(), QStringList{H.Messages.at(0)});
        QVERIFY(H.isVisible());
        TypeInto(In<QLineEdit>(&H, "EditName"), QString());
        QCOMPARE(TMessageBox::Shown().size(), 2); // an empty name is refused too
        // Saving under the open building's own name is accepted with no further message, and the
        // dialog closes.
        TypeInto(In<QLineEdit>(&H, "EditName"), QStringLiteral("Villa Solsidan"));
        QVERIFY(!H.isVisible());
        QCOMPARE(TMessageBox::Shown().size(), 2);
    }

    void ABuildingThatCannotBeOpenedIsNamedAndTheDefaultComesBack() {
        TGuiApp A([](TDatabase& Db) {
            // A building without its months and foundation.
            Db.ExecScript("CREATE TEMP TABLE Copy AS SELECT * FROM Buildings WHERE ID = 'Default';"
                          "UPDATE Copy SET ID = 'Trasig'; INSERT INTO Buildings SELECT * FROM Copy;");
        });
        // Trasig has a Buildings row copied from Default but no rows of its own in any other
        // table.
        auto& H = A.App.FileHandler();
        Click(A.Find<QToolButton>("IBEAntialiasButtonOpen"));
        TMessageBox::ClearShown();
        TypeInto(In<QLineEdit>(&H, "EditName"), QStringLiteral("Trasig"));
        // Opening it fails with one message that names it in quotes. Default is then the open
        // building, and the main window stays shown.
        QCOMPARE(TMessageBox::Shown().size(), 1);
        QVERIFY(TMessageBox::Shown().first().contains(QStringLiteral("\"Trasig\"")));
        QVERIFY(!H.isVisible());
        QCOMPARE(A.Buildings().FieldByName("ID").AsString(), std::string("Default"));
        QVERIFY(A.Main().isVisible());
    }

    // The building is made in the windows, saved, reopened and checked, then recalculated on a
    // copy by the command-line tool. Both copies must hold the same stored rows.
    void AWholeBuildingMadeInTheWindowsCalculatesAsTheCommandLineDoes() {
        TGuiApp A;
        Click(A.Find<QToolButton>("IBEAntialiasButtonNew"));
        // An outer wall of three archived materials.
        auto* E = NewConstruction(A, "IBEAntialiasButtonNewOuterWall");
        // Three materials give the wall three layers, which are checked after reopening.
        for (int Row : {2, 5, 8}) {
            AddMaterial(E, Row);
        }
        // "110,5" is typed with a decimal comma and is stored as 110.5.
        TypeInto(In<TDBEdit>(E, "DBEditArea"), QStringLiteral("110,5"));
        In<QLineEdit>(E, "EditName")->setText(QStringLiteral("Yttervägg norr"));
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        QVERIFY(!E->isVisible());
        // A roof taken from the archive.
        Click(A.Find<QToolButton>("IBEAntialiasButtonSelectRoof"));
        auto* Archive = A.App.Dialogs().LayeredSelect;
        // Row 1 of the archive is chosen, and Open loads it into the same layered editor E.
        ClickRow(In<TDBGrid>(Archive, "DBGridComponent"), 1);
        Click(In<QPushButton>(Archive, "IBEAntialiasButtonOpen"));
        QVERIFY(!Archive->isVisible());
        QVERIFY(E->isVisible());
        TypeInto(In<TDBEdit>(E, "DBEditArea"), QStringLiteral("95"));
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        // A window facing south and a door.
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewWindow"));
        auto* W = A.App.Dialogs().WindowEdit;
        TypeInto(In<TDBEdit>(W, "DBEditArea"), QStringLiteral("12"));
        // The U value is typed with a decimal point and the g value with a comma.
        TypeInto(In<TDBEdit>(W, "DBEditUValue"), QStringLiteral("1.1"));
        TypeInto(In<TDBEdit>(W, "DBEditGValue"), QStringLiteral("0,5"));
        // Direction index 1 is stored as DIRECTION 1.
        Choose(In<QComboBox>(W, "ComboBoxDirection"), 1);
        Click(In<QPushButton>(W, "IBEAntialiasButtonOk"));
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewDoor"));
        auto* Dr = A.App.Dialogs().DoorEdit;
        TypeInto(In<TDBEdit>(Dr, "DBEditArea"), QStringLiteral("2,1"));
        TypeInto(In<TDBEdit>(Dr, "DBEditUValue"), QStringLiteral("1.2"));
        Click(In<QPushButton>(Dr, "IBEAntialiasButtonOk"));
        // Foundation: vertical edge insulation, perimeter, a slab.
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(1);
        // The template's slab goes with the old kind: say yes to the question.
        TMessageBox::SetNextAnswer(TMessageBox::Yes);
        Choose(A.Find<QComboBox>("ComboBoxGroundType"), SlabVerticalInsulation);
        // The log is cleared after the question about the slab, so the check after Calc sees only
        // messages from later steps.
        TMessageBox::ClearShown();
        // Controls ending in 3 belong to the foundation page of this kind.
        TypeInto(A.Find<TDBEdit>("DBEditPerimeter3"), QStringLiteral("44"));
        TypeInto(A.Find<TDBEdit>("DBEditInsuThickness3"), QStringLiteral("100"));
        TypeInto(A.Find<TDBEdit>("DBEditInsuDepth3"), QStringLiteral("600"));
        TypeInto(A.Find<TDBEdit>("DBEditWallCond3"), QStringLiteral("0,036"));
        Click(A.Find<QToolButton>("IBEAntialiasButtonSelectSlabSlab3"));
        QVERIFY(Archive->isVisible());
        // The archive opens filtered to ground slabs.
        QCOMPARE(Archive->ComponentMode(), int(ckGroundSlab));
        // A row chosen and Enter pressed on the list opens it.
        ClickRow(In<TDBGrid>(Archive, "DBGridComponent"), 0);
        QTest::keyClick(In<TDBGrid>(Archive, "DBGridComponent"), Qt::Key_Return);
        // If the editor did not open, the failure prints every shown message.
        QVERIFY2(E->isVisible(), qPrintable(TMessageBox::Shown().join('|')));
        QCOMPARE(E->ComponentMode(), int(ckGroundSlab));
        TypeInto(In<TDBEdit>(E, "DBEditArea"), QStringLiteral("120"));
        Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
        Click(A.Find<QToolButton>("IBEAntialiasButtonCalc"));
        // None of the typing, the slab selection or the calculation produced a message.
        QCOMPARE(TMessageBox::Shown(), QStringList());
        QVERIFY(A.Data().IsCalculated());
        Click(A.Find<QToolButton>("IBEAntialiasButtonSave"));
        // Save opens the file handler, and typing the name stores the building under it. The
        // result is Testhus as current ID and no unsaved changes.
        TypeInto(In<QLineEdit>(&A.App.FileHandler(), "EditName"), QStringLiteral("Testhus"));
        QCOMPARE(Text(A.Buildings(), "ID"), QStringLiteral("Testhus"));
        QVERIFY(!A.Data().IsModified());

        // Reopened, every value is there.
        A.Data().OpenBuilding("Default");
        Click(A.Find<QToolButton>("IBEAntialiasButtonOpen"));
        TypeInto(In<QLineEdit>(&A.App.FileHandler(), "EditName"), QStringLiteral("testhus"));
        QCOMPARE(Text(A.Buildings(), "ID"), QStringLiteral("Testhus"));
        // The calculated state is restored with the building.
        QVERIFY(A.Data().IsCalculated());
        TDataset& Walls = A.Data().TableOuterWalls();
        QCOMPARE(Text(Walls, "ID"), QStringLiteral("Yttervägg norr"));
        QCOMPARE(Walls.FieldByName("AREA").AsFloat(), 110.5);
        QCOMPARE(A.Data().TableOuterWallLayers().RecordCount(), 3);
        QCOMPARE(A.Data().TableRoofs().FieldByName("AREA").AsFloat(), 95.0);
        QCOMPARE(A.Data().TableWindows().FieldByName("DIRECTION").AsInteger(), 1);
        QCOMPARE(A.Data().TableWindows().FieldByName("GVALUE").AsFloat(), 0.5);
        QCOMPARE(A.Data().TableDoors().FieldByName("AREA").AsFloat(), 2.1);
        QCOMPARE(Text(A.Data().TableGrounds(), "TYPE"), QStringLiteral("SlabVerticalInsulation"));
        QCOMPARE(A.Data().TableGrounds().FieldByName("PERIMETER").AsFloat(), 44.0);
        QCOMPARE(A.Data().TableGroundSlabs().FieldByName("AREA").AsFloat(), 120.0);
        // The bound edit shows the reopened perimeter.
        QCOMPARE(A.Find<TDBEdit>("DBEditPerimeter3")->text(), QStringLiteral("44"));

        // The command-line tool calculates a copy to the same stored rows.
        const std::string Copy = (A.Folder.Root / "copy.s3db").string();
        // SQLite's VACUUM INTO writes a full copy of the database to a new file. The path is
        // placed between single quotes inside the SQL text.
        A.Data().Database().Exec("VACUUM INTO '" + Copy + "'");
        // Stored is read from the file the application wrote, before the tool recalculates
        // anything.
        const nlohmann::json Stored = Show(A.Folder.Database(), "Testhus");
        std::ostringstream Out, Err;
        QCOMPARE(cli::Main({"--db", Copy, "calc", "Testhus"}, Out, Err), 0);
        const nlohmann::json Again = Show(Copy, "Testhus");
        // A positive heat use makes sure the compared results are not two empty or zero
        // calculations.
        QVERIFY(Stored["Buildings"]["HEATUSAGE"].get<double>() > 0);
        for (const char* Part : {"Buildings", "Months", "LayeredComponents", "Layers", "Windows", "Doors", "Grounds"}) {
            // Each section is compared as a whole JSON value, and the failure names the section.
            QVERIFY2(Stored[Part] == Again[Part], Part);
        }
    }
};

} // namespace

int main(int Argc, char** Argv) {
    TBVApplication App(Argc, Argv);
    // Test mode is switched on before any slot runs. The slots read shown messages through Shown
    // and preset answers and texts for the questions.
    TMessageBox::SetTestMode(true);
    TestEditors T;
    // qExec runs the slots in declaration order. It returns zero only if every test passed.
    return QTest::qExec(&T, Argc, Argv);
}

#include "test_Editors.moc"
