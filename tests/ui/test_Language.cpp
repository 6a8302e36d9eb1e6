// The interface language: the text table against the real windows, the
// shipped language files, applying and switching languages, the language
// window and the files it reads and writes.
#include "GuiTestSupport.h"

#include "data/UnitBVDir.h"
#include "i18n/UnitTranslate.h"
#include "tests/TestSupport.h"
#include "ui/UnitMain.h"
#include "ui/BalanceView.h"
#include "ui/UnitCompare.h"
#include "ui/UnitAbout.h"
#include "ui/UnitArchiveSelect.h"
#include "ui/UnitOuterWallEdit.h"
#include "ui/UnitWindowEdit.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DBTableModel.h"
#include "ui/help/UnitHelp.h"
#include "ui/materials/UnitMaterialManager.h"
#include "ui/exchange/UnitImportNotifier.h"

#include <QAbstractAxis>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLegend>
#include <QLegendMarker>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <fstream>

using namespace bvtest;
using bvi18n::TTextEntry;

namespace {

QString DistLanguage(const char* Name) {
    return QStringLiteral(BV_DIST_DIR "/Language/") + QString::fromLatin1(Name);
}

TLanguage ReadDist(const char* Name) {
    TLanguage L;
    QString Error;
    if (!bvi18n::ReadLanguageFile(DistLanguage(Name), L, Error)) {
        qFatal("%s: %s", Name, qPrintable(Error));
    }
    return L;
}

// A language whose text n is "T<n>".
TLanguage Numbered(int Count, const QString& Name = QStringLiteral("Numbered")) {
    QStringList Texts;
    for (int N = 0; N < Count; ++N) {
        Texts << QStringLiteral("T%1").arg(N);
    }
    return TLanguage(Name, Texts);
}

// Every text the windows of the application show, each with where it is:
// window titles, captions, hints, list and combo items, column titles, tab
// texts, chart and axis titles, menus and actions. What comes from the
// database (the lookup lists, the grids' cells, fields, the building's own
// name) is left out: it is the user's, in no language of the interface.
std::vector<std::pair<QString, QString>> ShownTexts() {
    std::vector<std::pair<QString, QString>> Texts;
    const auto Add = [&Texts](const QObject* O, const char* What, const QString& Text) {
        if (!Text.trimmed().isEmpty()) {
            const QWidget* W = qobject_cast<const QWidget*>(O);
            const QString Window = W != nullptr && W->window() != nullptr ? W->window()->objectName() : QString();
            Texts.push_back({Text, QStringLiteral("%1/%2 %3").arg(Window, O->objectName(), QLatin1String(What))});
        }
    };
    QList<QObject*> All;
    for (QWidget* Top : QApplication::topLevelWidgets()) {
        All << Top;
        All << Top->findChildren<QObject*>();
    }
    for (QObject* O : All) {
        const bool FromDatabase = qobject_cast<TDBText*>(O) != nullptr || qobject_cast<TDBElidedText*>(O) != nullptr;
        if (auto* W = qobject_cast<QWidget*>(O); W != nullptr && !FromDatabase) {
            if (W->isWindow()) {
                Add(W, "title", W->windowTitle());
            }
            Add(W, "tool tip", W->toolTip());
            Add(W, "status tip", W->statusTip());
        }
        if (auto* A = qobject_cast<QAction*>(O)) {
            Add(A, "action", A->text());
            Add(A, "action tip", A->toolTip());
            Add(A, "action status tip", A->statusTip());
        }
        if (auto* M = qobject_cast<QMenu*>(O)) {
            Add(M, "menu", M->title());
        }
        if (auto* L = qobject_cast<QLabel*>(O); L != nullptr && !FromDatabase) {
            Add(L, "label", L->text());
        }
        if (auto* B = qobject_cast<QAbstractButton*>(O)) {
            Add(B, "button", B->text());
        }
        if (auto* G = qobject_cast<QGroupBox*>(O)) {
            Add(G, "group", G->title());
        }
        if (auto* T = qobject_cast<QTabWidget*>(O)) {
            for (int I = 0; I < T->count(); ++I) {
                Add(T, "tab", T->tabText(I));
                Add(T, "tab tip", T->tabToolTip(I));
            }
        }
        if (auto* C = qobject_cast<QComboBox*>(O); C != nullptr && qobject_cast<TDBLookupComboBox*>(O) == nullptr) {
            for (int I = 0; I < C->count(); ++I) {
                Add(C, "item", C->itemText(I));
            }
        }
        if (auto* V = qobject_cast<QAbstractItemView*>(O); V != nullptr && V->model() != nullptr) {
            for (int C = 0; C < V->model()->columnCount(); ++C) {
                Add(V, "column", V->model()->headerData(C, Qt::Horizontal).toString());
                Add(V, "column tip", V->model()->headerData(C, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
        }
        // The lists that hold no database content.
        if (auto* L = qobject_cast<QListWidget*>(O); L != nullptr && (L->objectName() == QLatin1String("ListWarnings"))) {
            for (int I = 0; I < L->count(); ++I) {
                Add(L, "list item", L->item(I)->text());
                Add(L, "list item tip", L->item(I)->toolTip());
            }
        }
        if (auto* E = qobject_cast<QLineEdit*>(O)) {
            Add(E, "placeholder", E->placeholderText());
        }
        if (auto* E = qobject_cast<QTextEdit*>(O); E != nullptr && E->objectName() == QLatin1String("RichEdit2")) {
            Add(E, "text", E->toPlainText());
        }
        if (auto* V = qobject_cast<QChartView*>(O); V != nullptr && V->chart() != nullptr) {
            Add(V, "chart title", V->chart()->title());
            for (QAbstractAxis* A : V->chart()->axes()) {
                Add(V, "axis title", A->titleText());
            }
            for (QLegendMarker* M : V->chart()->legend()->markers()) {
                Add(V, "legend", M->label());
            }
        }
        if (const auto* L = dynamic_cast<const ITextList*>(O)) {
            for (int I = 0; I < 200; ++I) {
                Add(O, "own text", L->ListText(I));
            }
        }
    }
    return Texts;
}

// Shows every page of the main window and the foundation page of every
// kind, so that what a page sets when it is shown is there too.
void ShowEveryPage(TGuiApp& G) {
    G.Data().OpenBuilding(G.Data().TemplateBuildingName());
    // A building the calculation refuses shows its pages all the same.
    try {
        G.Data().CalculateBuilding();
    } catch (const std::exception&) {
    }
    QApplication::processEvents();
    auto* Tabs = G.Main().findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    for (int I = 0; I < Tabs->count(); ++I) {
        Tabs->setCurrentIndex(I);
        QApplication::processEvents();
    }
}

void WriteBytes(const std::filesystem::path& Path, const QByteArray& Bytes) {
    std::filesystem::create_directories(Path.parent_path());
    std::ofstream(Path, std::ios::binary).write(Bytes.constData(), Bytes.size());
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

    TFormLanguage& Dialog(TGuiApp& G) { return *G.Main().LanguageDialog(); }
    const TTranslationTargets& Targets(TGuiApp& G) { return Dialog(G).Targets(); }

private slots:
    void EveryEntryFindsOneControl() {
        TGuiApp G;
        int Checked = 0;
        QStringList Faults;
        for (const TTextEntry& E : bvi18n::TextTable()) {
            if (E.Window == bvi18n::TTextWindow::Data) {
                continue;
            }
            const auto Windows = bvi18n::WindowsOf(Targets(G), E.Window);
            QVERIFY2(!Windows.empty(), qPrintable(QString::number(E.Number)));
            for (QWidget* W : Windows) {
                const QString Where = QStringLiteral("text %1, %2 in %3").arg(E.Number).arg(QLatin1String(E.Control),
                                                                                            W->objectName());
                if (bvi18n::FindTarget(W, E) == nullptr) {
                    Faults << Where + QStringLiteral(": missing");
                } else if (!bvi18n::TargetText(W, E).has_value()) {
                    Faults << Where + QStringLiteral(": wrong kind");
                }
                if (E.Control[0] != '\0') {
                    int Widgets = 0;
                    for (QWidget* C : W->findChildren<QWidget*>(QLatin1String(E.Control))) {
                        Widgets += bvi18n::BelongsTo(C, W) ? 1 : 0;
                    }
                    if (Widgets > 1) {
                        Faults << Where + QStringLiteral(": more than one control");
                    }
                }
                ++Checked;
            }
        }
        QVERIFY2(Faults.isEmpty(), qPrintable(Faults.join(QLatin1Char('\n'))));
        QVERIFY(Checked > 800);
    }

    // The shipped Swedish file is kept by hand: it corrects the built-in
    // texts where they are English, misspelt or write a unit another way,
    // so it is not compared with them. It has a text wherever a built-in
    // text is not empty, and none of the faults the built-in texts had.
    // BV_UPDATE_GOLDEN=1 adds the built-in text of every number the file
    // lacks and changes none it has.
    void SwedishFileCorrectsTheBuiltInTexts() {
        TGuiApp G;
        const QStringList Builtin = bvi18n::CurrentTexts(Targets(G));
        QCOMPARE(Builtin.size(), bvi18n::kTextCount);
        if (qEnvironmentVariableIsSet("BV_UPDATE_GOLDEN")) {
            const TLanguage Old = ReadDist("Svenska.llf");
            QStringList Texts = Old.Texts().mid(0, bvi18n::kTextCount);
            Texts += Builtin.mid(Texts.size());
            bvi18n::WriteLanguageFile(DistLanguage("Svenska.llf"), TLanguage(QStringLiteral("Svenska"), Texts));
        }
        const TLanguage Sv = ReadDist("Svenska.llf");
        QCOMPARE(Sv.Name(), QStringLiteral("Svenska"));
        QCOMPARE(Sv.Texts().size(), bvi18n::kTextCount);
        const QRegularExpression Faults(QStringLiteral(
            "horisontel |konduktivetet|grunmurens|kwh|[^k]m[23]\\b|cm2|\\*K\\)|\\*C|kJ/C|W/m²\\*|l/sek|"
            "\\b(Simple|Aeric|Volumetric|Internal|Undefined|Metabolic|Appliances|Lighting|Archive|Available|"
            "Selected|Languages|About|Close|Yes|No|Rename|Cancel|Would|following|conforming)\\b"));
        for (int N = 0; N < bvi18n::kTextCount; ++N) {
            const QString& T = Sv.Texts()[N];
            QVERIFY2(Builtin[N].isEmpty() || !T.isEmpty(), qPrintable(QStringLiteral("text %1 empty").arg(N)));
            QVERIFY2(!T.contains(Faults), qPrintable(QStringLiteral("text %1: %2").arg(N).arg(T)));
        }
        // What the Swedish user sees where the built-in texts were wrong.
        QCOMPARE(Sv.Texts()[38], QStringLiteral("Internvärme"));
        QCOMPARE(Sv.Texts()[112], QStringLiteral("ISO Platta på mark med horisontell kantisolering"));
        QCOMPARE(Sv.Texts()[643], QStringLiteral("kWh/år"));
    }

    void ShippedFilesHaveEveryLine_data() {
        QTest::addColumn<QString>("File");
        QTest::addColumn<QString>("Name");
        QTest::newRow("Svenska") << QStringLiteral("Svenska.llf") << QStringLiteral("Svenska");
        QTest::newRow("English") << QStringLiteral("English.llf") << QStringLiteral("English");
    }
    void ShippedFilesHaveEveryLine() {
        QFETCH(QString, File);
        QFETCH(QString, Name);
        QFile F(QStringLiteral(BV_DIST_DIR "/Language/") + File);
        QVERIFY(F.open(QIODevice::ReadOnly));
        const QByteArray Bytes = F.readAll();
        QCOMPARE(Bytes.count("\r\n"), bvi18n::kTextCount + 1);
        QCOMPARE(Bytes.count('\n'), bvi18n::kTextCount + 1);
        QVERIFY(Bytes.endsWith("\r\n"));
        const TLanguage L = ReadDist(File.toLatin1().constData());
        QCOMPARE(L.Name(), Name);
        QCOMPARE(L.Texts().size(), bvi18n::kTextCount);
    }

    // Every text a control reads is translated: none is empty where the
    // Swedish one is not, and none keeps a Swedish letter.
    void EnglishIsComplete() {
        const TLanguage Sv = ReadDist("Svenska.llf");
        const TLanguage En = ReadDist("English.llf");
        for (int N = 0; N < bvi18n::kTextCount; ++N) {
            if (bvi18n::IsUnreadText(N)) {
                continue;
            }
            const QString& T = En.Texts()[N];
            QVERIFY2(Sv.Texts()[N].isEmpty() || !T.isEmpty(), qPrintable(QStringLiteral("text %1 empty").arg(N)));
            QVERIFY2(!T.contains(QRegularExpression(QStringLiteral("[åäöÅÄÖ]"))),
                     qPrintable(QStringLiteral("text %1: %2").arg(N).arg(T)));
        }
    }

    // English and back: every target shows its Swedish text again, and
    // every target whose English text differs showed it in between.
    void EnglishAndBackRestoresEveryTarget() {
        TGuiApp G;
        TFormLanguage& L = Dialog(G);
        L.SetLanguage(ReadDist("Svenska.llf"));
        const QStringList Swedish = bvi18n::ReadTargets(Targets(G));
        L.SetLanguage(ReadDist("English.llf"));
        const QStringList English = bvi18n::ReadTargets(Targets(G));
        QCOMPARE(English.size(), Swedish.size());
        int Changed = 0;
        for (int I = 0; I < Swedish.size(); ++I) {
            Changed += English[I] != Swedish[I] ? 1 : 0;
        }
        QVERIFY2(Changed > Swedish.size() * 3 / 4, qPrintable(QString::number(Changed)));
        QCOMPARE(G.Main().findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabText(0),
                 QStringLiteral("Components"));
        // The guide follows the language.
        QCOMPARE(G.App.Help().LanguageCode(), QStringLiteral("en"));
        QCOMPARE(G.Main().Action("HelpContents")->text(), QStringLiteral("User guide"));
        // So does the climate import, which language files do not reach.
        QCOMPARE(G.Find<QPushButton>("ButtonImportClimate")->text(), QStringLiteral("Import climate file..."));
        // The layer grid's name column takes the caption without its mnemonic.
        auto* Layers = G.FindIn<TDBGrid>(G.App.Dialogs().LayeredEdit, "DBGridLayers");
        QCOMPARE(Layers->Model().Columns().front().Title, QStringLiteral("Name"));
        // So does an archive's, titled like its name field.
        QWidget* Archive = Targets(G).Selects.front();
        Archive->show();
        QApplication::processEvents();
        QCOMPARE(G.FindIn<TDBGrid>(Archive, "DBGridComponent")->Model().Columns().front().Title, QStringLiteral("Name"));
        Archive->hide();
        L.SetLanguage(ReadDist("Svenska.llf"));
        const QStringList Again = bvi18n::ReadTargets(Targets(G));
        QCOMPARE(G.App.Help().LanguageCode(), QStringLiteral("sv"));
        QCOMPARE(G.Main().Action("HelpContents")->text(), QStringLiteral("Användarhandbok"));
        QCOMPARE(G.Find<QPushButton>("ButtonImportClimate")->text(), QStringLiteral("Importera klimatfil..."));
        for (int I = 0; I < Swedish.size(); ++I) {
            QCOMPARE(Again[I], Swedish[I]);
        }
    }

    // The heat balance and the comparison window follow the language; a
    // file of the first 960 texts (made before they existed, as the
    // shipped Finnish one is) is applied whole and leaves their texts
    // built in, also after another language had set them.
    void BalanceTextsAndAFileOfTheFirstTexts() {
        TGuiApp G;
        TFormLanguage& L = Dialog(G);
        const QStringList Builtin = bvi18n::CurrentTexts(Targets(G));
        auto* Compare = G.App.Dialogs().Compare;
        auto* View = G.Find<TBalanceView>("BalancePartsView");
        L.SetLanguage(ReadDist("English.llf"));
        QCOMPARE(G.Find<QGroupBox>("GroupBoxBalanceParts")->title(), QStringLiteral("Heat balance by building part"));
        QCOMPARE(G.Main().Action("CompareBuildings")->text(), QStringLiteral("Compare buildings..."));
        QCOMPARE(View->ListText(TBalanceView::txColumns), QStringLiteral("Part"));
        QCOMPARE(View->Chart()->toolTip(), QStringLiteral("Heat balance by building part"));
        QCOMPARE(Compare->windowTitle(), QStringLiteral("Compare buildings"));
        QCOMPARE(G.FindIn<QLabel>(Compare, "LabelBuilding2")->text(), QStringLiteral("Building &2"));
        QCOMPARE(Compare->ListText(int(TFormCompare::txFigures) + int(cfMeanU)), QStringLiteral("Um, excluding thermal bridges"));

        // A file of the first 960 texts, as every language file was before.
        const TLanguage English = ReadDist("English.llf");
        const TLanguage Old(QStringLiteral("English"), English.Texts().mid(0, bvi18n::kBaseTextCount));
        L.SetLanguage(Old);
        QCOMPARE(G.Main().findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabText(3), English.Texts()[607]);
        QCOMPARE(G.FindIn<QLabel>(G.App.Dialogs().About, "LabelPhone")->text(), English.Texts()[959]);
        QCOMPARE(G.Find<QGroupBox>("GroupBoxBalanceParts")->title(), Builtin[960]);
        QCOMPARE(View->ListText(TBalanceView::txColumns), QStringLiteral("Del"));
        QCOMPARE(Compare->windowTitle(), QStringLiteral("Jämför byggnader"));
        QCOMPARE(G.FindIn<QLabel>(Compare, "LabelBuilding2")->text(), QStringLiteral("Byggnad &2"));
        QCOMPARE(bvi18n::CurrentTexts(Targets(G)).mid(bvi18n::kBaseTextCount), Builtin.mid(bvi18n::kBaseTextCount));
        // The material manager, one of the windows the table reaches past
        // the comparison window, is built in again too.
        QCOMPARE(G.App.Dialogs().MaterialManager->windowTitle(), QStringLiteral("Materialhanterare"));
        QCOMPARE(G.Find<QLabel>("LabelUnitUValue")->text(), QStringLiteral("W/m²*C"));
    }

    // Line 2 is text 0, line 961 text 959; a hint of two texts is short|long.
    void TextsGoToTheirNumbers() {
        TGuiApp G;
        Dialog(G).SetLanguage(Numbered(bvi18n::kTextCount));
        QAction* New = G.Main().Action("NewCalc");
        QVERIFY(New->toolTip().startsWith(QStringLiteral("T0 (")));
        QCOMPARE(New->statusTip(), QStringLiteral("T1"));
        QCOMPARE(New->text(), QStringLiteral("T18"));
        QCOMPARE(G.Main().Messages.value(4), QStringLiteral("T651"));
        QCOMPARE(QString::fromStdString(G.Data().Messages().at(0)), QStringLiteral("T652"));
        QCOMPARE(QString::fromStdString(G.Data().DefaultName(dnBuilding)), QStringLiteral("T862"));
        QCOMPARE(G.FindIn<QLabel>(G.App.Dialogs().About, "LabelPhone")->text(), QStringLiteral("T959"));
        for (QWidget* S : Targets(G).Selects) {
            QCOMPARE(S->windowTitle(), QStringLiteral("T653"));
        }
        // The texts that were fixed come from the file's last texts, and
        // replace what the file's first texts gave the same targets.
        const auto Fixed = [](int Offset) { return QStringLiteral("T%1").arg(bvi18n::kFixedTextBase + Offset); };
        QCOMPARE(G.Find<QLabel>("LabelWindShield")->text(), Fixed(0));
        QCOMPARE(G.Find<QWidget>("DBEditWindShield7")->statusTip(), Fixed(1));
        QCOMPARE(G.Find<QLabel>("LabelWindShield11")->text(), QStringLiteral("T461"));
        QCOMPARE(G.App.Dialogs().WindowEdit->Messages.value(3), Fixed(2));
        QCOMPARE(QString::fromStdString(G.Data().DirectionName(4)), Fixed(7));
        // A file of the first texts has them fixed, as they were.
        Dialog(G).SetLanguage(Numbered(bvi18n::kBaseTextCount));
        QCOMPARE(G.Find<QLabel>("LabelWindShield")->text(), QStringLiteral("Vindexponering"));
        QCOMPARE(G.App.Dialogs().WindowEdit->Messages.value(3), QStringLiteral("Vill du skriva över?"));
        QCOMPARE(G.Data().DirectionName(1), std::string("Söder"));
    }

    // A short file sets what it has; the rest keeps its text, and the fixed
    // texts are set all the same.
    void ShortFileSetsWhatItHas() {
        TGuiApp G;
        G.Data().SetDirectionNames({"N", "S", "W", "E", "H"});
        G.Main().ReportParameters.Set(QStringLiteral("TitleStr"), QStringLiteral("x"));
        const QString About = G.App.Dialogs().About->windowTitle();
        Dialog(G).SetLanguage(Numbered(30));
        QCOMPARE(G.Main().Action("IBEAntialiasButtonCalc")->statusTip(), QStringLiteral("T9"));
        QCOMPARE(G.Main().findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabText(2),
                 QStringLiteral("T26"));
        QCOMPARE(G.App.Dialogs().About->windowTitle(), About);
        QCOMPARE(G.Data().DirectionName(4), std::string("Horisontell"));
        QVERIFY(G.Main().ReportParameters.Get(QStringLiteral("TitleStr")) != QStringLiteral("x"));
    }

    // A language change keeps the choice of every translated list, and
    // writes nothing into the building.
    void CombosKeepTheirSelection() {
        TGuiApp G;
        G.Data().OpenBuilding(G.Data().TemplateBuildingName());
        QApplication::processEvents();
        auto* Vent = G.Find<QComboBox>("ComboBoxVentType");
        auto* Shield = G.Find<QComboBox>("ComboBoxShielding");
        auto* Facades = G.Find<QComboBox>("ComboBoxFacades");
        auto* Ground = G.Find<QComboBox>("ComboBoxGroundType");
        auto* Direction = G.FindIn<QComboBox>(G.App.Dialogs().WindowEdit, "ComboBoxDirection");
        Choose(Vent, 2);
        Choose(Shield, 2);
        Choose(Facades, 1);
        TMessageBox::SetNextAnswer(TMessageBox::Yes); // the foundation's constructions go
        Choose(Ground, 3);
        G.Data().NewWindow();
        QApplication::processEvents();
        Choose(Direction, 4);
        QCOMPARE(G.Data().TableWindows().FieldByName("DIRECTION").AsInteger(), 4);
        const bool Modified = G.Data().IsModified();
        const int Before[] = {Vent->currentIndex(), Shield->currentIndex(), Facades->currentIndex(),
                              Ground->currentIndex(), Direction->currentIndex()};
        Dialog(G).SetLanguage(ReadDist("English.llf"));
        const int After[] = {Vent->currentIndex(), Shield->currentIndex(), Facades->currentIndex(),
                             Ground->currentIndex(), Direction->currentIndex()};
        for (int I = 0; I < 5; ++I) {
            QCOMPARE(After[I], Before[I]);
        }
        QCOMPARE(Ground->currentText(), ReadDist("English.llf").Texts()[109 + G.Main().GroundTypes[3]]);
        QCOMPARE(Direction->currentText(), ReadDist("English.llf").Texts()[684]);
        QCOMPARE(G.Data().IsModified(), Modified);
        QCOMPARE(G.Data().TableWindows().FieldByName("DIRECTION").AsInteger(), 4);
    }

    // Qt's standard buttons follow the language, in Swedish too where Qt
    // has no Swedish texts installed.
    void StandardButtonsFollowTheLanguage() {
        const auto YesText = [] {
            QMessageBox Box;
            Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            return Box.button(QMessageBox::Yes)->text();
        };
        bvi18n::SetQtLanguage(QStringLiteral("sv"));
        QCOMPARE(YesText(), QStringLiteral("&Ja"));
        bvi18n::SetQtLanguage(QStringLiteral("en"));
        QCOMPARE(YesText(), QStringLiteral("&Yes"));
        bvi18n::SetQtLanguage(QStringLiteral("sv"));
        QCOMPARE(YesText(), QStringLiteral("&Ja"));
    }

    // English shows no Swedish letter in any window: every caption, hint,
    // item, column and message the application can show. The allowed
    // words are proper names and the database's own lists.
    void EnglishShowsNoSwedishLetter() {
        // Values that the plausibility panel lists: the building's, a
        // construction's and a layer's.
        TGuiApp G([](TDatabase& Db) {
            Db.Exec("UPDATE Buildings SET TEMPERATURE = 5");
            Db.Exec("UPDATE LayeredComponents SET AREA = 0");
            Db.Exec("UPDATE Layers SET DEPTH = 0");
        });
        ShowEveryPage(G);
        QVERIFY(G.Find<QListWidget>("ListWarnings")->count() >= 2);
        Dialog(G).SetLanguage(ReadDist("English.llf"));
        ShowEveryPage(G);
        const QStringList Allowed = {QStringLiteral("Svenska")};
        const QRegularExpression Swedish(QStringLiteral("[åäöÅÄÖ]"));
        QStringList Faults;
        for (const auto& [Text, Where] : ShownTexts()) {
            if (Text.contains(Swedish) && !Allowed.contains(Text)) {
                Faults << Where + QStringLiteral(": ") + Text;
            }
        }
        for (const QString& T : bvi18n::ReadTargets(Targets(G))) {
            if (T.contains(Swedish)) {
                Faults << QStringLiteral("table target: ") + T;
            }
        }
        // The window list names a window's direction as the editor does.
        G.Data().NewWindow();
        TDataset& Windows = G.Data().TableWindows();
        if (Windows.State() == TDatasetState::Browse) {
            Windows.Edit();
        }
        Windows.FieldByName("DIRECTION").SetInteger(1);
        Windows.Post();
        auto* Grid = G.Find<TDBGrid>("DBGridWindows");
        const QModelIndex Cell = Grid->model()->index(Grid->Model().CurrentRow(), 6);
        QCOMPARE(Grid->model()->data(Cell).toString(), ReadDist("English.llf").Texts()[681]);
        Faults.removeDuplicates();
        for (const QString& F : Faults) {
            qWarning("%s", qPrintable(F));
        }
        QVERIFY2(Faults.isEmpty(), qPrintable(QStringLiteral("%1 texts, listed above").arg(Faults.size())));
    }

    // Swedish shows none of the English words the built-in texts had.
    void SwedishShowsNoEnglishWord() {
        TGuiApp G;
        Dialog(G).SetLanguage(ReadDist("Svenska.llf"));
        ShowEveryPage(G);
        const QRegularExpression English(
            QStringLiteral("\\b(Internal|Undefined|Metabolic|Appliances|Lighting|Simple|Aeric|Volumetric|infiltration|"
                           "Archive|Available|Selected|Languages|About|Close|Developer|Cancel|Yes|No|Rename|"
                           "conforming|following|Would|File|Material File|Unit|Heat|building)\\b"));
        QStringList Faults;
        for (const auto& [Text, Where] : ShownTexts()) {
            if (Text.contains(English)) {
                Faults << Where + QStringLiteral(": ") + Text;
            }
        }
        Faults.removeDuplicates();
        for (const QString& F : Faults) {
            qWarning("%s", qPrintable(F));
        }
        QVERIFY2(Faults.isEmpty(), qPrintable(QStringLiteral("%1 texts, listed above").arg(Faults.size())));
    }

    // The texts past the balance and comparison ones: the material manager,
    // its dialogs and the import progress take them from the file.
    void TheLaterWindowsTakeTheirTexts() {
        TGuiApp G;
        Dialog(G).SetLanguage(Numbered(bvi18n::kTextCount));
        QWidget* Materials = G.App.Dialogs().MaterialManager;
        QVERIFY(Materials->windowTitle().startsWith(QLatin1Char('T')));
        const int Title = Materials->windowTitle().mid(1).toInt();
        QVERIFY(Title >= bvi18n::kBaseTextCount);
        QVERIFY(G.App.Dialogs().ImportProgress->windowTitle().startsWith(QLatin1Char('T')));
        // The window's own texts: a refused material names them.
        auto* Manager = static_cast<TFormMaterialManager*>(Materials);
        const QString Filter = Manager->findChild<QObject*>(QStringLiteral("Texts")) != nullptr
                                   ? dynamic_cast<ITextList*>(Manager->findChild<QObject*>(QStringLiteral("Texts")))->ListText(0)
                                   : QString();
        QVERIFY2(Filter.startsWith(QLatin1Char('T')), qPrintable(Filter));
    }

    void Decoding_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Name");
        QTest::addColumn<QStringList>("Texts");
        QTest::newRow("UTF-8") << QByteArray("Svenska\r\n\xc3\xa5\xc3\xa4\xc3\xb6\r\n") << QStringLiteral("Svenska")
                               << QStringList{QStringLiteral("åäö")};
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbfSvenska\r\nx\r\n") << QStringLiteral("Svenska")
                                        << QStringList{QStringLiteral("x")};
        QTest::newRow("Windows-1252") << QByteArray("Svenska\r\nR\xe5\xe4\xf6 \x80\r\n") << QStringLiteral("Svenska")
                                      << QStringList{QStringLiteral("Råäö €")};
        QTest::newRow("lone LF, no end") << QByteArray("En\na|b\n\nc") << QStringLiteral("En")
                                         << QStringList{QStringLiteral("a|b"), QString(), QStringLiteral("c")};
        QTest::newRow("empty name") << QByteArray("\r\nx\r\n") << QString() << QStringList{QStringLiteral("x")};
        // Found by fuzzing: marks after the file's mark are text, and the
        // language written back reads as it was.
        QFile Marks(QStringLiteral(BV_TEST_DATA_DIR "/language/three_marks.llf"));
        QVERIFY(Marks.open(QIODevice::ReadOnly));
        QTest::newRow("marks after the mark") << Marks.readAll() << QStringLiteral("\uFEFF\uFEFF") << QStringList{};
    }
    // The texts of a file, and the same again when the language read is
    // written and read back.
    void Decoding() {
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Name);
        QFETCH(QStringList, Texts);
        QStringList Lines = bvi18n::DecodeLanguageLines(Bytes);
        QCOMPARE(Lines.takeFirst(), Name);
        QCOMPARE(Lines, Texts);
        const TLanguage Back = bvi18n::ParseLanguageFile(bvi18n::LanguageFileBytes(bvi18n::ParseLanguageFile(Bytes)));
        QCOMPARE(Back.Name(), Name);
        QCOMPARE(Back.Texts(), Texts);
    }

    // The start-up scan: every file of the folder and its subfolders, an
    // unreadable one skipped with one message naming it, a file with an
    // empty name listed and usable; then the remembered language.
    void StartUpScanAndRememberedLanguage() {
        const auto Prepare = [](TDatabase&) {
            const std::filesystem::path Folder = GetDataFolder();
            QFile Sv(DistLanguage("Svenska.llf"));
            Sv.open(QIODevice::ReadOnly);
            const QByteArray SvBytes = Sv.readAll();
            WriteBytes(Folder / "Language" / "Svenska.llf", SvBytes);
            std::filesystem::create_symlink("nowhere.llf", Folder / "Language" / "Broken.llf");
            QByteArray NoName = "\r\n";
            for (int N = 0; N < bvi18n::kTextCount; ++N) {
                NoName += "X" + QByteArray::number(N) + "\r\n";
            }
            WriteBytes(Folder / "Language" / "more" / "deeper" / "NoName.llf", NoName);
            QFile En(DistLanguage("English.llf"));
            En.open(QIODevice::ReadOnly);
            WriteBytes(Folder / "language.llf", En.readAll());
        };
        TGuiApp G(Prepare);
        TFormLanguage& L = Dialog(G);
        QCOMPARE(int(L.Languages().size()), 2);
        QCOMPARE(L.Languages()[0].Name(), QStringLiteral("Svenska"));
        QCOMPARE(L.Languages()[1].Name(), QString());
        QCOMPARE(TMessageBox::Shown().size(), 1);
        QVERIFY(TMessageBox::Shown().front().contains(QStringLiteral("Broken.llf")));
        // The remembered English is applied at start.
        QCOMPARE(G.Main().findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabText(3),
                 ReadDist("English.llf").Texts()[607]);
        QCOMPARE(L.Current().Name(), QStringLiteral("English"));

        // Choosing the language without a name: applied and remembered.
        G.Main().Action("Language")->trigger();
        QVERIFY(L.isVisible());
        QVERIFY(!L.isModal());
        auto* List = G.FindIn<QListWidget>(&L, "ListBoxLanguages");
        List->setCurrentRow(1);
        G.FindIn<QPushButton>(&L, "IBEAntialiasButtonOpen")->click();
        QVERIFY(!L.isVisible());
        QCOMPARE(G.Main().Action("NewCalc")->statusTip(), QStringLiteral("X1"));
        QFile Remembered(L.RememberedPath());
        QVERIFY(Remembered.open(QIODevice::ReadOnly));
        const QByteArray Bytes = Remembered.readAll();
        QCOMPARE(Bytes.count("\r\n"), bvi18n::kTextCount + 1);
        QCOMPARE(Bytes.count('\n'), bvi18n::kTextCount + 1);
        QVERIFY(Bytes.startsWith("\r\nX0\r\n"));

        // Cancel changes nothing.
        G.Main().Action("Language")->trigger();
        List->setCurrentRow(0);
        G.FindIn<QPushButton>(&L, "IBEAntialiasButtonCancel")->click();
        QVERIFY(!L.isVisible());
        QCOMPARE(G.Main().Action("NewCalc")->statusTip(), QStringLiteral("X1"));
    }

    // The remembered language is flushed with its folder once it has its
    // name; a folder that cannot be flushed is a warning naming it, and the
    // language is used all the same.
    void TheRememberedLanguageIsFlushedWithItsFolder() {
        TGuiApp G([](TDatabase&) {
            QFile Sv(DistLanguage("Svenska.llf"));
            Sv.open(QIODevice::ReadOnly);
            WriteBytes(std::filesystem::path(GetDataFolder()) / "Language" / "Svenska.llf", Sv.readAll());
        });
        TFormLanguage& L = Dialog(G);
        for (const bool Fail : {false, true}) {
            TMessageBox::ClearShown();
            TFolderSyncs Syncs(Fail);
            Syncs.Watch(L.RememberedPath().toStdString());
            L.show();
            G.FindIn<QListWidget>(&L, "ListBoxLanguages")->setCurrentRow(0);
            G.FindIn<QPushButton>(&L, "IBEAntialiasButtonOpen")->click();
            QCOMPARE(L.Current().Name(), QStringLiteral("Svenska"));
            QCOMPARE(Syncs.Syncs().size(), size_t(1));
            const TFolderSyncs::TSync& S = Syncs.Syncs().front();
            QVERIFY(SameFolder(S.Folder, GetDataFolder()));
            QVERIFY(QByteArray::fromStdString(S.Watched).startsWith("Svenska\r\n"));
            if (Fail) {
                QCOMPARE(TMessageBox::Shown().size(), 1);
                QVERIFY2(TMessageBox::Shown().front().contains(QString::fromStdString("folder " + S.Folder)),
                         qPrintable(TMessageBox::Shown().front()));
            } else {
                QVERIFY(TMessageBox::Shown().isEmpty());
            }
        }
    }

    // A remembered language that cannot be read: one message, built-in texts.
    void UnreadableRememberedLanguage() {
        TGuiApp G([](TDatabase&) {
            std::filesystem::create_symlink("missing", std::filesystem::path(GetDataFolder()) / "language.llf");
        });
        QCOMPARE(TMessageBox::Shown().size(), 1);
        QVERIFY(TMessageBox::Shown().front().contains(QStringLiteral("language.llf")));
        QCOMPARE(G.Main().findChild<QTabWidget*>(QStringLiteral("PageControlMain"))->tabText(0),
                 QStringLiteral("Komponenter"));
        // With no languages installed Open does nothing.
        TFormLanguage& L = Dialog(G);
        L.show();
        G.FindIn<QPushButton>(&L, "IBEAntialiasButtonOpen")->click();
        QVERIFY(!QFile::exists(L.RememberedPath()) || QFileInfo(L.RememberedPath()).isSymLink());
    }
};

QTEST_MAIN(TestLanguage)
#include "test_Language.moc"
