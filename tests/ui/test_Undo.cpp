// Undo and redo through the Edit menu and its keys, and the editors' Cancel:
// what comes back is every row the action touched, results included, and
// the building's calculated and changed state with them.
#include "GuiTestSupport.h"

#include "ui/UndoCommands.h"
#include "ui/UnitDoorEdit.h"
#include "ui/UnitOuterWallEdit.h"
#include "ui/UnitWindowEdit.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DBTableModel.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

using namespace bvtest;

namespace {

// Checks undo, redo and the editors' Cancel on a full main window in TGuiApp. Each test makes
// changes by clicks, keys or data module calls, takes a snapshot of the building with Rows before
// and after, then undoes and redoes through the Edit menu or its shortcuts. It then compares the
// snapshots, the widgets and the modified and calculated flags. Pick reaches an action as a user
// does, emitting the menu's aboutToShow first; the tests emit it themselves before reading an
// action's text. SavedCalculatedBuilding gives the unchanged, calculated start some tests need.
void Click(QWidget* W) { QTest::mouseClick(W, Qt::LeftButton); }

// Finds a child of the given dialog by name through TGuiApp::FindIn.
template <class T> T* In(QWidget* Dialog, const char* Name) { return TGuiApp::FindIn<T>(Dialog, Name); }

// Every row of the current building, every column, as one text.
std::string Rows(TGuiApp& A) {
    // Rows are fetched with their rowid, so a restored row compares equal only if it comes back
    // under the same rowid.
    TDatabase& Db = A.Data().Database();
    const std::string ID = A.Buildings().FieldByName("ID").AsString();
    std::string S;
    for (const char* T : {"Buildings", "LayeredComponents", "Layers", "Windows", "Doors", "Grounds", "Months"}) {
        // Buildings is keyed by its ID; every other table names its building in BUILDING.
        const std::string Key = std::string(T) == "Buildings" ? "ID" : "BUILDING";
        // Ordered by rowid so two snapshots of the same rows give the same text.
        TStatement St = Db.Prepare(std::string("SELECT rowid, * FROM ") + T + " WHERE " + Key + " = ? ORDER BY rowid");
        St.Bind(1, ID);
        S += std::string(T) + ":";
        while (St.Step()) {
            for (int C = 0; C < St.ColumnCount(); ++C) {
                const TValue V = St.Column(C);
                if (const auto* I = std::get_if<int64_t>(&V)) {
                    S += std::to_string(*I);
                } else if (const auto* D = std::get_if<double>(&V)) {
                    // Seventeen significant digits show any change in a stored double; 0.1, for
                    // example, prints as 0.10000000000000001.
                    S += QString::number(*D, 'g', 17).toStdString();
                } else if (const auto* Text = std::get_if<std::string>(&V)) {
                    S += *Text;
                } else if (std::holds_alternative<TBlob>(V)) {
                    // A blob is compared by its size only.
                    S += "<blob " + std::to_string(std::get<TBlob>(V).size()) + ">";
                } else {
                    S += "NULL";
                }
                S += ',';
            }
            S += '\n';
        }
    }
    return S;
}

// Both actions belong to the main window's undo commands, which the tests also ask for list texts.
QAction* UndoAction(TGuiApp& A) { return A.Main().UndoCommands()->UndoAction(); }
QAction* RedoAction(TGuiApp& A) { return A.Main().UndoCommands()->RedoAction(); }

// The Edit menu's item, as a user picks it.
void Pick(TGuiApp& A, QAction* Action) {
    // The action must be on the Edit menu, not merely exist, since the test stands for a user's
    // pick.
    auto* Menu = A.Main().menuBar()->findChild<QMenu*>(QStringLiteral("MenuEdit"));
    QVERIFY(Menu != nullptr);
    QVERIFY(Menu->actions().contains(Action));
    // Opening the menu is what updates the actions, so the signal comes before the enabled check.
    emit Menu->aboutToShow();
    QVERIFY(Action->isEnabled());
    Action->trigger();
}

// A construction of the kind taken from the archive (with its layers), with an area.
void AddConstruction(TGuiApp& A, int Kind, double Area) {
    // The archive item brings its layers; AREA is then set in the kind's view with an Edit and
    // Post.
    A.Data().TakeComponentFromArchive(Kind);
    TDataset& C = A.Data().ComponentView(Kind);
    C.Edit();
    C.FieldByName("AREA").SetFloat(Area);
    C.Post();
}

// The building with two constructions and a window and a door, calculated
// and saved: unchanged and calculated.
void SavedCalculatedBuilding(TGuiApp& A) {
    AddConstruction(A, ckOuterWall, 120);
    AddConstruction(A, ckRoof, 100);
    A.Data().TakeWindowFromArchive();
    A.Data().TakeDoorFromArchive();
    // The calculation and the save make the state that Escape and an unchanged editor must keep:
    // calculated and unmodified.
    QVERIFY(A.Data().CalculateBuilding());
    A.Data().SaveBuilding();
    QVERIFY(A.Data().IsCalculated());
    QVERIFY(!A.Data().IsModified());
}

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void AFieldEditIsUndoneAndRedoneWithItsChangedState() {
        TGuiApp A;
        // At the start there is nothing to undo, and the text carries no step name.
        QVERIFY(!UndoAction(A)->isEnabled());
        QCOMPARE(UndoAction(A)->text(), QStringLiteral("Ångra"));
        QVERIFY(!A.Data().IsModified());
        const std::string Before = Rows(A);
        auto* Area = A.Find<TDBEdit>("DBEditArea");
        const QString Shown = Area->text();
        TypeInto(Area, QStringLiteral("234"));
        QCOMPARE(A.Buildings().FieldByName("AREA").AsFloat(), 234.0);
        const std::string After = Rows(A);
        QVERIFY(A.Data().IsModified());
        // The action text names the step only after the menu has been opened.
        emit A.Main().menuBar()->findChild<QMenu*>(QStringLiteral("MenuEdit"))->aboutToShow();
        QCOMPARE(UndoAction(A)->text(), QStringLiteral("Ångra: ändring av Byggnaden"));

        // Ctrl+Z where no input has the focus.
        A.Find<QTabWidget>("PageControlMain")->setFocus();
        QTest::keyClick(&A.Main(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Rows(A), Before);
        QCOMPARE(Area->text(), Shown);
        QVERIFY(!A.Data().IsModified()); // back at the saved state
        QVERIFY(!UndoAction(A)->isEnabled());
        QCOMPARE(RedoAction(A)->text(), QStringLiteral("Gör om: ändring av Byggnaden"));

        // Both redo keys.
        for (const QKeySequence& Keys : RedoAction(A)->shortcuts()) {
            QTest::keySequence(&A.Main(), Keys);
            QCOMPARE(Rows(A), After);
            QCOMPARE(Area->text(), QStringLiteral("234"));
            QVERIFY(A.Data().IsModified());
            Pick(A, UndoAction(A));
            QCOMPARE(Rows(A), Before);
        }
        // Two shortcuts, so the loop above ran twice.
        QCOMPARE(RedoAction(A)->shortcuts().size(), 2);
    }

    void ADeletedConstructionComesBackWithItsLayers() {
        TGuiApp A;
        AddConstruction(A, ckOuterWall, 80);
        const int Layers = A.Data().TableOuterWallLayers().RecordCount();
        // More than one layer, so the undo must bring back a set of child rows.
        QVERIFY(Layers > 1);
        const std::string Name = A.Data().TableOuterWalls().FieldByName("ID").AsString();
        const std::string Before = Rows(A);
        auto* Grid = A.Find<TDBGrid>("DBGridOuterWalls");
        Click(A.Find<QToolButton>("IBEAntialiasButtonDeleteOuterWall"));
        QCOMPARE(Grid->model()->rowCount(), 0);
        const std::string After = Rows(A);
        emit A.Main().menuBar()->findChild<QMenu*>(QStringLiteral("MenuEdit"))->aboutToShow();
        // The undo text names the deleted construction by its ID.
        QCOMPARE(UndoAction(A)->text(), QStringLiteral("Ångra: borttagning av %1").arg(QString::fromStdString(Name)));

        Pick(A, UndoAction(A));
        // Equal snapshots mean the wall and its layers came back with their rowids and values.
        QCOMPARE(Rows(A), Before);
        QCOMPARE(Grid->model()->rowCount(), 1);
        QCOMPARE(A.Data().TableOuterWalls().FieldByName("ID").AsString(), Name);
        QCOMPARE(A.Data().TableOuterWallLayers().RecordCount(), Layers);

        Pick(A, RedoAction(A));
        QCOMPARE(Rows(A), After);
        QCOMPARE(Grid->model()->rowCount(), 0);
    }

    void AFoundationKindChangeIsUndoneWithItsConstructionsAndDimensions() {
        TGuiApp A;
        // The foundation tab.
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(1);
        auto* Kinds = A.Find<QComboBox>("ComboBoxGroundType");
        auto* Pages = A.Find<QStackedWidget>("PageControlGrounds");
        Click(A.Find<QToolButton>("IBEAntialiasButtonNewSlabSlab1"));
        // Return closes the editor of the new slab construction with OK.
        QTest::keyClick(A.App.Dialogs().LayeredEdit, Qt::Key_Return); // the editor of the new construction
        QVERIFY(!A.App.Dialogs().LayeredEdit->isVisible());
        const std::string Before = Rows(A);
        const int Slab = Kinds->currentIndex();
        // Any kind but the slab's: 1 if the slab is at index 0, otherwise 0.
        const int Other = Slab == 0 ? 1 : 0;

        // Changing the kind asks first; Yes lets it remove the slab's constructions.
        TMessageBox::SetNextAnswer(TMessageBox::Yes);
        Choose(Kinds, Other);
        // The stacked pages follow the combo box index.
        QCOMPARE(Pages->currentIndex(), Other);
        QCOMPARE(A.Data().TableGroundSlabs().RecordCount(), 0);
        const std::string After = Rows(A);
        emit A.Main().menuBar()->findChild<QMenu*>(QStringLiteral("MenuEdit"))->aboutToShow();
        QCOMPARE(UndoAction(A)->text(), QStringLiteral("Ångra: byte av grundtyp"));

        Pick(A, UndoAction(A));
        QCOMPARE(Rows(A), Before);
        // The undo gives back both the combo box and the page, not only the rows.
        QCOMPARE(Kinds->currentIndex(), Slab);
        QCOMPARE(Pages->currentIndex(), Slab);
        QCOMPARE(A.Find<TDBGrid>("DBGridSlab1")->model()->rowCount(), 1);

        Pick(A, RedoAction(A));
        QCOMPARE(Rows(A), After);
        QCOMPARE(Kinds->currentIndex(), Other);
    }

    void ACalculationIsUndoneWithItsResultsAndCalculatedState() {
        TGuiApp A;
        AddConstruction(A, ckOuterWall, 120);
        AddConstruction(A, ckRoof, 100);
        // The area is set so the building can be calculated; until then it stays uncalculated.
        TypeInto(A.Find<TDBEdit>("DBEditArea"), QStringLiteral("150"));
        QVERIFY(!A.Data().IsCalculated());
        const std::string Before = Rows(A);
        Click(A.Find<QToolButton>("IBEAntialiasButtonCalc"));
        QVERIFY(A.Data().IsCalculated());
        // Kept to check that redo gives back the very same result.
        const double Heat = A.Buildings().FieldByName("HEATUSAGE").AsFloat();
        QVERIFY(Heat > 0);
        const std::string After = Rows(A);
        emit A.Main().menuBar()->findChild<QMenu*>(QStringLiteral("MenuEdit"))->aboutToShow();
        QCOMPARE(UndoAction(A)->text(), QStringLiteral("Ångra: beräkning"));

        Pick(A, UndoAction(A));
        QCOMPARE(Rows(A), Before);
        QVERIFY(!A.Data().IsCalculated());
        // The label that tells the building is not calculated shows again.
        QVERIFY(A.Find<QLabel>("LabelNotCalculated")->isVisible());
        QVERIFY(A.Buildings().FieldByName("HEATUSAGE").AsFloat() != Heat);

        Pick(A, RedoAction(A));
        QCOMPARE(Rows(A), After);
        QVERIFY(A.Data().IsCalculated());
        QVERIFY(A.Find<QLabel>("LabelCalculated")->isVisible());
        QCOMPARE(A.Buildings().FieldByName("HEATUSAGE").AsFloat(), Heat);

        // An edit after the calculation, taken back: the results are
        // current again.
        TypeInto(A.Find<TDBEdit>("DBEditArea"), QStringLiteral("151"));
        // Any edit marks the results as out of date.
        QVERIFY(!A.Data().IsCalculated());
        Pick(A, UndoAction(A));
        // Undoing the edit makes the stored results current again, so the building counts as
        // calculated.
        QVERIFY(A.Data().IsCalculated());
        QCOMPARE(Rows(A), After);
    }

    void AnUndoOfRowsChangedElsewhereIsRefusedAndWritesNothing() {
        TGuiApp A;
        AddConstruction(A, ckOuterWall, 80);
        TypeInto(A.Find<TDBEdit>("DBEditArea"), QStringLiteral("300"));
        {
            // The material manager's connection, say, changes the same row.
            auto Other = TDatabase::Open(A.Folder.Database());
            Other->Exec("UPDATE Buildings SET AREA = 310 WHERE ID = 'Default'");
        }
        // The module rereads, so the building now holds 310 while the undo step still expects 300.
        A.Data().RefreshAllData();
        const std::string Now = Rows(A);
        TMessageBox::ClearShown();
        Pick(A, UndoAction(A));
        // The only message is the refusal text.
        QCOMPARE(TMessageBox::Shown(),
                 QStringList{A.Main().UndoCommands()->ListText(TUndoCommands::txUndoRefused)});
        // Nothing is written: the rows are exactly as the other connection left them.
        QCOMPARE(Rows(A), Now);
        QCOMPARE(A.Buildings().FieldByName("AREA").AsFloat(), 310.0);
        // The history is gone: the construction is not taken away either.
        QVERIFY(!UndoAction(A)->isEnabled());
        QVERIFY(!RedoAction(A)->isEnabled());
        QCOMPARE(A.Data().TableOuterWalls().RecordCount(), 1);
    }

    void OpenNewAndSaveAsStartANewHistory() {
        TGuiApp A;
        TypeInto(A.Find<TDBEdit>("DBEditArea"), QStringLiteral("300"));
        QVERIFY(UndoAction(A)->isEnabled());
        // Save as starts a new history.
        QVERIFY(A.Data().SaveBuildingAs("Radhus"));
        QVERIFY(!UndoAction(A)->isEnabled());
        TypeInto(A.Find<TDBEdit>("DBEditArea"), QStringLiteral("301"));
        QVERIFY(UndoAction(A)->isEnabled());
        // New starts a new history.
        A.Data().NewBuilding();
        QVERIFY(!UndoAction(A)->isEnabled());
        TypeInto(A.Find<TDBEdit>("DBEditArea"), QStringLiteral("302"));
        // Opening starts a new history.
        A.Data().OpenBuilding("Radhus");
        QVERIFY(!UndoAction(A)->isEnabled());
        QVERIFY(!RedoAction(A)->isEnabled());
        // Save keeps the history; undoing past it marks the building changed.
        TypeInto(A.Find<TDBEdit>("DBEditArea"), QStringLiteral("303"));
        // The save clears the modified flag but keeps the steps.
        A.Data().SaveBuilding();
        QVERIFY(!A.Data().IsModified());
        Pick(A, UndoAction(A));
        QCOMPARE(A.Buildings().FieldByName("AREA").AsFloat(), 301.0); // as the building was opened
        QVERIFY(A.Data().IsModified());
        Pick(A, RedoAction(A));
        // Redo returns to the saved state, so the building is unmodified again.
        QVERIFY(!A.Data().IsModified());
    }

    // Escape in each editor gives back the item as it was when the editor
    // opened; OK keeps the changes as one step.
    void EscapeInAnEditorRestoresTheItem_data() {
        // Each suffix names the edit button and, through it, the editor that opens.
        QTest::addColumn<QString>("Suffix");
        QTest::newRow("construction") << QStringLiteral("OuterWall");
        QTest::newRow("window") << QStringLiteral("Window");
        QTest::newRow("door") << QStringLiteral("Door");
    }
    void EscapeInAnEditorRestoresTheItem() {
        QFETCH(QString, Suffix);
        TGuiApp A;
        SavedCalculatedBuilding(A);
        const std::string Before = Rows(A);
        // First Escape, then OK. Each pass must end at Before, so the second pass starts from the
        // same saved, calculated state.
        for (const bool Ok : {false, true}) {
            Click(A.Find<QToolButton>(("IBEAntialiasButtonEdit" + Suffix).toLatin1().constData()));
            // Walls use the layered editor; windows and doors have their own.
            QDialog* E = Suffix == QLatin1String("OuterWall") ? static_cast<QDialog*>(A.App.Dialogs().LayeredEdit)
                         : Suffix == QLatin1String("Window")  ? static_cast<QDialog*>(A.App.Dialogs().WindowEdit)
                                                              : static_cast<QDialog*>(A.App.Dialogs().DoorEdit);
            QVERIFY(E->isVisible());
            if (Suffix == QLatin1String("OuterWall")) {
                // Several steps in one editor session: a layer added, removed and added again,
                // then the area changed.
                In<TDBGrid>(E, "DBGridPreDefLayers")->selectRow(3);
                Click(In<QPushButton>(E, "IBEAntialiasButtonAdd"));
                Click(In<QPushButton>(E, "IBEAntialiasButtonRemove"));
                Click(In<QPushButton>(E, "IBEAntialiasButtonAdd"));
                TypeInto(In<TDBEdit>(E, "DBEditArea"), QStringLiteral("77"));
            } else {
                // Window and door values are typed with a decimal comma.
                TypeInto(In<TDBEdit>(E, "DBEditArea"), QStringLiteral("7,5"));
                TypeInto(In<TDBEdit>(E, "DBEditUValue"), QStringLiteral("0,9"));
            }
            // The editor writes to the building while it is open, before OK or Escape.
            QVERIFY(Rows(A) != Before);
            QVERIFY(A.Data().IsModified());
            if (Ok) {
                Click(In<QPushButton>(E, "IBEAntialiasButtonOk"));
                QVERIFY(!E->isVisible());
                QVERIFY(Rows(A) != Before);
                QVERIFY(A.Data().IsModified());
                emit A.Main().menuBar()->findChild<QMenu*>(QStringLiteral("MenuEdit"))->aboutToShow();
                QVERIFY2(UndoAction(A)->text().startsWith(QStringLiteral("Ångra: redigering av ")),
                         qPrintable(UndoAction(A)->text()));
                // The editor's changes are one step.
                Pick(A, UndoAction(A));
            } else {
                QTest::keyClick(E, Qt::Key_Escape);
                QVERIFY(!E->isVisible());
            }
            // Both ways leave the building as saved and still calculated.
            QCOMPARE(Rows(A), Before);
            QVERIFY(!A.Data().IsModified());
            QVERIFY(A.Data().IsCalculated());
        }
    }

    // Opening an editor and closing it without a change, with OK (Enter),
    // the close button or Avbryt, leaves the building unchanged and
    // calculated: no save question.
    void AnUnchangedEditorLeavesTheBuildingAsItWas() {
        TGuiApp A;
        SavedCalculatedBuilding(A);
        const std::string Before = Rows(A);
        // Counted so the end of the test can show that no step was added.
        const size_t Steps = A.Data().UndoCount();
        for (const char* Suffix : {"OuterWall", "Roof", "Window", "Door"}) {
            for (int Way = 0; Way < 3; ++Way) {
                Click(A.Find<QToolButton>((std::string("IBEAntialiasButtonEdit") + Suffix).c_str()));
                QDialog* E = nullptr;
                // Walls and roofs share the layered editor, so the open one is found by which is
                // visible.
                for (QDialog* D : {static_cast<QDialog*>(A.App.Dialogs().LayeredEdit),
                                   static_cast<QDialog*>(A.App.Dialogs().WindowEdit),
                                   static_cast<QDialog*>(A.App.Dialogs().DoorEdit)}) {
                    if (D->isVisible()) {
                        E = D;
                    }
                }
                QVERIFY(E != nullptr);
                // Way 0 is Return (OK), way 1 the window's close and way 2 the Cancel button.
                if (Way == 0) {
                    QTest::keyClick(E, Qt::Key_Return);
                } else if (Way == 1) {
                    E->close();
                } else {
                    Click(In<QPushButton>(E, "IBEAntialiasButtonCancel"));
                }
                QVERIFY(!E->isVisible());
                QCOMPARE(Rows(A), Before);
                QVERIFY2(!A.Data().IsModified(), Suffix);
                QVERIFY2(A.Data().IsCalculated(), Suffix);
                QVERIFY(A.Find<QLabel>("LabelCalculated")->isVisible());
            }
        }
        // Twelve openings and closings without a change add no undo step.
        QCOMPARE(A.Data().UndoCount(), Steps);
        // New asks nothing: there is nothing to save.
        TMessageBox::ClearShown();
        // With nothing changed, New asks no question.
        Click(A.Find<QToolButton>("IBEAntialiasButtonNew"));
        QCOMPARE(TMessageBox::Shown(), QStringList());
    }
};

} // namespace

// QTEST_MAIN makes the application and runs every slot of TestUndo.
QTEST_MAIN(TestUndo)
#include "test_Undo.moc"
