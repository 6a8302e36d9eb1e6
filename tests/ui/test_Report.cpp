// The building report: the rows the print command sets for each kind of
// building, the rendered text of a shipped example against a golden file,
// what a layout gets for names it does not know, and the failures the user
// is told about.
#include "GuiTestSupport.h"

#include "cli/CmdReport.h"
#include "report/UnitReport.h"
#include "tests/TestSupport.h"
#include "ui/bind/DBControls.h"

#include <QFile>
#include <QTextDocument>
#include <QToolButton>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace bvtest;

namespace {

// Tests the building report through its data module. Each test builds a TReportDb on a fresh
// database and changes fields with SQL. TBuildingReport then writes its row parameters into the
// shared TReportParameters, and the test reads them back by name. Label parameters are set once,
// in the constructor. Row parameters are set by each Rows call, after the data module has opened
// or refreshed the building. Build renders a layout file at a fixed time into a document whose
// plain text is compared; WritePdf and the command line's report command write PDF files and
// report failures.
const QString kLayout = QStringLiteral(BV_DIST_DIR "/buildingreport.html");
// Every Build and WritePdf gets this same time, so text that includes it stays the same from run
// to run and can match the golden file.
const QDateTime kWhen(QDate(2026, 3, 14), QTime(9, 30));

// The data module on a database of the shipped archives, with SQL applied
// to the template building, which it opens.
struct TReportDb {
    // The temporary folder holding the database; PDFs and layouts written by the tests go into its
    // Root as well.
    TTempDataFolder Folder;
    // Declared before Data, so it is destroyed after it: the data module is built on *Db and must
    // not outlive the connection.
    std::unique_ptr<TDatabase> Db;
    std::unique_ptr<TDataModuleBuildingData> Data;
    // Filled with labels by the constructor and with rows by each Rows call; P and Has read it.
    TReportParameters Params;
    // With Examples set, CreateDatabase runs with its default scripts, which give the example
    // buildings the golden and PDF tests open; otherwise it gets ArchiveScripts().
    explicit TReportDb(const std::string& Sql = {}, bool Examples = false) {
        if (Examples) {
            CreateDatabase(Folder.Database());
        } else {
            CreateDatabase(Folder.Database(), ArchiveScripts());
        }
        Db = TDatabase::Open(Folder.Database());
        // The SQL runs before the data module exists, so OpenBuilding already reads the changed
        // rows and no refresh is needed here. Later SQL through Db needs RefreshAllData before
        // Rows.
        if (!Sql.empty()) {
            Db->ExecScript(Sql);
        }
        Data = std::make_unique<TDataModuleBuildingData>(*Db);
        Data->OpenBuilding("Default");
        Params.SetLabelParameters();
    }
    // A new report on each call, writing into the same Params, so a second call shows whether rows
    // set by an earlier print are removed.
    void Rows() {
        TBuildingReport R(*Data, Params);
        R.SetRowParameters(TBuildingReport::DefaultChoices(*Data));
    }
    // For names that were never set, the tests compare the result with an empty QString.
    QString P(const QString& Name) const { return Params.Get(Name); }
};

class TestReport : public QObject {
    Q_OBJECT
private slots:
    // The expected numbers below are written with a point, so the default locale is fixed to C
    // before any test runs.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Value rows use two decimals for flows and leakage and one for heat recovery. For example,
    // 120.456 shows as 120.46, 80 as 80.0 and 0.8 as 0.80. With the flows in m³/h, row 2 carries
    // that unit. The leakage text appears both as row 1's value and as row 5's label.
    void VentilationRowsFollowTheTypeAndUnit() {
        TReportDb R("UPDATE Buildings SET VENTTYPE = 1, VENTUNIT = 0, VSUP = 120.456, VEX = 130, HEATEX = 80,"
                    " P50 = 0.8, SHIELDING = 1, FACADES = 0");
        R.Rows();
        QCOMPARE(R.P("VentilationRow1Value"), QStringLiteral("P50 - Infiltration per omslutningsarea"));
        QCOMPARE(R.P("VentilationRow2Value"), QStringLiteral("120.46"));
        QCOMPARE(R.P("VentilationRow2Unit"), QStringLiteral("m³/h"));
        QCOMPARE(R.P("VentilationRow4Value"), QStringLiteral("80.0"));
        QCOMPARE(R.P("VentilationRow5Label"), QStringLiteral("P50 - Infiltration per omslutningsarea"));
        QCOMPARE(R.P("VentilationRow5Value"), QStringLiteral("0.80"));
        QCOMPARE(R.P("VentilationRow6Value"), QStringLiteral("Normalt läge"));
        QCOMPARE(R.P("VentilationRow7Value"), QStringLiteral("Mer än en fasad"));
        // Type 0 next: rows 4 to 7 go, nothing of the last print stays.
        R.Db->Exec("UPDATE Buildings SET VENTTYPE = 0, AIRCHANGESPERH = 0.55, VOLUME = 412.25");
        // The UPDATE went through Db directly, so the module must reread it; without the refresh
        // Rows would still see type 1.
        R.Data->RefreshAllData();
        R.Rows();
        QCOMPARE(R.P("VentilationRow2Label"), QStringLiteral("Luftomsättningar/h"));
        // Air changes and volume get one decimal: 0.55 shows as 0.6 and 412.25 as 412.3.
        QCOMPARE(R.P("VentilationRow2Value"), QStringLiteral("0.6"));
        // Air changes per hour carry no unit, so the unit parameter is empty.
        QCOMPARE(R.P("VentilationRow2Unit"), QString());
        QCOMPARE(R.P("VentilationRow3Value"), QStringLiteral("412.3"));
        // Each of the twelve names for rows 4 to 7 must be absent, not merely empty, since a
        // section in a layout tests for presence.
        for (int N = 4; N <= 7; ++N) {
            for (const char* Part : {"Label", "Value", "Unit"}) {
                const QString Name = QStringLiteral("VentilationRow%1%2").arg(N).arg(QLatin1String(Part));
                QVERIFY2(!R.Params.Has(Name), qPrintable(Name));
            }
        }
        // Type 2 with the flows in l/s: the N50 leakage in row 5.
        R.Db->Exec("UPDATE Buildings SET VENTTYPE = 2, VENTUNIT = 1, VSUPLSEK = 33.333, VEXLSEK = 36.1, N50 = 1.5");
        R.Data->RefreshAllData();
        R.Rows();
        // With VENTUNIT 1 the l/s columns VSUPLSEK and VEXLSEK are shown: 33.333 as 33.33 and 36.1
        // as 36.10.
        QCOMPARE(R.P("VentilationRow2Label"), QStringLiteral("Ventilation tilluft"));
        QCOMPARE(R.P("VentilationRow2Value"), QStringLiteral("33.33"));
        QCOMPARE(R.P("VentilationRow3Value"), QStringLiteral("36.10"));
        QCOMPARE(R.P("VentilationRow3Unit"), QStringLiteral("l/s"));
        QCOMPARE(R.P("VentilationRow5Label"), QStringLiteral("N50 - Infiltration per volym"));
        QCOMPARE(R.P("VentilationRow5Value"), QStringLiteral("1.50"));
        QCOMPARE(R.P("VentilationRow5Unit"), QStringLiteral("(m³/h)/m³"));
    }

    // With INTGAINUNIT 1 the unit text is W and both gains get two decimals: 12.5 as 12.50 and 300
    // as 300.00.
    void GainRowsFollowTheirUnit() {
        TReportDb R("UPDATE Buildings SET INTGAINUNIT = 1, INTPUNDEFW = 12.5, INTPMETABOLICW = 300");
        R.Rows();
        QCOMPARE(R.P("IntgainUnitStr"), QStringLiteral("W"));
        QCOMPARE(R.P("UndefinedGainValue"), QStringLiteral("12.50"));
        QCOMPARE(R.P("MetabolicGainValue"), QStringLiteral("300.00"));
    }

    void FoundationRowsByKind_data() {
        QTest::addColumn<QString>("Type");
        QTest::addColumn<int>("Filled"); // rows 4.. that hold something
        QTest::addColumn<QString>("Row4");
        // For Slab, Filled 3 means rows 4, 5 and 6 are set and rows 7 to 10 are absent. Row 4
        // shows WALLDEPTH, 300.
        QTest::newRow("slab") << "Slab" << 3 << "300";
        QTest::newRow("low-density wall") << "LowDensityWall" << 5 << "300";
        QTest::newRow("vertical insulation") << "SlabVerticalInsulation" << 6 << "300";
        QTest::newRow("horizontal insulation") << "SlabHorizontalInsulation" << 6 << "300";
        QTest::newRow("suspended floor") << "SuspendedFloor" << 7 << "300";
        QTest::newRow("heated cellar") << "HeatedCellar" << 4 << "300";
        // The kind is matched as the calculation matches it.
        QTest::newRow("heated cellar in other letter case") << "heatedcellar" << 4 << "300";
        // For this kind row 4 shows 600, the ISOLENGTH set below, rather than the wall depth.
        QTest::newRow("alba slab") << "AlbaSlab" << 3 << "600";
        // The Finnish kinds expect row 4 values that match neither WALLDEPTH nor ISOLENGTH as set
        // below.
        QTest::newRow("finnish vertical 1") << "FinlandVertical1" << 5 << "290";
        QTest::newRow("finnish heated cellar") << "FinlandHeatedCellar1" << 5 << "380";
    }
    void FoundationRowsByKind() {
        QFETCH(QString, Type);
        QFETCH(int, Filled);
        // SPECIALVAR1 is 3 only for FinlandVertical1 and 1 for every other row of the table.
        TReportDb R(QStringLiteral("UPDATE Grounds SET TYPE = '%1', AREA = 123.456, UVALUE = 0.1234567, PERIMETER = 44,"
                                   " WALLDEPTH = 300, ISOLENGTH = 600, SPECIALVAR1 = %2, SPECIALVAR2 = 1")
                        .arg(Type)
                        .arg(Type == QLatin1String("FinlandVertical1") ? 3 : 1)
                        .toStdString());
        R.Rows();
        // The first three rows are shared by every kind. AREA 123.456 shows as 123.5, UVALUE
        // 0.1234567 as 0.12346 and PERIMETER 44 as 44.00.
        QCOMPARE(R.P("GroundRow1Value"), QStringLiteral("123.5"));
        QCOMPARE(R.P("GroundRow2Value"), QStringLiteral("0.12346"));
        QCOMPARE(R.P("GroundRow3Value"), QStringLiteral("44.00"));
        QTEST(R.P("GroundRow4Value"), "Row4");
        // Row N has a label exactly when N < 4 + Filled; for SuspendedFloor, with Filled 7, that
        // is rows 4 to 10.
        for (int N = 4; N <= 10; ++N) {
            const bool Has = R.Params.Has(QStringLiteral("GroundRow%1Label").arg(N));
            QVERIFY2(Has == (N < 4 + Filled), qPrintable(QStringLiteral("row %1").arg(N)));
        }
        // The last filled row is the soil's conductivity.
        QCOMPARE(R.P(QStringLiteral("GroundRow%1Label").arg(3 + Filled)), QStringLiteral("Markens konduktivitet"));
    }

    // The quantities of the ground calculation, as the foundation page shows
    // them, in the kind's order; those not stored stay out.
    void FoundationResultsFollowTheKind() {
        // UBW is NULL, so only five of the heated cellar's quantities are stored.
        TReportDb R("UPDATE Grounds SET TYPE = 'HeatedCellar', UVALUE = 0.3823, BPRIME = 4.815, DT = 0.698,"
                    " DW = 2.475, UBF = 0.421, UBW = NULL");
        R.Rows();
        QCOMPARE(R.P("GroundResultHeaderStr"), QStringLiteral("Resultat enligt ISO 13370"));
        // The expected symbols, in the order rows 1 to 5 must show them.
        const QStringList Symbols = {"(U)", "(B′)", "(dt)", "(dw)", "(Ubf)"};
        for (int N = 1; N <= 5; ++N) {
            const QString Label = R.P(QStringLiteral("GroundResultRow%1Label").arg(N));
            QVERIFY2(Label.endsWith(Symbols[N - 1]), qPrintable(Label));
        }
        // B′ shows with three decimals and the unit m.
        QCOMPARE(R.P("GroundResultRow2Value"), QStringLiteral("4.815"));
        QCOMPARE(R.P("GroundResultRow2Unit"), QStringLiteral("m"));
        QCOMPARE(R.P("GroundResultRow6Label"), QString()); // Ubw not stored
        QCOMPARE(R.P("GroundResultRow7Label"), QString());
        // A foundation never calculated prints no results.
        R.Db->Exec("UPDATE Grounds SET UVALUE = NULL, BPRIME = NULL, DT = NULL, DW = NULL, UBF = NULL");
        // Without the refresh the module would still hold the results just cleared through Db.
        R.Data->RefreshAllData();
        R.Rows();
        QCOMPARE(R.P("GroundResultRow1Label"), QString());
    }

    void TheRenderedReportMatchesItsGoldenText() {
        // The example database, since the golden text is of a shipped example building.
        TReportDb R({}, true);
        R.Data->OpenBuilding("Exempel Radhus Göteborg 1960-tal");
        TBuildingReport Report(*R.Data, R.Params);
        // The rows are set before Build, as the print command does.
        Report.SetRowParameters(TBuildingReport::DefaultChoices(*R.Data));
        const QString Text = Report.Build(kLayout, kWhen)->toPlainText();
        const QString Golden = QStringLiteral(BV_TEST_DATA_DIR "/report/radhus.txt");
        // With BV_UPDATE_GOLDEN set, this run's text overwrites the golden file before it is read
        // back, so the comparison passes and the new file can be inspected.
        if (qEnvironmentVariableIsSet("BV_UPDATE_GOLDEN")) {
            QFile Out(Golden);
            QVERIFY(Out.open(QIODevice::WriteOnly));
            Out.write(Text.toUtf8());
        }
        QFile In(Golden);
        QVERIFY2(In.open(QIODevice::ReadOnly), qPrintable(Golden));
        // The whole text must match exactly, line breaks and numbers included.
        QCOMPARE(Text, QString::fromUtf8(In.readAll()));
    }

    void UnknownNamesRenderEmptyAndEmptyParametersShowNothing() {
        TReportDb R;
        const QString Layout = QString::fromStdString((R.Folder.Root / "layout.html").string());
        QFile F(Layout);
        QVERIFY(F.open(QIODevice::WriteOnly));
        // Checks in one line: an unknown name renders empty, an unknown section renders nothing,
        // and a section on VentilationRow7Label hides when that row is not set. BVBuildings lists
        // the buildings, giving Default.
        F.write("<p>[{{NoSuchName}}]{{#NoSuchSection}}x{{/NoSuchSection}}"
                "{{#VentilationRow7Label}}R7{{/VentilationRow7Label}}|{{#BVBuildings}}{{ID}}{{/BVBuildings}}</p>");
        F.close();
        // Type 0 sets no rows 4 to 7, so the VentilationRow7Label section is empty.
        R.Db->Exec("UPDATE Buildings SET VENTTYPE = 0");
        R.Data->RefreshAllData();
        TBuildingReport Report(*R.Data, R.Params);
        Report.SetRowParameters(TBuildingReport::DefaultChoices(*R.Data));
        QCOMPARE(Report.Build(Layout, kWhen)->toPlainText(), QStringLiteral("[]|Default"));
    }

    // A layout fills in values, never templates: a partial stays empty, so
    // that a building's text that looks like a template shows as typed and
    // is never read as a layout (which could then call itself without end).
    void TheBuildingsTextIsNeverReadAsALayout() {
        TReportDb R;
        const QString Layout = QString::fromStdString((R.Folder.Root / "layout.html").string());
        QFile F(Layout);
        QVERIFY(F.open(QIODevice::WriteOnly));
        // A partial of a stored field ({{> INFO}}) and a partial of a name ({{> ID}}) both render
        // empty, while {{INFO}} gives the stored text unchanged.
        F.write("<p>{{#BVBuildings}}[{{> INFO}}|{{INFO}}|{{> ID}}]{{/BVBuildings}}</p>");
        F.close();
        // The stored text is itself a partial tag, so reading it as a layout would pull INFO into
        // INFO again.
        R.Db->Exec("UPDATE Buildings SET INFO = '{{> INFO}}'");
        R.Data->RefreshAllData();
        TBuildingReport Report(*R.Data, R.Params);
        // Rendered with no row parameters set: only the label parameters from the constructor are
        // present.
        QCOMPARE(Report.Build(Layout, kWhen)->toPlainText(), QStringLiteral("[|{{> INFO}}|]"));
    }

    void ALayoutThatCannotBeUsedIsNamed_data() {
        QTest::addColumn<QByteArray>("Content"); // empty: no file
        // No file is written for this row, so Build meets a path that does not exist.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("unclosed section") << QByteArray("{{#BVMonths}}");
        // Twelve months within twelve months, twenty deep: without a limit
        // it would fill the memory for ever.
        QFile Nested(QStringLiteral(BV_TEST_DATA_DIR "/report/nested_sections.html"));
        QVERIFY(Nested.open(QIODevice::ReadOnly));
        QTest::newRow("sections within sections") << Nested.readAll();
    }
    // Each unusable layout must end in an EBVException whose message contains the layout's path,
    // so the user can see which file failed.
    void ALayoutThatCannotBeUsedIsNamed() {
        QFETCH(QByteArray, Content);
        TReportDb R;
        const QString Layout = QString::fromStdString((R.Folder.Root / "broken.html").string());
        // Empty content leaves the file unwritten, which covers the missing case.
        if (!Content.isEmpty()) {
            QFile F(Layout);
            QVERIFY(F.open(QIODevice::WriteOnly));
            F.write(Content);
        }
        TBuildingReport Report(*R.Data, R.Params);
        try {
            Report.Build(Layout, kWhen);
            // Reached only if Build returned without throwing.
            QFAIL("the layout was used");
        } catch (const EBVException& E) {
            QVERIFY2(QString::fromUtf8(E.what()).contains(Layout), E.what());
        }
    }

    void APdfIsWrittenWholeOrNotAtAll() {
        TReportDb R({}, true);
        R.Data->OpenBuilding("Exempel Villa Stockholm 2000-tal");
        TBuildingReport Report(*R.Data, R.Params);
        Report.SetRowParameters(TBuildingReport::DefaultChoices(*R.Data));
        const QString Pdf = QString::fromStdString((R.Folder.Root / "villa.pdf").string());
        Report.WritePdf(kLayout, Pdf, kWhen);
        QFile F(Pdf);
        QVERIFY(F.open(QIODevice::ReadOnly));
        // The file begins with the PDF header, and its size shows that the pages were drawn.
        QCOMPARE(F.read(5), QByteArray("%PDF-"));
        QVERIFY(F.size() > 20000);
        // A layout that cannot be used leaves no file and no temporary file.
        const QString Other = QString::fromStdString((R.Folder.Root / "other.pdf").string());
        QVERIFY_THROWS_EXCEPTION(EBVException, Report.WritePdf(QStringLiteral("/nonexistent/layout.html"), Other, kWhen));
        QVERIFY(!QFile::exists(Other));
        // Counting the folder's entries shows that no temporary file was left beside villa.pdf.
        QCOMPARE(std::distance(fs::directory_iterator(R.Folder.Root), fs::directory_iterator()), 2); // folder, villa.pdf
    }

    void TheCommandLineWritesTheReportAsPdf() {
        TReportDb R({}, true);
        const std::string Pdf = (R.Folder.Root / "villa.pdf").string();
        const std::string Layout = kLayout.toStdString();
        // Runs the report command in process: --db and the command name come first, then Args.
        // Returns the exit code with what went to the error stream.
        const auto Run = [&](const std::vector<std::string>& Args) {
            std::ostringstream Out, Err;
            std::vector<std::string> All = {"--db", R.Folder.Database(), "report"};
            All.insert(All.end(), Args.begin(), Args.end());
            const int Code = cli::Main(All, Out, Err);
            return std::make_pair(Code, Err.str());
        };
        QCOMPARE(Run({"Exempel Villa Stockholm 2000-tal", "--pdf", Pdf, "--layout", Layout}).first, 0);
        QVERIFY(QFile::exists(QString::fromStdString(Pdf)));
        // The example building opens but Default has no results, so the command ends with 2.
        QCOMPARE(Run({"Default", "--pdf", Pdf, "--layout", Layout}).first, 2); // not calculated
        const auto Missing = Run({"Exempel Villa Stockholm 2000-tal", "--pdf", Pdf, "--layout", "/saknas/mall.html"});
        // A missing layout ends with 3, and the message names the path given.
        QCOMPARE(Missing.first, 3);
        QVERIFY(QString::fromStdString(Missing.second).contains(QStringLiteral("/saknas/mall.html")));
        // Without a building name the command ends with 1.
        QCOMPARE(Run({"--pdf", Pdf}).first, 1);
        // The program itself, as a process of its own: it makes its own
        // QApplication for the report and ends with 0 after writing it.
        const std::string Own = (R.Folder.Root / "own.pdf").string();
        // Each path is put in single quotes for the shell, since the building name holds spaces.
        // The output is discarded, as only the exit status and the file are checked.
        const std::string Command = std::string("'") + BV_CLI_EXE + "' --db '" + R.Folder.Database() +
                                    "' report 'Exempel Villa Stockholm 2000-tal' --pdf '" + Own + "' --layout '" +
                                    Layout + "' > /dev/null 2>&1";
        // The shell's status is 0 only when the program ends with 0.
        QCOMPARE(std::system(Command.c_str()), 0);
        QVERIFY(QFile::exists(QString::fromStdString(Own)));
    }

    // The PDF is flushed with its folder once it has its name; a folder
    // that cannot be flushed fails the command, naming it.
    void ThePdfIsFlushedWithItsFolder() {
        TReportDb R({}, true);
        const std::string Pdf = (R.Folder.Root / "villa.pdf").string();
        // Two runs writing the same path: in the first the folder flush succeeds, in the second
        // TFolderSyncs makes it fail.
        for (const bool Fail : {false, true}) {
            TFolderSyncs Syncs(Fail);
            Syncs.Watch(Pdf);
            std::ostringstream Out, Err;
            const int Code = cli::Main({"--db", R.Folder.Database(), "report", "Exempel Villa Stockholm 2000-tal",
                                        "--pdf", Pdf, "--layout", kLayout.toStdString()},
                                       Out, Err);
            QCOMPARE(Code, Fail ? 3 : 0);
            // Exactly one folder flush per run, of the folder that holds the PDF.
            QCOMPARE(Syncs.Syncs().size(), size_t(1));
            const TFolderSyncs::TSync& S = Syncs.Syncs().front();
            QVERIFY(SameFolder(S.Folder, R.Folder.Root));
            // The watched file already starts with the PDF header when its folder is flushed, so
            // the flush comes after the file has its name.
            QCOMPARE(QByteArray::fromStdString(S.Watched.substr(0, 5)), QByteArray("%PDF-"));
            if (Fail) {
                // The message names the folder and the error text of EIO.
                QVERIFY2(Err.str().find("folder " + S.Folder) != std::string::npos, Err.str().c_str());
                QVERIFY2(Err.str().find(std::strerror(EIO)) != std::string::npos, Err.str().c_str());
            }
        }
    }

    void PrintingAnUncalculatedBuildingSaysSo() {
        // A new application's default building has no results, so printing must be refused.
        TGuiApp A;
        QVERIFY(!A.Data().IsCalculated());
        QTest::mouseClick(A.Find<QToolButton>("IBEAntialiasButtonPrint"), Qt::LeftButton);
        // Exactly one message, Messages[4] of the main window, is shown.
        QCOMPARE(TMessageBox::Shown(), QStringList{A.Main().Messages.at(4)});
    }
};

} // namespace

int main(int Argc, char** Argv) {
    // The application object is made before any test, as the reports and widgets need it.
    TBVApplication App(Argc, Argv);
    // Test mode lets the tests read what was shown through TMessageBox::Shown.
    TMessageBox::SetTestMode(true);
    // cli::Main dispatches only registered commands, so report must be registered before the
    // command line tests call it.
    cli::RegisterCommand(cli::ReportCommand);
    TestReport T;
    return QTest::qExec(&T, Argc, Argv);
}

#include "test_Report.moc"
