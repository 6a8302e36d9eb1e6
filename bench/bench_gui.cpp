// Timings of the desktop application, for reading (never checked):
//
//   bench_gui startup
//       from the start of the process to the main window shown on the
//       default building, on the data folder of BRASKVALLA_DATA_DIR;
//   bench_gui calculate BUILDING ROUNDS [layers]
//       from a click on Calculate to the result page and its chart painted
//       again, the result page in front; between rounds the indoor
//       temperature (with "layers": also every layer's thickness) is
//       changed, outside the measured time;
//   bench_gui report BUILDING FILE
//       the report of the building written as PDF;
//   bench_gui compare ROUNDS
//       the comparison window opened (shown and painted) on the four
//       example buildings, from the command to the painted window;
//   bench_gui language
//       applying every installed language in turn through the language
//       window (each apply sets every text of every window);
//   bench_gui make-exchange-file N FILE, bench_gui import FILE
//       an exchange file of N buildings, and its import through the windows;
//   bench_gui open-list ROUNDS
//       the open-building window from the command to its list filled, shown
//       and painted;
//   bench_gui open BUILDING ROUNDS
//       opening a building through the open-building window, from Enter in
//       its name field to the main window painted on the building (another
//       building is opened between rounds, outside the measured time).
//
// scripts/bench-gui runs both on the shipped database and on a building of
// 364 rows and prints the figures.
#include "bench/BenchBuilding.h"
#include "data/UnitBuildingData.h"
#include "exchange/UnitExport.h"
#include "exchange/UnitExportData.h"
#include "report/UnitReport.h"
#include "ui/Application.h"
#include "ui/MessageBox.h"
#include "ui/UnitMain.h"
#include "ui/UnitCompare.h"
#include "data/UnitHeatBalance.h"
#include "ui/BalanceView.h"
#include "db/Database.h"
#include "i18n/UnitTranslate.h"

#include <QDateTime>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

// Seconds since the process started, from the kernel's record of its start.
double SinceProcessStart() {
    std::ifstream Stat("/proc/self/stat");
    std::string Text((std::istreambuf_iterator<char>(Stat)), std::istreambuf_iterator<char>());
    // Field 22 (start time in clock ticks since boot) follows the command in parentheses.
    std::size_t P = Text.rfind(')');
    std::vector<std::string> Fields;
    std::string Cur;
    for (std::size_t I = P + 2; I < Text.size(); ++I) {
        if (Text[I] == ' ') {
            Fields.push_back(Cur);
            Cur.clear();
        } else {
            Cur += Text[I];
        }
    }
    const double Start = std::stod(Fields.at(19)) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream Up("/proc/uptime");
    double Uptime = 0;
    Up >> Uptime;
    return Uptime - Start;
}

// Milliseconds of processor time the calling thread has used: on a machine
// whose processors other work shares, the cost of an operation with less of
// the waiting for a processor that the wall clock counts.
double ThreadCpuMs() {
    timespec T{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &T);
    return T.tv_sec * 1000.0 + T.tv_nsec / 1e6;
}

double Median(std::vector<double> V) {
    std::sort(V.begin(), V.end());
    return V.empty() ? 0.0 : V[V.size() / 2];
}

// Starts every module and window; false, after the message, when the
// database cannot be used.
bool Started(TBraskvalla& B) {
    QString Error;
    if (!B.Start(Error)) {
        std::fprintf(stderr, "%s\n", qPrintable(Error));
        return false;
    }
    return true;
}

int Startup(TBVApplication& App) {
    Q_UNUSED(App);
    TBraskvalla B;
    if (!Started(B)) {
        return 2;
    }
    B.Main().show();
    if (!QTest::qWaitForWindowExposed(&B.Main())) {
        return 3;
    }
    QApplication::processEvents();
    std::printf("startup_ms %.1f\n", SinceProcessStart() * 1000.0);
    return 0;
}

int Calculate(const std::string& Building, int Rounds, bool Layers) {
    TBraskvalla B;
    if (!Started(B)) {
        return 2;
    }
    TFormMain& Main = B.Main();
    Main.resize(1280, 900);
    Main.show();
    QTest::qWaitForWindowExposed(&Main);
    TDataModuleBuildingData& Data = B.BuildingData();
    Data.OpenBuilding(Building);
    Main.findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->setCurrentIndex(3);
    QApplication::processEvents();
    auto* Calc = Main.findChild<QToolButton*>(QStringLiteral("IBEAntialiasButtonCalc"));
    std::vector<double> Ms;
    std::vector<double> Cpu;
    for (int R = 0; R < Rounds; ++R) {
        const bool Up = R % 2 == 0;
        // The building's own rows only: in a database of many buildings a
        // change to every row would cost more than the calculation.
        const std::string Key = "'" + QString::fromStdString(Building).replace('\'', "''").toStdString() + "'";
        std::string Sql = std::string("UPDATE Buildings SET TEMPERATURE = ") + (Up ? "21" : "20") + " WHERE ID = " + Key + ";";
        if (Layers) {
            Sql += std::string("UPDATE Layers SET DEPTH = DEPTH ") + (Up ? "+" : "-") + " 1 WHERE BUILDING = " + Key + ";";
        }
        Data.Database().ExecScript(Sql);
        Data.RefreshAllData();
        Data.MarkChanged();
        QApplication::processEvents();
        const auto T0 = std::chrono::steady_clock::now();
        const double C0 = ThreadCpuMs();
        QTest::mouseClick(Calc, Qt::LeftButton);
        QApplication::processEvents(); // the refreshed page and chart are painted
        const auto T1 = std::chrono::steady_clock::now();
        Cpu.push_back(ThreadCpuMs() - C0);
        if (!Data.IsCalculated() || !TMessageBox::Shown().isEmpty()) {
            std::fprintf(stderr, "the calculation failed: %s\n", qPrintable(TMessageBox::Shown().join('\n')));
            return 3;
        }
        Ms.push_back(std::chrono::duration<double, std::milli>(T1 - T0).count());
    }
    std::sort(Ms.begin(), Ms.end());
    std::printf("calculate_ms median %.1f min %.1f max %.1f, processor time median %.1f (%d rounds%s)\n",
                Ms[Ms.size() / 2], Ms.front(), Ms.back(), Median(Cpu), Rounds, Layers ? ", every layer changed" : "");
    if (qEnvironmentVariableIsSet("BV_BENCH_PHASES")) {
        // The heat balance by part alone: read, divided, shown and painted.
        std::vector<double> Balance;
        std::vector<double> Shown;
        auto* View = Main.findChild<TBalanceView*>(QStringLiteral("BalancePartsView"));
        for (int R = 0; R < Rounds; ++R) {
            // As after a calculation: from the request to calculate to the
            // balance of the new results.
            View->SetBalance(std::nullopt, false);
            QApplication::processEvents();
            const double C0 = ThreadCpuMs();
            Main.RefreshBalance();
            const double C1 = ThreadCpuMs();
            QApplication::processEvents();
            Balance.push_back(ThreadCpuMs() - C0);
            Shown.push_back(C1 - C0);
        }
        std::sort(Balance.begin(), Balance.end());
        std::printf("  of which the balance by part (processor time): median %.1f ms, %.1f ms before painting\n",
                    Median(Balance), Median(Shown));
        std::vector<double> Read;
        for (int R = 0; R < Rounds; ++R) {
            const double C0 = ThreadCpuMs();
            ReadBuildingBalance(Data.Database(), Building);
            Read.push_back(ThreadCpuMs() - C0);
        }
        std::sort(Read.begin(), Read.end());
        std::printf("  of which reading and dividing it (processor time): median %.2f ms\n", Median(Read));
    }
    return 0;
}

int Language() {
    TBraskvalla B;
    if (!Started(B)) {
        return 2;
    }
    B.Main().show();
    QTest::qWaitForWindowExposed(&B.Main());
    TFormLanguage& L = *B.Main().LanguageDialog();
    if (L.Languages().empty()) {
        std::fprintf(stderr, "no languages installed\n");
        return 3;
    }
    std::vector<double> Ms;
    for (int R = 0; R < 10; ++R) {
        for (const TLanguage& Lang : L.Languages()) {
            const auto T0 = std::chrono::steady_clock::now();
            L.SetLanguage(Lang);
            QApplication::processEvents(); // the window repainted in the language
            Ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
        }
    }
    std::sort(Ms.begin(), Ms.end());
    std::printf("language_ms median %.1f min %.1f max %.1f (%zu applies)\n", Ms[Ms.size() / 2], Ms.front(),
                Ms.back(), Ms.size());
    return 0;
}

int Compare(int Rounds) {
    TBraskvalla B;
    if (!Started(B)) {
        return 2;
    }
    TFormMain& Main = B.Main();
    Main.resize(1280, 900);
    Main.show();
    QTest::qWaitForWindowExposed(&Main);
    TFormCompare& W = *B.Dialogs().Compare;
    QStringList Examples;
    {
        TStatement St = B.BuildingData().Database().Prepare(
            "SELECT ID FROM Buildings WHERE ID LIKE 'Exempel%' ORDER BY ID LIMIT 4");
        while (St.Step()) {
            Examples << QString::fromStdString(std::get<std::string>(St.Column(0)));
        }
    }
    if (Examples.size() < 4) {
        std::fprintf(stderr, "four example buildings are needed\n");
        return 3;
    }
    W.resize(1280, 900);
    W.SetBuildings(Examples);
    std::vector<double> Ms;
    std::vector<double> Cpu;
    for (int R = 0; R < Rounds; ++R) {
        const auto T0 = std::chrono::steady_clock::now();
        const double C0 = ThreadCpuMs();
        Main.CompareBuildingsClick();
        QApplication::processEvents(); // shown, read and painted
        const auto T1 = std::chrono::steady_clock::now();
        Cpu.push_back(ThreadCpuMs() - C0);
        if (W.Balances().size() != 4) {
            std::fprintf(stderr, "the window shows %zu buildings\n", W.Balances().size());
            return 3;
        }
        Ms.push_back(std::chrono::duration<double, std::milli>(T1 - T0).count());
        W.hide();
        QApplication::processEvents();
    }
    std::sort(Ms.begin(), Ms.end());
    std::printf("compare_open_ms median %.1f min %.1f max %.1f, processor time median %.1f (%d rounds, 4 buildings)\n",
                Ms[Ms.size() / 2], Ms.front(), Ms.back(), Median(Cpu), Rounds);
    return 0;
}

// The open-building window: from the command to the list shown and painted.
int OpenList(int Rounds) {
    TBraskvalla B;
    if (!Started(B)) {
        return 2;
    }
    TFormMain& Main = B.Main();
    Main.resize(1280, 900);
    Main.show();
    QTest::qWaitForWindowExposed(&Main);
    std::vector<double> Ms;
    int Items = 0;
    for (int R = 0; R < Rounds; ++R) {
        const auto T0 = std::chrono::steady_clock::now();
        TMessageBox::SetNextDialogAction([&](QDialog& D) {
            QApplication::processEvents(); // painted
            Ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
            if (auto* L = D.findChild<QListWidget*>()) {
                Items = L->count();
            }
            D.reject();
        });
        Main.IBEAntialiasButtonOpenClick();
        QApplication::processEvents();
    }
    std::sort(Ms.begin(), Ms.end());
    std::printf("open_list_ms median %.1f min %.1f max %.1f (%d rounds, %d names)\n", Ms[Ms.size() / 2], Ms.front(),
                Ms.back(), Rounds, Items);
    return 0;
}

// Opening BUILDING through the open-building window, from Enter in its name
// field to the main window painted.
int Open(const std::string& Building, int Rounds) {
    TBraskvalla B;
    if (!Started(B)) {
        return 2;
    }
    TFormMain& Main = B.Main();
    Main.resize(1280, 900);
    Main.show();
    QTest::qWaitForWindowExposed(&Main);
    TDataModuleBuildingData& Data = B.BuildingData();
    std::vector<double> Ms;
    std::vector<double> Cpu;
    for (int R = 0; R < Rounds; ++R) {
        Data.OpenBuilding("Default");
        QApplication::processEvents();
        double Measured = 0, MeasuredCpu = 0;
        TMessageBox::SetNextDialogAction([&](QDialog& D) {
            auto* Edit = D.findChild<QLineEdit*>(QStringLiteral("EditName"));
            Edit->setText(QString::fromStdString(Building));
            const auto T0 = std::chrono::steady_clock::now();
            const double C0 = ThreadCpuMs();
            QTest::keyClick(Edit, Qt::Key_Return);
            QApplication::processEvents(); // the main window painted on the building
            Measured = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count();
            MeasuredCpu = ThreadCpuMs() - C0;
        });
        Main.IBEAntialiasButtonOpenClick();
        if (Data.TableBuildings().FieldByName("ID").AsString() != Building || !TMessageBox::Shown().isEmpty()) {
            std::fprintf(stderr, "the building was not opened: %s\n", qPrintable(TMessageBox::Shown().join('\n')));
            return 3;
        }
        Ms.push_back(Measured);
        Cpu.push_back(MeasuredCpu);
    }
    std::sort(Ms.begin(), Ms.end());
    std::printf("open_ms median %.1f min %.1f max %.1f, processor time median %.1f (%d rounds)\n", Ms[Ms.size() / 2],
                Ms.front(), Ms.back(), Median(Cpu), Rounds);
    return 0;
}

} // namespace

int main(int Argc, char** Argv) {
    TBVApplication App(Argc, Argv);
    TMessageBox::SetTestMode(true);
    const std::string Mode = Argc > 1 ? Argv[1] : "";
    if (Mode == "startup") {
        return Startup(App);
    }
    if (Mode == "language") {
        return Language();
    }
    if (Mode == "open-list" && Argc > 2) {
        return OpenList(std::atoi(Argv[2]));
    }
    if (Mode == "open" && Argc > 3) {
        return Open(Argv[2], std::atoi(Argv[3]));
    }
    if (Mode == "compare" && Argc > 2) {
        return Compare(std::atoi(Argv[2]));
    }
    if (Mode == "calculate" && Argc > 3) {
        return Calculate(Argv[2], std::atoi(Argv[3]), Argc > 4 && std::string(Argv[4]) == "layers");
    }
    if (Mode == "report" && Argc > 3) {
        // The report of building Argv[2] written to the PDF file Argv[3].
        TBraskvalla B;
        if (!Started(B)) {
            return 2;
        }
        B.BuildingData().OpenBuilding(Argv[2]);
        B.BuildingData().CalculateBuilding();
        std::vector<double> Ms;
        for (int R = 0; R < 5; ++R) {
            const auto T0 = std::chrono::steady_clock::now();
            TBuildingReport Report(B.BuildingData(), B.Main().ReportParameters);
            Report.SetRowParameters(TBuildingReport::DefaultChoices(B.BuildingData()));
            Report.WritePdf(QStringLiteral(BV_DIST_DIR "/buildingreport.html"), QString::fromLocal8Bit(Argv[3]),
                            QDateTime::currentDateTime());
            Ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count());
        }
        std::sort(Ms.begin(), Ms.end());
        std::printf("report_pdf_ms median %.1f min %.1f max %.1f (5 rounds)\n", Ms[2], Ms.front(), Ms.back());
        return 0;
    }
    if (Mode == "make-exchange-file" && Argc > 3) {
        // Argv[2] copies of the example row house, under names of their own,
        // written to the exchange file Argv[3].
        TBraskvalla B;
        if (!Started(B)) {
            return 2;
        }
        auto& M = B.BuildingData();
        M.OpenBuilding("Exempel Radhus Göteborg 1960-tal");
        const int N = std::atoi(Argv[2]);
        std::vector<std::string> IDs;
        for (int I = 1; I <= N; ++I) {
            const std::string ID = "Radhus " + std::to_string(I);
            M.OpenBuilding("Exempel Radhus Göteborg 1960-tal");
            M.SaveBuildingAs(ID);
            IDs.push_back(ID);
        }
        B.Dialogs().ExportData->RefreshAll();
        ExportBuildings(*B.Dialogs().ExportData, IDs, Argv[3]);
        return 0;
    }
    if (Mode == "import" && Argc > 2) {
        // The import of the file Argv[2] through the import and progress windows.
        TBraskvalla B;
        if (!Started(B)) {
            return 2;
        }
        B.Main().show();
        QTest::qWaitForWindowExposed(&B.Main());
        TMessageBox::SetNextFile(QString::fromLocal8Bit(Argv[2]));
        const auto T0 = std::chrono::steady_clock::now();
        B.Main().ImportBuildingsClick();
        const double Ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T0).count();
        std::printf("import_window_ms %.0f (%d messages)\n", Ms, static_cast<int>(TMessageBox::Shown().size()));
        if (qEnvironmentVariableIsSet("BV_BENCH_PHASES")) {
            const auto T1 = std::chrono::steady_clock::now();
            B.BuildingData().RefreshAllData();
            std::printf("refresh_all_data_ms %.0f\n",
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - T1).count());
        }
        return 0;
    }
    if (Mode == "add-large-building" && Argc > 2) {
        // Adds the large building to the database file Argv[2].
        auto Db = TDatabase::Open(Argv[2]);
        FillBuilding(*Db);
        return 0;
    }
    std::fprintf(stderr, "usage: bench_gui startup | calculate BUILDING ROUNDS [layers] | add-large-building FILE\n");
    return 1;
}
