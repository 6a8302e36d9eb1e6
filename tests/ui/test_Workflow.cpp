// A designer's day through the main window's controls: the unsaved-changes
// question of New, Open, a recent building and Exit with its three answers,
// the delete question, the title, the list of the buildings opened last
// across a restart, numbers shown as typed, copying the monthly table, the
// hint panel and where the print preview opens.
#include "GuiTestSupport.h"

#include "ui/UnitFileHandler.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DBTableModel.h"
#include "ui/bind/FieldFormat.h"
#include "ui/bind/TableCopy.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

#include <cmath>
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

// TEMPERATURE of building Id as stored, read through a connection of its own.
double StoredTemperature(const TGuiApp& A, const std::string& Id) {
    auto Db = TDatabase::Open(A.Folder.Database());
    TStatement S = Db->Prepare("SELECT TEMPERATURE FROM Buildings WHERE ID = ?");
    S.Bind(1, TValue(Id));
    if (!S.Step()) {
        return std::nan("");
    }
    const TValue V = S.Column(0);
    if (const auto* D = std::get_if<double>(&V)) {
        return *D;
    }
    if (const auto* I = std::get_if<int64_t>(&V)) {
        return static_cast<double>(*I);
    }
    return std::nan("");
}

int BuildingCount(const TGuiApp& A) {
    auto Db = TDatabase::Open(A.Folder.Database());
    TStatement S = Db->Prepare("SELECT COUNT(*) FROM Buildings");
    S.Step();
    return static_cast<int>(std::get<int64_t>(S.Column(0)));
}

std::string Current(const TGuiApp& A) { return A.Buildings().FieldByName("ID").AsString(); }

// Makes a second building "Villa Ek" (a saved copy of the template) and goes
// back to the template building.
void AddSecondBuilding(TGuiApp& A) {
    A.Data().NewBuilding();
    QVERIFY(A.Data().SaveBuildingAs("Villa Ek"));
    A.Data().OpenBuilding("Default");
    QApplication::processEvents();
}

// Opens Name through the file handler: the name typed, "Öppna" pressed.
void OpenThroughFileHandler(TGuiApp& A, const QString& Name) {
    TMessageBox::SetNextDialogAction([Name](QDialog& D) {
        auto* Edit = TGuiApp::FindIn<QLineEdit>(&D, "EditName");
        Edit->setText(Name);
        QTest::mouseClick(TGuiApp::FindIn<QPushButton>(&D, "IBEAntialiasButtonOpen"), Qt::LeftButton);
    });
    A.Main().Action("OpenCalc")->trigger();
    QApplication::processEvents();
}

// The title the window system shows (Qt's "[*]" resolved).
QString ShownTitle(const TGuiApp& A) { return A.Main().windowHandle()->title(); }

// Splits tab-separated clipboard text into rows of cells.
QList<QStringList> Cells(const QString& Text) {
    QList<QStringList> Rows;
    for (const QString& Line : Text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        Rows << Line.split(QLatin1Char('\t'));
    }
    return Rows;
}

} // namespace

class TestWorkflow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // New, Open and Exit ask before the edited building goes: Spara saves
    // it, Spara inte gives it back its saved rows, Avbryt leaves it as it is
    // (edits included) and does not run the command.
    void EveryUnsavedChangesQuestionHasThreeAnswers_data() {
        QTest::addColumn<QString>("Command");
        QTest::addColumn<int>("Answer");
        for (const char* C : {"New", "Open", "Recent", "Exit"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Spara").arg(QLatin1String(C)))) << C << int(TMessageBox::Yes);
            QTest::newRow(qPrintable(QStringLiteral("%1, Spara inte").arg(QLatin1String(C))))
                << C << int(TMessageBox::No);
            QTest::newRow(qPrintable(QStringLiteral("%1, Avbryt").arg(QLatin1String(C))))
                << C << int(TMessageBox::Cancel);
        }
    }
    void EveryUnsavedChangesQuestionHasThreeAnswers() {
        QFETCH(QString, Command);
        QFETCH(int, Answer);
        TGuiApp A;
        AddSecondBuilding(A);
        const double Before = StoredTemperature(A, "Default");
        const double Typed = Before + 3;
        const int Buildings = BuildingCount(A);
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(2);
        TypeInto(A.Find<TDBEdit>("DBEditTemp"), QLocale().toString(Typed));
        QVERIFY(A.Data().IsModified());
        QVERIFY(ShownTitle(A).startsWith(QStringLiteral("Default* ")));
        TMessageBox::ClearShown();
        TMessageBox::SetNextAnswer(TMessageBox::TAnswer(Answer));

        QString Question;
        if (Command == QLatin1String("New")) {
            QTest::mouseClick(A.Find<QToolButton>("IBEAntialiasButtonNew"), Qt::LeftButton);
            Question = A.Main().Messages.value(3) + QStringLiteral(" \"Default\"?");
        } else if (Command == QLatin1String("Open")) {
            OpenThroughFileHandler(A, QStringLiteral("Villa Ek"));
            Question = A.App.FileHandler().Messages.value(2) + QStringLiteral(" \"Default\"?");
        } else if (Command == QLatin1String("Recent")) {
            A.Main().OpenRecentBuilding(QStringLiteral("Villa Ek"));
            Question = A.Main().Messages.value(3) + QStringLiteral(" \"Default\"?");
        } else {
            A.Main().Action("Exit")->trigger();
            Question = A.Main().Messages.value(0);
        }
        QApplication::processEvents();
        QCOMPARE(TMessageBox::Shown(), QStringList{Question});

        if (Answer == TMessageBox::Cancel) {
            // Nothing happened: the same building, its edit kept, unsaved.
            QCOMPARE(Current(A), std::string("Default"));
            QVERIFY(A.Data().IsModified());
            QCOMPARE(A.Buildings().FieldByName("TEMPERATURE").AsFloat(), Typed);
            QCOMPARE(A.Find<TDBEdit>("DBEditTemp")->text(), QLocale().toString(Typed));
            QCOMPARE(BuildingCount(A), Buildings);
            QVERIFY(A.Main().isVisible());
            QVERIFY(!A.App.FileHandler().isVisible());
            QVERIFY(ShownTitle(A).startsWith(QStringLiteral("Default* ")));
            return;
        }
        QCOMPARE(StoredTemperature(A, "Default"), Answer == TMessageBox::Yes ? Typed : Before);
        if (Command == QLatin1String("New")) {
            QCOMPARE(BuildingCount(A), Buildings + 1);
            QVERIFY(Current(A) != "Default");
        } else if (Command == QLatin1String("Exit")) {
            QVERIFY(!A.Main().isVisible());
        } else {
            QCOMPARE(Current(A), std::string("Villa Ek"));
            QVERIFY(!A.Data().IsModified());
        }
    }

    // The delete question names the building and answers No to Enter; Yes
    // deletes it and takes it out of the recent list.
    void TheDeleteQuestionNamesTheBuildingAndDefaultsToNo() {
        TGuiApp A;
        AddSecondBuilding(A);
        OpenThroughFileHandler(A, QStringLiteral("Villa Ek"));
        QCOMPARE(Current(A), std::string("Villa Ek"));
        QCOMPARE(A.Main().RecentBuildings(), QStringList{QStringLiteral("Villa Ek")});
        TMessageBox::ClearShown();
        // No answer queued: the box's default button.
        QTest::mouseClick(A.Find<QToolButton>("IBEAntialiasButtonDelete"), Qt::LeftButton);
        QCOMPARE(TMessageBox::Shown().size(), 1);
        QVERIFY(TMessageBox::Shown().first().startsWith(A.Main().Messages.value(1)));
        QVERIFY(TMessageBox::Shown().first().contains(QStringLiteral("\"Villa Ek\"")));
        QCOMPARE(Current(A), std::string("Villa Ek"));
        QCOMPARE(BuildingCount(A), 2);

        TMessageBox::SetNextAnswer(TMessageBox::Yes);
        QTest::mouseClick(A.Find<QToolButton>("IBEAntialiasButtonDelete"), Qt::LeftButton);
        QCOMPARE(Current(A), std::string("Default"));
        QCOMPARE(BuildingCount(A), 1);
        QCOMPARE(A.Main().RecentBuildings(), QStringList());
    }

    // The title names the building and marks unsaved changes with "*".
    void TheTitleNamesTheBuildingAndMarksChanges() {
        TGuiApp A;
        A.Data().NewBuilding();
        QVERIFY(A.Data().SaveBuildingAs("Radhus Göteborg"));
        QApplication::processEvents();
        QCOMPARE(ShownTitle(A), QStringLiteral("Radhus Göteborg \u2013 Braskvalla"));
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(2);
        TypeInto(A.Find<TDBEdit>("DBEditTemp"), QStringLiteral("22"));
        QCOMPARE(ShownTitle(A), QStringLiteral("Radhus Göteborg* \u2013 Braskvalla"));
        QTest::mouseClick(A.Find<QToolButton>("IBEAntialiasButtonSave"), Qt::LeftButton);
        QCOMPARE(ShownTitle(A), QStringLiteral("Radhus Göteborg \u2013 Braskvalla"));
    }

    // The buildings opened last are in Arkiv, newest first, and still there
    // at the next start on the same data folder; one that has gone is
    // dropped from the list with a message when it is chosen.
    void TheRecentListOutlivesARestartAndDropsAVanishedBuilding() {
        TGuiApp A;
        AddSecondBuilding(A);
        A.Data().NewBuilding();
        QVERIFY(A.Data().SaveBuildingAs("Parhus"));
        A.Data().OpenBuilding("Default");
        QApplication::processEvents();
        OpenThroughFileHandler(A, QStringLiteral("Villa Ek"));
        OpenThroughFileHandler(A, QStringLiteral("Parhus"));
        OpenThroughFileHandler(A, QStringLiteral("villa ek"));
        const QStringList Expected{QStringLiteral("Villa Ek"), QStringLiteral("Parhus")};
        QCOMPARE(A.Main().RecentBuildings(), Expected);

        // Arkiv shows them in that order.
        auto* File = A.Main().menuBar()->findChild<QMenu*>(QStringLiteral("MenyFile"));
        QStringList Items;
        for (QAction* Item : File->actions()) {
            if (Item->objectName().startsWith(QLatin1String("RecentBuilding")) && Item->isVisible()) {
                Items << Item->text();
            }
        }
        QCOMPARE(Items, (QStringList{QStringLiteral("&1 Villa Ek"), QStringLiteral("&2 Parhus")}));

        // Parhus disappears behind the window's back (another connection).
        {
            auto Db = TDatabase::Open(A.Folder.Database());
            Db->Exec("DELETE FROM Buildings WHERE ID = 'Parhus'");
        }
        // The second start reads the list of the same data folder.
        TBraskvalla Second;
        QString Error;
        QVERIFY2(Second.Start(Error), qPrintable(Error));
        Second.Main().show();
        QApplication::processEvents();
        QCOMPARE(Second.Main().RecentBuildings(), Expected);
        TMessageBox::ClearShown();
        auto* SecondFile = Second.Main().menuBar()->findChild<QMenu*>(QStringLiteral("MenyFile"));
        QAction* ParhusItem = nullptr;
        for (QAction* Item : SecondFile->actions()) {
            if (Item->text() == QLatin1String("&2 Parhus")) {
                ParhusItem = Item;
            }
        }
        QVERIFY(ParhusItem != nullptr);
        ParhusItem->trigger();
        QCOMPARE(TMessageBox::Shown().size(), 1);
        QVERIFY(TMessageBox::Shown().first().contains(QStringLiteral("\"Parhus\"")));
        QCOMPARE(Second.Main().RecentBuildings(), QStringList{QStringLiteral("Villa Ek")});
        QCOMPARE(Second.BuildingData().TableBuildings().FieldByName("ID").AsString(), std::string("Default"));
        // The item that is left opens its building.
        for (QAction* Item : SecondFile->actions()) {
            if (Item->text() == QLatin1String("&1 Villa Ek")) {
                Item->trigger();
            }
        }
        QCOMPARE(Second.BuildingData().TableBuildings().FieldByName("ID").AsString(), std::string("Villa Ek"));
        Second.Main().hide();
    }

    // A conductivity typed as 0.036 is stored and shown as 0.036, with "."
    // and with ","; the input's least decimals still fill a whole number.
    void ANumberIsShownAsTyped_data() {
        QTest::addColumn<QString>("Locale");
        QTest::addColumn<QString>("Typed");
        QTest::addColumn<double>("Stored");
        QTest::addColumn<QString>("Shown");
        QTest::newRow("C, point") << "C" << "0.036" << 0.036 << "0.036";
        QTest::newRow("sv, comma") << "sv_SE" << "0,036" << 0.036 << "0,036";
        QTest::newRow("sv, point") << "sv_SE" << "0.036" << 0.036 << "0,036";
        QTest::newRow("sv, whole") << "sv_SE" << "1" << 1.0 << "1,00";
        QTest::newRow("C, many digits") << "C" << "0.0355" << 0.0355 << "0.0355";
    }
    void ANumberIsShownAsTyped() {
        QFETCH(QString, Locale);
        QFETCH(QString, Typed);
        QFETCH(double, Stored);
        QFETCH(QString, Shown);
        QLocale::setDefault(QLocale(Locale));
        TGuiApp A([](TDatabase& Db) {
            Db.Exec(Fixture("common.sql"));
            Db.Exec(Fixture("SlabVerticalInsulation.sql"));
        });
        A.Data().OpenBuilding("Hus");
        QApplication::processEvents();
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(1);
        auto* Cond = A.Find<TDBEdit>("DBEditWallCond3");
        TypeInto(Cond, Typed);
        QCOMPARE(TMessageBox::Shown(), QStringList());
        QCOMPARE(A.Data().TableGrounds().FieldByName("ISOCOND").AsFloat(), Stored);
        QCOMPARE(Cond->text(), Shown);
        // Shown again after another building was open in between.
        A.Data().OpenBuilding("Default");
        A.Data().OpenBuilding("Hus");
        QApplication::processEvents();
        QCOMPARE(Cond->text(), Shown);
    }

    // The display formats: "0.00" of an input is a least number of
    // decimals; results keep their rounding and, shown (not typed), the
    // locale's digit grouping.
    void DisplayFormats_data() {
        QTest::addColumn<QString>("Locale");
        QTest::addColumn<int>("Kind");
        QTest::addColumn<int>("Decimals");
        QTest::addColumn<bool>("Grouped");
        QTest::addColumn<double>("Value");
        QTest::addColumn<QString>("Text");
        const int AtLeast = TDisplayFormat::AtLeast;
        const int Fixed = TDisplayFormat::Fixed;
        const int UpTo = TDisplayFormat::UpTo;
        QTest::newRow("at least, padded") << "C" << AtLeast << 2 << false << 2.0 << "2.00";
        QTest::newRow("at least, typed digits kept") << "C" << AtLeast << 2 << false << 0.036 << "0.036";
        QTest::newRow("at least, one decimal") << "C" << AtLeast << 2 << false << 0.1 << "0.10";
        QTest::newRow("at least, negative") << "C" << AtLeast << 2 << false << -1.125 << "-1.125";
        QTest::newRow("at least, swedish") << "sv_SE" << AtLeast << 2 << false << 0.036 << "0,036";
        QTest::newRow("fixed result rounds") << "C" << Fixed << 2 << false << 0.036 << "0.04";
        QTest::newRow("result grouped") << "sv_SE" << Fixed << 0 << true << 16739.4 << "16\u00a0739";
        QTest::newRow("input never grouped") << "sv_SE" << Fixed << 0 << false << 16739.4 << "16739";
        QTest::newRow("up to, grouped") << "en_US" << UpTo << 1 << true << 12345.24 << "12,345.2";
        QTest::newRow("C locale has no grouping") << "C" << Fixed << 0 << true << 16739.0 << "16739";
    }
    void DisplayFormats() {
        QFETCH(QString, Locale);
        QFETCH(int, Kind);
        QFETCH(int, Decimals);
        QFETCH(bool, Grouped);
        QFETCH(double, Value);
        QFETCH(QString, Text);
        QLocale::setDefault(QLocale(Locale));
        TDisplayFormat F{TDisplayFormat::TKind(Kind), Decimals};
        F.Grouped = Grouped;
        QCOMPARE(FormatNumber(Value, F), Text);
        // What is shown reads back as the number (without the grouping).
        if (!Grouped && Kind == TDisplayFormat::AtLeast) {
            QCOMPARE(ParseNumber(Text), std::optional<double>(Value));
        }
    }

    // Ctrl+C on the monthly table copies it with its titles, month names and
    // the year's total; read back in the locale, the numbers are the stored
    // ones as the table rounds them.
    void CopyingTheMonthlyTableGivesTheStoredNumbers() {
        QLocale::setDefault(QLocale(QStringLiteral("sv_SE")));
        TGuiApp A([](TDatabase& Db) {
            Db.Exec(Fixture("common.sql"));
            Db.Exec(Fixture("Slab.sql"));
        });
        auto* Grid = A.Find<TDBGrid>("DBGridMonths");
        // The model with its total row keeps Qt's rules while the building
        // changes under it.
        QAbstractItemModelTester Tester(Grid->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        A.Data().OpenBuilding("Hus");
        QApplication::processEvents();
        QTest::mouseClick(A.Find<QToolButton>("IBEAntialiasButtonCalc"), Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(A.Data().IsCalculated());
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(3);
        QApplication::clipboard()->clear();
        Grid->setFocus();
        QTest::keyClick(Grid, Qt::Key_C, Qt::ControlModifier);
        const QList<QStringList> Rows = Cells(QApplication::clipboard()->text());
        QCOMPARE(Rows.size(), 1 + 12 + 1);
        QCOMPARE(Rows[0].size(), 8);
        QCOMPARE(Rows[0][1], QStringLiteral("Trans. [kWh]"));
        QCOMPARE(Rows[0][7], QStringLiteral("Energi [kWh]"));
        QCOMPARE(Rows[1][0], QStringLiteral("jan"));
        QCOMPARE(Rows[12][0], QStringLiteral("dec"));
        QCOMPARE(Rows[13][0], QStringLiteral("Total"));

        const char* const MonthColumns[] = {"RADLOSS", "VENTLOSSLEAK", "VENTLOSSVENT", "SOLGAIN",
                                            "INTGAIN", "UTILFACTOR",   "HEATUSAGE"};
        const char* const YearColumns[] = {"RADLOSS", "VENTLOSSLEAK", "VENTLOSSVENT", "SOLARGAIN",
                                           "INTGAIN", "UTILFACTOR",   "HEATUSAGE"};
        TDataset& Months = A.Data().TableMonths();
        bool SawGrouping = false;
        for (int M = 1; M <= 12; ++M) {
            for (int C = 0; C < 7; ++C) {
                const TField& F = Months.FieldByName(MonthColumns[C]);
                const TValue& V = Months.RowValue(M, F.Index());
                const double Stored = std::get<double>(V);
                bool Ok = false;
                const double Pasted = QLocale().toDouble(Rows[M][C + 1], &Ok);
                QVERIFY2(Ok, qPrintable(Rows[M][C + 1]));
                QCOMPARE(Pasted, std::round(Stored));
                // The grid itself shows large numbers grouped.
                const QString ShownText = Grid->model()->index(M - 1, C + 1).data().toString();
                SawGrouping = SawGrouping || ShownText.contains(QLocale().groupSeparator());
            }
        }
        QVERIFY(SawGrouping);
        TDataset& B = A.Buildings();
        for (int C = 0; C < 7; ++C) {
            bool Ok = false;
            const double Pasted = QLocale().toDouble(Rows[13][C + 1], &Ok);
            QVERIFY2(Ok, qPrintable(Rows[13][C + 1]));
            const double Stored = B.FieldByName(YearColumns[C]).AsFloat();
            const double Step = QString::fromLatin1(YearColumns[C]) == QLatin1String("UTILFACTOR") ? 0.05 : 0.5;
            QVERIFY2(std::fabs(Pasted - Stored) <= Step, YearColumns[C]);
        }
        // The context menu offers the same command.
        QAction* Copy = nullptr;
        for (QAction* Item : Grid->actions()) {
            if (Item->shortcut() == QKeySequence(QKeySequence::Copy)) {
                Copy = Item;
            }
        }
        QVERIFY(Copy != nullptr);
        QCOMPARE(Copy->text(), QStringLiteral("Kopiera"));
        QCOMPARE(Grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    }

    // A grid with a selected row copies that row, with the titles and units.
    void CopyingAGridTakesTheSelectedRow() {
        TGuiApp A([](TDatabase& Db) {
            Db.Exec(Fixture("common.sql"));
            Db.Exec(Fixture("Slab.sql"));
        });
        A.Data().OpenBuilding("Hus");
        QApplication::processEvents();
        auto* Grid = A.Find<TDBGrid>("DBGridWindows");
        QVERIFY(Grid->model()->rowCount() > 1);
        Grid->selectRow(1);
        const QList<QStringList> Rows = Cells(bvui::TableText(*Grid));
        QCOMPARE(Rows.size(), 2);
        QCOMPARE(Rows[0].value(1), QStringLiteral("Area [m²]"));
        QCOMPARE(Rows[0].value(2), QStringLiteral("U [W/(m²·K)]"));
        TDataset& W = A.Data().TableWindows();
        QCOMPARE(Rows[1].value(0), QString::fromStdString(W.FieldByName("ID").AsString()));
        QCOMPARE(QLocale().toDouble(Rows[1].value(1)), W.FieldByName("AREA").AsFloat());
    }

    // The long hint of the control under the mouse shows in the toolbar's
    // hint panel.
    void TheHintPanelShowsTheLongHint() {
        TGuiApp A;
        auto* Panel = A.Find<QLabel>("FourthHintPanel");
        QCOMPARE(Panel->text(), QString());
        A.Find<QTabWidget>("PageControlMain")->setCurrentIndex(2);
        QApplication::processEvents();
        auto* Temp = A.Find<TDBEdit>("DBEditTemp");
        QVERIFY(!Temp->statusTip().isEmpty());
        QTest::mouseMove(Temp);
        QApplication::processEvents();
        QCOMPARE(Panel->text(), Temp->statusTip());
        QVERIFY(Panel->isVisible());
        QVERIFY(Panel->width() > 100);
        auto* Calc = A.Find<QToolButton>("IBEAntialiasButtonCalc");
        QTest::mouseMove(Calc);
        QApplication::processEvents();
        QCOMPARE(Panel->text(), A.Main().Action("IBEAntialiasButtonCalc")->statusTip());
    }

    // The print preview lies within the screen's available area, as large as
    // a page wants when there is room.
    void ThePrintPreviewOpensWithinTheScreen_data() {
        QTest::addColumn<QRect>("Available");
        QTest::addColumn<QPoint>("Center");
        QTest::newRow("large screen") << QRect(0, 0, 1920, 1200) << QPoint(960, 600);
        QTest::newRow("laptop") << QRect(0, 0, 1366, 728) << QPoint(683, 364);
        QTest::newRow("main window at the edge") << QRect(0, 0, 1280, 900) << QPoint(1250, 880);
        QTest::newRow("second screen, panel on top") << QRect(1920, 32, 1024, 736) << QPoint(2400, 400);
    }
    void ThePrintPreviewOpensWithinTheScreen() {
        QFETCH(QRect, Available);
        QFETCH(QPoint, Center);
        const QRect R = TFormMain::PreviewPlace(Available, Center);
        QVERIFY2(Available.contains(R), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                       .arg(R.x())
                                                       .arg(R.y())
                                                       .arg(R.width())
                                                       .arg(R.height())));
        QCOMPARE(R.width(), std::min(900, Available.width() - 40));
        QCOMPARE(R.height(), std::min(1000, Available.height() - 40));
    }
};

QTEST_MAIN(TestWorkflow)
#include "test_Workflow.moc"
