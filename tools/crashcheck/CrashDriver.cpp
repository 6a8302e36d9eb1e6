// The desktop application driven through its windows in an endless round of
// the commands that write the database or the data folder, for
// scripts/crash-check, which kills it with SIGKILL at random moments and
// then checks what it left:
//
//   bv_crash_driver EXCHANGEFILE EPWFILE SNAPSHOTDIR
//       the endless rounds; before each round a snapshot of the database
//       and the remembered language is put in SNAPSHOTDIR/round-N (the two
//       newest are kept);
//   bv_crash_driver --replay ROUND PHASE PID OUTDIR EXCHANGEFILE EPWFILE
//       round ROUND alone, as the process PID ran it (the copies carry its
//       number), on a data folder holding that round's snapshot: the
//       snapshots OUTDIR/before and OUTDIR/after are taken around PHASE,
//       which is run to its end; then the program ends with status 0;
//   bv_crash_driver --phases
//       the names of the phases of a round, in order, one a line.
//
// Runs offscreen on the data folder of BRASKVALLA_DATA_DIR. Each round opens
// the next building that is not one of its own copies (file handler), types
// a new indoor temperature, undoes that edit and makes it again (Edit menu),
// imports EPWFILE as the climate "Krasch klimat"
// (replacing it after the first round) that the building then uses, presses
// Calculate, saves the building as "Krasch <pid>.<round>" (file handler),
// posts a new thermal conductivity of the first material in the material
// manager, imports EXCHANGEFILE answering "Yes to all" (each building of the
// file replaces the one of its name), applies the next installed language
// in the language window (which remembers it in language.llf) and deletes
// the copy. Each phase is printed, unbuffered, before it starts, so that the
// script knows where the kill came. A message box that is not part of the
// round (a refused input, a failed calculation, an import warning) ends the
// program with status 3 after printing it.
//
// A new phase is one entry of the table in Phases(): its name and what it
// does through the windows. The script reads the names from --phases.
#include "data/UnitBuildingData.h"
#include "db/Database.h"
#include "i18n/UnitTranslate.h"
#include "ui/Application.h"
#include "ui/MessageBox.h"
#include "ui/UnitFileHandler.h"
#include "ui/UnitMain.h"
#include "ui/materials/UnitMaterialManager.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const CopyPrefix = "Krasch ";
const char* const ClimateName = "Krasch klimat";

void Phase(const char* Name, int Round) {
    std::printf("phase %s %d\n", Name, Round);
    std::fflush(stdout);
}

void Stop(const QString& Text) {
    std::printf("%s\n", qPrintable(Text));
    std::fflush(stdout);
    std::exit(3);
}

// Ends the program when a message was shown since the last call.
void RequireNoMessage(const char* Where) {
    if (TMessageBox::Shown().isEmpty()) {
        return;
    }
    Stop(QStringLiteral("message after %1: %2")
             .arg(QString::fromLatin1(Where), TMessageBox::Shown().join(QStringLiteral(" | "))));
}

template <class T> T* Control(QWidget* Window, const char* Name) {
    for (T* W : Window->findChildren<T*>(QString::fromLatin1(Name))) {
        if (W->window() == Window) {
            return W;
        }
    }
    std::fprintf(stderr, "no control %s\n", Name);
    std::exit(4);
}

// Types Text into the edit and presses Enter, as the user does.
void TypeInto(QLineEdit* Edit, const QString& Text) {
    Edit->setFocus();
    Edit->selectAll();
    QTest::keyClicks(Edit, Text);
    QTest::keyClick(Edit, Qt::Key_Return);
}

// The file handler, opened by Command, gets Name into its name field and
// Enter. The name is set rather than typed: QTest types ASCII only, and the
// buildings' names are Swedish.
void ThroughFileHandler(const std::function<void()>& Command, const std::string& Name) {
    const QString Text = QString::fromStdString(Name);
    TMessageBox::SetNextDialogAction([Text](QDialog& D) {
        auto* Edit = Control<QLineEdit>(&D, "EditName");
        Edit->setFocus();
        Edit->setText(Text);
        QTest::keyClick(Edit, Qt::Key_Return);
    });
    Command();
}

// The buildings the rounds open: every one but the copies the rounds make.
std::vector<std::string> BuildingsToOpen(TDataModuleBuildingData& Data) {
    std::vector<std::string> Names;
    TQuery& Q = Data.ZQueryBV();
    Q.SetSQL("SELECT ID FROM Buildings ORDER BY ID");
    Q.Open();
    for (int R = 1; R <= Q.RecordCount(); ++R) {
        const TValue& V = Q.RowValue(R, 0);
        if (std::holds_alternative<std::string>(V) && std::get<std::string>(V).rfind(CopyPrefix, 0) != 0) {
            Names.push_back(std::get<std::string>(V));
        }
    }
    Q.Close();
    return Names;
}

struct TRoundContext {
    TBraskvalla& B;
    QString Exchange;
    QString Epw;
    long long Pid;
    std::vector<std::string> Names;
};

struct TPhaseEntry {
    const char* Name;
    std::function<void(TRoundContext&, int Round)> Run;
};

// Runs the main window's action of that name, which must be enabled.
void TriggerAction(TRoundContext& C, const char* Name) {
    auto* A = C.B.Main().findChild<QAction*>(QString::fromLatin1(Name));
    if (A == nullptr || !A->isEnabled()) {
        Stop(QStringLiteral("%1 is missing or disabled").arg(QString::fromLatin1(Name)));
    }
    A->trigger();
    QApplication::processEvents();
}

// The phases of a round, in order.
const std::vector<TPhaseEntry>& Phases() {
    static const std::vector<TPhaseEntry> List = {
        {"open",
         [](TRoundContext& C, int Round) {
             const std::string& Name = C.Names[static_cast<std::size_t>(Round) % C.Names.size()];
             ThroughFileHandler([&] { C.B.Main().IBEAntialiasButtonOpenClick(); }, Name);
             RequireNoMessage("open");
         }},
        {"edit",
         [](TRoundContext& C, int Round) {
             // A temperature the building does not have, so that the edit
             // is a change (and a step to undo).
             auto* Temp = Control<QLineEdit>(&C.B.Main(), "DBEditTemp");
             const QString Next = Round % 2 == 0 ? QStringLiteral("20") : QStringLiteral("21");
             const QString Other = Next == QStringLiteral("20") ? QStringLiteral("21") : QStringLiteral("20");
             TypeInto(Temp, Temp->text() == Next ? Other : Next);
             RequireNoMessage("edit");
         }},
        // The edit just made, taken back and made again through the Edit
        // menu's commands.
        {"undo",
         [](TRoundContext& C, int) {
             TriggerAction(C, "EditUndo");
             RequireNoMessage("undo");
         }},
        {"redo",
         [](TRoundContext& C, int) {
             TriggerAction(C, "EditRedo");
             RequireNoMessage("redo");
         }},
        {"climate",
         [](TRoundContext& C, int) {
             // The name question, and from the second round on the question
             // whether to replace the profile of that name (Yes, its
             // default), are the messages expected.
             TMessageBox::SetNextFile(C.Epw);
             TMessageBox::SetNextText(QString::fromUtf8(ClimateName));
             QTest::mouseClick(Control<QPushButton>(&C.B.Main(), "ButtonImportClimate"), Qt::LeftButton);
             if (TMessageBox::Shown().size() > 2 || C.B.BuildingData().TableBuildings().FieldByName("WEATHERID").AsString() !=
                                                       ClimateName) {
                 Stop(QStringLiteral("climate: the profile was not stored and chosen: ") +
                      TMessageBox::Shown().join(QStringLiteral(" | ")));
             }
             TMessageBox::ClearShown();
         }},
        {"calculate",
         [](TRoundContext& C, int) {
             QTest::mouseClick(Control<QToolButton>(&C.B.Main(), "IBEAntialiasButtonCalc"), Qt::LeftButton);
             QApplication::processEvents();
             RequireNoMessage("calculate");
         }},
        {"saveas",
         [](TRoundContext& C, int Round) {
             const std::string Copy = CopyPrefix + std::to_string(C.Pid) + "." + std::to_string(Round);
             ThroughFileHandler([&] { C.B.Main().SaveCalcAsClick(); }, Copy);
             RequireNoMessage("saveas");
         }},
        {"material",
         [](TRoundContext& C, int Round) {
             // The first material gets a new conductivity, posted by the
             // window's Post command.
             TMessageBox::SetNextDialogAction([Round](QDialog& D) {
                 auto& M = static_cast<TFormMaterialManager&>(D);
                 M.Materials().First();
                 M.Materials().Edit();
                 M.Materials().FieldByName("THERMCOND").SetValue(TValue(Round % 2 == 0 ? 0.5 : 0.6));
                 if (!M.PostClick()) {
                     RequireNoMessage("material");
                 }
                 D.accept();
             });
             C.B.Main().Material1Click();
             RequireNoMessage("material");
         }},
        {"import",
         [](TRoundContext& C, int) {
             TMessageBox::SetNextFile(C.Exchange);
             TMessageBox::SetNextDialogAction([](QDialog& D) {
                 QTest::mouseClick(Control<QPushButton>(&D, "IBEAntialiasButtonYesAll"), Qt::LeftButton);
             });
             C.B.Main().ImportBuildingsClick();
             RequireNoMessage("import");
         }},
        {"language",
         [](TRoundContext& C, int Round) {
             TFormLanguage& L = *C.B.Main().LanguageDialog();
             L.show();
             auto* List = Control<QListWidget>(&L, "ListBoxLanguages");
             if (List->count() == 0) {
                 Stop(QStringLiteral("language: no language installed"));
             }
             List->setCurrentRow(Round % List->count());
             QTest::mouseClick(Control<QPushButton>(&L, "IBEAntialiasButtonOpen"), Qt::LeftButton);
             RequireNoMessage("language");
         }},
        {"delete",
         [](TRoundContext& C, int) {
             // The question "delete the building?" takes its default answer,
             // Yes; it is the one message expected.
             C.B.Main().IBEAntialiasButtonDeleteClick();
             if (TMessageBox::Shown().size() != 1) {
                 Stop(QStringLiteral("delete: %1 messages instead of the question: %2")
                          .arg(TMessageBox::Shown().size())
                          .arg(TMessageBox::Shown().join(QStringLiteral(" | "))));
             }
             TMessageBox::ClearShown();
         }},
    };
    return List;
}

// A snapshot of what the rounds write: the database as one file (taken
// through the program's own connection, so that it holds what the
// write-ahead log holds) and the remembered language, when there is one.
// Written beside Dir and renamed into place, so that a kill during it leaves
// no half snapshot under Dir's name.
void Snapshot(TBraskvalla& B, const QString& DataFolder, const QString& Dir) {
    const QString Part = Dir + QStringLiteral(".part");
    QDir(Part).removeRecursively();
    QDir().mkpath(Part);
    TStatement St = B.BuildingData().Database().Prepare("VACUUM INTO ?");
    St.Bind(1, TValue(QString(Part + QStringLiteral("/bvdb.s3db")).toStdString()));
    St.Execute();
    const QString Language = DataFolder + QStringLiteral("language.llf");
    if (QFile::exists(Language) && !QFile::copy(Language, Part + QStringLiteral("/language.llf"))) {
        Stop(QStringLiteral("cannot copy %1").arg(Language));
    }
    QDir(Dir).removeRecursively();
    if (!QDir().rename(Part, Dir)) {
        Stop(QStringLiteral("cannot rename %1").arg(Part));
    }
}

int Usage() {
    std::fprintf(stderr, "usage: bv_crash_driver EXCHANGEFILE EPWFILE SNAPSHOTDIR\n"
                         "       bv_crash_driver --replay ROUND PHASE PID OUTDIR EXCHANGEFILE EPWFILE\n"
                         "       bv_crash_driver --phases\n");
    return 1;
}

} // namespace

int main(int Argc, char** Argv) {
    const std::vector<std::string> Args(Argv + 1, Argv + Argc);
    if (Args.size() == 1 && Args[0] == "--phases") {
        for (const TPhaseEntry& P : Phases()) {
            std::printf("%s\n", P.Name);
        }
        return 0;
    }
    const bool Replay = !Args.empty() && Args[0] == "--replay";
    if (Replay ? Args.size() != 7 : Args.size() != 3) {
        return Usage();
    }
    int ReplayRound = 0;
    std::string ReplayPhase;
    QString Out;
    long long Pid = getpid();
    if (Replay) {
        ReplayRound = std::atoi(Args[1].c_str());
        ReplayPhase = Args[2];
        Pid = std::atoll(Args[3].c_str());
        Out = QString::fromLocal8Bit(Args[4].c_str());
        bool Known = false;
        for (const TPhaseEntry& P : Phases()) {
            Known = Known || ReplayPhase == P.Name;
        }
        if (ReplayRound < 1 || !Known) {
            return Usage();
        }
    }
    const size_t First = Replay ? 5 : 0;
    TBVApplication App(Argc, Argv);
    TMessageBox::SetTestMode(true);
    const QString DataFolder = qEnvironmentVariable("BRASKVALLA_DATA_DIR");
    if (!Replay) {
        Phase("start", 0);
    }
    TBraskvalla B;
    QString Error;
    if (!B.Start(Error)) {
        std::printf("start failed: %s\n", qPrintable(Error));
        return 2;
    }
    B.Main().show();
    QApplication::processEvents();
    RequireNoMessage("start");
    TRoundContext C{B, QString::fromLocal8Bit(Args[First].c_str()), QString::fromLocal8Bit(Args[First + 1].c_str()),
                    Pid, BuildingsToOpen(B.BuildingData())};
    if (C.Names.empty()) {
        Stop(QStringLiteral("no building to open"));
    }
    if (Replay) {
        for (const TPhaseEntry& P : Phases()) {
            const bool Target = ReplayPhase == P.Name;
            if (Target) {
                Snapshot(B, DataFolder, Out + QStringLiteral("/before"));
            }
            P.Run(C, ReplayRound);
            if (Target) {
                Snapshot(B, DataFolder, Out + QStringLiteral("/after"));
                return 0;
            }
        }
    }
    const QString Snapshots = QString::fromLocal8Bit(Args[2].c_str());
    for (int Round = 1;; ++Round) {
        Snapshot(B, DataFolder, Snapshots + QStringLiteral("/round-%1").arg(Round));
        QDir(Snapshots + QStringLiteral("/round-%1").arg(Round - 2)).removeRecursively();
        for (const TPhaseEntry& P : Phases()) {
            Phase(P.Name, Round);
            P.Run(C, Round);
        }
    }
}
