// The heat balance by part on the result tab and the comparison window,
// driven through their controls on the fixture building "Hus".
#include "GuiTestSupport.h"

#include "data/UnitHeatBalance.h"
#include "ui/BalanceView.h"
#include "ui/UnitCompare.h"
#include "ui/bind/DBControls.h"

#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolButton>
#include <QTreeView>

#include <fstream>
#include <sstream>

using namespace bvtest;

namespace {

std::string Fixture(const std::string& Name) {
    std::ifstream In(std::string(qgetenv("BV_TEST_DATA").constData()) + "/model/" + Name, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
}

// The application on a database that also holds the fixture building "Hus"
// (slab on ground), opened and not yet calculated.
struct THus : TGuiApp {
    THus()
        : TGuiApp([](TDatabase& Db) {
              Db.Exec(Fixture("common.sql"));
              Db.Exec(Fixture("Slab.sql"));
          }) {
        Data().OpenBuilding("Hus");
        QApplication::processEvents();
    }
    TBalanceView* View() const { return Find<TBalanceView>("BalancePartsView"); }
    QStandardItemModel* Model() const {
        return qobject_cast<QStandardItemModel*>(View()->Table()->model());
    }
    void Calculate() {
        QTest::mouseClick(Find<QToolButton>("IBEAntialiasButtonCalc"), Qt::LeftButton);
        QApplication::processEvents();
    }
    // The row of the table's top level named Name (-1 when there is none).
    int Row(const QString& Name) const {
        for (int R = 0; R < Model()->rowCount(); ++R) {
            if (Model()->item(R, 0)->text() == Name) {
                return R;
            }
        }
        return -1;
    }
};

QString Whole(double V) {
    QLocale L;
    L.setNumberOptions(QLocale::OmitGroupSeparator);
    return L.toString(V, 'f', 0);
}

} // namespace

class TestBalance : public QObject {
    Q_OBJECT
private slots:
    // Nothing before the calculation; the figures of the stored balance
    // after it; an edit that leaves the losses alone marks them outdated,
    // one that changes them takes them away.
    void TheResultTabFollowsTheCalculation() {
        THus A;
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(3);
        QVERIFY(!A.View()->Chart()->Values().has_value());
        QVERIFY(!A.View()->Table()->isEnabled());

        A.Calculate();
        QVERIFY(A.Data().IsCalculated());
        const TBuildingBalance B = ReadBuildingBalance(A.Data().Database(), "Hus");
        QVERIFY(A.View()->Chart()->Values().has_value());
        QVERIFY(A.View()->Table()->isEnabled());
        QVERIFY(A.Find<QLabel>("LabelBalanceOutdated")->isHidden());
        QCOMPARE(A.View()->Chart()->Values()->KWh[blOuterWalls], B.Balance.Year.Losses[blOuterWalls].KWh);
        const char* const Parts[] = {"Ytterväggar", "Tak", "Fönster", "Dörrar", "Husgrund", "Ventilation",
                                     "Luftläckage"};
        for (int P = 0; P < kBalanceLossCount; ++P) {
            const int R = A.Row(QString::fromUtf8(Parts[P]));
            QVERIFY2(R >= 0, Parts[P]);
            QCOMPARE(A.Model()->item(R, 2)->text(), Whole(B.Balance.Year.Losses[size_t(P)].KWh));
        }
        QCOMPARE(A.Model()->item(A.Row(QStringLiteral("Uppvärmning")), 2)->text(),
                 Whole(A.Buildings().FieldByName("HEATUSAGE").AsFloat()));
        // The windows by orientation under their row: north, south, west,
        // east, horizontal and the one of another direction code.
        QCOMPARE(A.Model()->item(A.Row(QStringLiteral("Fönster")), 0)->rowCount(), 6);
        QCOMPARE(A.Find<QLabel>("LabelUValueNote")->text(), QStringLiteral("Um, exkl. köldbryggor"));

        // The information text does not touch the balance.
        auto* Notes = A.Find<TDBMemo>("DBMemoNotes");
        Notes->setFocus();
        QTest::keyClicks(Notes, QStringLiteral(" Variant 2."));
        QVERIFY(Notes->Commit()); // as leaving the field does
        QApplication::processEvents();
        QVERIFY(!A.Data().IsCalculated());
        QApplication::processEvents();
        QVERIFY(A.View()->Chart()->Values().has_value());
        QVERIFY(!A.Find<QLabel>("LabelBalanceOutdated")->isHidden());
        // The indoor temperature does.
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(2);
        TypeInto(A.Find<TDBEdit>("DBEditTemp"), QStringLiteral("22"));
        QApplication::processEvents();
        QVERIFY(!A.View()->Chart()->Values().has_value());
        QVERIFY(!A.View()->Table()->isEnabled());
        A.Calculate();
        QVERIFY(A.View()->Chart()->Values().has_value());
        QVERIFY(A.Find<QLabel>("LabelBalanceOutdated")->isHidden());
    }

    // A click on a part of the chart, or Enter on its row, shows where the
    // part is entered.
    void APartLeadsToItsInputs() {
        THus A;
        auto* Tabs = A.Find<QTabWidget>("PageControlMain");
        Tabs->setCurrentIndex(3);
        A.Calculate();
        QApplication::processEvents();
        struct TCase {
            int Segment;
            int Tab;
            const char* Focus;
        };
        const TCase Cases[] = {{blRoofs, 0, "DBGridRoofs"},
                               {blOuterWalls, 0, "DBGridOuterWalls"},
                               {blFoundation, 1, "ComboBoxGroundType"},
                               {blLeakage, 2, "ComboBoxVentType"},
                               {bvreport::bsSolar, 0, "DBGridWindows"}};
        for (const TCase& C : Cases) {
            Tabs->setCurrentIndex(3);
            QApplication::processEvents();
            const QRectF R = A.View()->Chart()->SegmentRect(C.Segment);
            QVERIFY2(!R.isEmpty(), C.Focus);
            QTest::mouseClick(A.View()->Chart(), Qt::LeftButton, {}, R.center().toPoint());
            QCOMPARE(Tabs->currentIndex(), C.Tab);
            QCOMPARE(QApplication::focusWidget(), A.Find<QWidget>(C.Focus));
        }
        // The heating has no inputs of its own: the tab stays.
        Tabs->setCurrentIndex(3);
        QApplication::processEvents();
        QTest::mouseClick(A.View()->Chart(), Qt::LeftButton, {},
                          A.View()->Chart()->SegmentRect(bvreport::bsHeating).center().toPoint());
        QCOMPARE(Tabs->currentIndex(), 3);
        // The table: a row chosen with the keyboard and Enter.
        QTreeView* Table = A.View()->Table();
        Table->setFocus();
        Table->setCurrentIndex(A.Model()->index(A.Row(QStringLiteral("Dörrar")), 0));
        QTest::keyClick(Table, Qt::Key_Return);
        QCOMPARE(Tabs->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), A.Find<QWidget>("DBGridDoors"));
    }

    // Ctrl+C in the table copies it whole, tab-separated, the numbers
    // without digit grouping.
    void TheTableIsCopied() {
        THus A;
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(3);
        A.Calculate();
        QApplication::clipboard()->clear();
        QTreeView* Table = A.View()->Table();
        Table->setFocus();
        QTest::keyClick(Table, Qt::Key_C, Qt::ControlModifier);
        const QStringList Lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(Lines.first(), QStringLiteral("Del\tH W/K\tkWh/år\tAndel"));
        // Seven losses with six window orientations, the total, two gains
        // with the five orientations of the sun, utilised gains, heating.
        QCOMPARE(Lines.size(), 1 + 7 + 6 + 1 + 2 + 5 + 1 + 1);
        const TBuildingBalance B = ReadBuildingBalance(A.Data().Database(), "Hus");
        const QStringList Walls = Lines[1].split(QLatin1Char('\t'));
        QCOMPARE(Walls[0], QStringLiteral("Ytterväggar"));
        QCOMPARE(Walls[2], Whole(B.Balance.Year.Losses[blOuterWalls].KWh));
        QCOMPARE(QLocale().toDouble(Walls[1]), std::round(B.Balance.Year.Losses[blOuterWalls].H * 100) / 100);
    }

    // The comparison window: opened with Ctrl+Shift+C; the building against
    // its copy (every difference 0) and an uncalculated copy (marked, no
    // figures) until Calculate calculates it; copied and printed.
    void ComparingBuildings() {
        THus A;
        A.Calculate();
        A.Data().SaveBuilding();
        QVERIFY(A.Data().SaveBuildingAs("Hus kopia"));
        QVERIFY(A.Data().SaveBuildingAs("Hus ny"));
        A.Data().Database().Exec("UPDATE Buildings SET CALCULATED = 'N' WHERE ID = 'Hus ny'");
        A.Data().OpenBuilding("Hus");
        QApplication::processEvents();
        QTest::keyClick(&A.Main(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        TFormCompare* W = A.App.Dialogs().Compare;
        QVERIFY(W->isVisible());
        QVERIFY(!W->isModal());
        // It opens on the open building.
        QCOMPARE(W->Buildings().value(0), QStringLiteral("Hus"));
        Choose(A.FindIn<QComboBox>(W, "ComboBoxBuilding2"),
               A.FindIn<QComboBox>(W, "ComboBoxBuilding2")->findData(QStringLiteral("Hus kopia")));
        Choose(A.FindIn<QComboBox>(W, "ComboBoxBuilding3"),
               A.FindIn<QComboBox>(W, "ComboBoxBuilding3")->findData(QStringLiteral("Hus ny")));
        QCOMPARE(W->Buildings(), (QStringList{QStringLiteral("Hus"), QStringLiteral("Hus kopia"), QStringLiteral("Hus ny")}));
        auto* Table = A.FindIn<QTableView>(W, "GridCompare");
        auto* Model = Table->model();
        // Columns: figure, unit, building 1, building 2 with its difference
        // and percent, building 3 likewise.
        QCOMPARE(Model->columnCount(), 2 + 1 + 3 + 3);
        QCOMPARE(Model->rowCount(), kCompareFigureCount);
        const TBuildingBalance B = ReadBuildingBalance(A.Data().Database(), "Hus");
        QLocale L;
        L.setNumberOptions(QLocale::OmitGroupSeparator);
        QCOMPARE(Model->index(cfHeating, 2).data().toString(), L.toString(B.HeatUsage, 'f', 0));
        for (int F = 0; F < kCompareFigureCount; ++F) {
            QCOMPARE(Model->index(F, 3).data().toString(), Model->index(F, 2).data().toString());
            QCOMPARE(L.toDouble(Model->index(F, 4).data().toString()), 0.0);
            QCOMPARE(Model->index(F, 6).data().toString(), QStringLiteral("–"));
            QCOMPARE(Model->index(F, 7).data().toString(), QStringLiteral("–"));
        }
        QVERIFY(Model->headerData(6, Qt::Horizontal).toString().contains(QStringLiteral("ej beräknad")));
        auto* Calculate = A.FindIn<QPushButton>(W, "ButtonCompareCalculate");
        QVERIFY(Calculate->isEnabled());
        QTest::mouseClick(Calculate, Qt::LeftButton);
        QCOMPARE(TMessageBox::Shown(), QStringList());
        QVERIFY(ReadBuildingBalance(A.Data().Database(), "Hus ny").Current());
        QVERIFY(!Calculate->isEnabled());
        for (int F = 0; F < kCompareFigureCount; ++F) {
            QCOMPARE(L.toDouble(Model->index(F, 7).data().toString()), 0.0);
        }

        // Copy: the buildings by name, the numbers without grouping.
        QTest::mouseClick(A.FindIn<QPushButton>(W, "ButtonCompareCopy"), Qt::LeftButton);
        const QStringList Lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(Lines.size(), 1 + kCompareFigureCount);
        QVERIFY(Lines[0].split(QLatin1Char('\t')).contains(QStringLiteral("Hus kopia")));
        QCOMPARE(Lines[1 + cfHeating].split(QLatin1Char('\t')).value(2), L.toString(B.HeatUsage, 'f', 0));
        // The printout holds the title, the buildings and the table.
        const std::unique_ptr<QTextDocument> Doc = W->PrintDocument();
        const QString Text = Doc->toPlainText();
        QVERIFY(Text.contains(QStringLiteral("Jämförelse av byggnader")));
        QVERIFY(Text.contains(QStringLiteral("Hus ny")));
        QVERIFY(Text.contains(QStringLiteral("Um, exkl. köldbryggor")));

        // An edit of the open building marks it as the main window does.
        A.Data().TableBuildings().Edit();
        A.Data().TableBuildings().FieldByName("TEMPERATURE").SetFloat(19);
        A.Data().TableBuildings().Post();
        QApplication::processEvents();
        QVERIFY(Model->headerData(2, Qt::Horizontal).toString().contains(QStringLiteral("ej beräknad")));
        QCOMPARE(Model->index(cfHeating, 2).data().toString(), QStringLiteral("–"));
        QVERIFY(Calculate->isEnabled());
        QTest::keyClick(W, Qt::Key_Escape);
        QVERIFY(!W->isVisible());
    }
};

int main(int Argc, char** Argv) {
    TBVApplication App(Argc, Argv);
    TMessageBox::SetTestMode(true);
    TestBalance T;
    return QTest::qExec(&T, Argc, Argv);
}

#include "test_Balance.moc"
