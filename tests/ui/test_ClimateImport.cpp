// "Importera klimatfil..." on the building tab: the file, the name
// question, the question about a taken name, and what the building shows
// afterwards.
#include "GuiTestSupport.h"
#include "tests/climate/EpwSamples.h"
#include "ui/bind/DBControls.h"

#include <QPushButton>
#include <QTest>

#include <fstream>

using namespace bvtest;

namespace {

// A year at 60 degrees north, 3 degC, overcast from 9 to 15 every day:
// global = diffuse = 100 Wh/m2 in six hours, so RADHOR = 25.0 and every
// wall 6 x (50 + 10) / 24 = 15.0 W/m2.
QString WriteOvercastYear(const fs::path& Folder, const std::string& Location = "Kallbacka,,SWE,,,60,18,1,0") {
    const fs::path File = Folder / "kallbacka.epw";
    std::ofstream(File, std::ios::binary) << MakeEpw(Location, [](int, int, int H) {
        return H >= 10 && H <= 15 ? THourValues{3, 100, 0, 100} : THourValues{3, 0, 0, 0};
    });
    return QString::fromStdString(File.string());
}

// The stored months of a profile: "TEMP/RADSOUTH/RADHOR" per month.
QStringList ProfileMonths(TGuiApp& G, const std::string& ID) {
    auto Db = TDatabase::Open(G.Folder.Database());
    TStatement St = Db->Prepare("SELECT TEMP || '/' || RADSOUTH || '/' || RADHOR FROM PreDefMonths WHERE ID = ? "
                                "ORDER BY MONTH");
    St.Bind(1, ID);
    QStringList Rows;
    while (St.Step()) {
        Rows << QString::fromStdString(std::get<std::string>(St.Column(0)));
    }
    return Rows;
}

QStringList Twelve(const QString& Row) {
    QStringList L;
    for (int I = 0; I < 12; ++I) {
        L << Row;
    }
    return L;
}

void ClickImport(TGuiApp& G) { QTest::mouseClick(G.Find<QPushButton>("ButtonImportClimate"), Qt::LeftButton); }

} // namespace

class TestClimateImport : public QObject {
    Q_OBJECT

private slots:
    // The imported profile is stored, offered in the list and becomes the
    // building's climate: its months and its description.
    void TheImportedProfileBecomesTheBuildingsClimate() {
        TGuiApp G;
        TMessageBox::SetNextFile(WriteOvercastYear(G.Folder.Root));
        TMessageBox::SetNextText(QStringLiteral("Kallbacka by"));
        ClickImport(G);
        QCOMPARE(TMessageBox::Shown(), QStringList{QStringLiteral("Namn på klimatprofilen:")});
        QCOMPARE(ProfileMonths(G, "Kallbacka by"), Twelve(QStringLiteral("3.0/15.0/25.0")));
        QCOMPARE(G.Find<QComboBox>("DBLookupComboBox2")->currentText(), QStringLiteral("Kallbacka by"));
        QCOMPARE(G.Buildings().FieldByName("WEATHERID").AsString(), std::string("Kallbacka by"));
        TDataset& Months = G.Data().TableMonths();
        QCOMPARE(Months.RecordCount(), 12);
        for (Months.First(); !Months.Eof(); Months.Next()) {
            QCOMPARE(Months.FieldByName("TEMP").AsFloat(), 3.0);
            QCOMPARE(Months.FieldByName("RADNORTH").AsFloat(), 15.0);
        }
        const QString Info = G.Find<TDBElidedText>("DBTextWeatherInfo")->FullText();
        QVERIFY2(Info.startsWith(QStringLiteral("Kallbacka, SWE")), qPrintable(Info));
        QVERIFY2(Info.contains(QStringLiteral("kallbacka.epw")), qPrintable(Info));
        QVERIFY(!G.Data().IsCalculated());
    }

    // A taken name asks whether to replace that profile: No asks for the
    // name again (Cancel there stores nothing), Yes replaces it under its
    // own spelling.
    void ATakenNameAsksWhetherToReplaceIt() {
        TGuiApp G;
        const QString File = WriteOvercastYear(G.Folder.Root);
        const QStringList Stockholm = ProfileMonths(G, "Stockholm");
        QCOMPARE(Stockholm.size(), 12);

        TMessageBox::SetNextFile(File);
        TMessageBox::SetNextText(QStringLiteral("stockholm"));
        TMessageBox::SetNextAnswer(TMessageBox::No);
        ClickImport(G);
        const QStringList Asked = TMessageBox::Shown();
        QCOMPARE(Asked.size(), 3);
        QVERIFY2(Asked[1].contains(QStringLiteral("heter \"Stockholm\"")), qPrintable(Asked[1]));
        QCOMPARE(Asked[2], Asked[0]);
        QCOMPARE(ProfileMonths(G, "Stockholm"), Stockholm);
        QCOMPARE(ProfileMonths(G, "stockholm (1)"), QStringList());

        TMessageBox::ClearShown();
        TMessageBox::SetNextFile(File);
        TMessageBox::SetNextText(QStringLiteral("stockholm"));
        TMessageBox::SetNextAnswer(TMessageBox::Yes);
        ClickImport(G);
        QCOMPARE(TMessageBox::Shown().size(), 2);
        QCOMPARE(ProfileMonths(G, "Stockholm"), Twelve(QStringLiteral("3.0/15.0/25.0")));
        QCOMPARE(G.Buildings().FieldByName("WEATHERID").AsString(), std::string("Stockholm"));
    }

    // A file that cannot be used is one message naming the line and the
    // field; no name is asked for and nothing is stored.
    void AFileThatCannotBeReadStoresNothing() {
        TGuiApp G;
        const QString File = WriteOvercastYear(G.Folder.Root, "Kallbacka,,SWE,,,,18,1,0");
        const std::string Before = G.Buildings().FieldByName("WEATHERID").AsString();
        TMessageBox::SetNextFile(File);
        TMessageBox::SetNextText(QStringLiteral("Kallbacka"));
        ClickImport(G);
        QCOMPARE(TMessageBox::Shown().size(), 1);
        const QString Message = TMessageBox::Shown().front();
        QVERIFY2(Message.contains(QStringLiteral("line 1, field 7 (latitude)")), qPrintable(Message));
        QVERIFY2(Message.contains(QStringLiteral("Ingen klimatprofil har sparats")), qPrintable(Message));
        QCOMPARE(ProfileMonths(G, "Kallbacka"), QStringList());
        QCOMPARE(G.Buildings().FieldByName("WEATHERID").AsString(), Before);
    }

    // The command and its questions follow the interface language.
    void TheCommandFollowsTheLanguage() {
        TGuiApp G;
        auto* Button = G.Find<QPushButton>("ButtonImportClimate");
        QCOMPARE(Button->text(), QStringLiteral("Importera klimatfil..."));
        G.Main().SetLanguageCode(QStringLiteral("en"));
        QCOMPARE(Button->text(), QStringLiteral("Import climate file..."));
        TMessageBox::SetNextFile(WriteOvercastYear(G.Folder.Root));
        TMessageBox::SetNextText(QStringLiteral("Luleå"));
        TMessageBox::SetNextAnswer(TMessageBox::No);
        ClickImport(G);
        QCOMPARE(TMessageBox::Shown().value(0), QStringLiteral("Name of the climate profile:"));
        QVERIFY2(TMessageBox::Shown().value(1).startsWith(QStringLiteral("There is already a climate profile named")),
                 qPrintable(TMessageBox::Shown().value(1)));
    }
};

QTEST_MAIN(TestClimateImport)
#include "test_ClimateImport.moc"
