// Writes PNGs of every tab of the main window, of every foundation page and
// of every dialog, at the minimum size and at 1280 x 900, for looking at them.
//
//   bv_screenshots OUTDIR [BUILDING]
//
// Runs on the data folder of BRASKVALLA_DATA_DIR (or the user's); opens
// BUILDING (default: the default building), calculates it and grabs the
// window. Messages are answered with their default answer and printed.
#include "data/UnitBuildingData.h"
#include "ui/Application.h"
#include "ui/MessageBox.h"
#include "report/UnitReport.h"
#include "ui/UnitAbout.h"
#include "ui/UnitDoorEdit.h"
#include "ui/UnitDoorSelect.h"
#include "ui/UnitFileHandler.h"
#include "ui/UnitMain.h"
#include "i18n/UnitTranslate.h"
#include "ui/UnitOuterWallEdit.h"
#include "ui/UnitOuterWallSelect.h"
#include "ui/UnitSplash.h"
#include "ui/UnitWindowEdit.h"
#include "ui/UnitWindowSelect.h"
#include "ui/exchange/UnitExport.h"
#include "ui/exchange/UnitImport.h"
#include "ui/exchange/UnitImportNotifier.h"
#include "ui/materials/UnitExportMaterial.h"
#include "ui/materials/UnitMaterialManager.h"
#include "ui/help/HelpContexts.h"
#include "ui/help/UnitHelp.h"
#include "ui/UnitCompare.h"
#include "db/Database.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QPainter>
#include <QScrollArea>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QWindow>
#include <QStackedWidget>
#include <QTabWidget>

#include <cstdio>

namespace {
// Gives queued work five passes of the event loop, because handling one event (a resize, a tab
// switch, a layout) can post more, and one pass may leave the window not yet laid out or painted
// before a grab.
void Settle() {
    for (int I = 0; I < 5; ++I) {
        QApplication::processEvents();
    }
}
} // namespace

int main(int Argc, char** Argv) {
    // Argv[1] is the output folder; without it the usage is printed and the status is 1, while a
    // failed start below gives 2.
    if (Argc < 2) {
        std::fprintf(stderr, "usage: bv_screenshots OUTDIR [BUILDING]\n");
        return 1;
    }
    TBVApplication App(Argc, Argv);
    // Qt's own texts in Swedish until a remembered language says otherwise,
    // as the application starts.
    bvi18n::SetQtLanguage(QStringLiteral("sv"));
    // Set before Start, so that any message raised while starting is also answered and recorded
    // rather than waiting for a user; all recorded messages are listed on stderr at the end.
    TMessageBox::SetTestMode(true);
    const QString Out = QString::fromLocal8Bit(Argv[1]);
    // Makes the output folder and any missing parents; an existing folder is left as it is.
    QDir().mkpath(Out);
    TBraskvalla B;
    QString Error;
    if (!B.Start(Error)) {
        std::fprintf(stderr, "%s\n", Error.toLocal8Bit().constData());
        return 2;
    }
    TFormMain& Main = B.Main();
    Main.show();
    Settle();
    if (Argc > 2) {
        // Opened as the user opens it, so that Arkiv lists it.
        Main.OpenRecentBuilding(QString::fromLocal8Bit(Argv[2]));
    }
    // Calculated directly, so the result tab and the report below have values even when no
    // building was named.
    B.BuildingData().CalculateBuilding();
    Settle();
    auto* Tabs = Main.findChild<QTabWidget*>(QStringLiteral("PageControlMain"));
    auto* Grounds = Main.findChild<QStackedWidget*>(QStringLiteral("PageControlGrounds"));
    // The minimum size first, then a fixed large one; the same two sizes are used again for the
    // imported climate at the end.
    const QSize Sizes[] = {Main.minimumSize(), QSize(1280, 900)};
    int Written = 0;
    for (const QSize& S : Sizes) {
        Main.resize(S);
        Settle();
        // Part of every file name, e.g. "1280x900" gives main-0-1280x900.png for the first tab.
        const QString Tag = QStringLiteral("%1x%2").arg(S.width()).arg(S.height());
        for (int T = 0; T < Tabs->count(); ++T) {
            Tabs->setCurrentIndex(T);
            Settle();
            Main.grab().save(QStringLiteral("%1/main-%2-%3.png").arg(Out).arg(T).arg(Tag));
            ++Written;
        }
        // Tab 1 is made current before the foundation pages are stepped through, so that the
        // stacked pages are on the visible tab when grabbed.
        Tabs->setCurrentIndex(1);
        // The building's own foundation page is remembered and made current again after the loop,
        // so later grabs show it and not the last page.
        const int Current = Grounds->currentIndex();
        for (int K = 0; K < Grounds->count(); ++K) {
            Grounds->setCurrentIndex(K);
            Settle();
            // The page number is padded to two digits, e.g. page 3 at 1280 x 900 gives
            // ground-03-1280x900.png, so the files sort in page order.
            Main.grab().save(QStringLiteral("%1/ground-%2-%3.png").arg(Out).arg(K, 2, 10, QLatin1Char('0')).arg(Tag));
            ++Written;
        }
        Grounds->setCurrentIndex(Current);
        // The result tab scrolled to the heat balance by part.
        Tabs->setCurrentIndex(3);
        Settle();
        if (auto* Scroll = Main.findChild<QScrollArea*>(QStringLiteral("TabSheetResultScroll"))) {
            Scroll->ensureWidgetVisible(Main.findChild<QWidget*>(QStringLiteral("GroupBoxBalanceParts")), 0, 0);
            Settle();
            Main.grab().save(QStringLiteral("%1/main-3-balance-%2.png").arg(Out).arg(Tag));
            ++Written;
            Scroll->ensureWidgetVisible(Main.findChild<QWidget*>(QStringLiteral("GroupBoxResult")), 0, 0);
        }
    }
    // The dialogs, each shown without a modal loop and grabbed.
    Main.resize(1280, 900);
    Tabs->setCurrentIndex(0);
    const TMainDialogs& D = B.Dialogs();
    // Each dialog is shown without a modal loop, settled, grabbed and hidden again, so that no
    // dialog stays open when the next is shown; Written counts every image.
    const auto Grab = [&](QWidget* W, const QString& Name) {
        W->show();
        Settle();
        W->grab().save(QStringLiteral("%1/dialog-%2.png").arg(Out, Name));
        W->hide();
        Settle();
        ++Written;
    };
    // The same edit dialog is grabbed in two modes; OutsideHeated is set only for the inner wall
    // image.
    D.LayeredEdit->SetComponentMode(ckOuterWall);
    Grab(D.LayeredEdit, QStringLiteral("layered-edit"));
    D.LayeredEdit->SetComponentMode(ckInnerWall);
    D.LayeredEdit->OutsideHeated = true;
    Grab(D.LayeredEdit, QStringLiteral("layered-edit-innerwall"));
    D.LayeredSelect->SetComponentMode(ckOuterWall);
    Grab(D.LayeredSelect, QStringLiteral("layered-select"));
    Grab(D.WindowEdit, QStringLiteral("window-edit"));
    Grab(D.WindowSelect, QStringLiteral("window-select"));
    Grab(D.DoorEdit, QStringLiteral("door-edit"));
    Grab(D.DoorSelect, QStringLiteral("door-select"));
    // One file handler window serves both commands; Prepare sets its mode before each grab.
    B.FileHandler().Prepare(TFormFileHandler::Open);
    Grab(&B.FileHandler(), QStringLiteral("file-open"));
    B.FileHandler().Prepare(TFormFileHandler::SaveAs);
    Grab(&B.FileHandler(), QStringLiteral("file-saveas"));
    Grab(D.About, QStringLiteral("about-program"));
    D.About->findChild<QTabWidget*>()->setCurrentIndex(1);
    Grab(D.About, QStringLiteral("about-developer"));
    TFormSplash Splash;
    Grab(&Splash, QStringLiteral("splash"));
    Grab(Main.LanguageDialog(), QStringLiteral("language"));
    // Row 1 of the unselected list is added to the selection, so the export image shows a building
    // in both lists.
    Main.ExportBuildingsClick();
    QListWidget* Available = D.Export->findChild<QListWidget*>(QStringLiteral("StringGridUnSelected"));
    Available->setCurrentRow(1);
    D.Export->IBEAntialiasButtonAddClick();
    Grab(D.Export, QStringLiteral("export"));
    // Only the label is set, so the question shows a building name while no import runs.
    D.Import->findChild<QLabel*>(QStringLiteral("LabelBuilding"))->setText(QStringLiteral("Exempel Villa Stockholm 2000-tal"));
    Grab(D.Import, QStringLiteral("import-question"));
    // Ten steps with five done, so the bar is shown half full.
    D.ImportProgress->Start(10);
    D.ImportProgress->SetPosition(5);
    D.ImportProgress->SetProgress(5, 10, "Exempel Skola Luleå 1970-tal");
    Grab(D.ImportProgress, QStringLiteral("import-progress"));
    Main.Material1Click();
    Grab(D.MaterialManager, QStringLiteral("material-manager"));
    D.MaterialManager->ExportClick();
    Grab(&D.MaterialManager->ExportDialog(), QStringLiteral("material-export"));
    D.MaterialManager->ImportQuestion().findChild<QLabel*>(QStringLiteral("LabelMaterial"))->setText(QStringLiteral("Betong, armerad"));
    Grab(&D.MaterialManager->ImportQuestion(), QStringLiteral("material-question"));

    // The comparison of three example buildings, small and large.
    if (D.Compare != nullptr) {
        QStringList Examples;
        // Up to three buildings whose ID starts with "Exempel", in the order they were stored
        // (rowid); fewer are compared when fewer exist.
        TStatement St = B.BuildingData().Database().Prepare(
            "SELECT ID FROM Buildings WHERE ID LIKE 'Exempel%' ORDER BY rowid LIMIT 3");
        while (St.Step()) {
            Examples << QString::fromStdString(std::get<std::string>(St.Column(0)));
        }
        D.Compare->show();
        D.Compare->SetBuildings(Examples);
        for (const QSize& S : {D.Compare->minimumSize(), QSize(1280, 900)}) {
            D.Compare->resize(S);
            Settle();
            D.Compare->grab().save(QStringLiteral("%1/compare-%2x%3.png").arg(Out).arg(S.width()).arg(S.height()));
            ++Written;
        }
        // Its printout's first page, as the report's pages are laid out.
        std::unique_ptr<QTextDocument> Print = D.Compare->PrintDocument();
        // A page of 177 x 253 mm at 96 pixels per inch: 177 / 25.4 * 96 is about 669 and 253 /
        // 25.4 * 96 about 956 pixels.
        const QSizeF Page(177 / 25.4 * 96, 253 / 25.4 * 96);
        Print->setPageSize(Page);
        // The image is twice the page in pixels (about 1338 x 1912) and the painter is scaled by
        // 2, so layout coordinates fill it at double resolution.
        QImage Image((Page * 2).toSize(), QImage::Format_RGB32);
        Image.fill(Qt::white);
        QPainter P(&Image);
        P.scale(2, 2);
        QAbstractTextDocumentLayout::PaintContext Ctx;
        // Painting is clipped to the first page, so anything laid out below 956 pixels is left
        // out.
        Ctx.clip = QRectF(QPointF(0, 0), Page);
        P.setClipRect(Ctx.clip);
        Print->documentLayout()->draw(&P, Ctx);
        P.end();
        Image.save(QStringLiteral("%1/compare-print.png").arg(Out));
        ++Written;
        D.Compare->hide();
        Settle();
    }

    // The help window in both languages, small and large: a foundation page
    // with its drawing, the method page, and the results of a search.
    TFormHelp& Help = B.Help();
    // Two languages times two sizes times three views give twelve images, e.g.
    // help-ground-sv-640x480.png.
    for (const char* Lang : {"sv", "en"}) {
        Help.SetLanguageCode(QString::fromLatin1(Lang));
        for (const QSize& S : {QSize(640, 480), QSize(1280, 900)}) {
            Help.resize(S);
            const QString Tag = QStringLiteral("%1-%2x%3").arg(QLatin1String(Lang)).arg(S.width()).arg(S.height());
            const auto Shot = [&](const QString& Name) {
                Settle();
                Help.grab().save(QStringLiteral("%1/help-%2-%3.png").arg(Out, Name, Tag));
                ++Written;
            };
            Help.ShowContext(bvhelp::FoundationKind + 2);
            Shot(QStringLiteral("ground"));
            Help.ShowPage(QStringLiteral("method.html"));
            Shot(QStringLiteral("method"));
            auto* Find = Help.findChild<QLineEdit*>(QStringLiteral("LineEditSearch"));
            // The side panel's second tab is made current so the search results are visible, and
            // the first tab is restored afterwards so the next round's page views show the
            // contents side.
            Help.findChild<QTabWidget*>(QStringLiteral("TabWidgetHelpSide"))->setCurrentIndex(1);
            Find->setText(QString::fromLatin1(Lang) == QLatin1String("sv") ? QStringLiteral("kantisolering")
                                                                          : QStringLiteral("edge insulation"));
            // setText does not emit returnPressed, so the signal is emitted by hand to run the
            // search connected to it, as Enter would.
            emit Find->returnPressed();
            Shot(QStringLiteral("search"));
            Help.findChild<QTabWidget*>(QStringLiteral("TabWidgetHelpSide"))->setCurrentIndex(0);
        }
    }
    // Every page of the guide, for reading it through (BV_SCREENSHOT_HELP_PAGES=1).
    if (qEnvironmentVariableIsSet("BV_SCREENSHOT_HELP_PAGES")) {
        Help.resize(1100, 1400);
        for (const char* Lang : {"sv", "en"}) {
            Help.SetLanguageCode(QString::fromLatin1(Lang));
            // Each HTML file of the page folder is shown by its file name, which stays in the
            // image name, e.g. helppage-en-method.html.png.
            for (const QString& Page : QDir(Help.PageFolder()).entryList({QStringLiteral("*.html")}, QDir::Files)) {
                Help.ShowPage(Page);
                Settle();
                Help.grab().save(QStringLiteral("%1/helppage-%2-%3.png").arg(Out, QLatin1String(Lang), Page));
                ++Written;
            }
        }
    }
    Help.hide();
    if (auto* Menu = Main.findChild<QMenu*>(QStringLiteral("MenuHelp"))) {
        // The menu pops up as its own window at a point of the main window; it is settled before
        // the grab and hidden afterwards.
        Menu->popup(Main.mapToGlobal(QPoint(40, 20)));
        Settle();
        Menu->grab().save(QStringLiteral("%1/menu-help.png").arg(Out));
        Menu->hide();
        ++Written;
    }
    if (auto* Menu = Main.findChild<QMenu*>(QStringLiteral("MenyFile"))) {
        Menu->popup(Main.mapToGlobal(QPoint(4, 20)));
        Settle();
        Menu->grab().save(QStringLiteral("%1/menu-file.png").arg(Out));
        Menu->hide();
        ++Written;
    }
    // The title is the window system's, not in any grab.
    std::printf("title: %s\n", Main.windowHandle()->title().toUtf8().constData());

    // The report of the building, from the shipped layout.
    {
        TBuildingReport Report(B.BuildingData(), Main.ReportParameters);
        Report.SetRowParameters(TBuildingReport::DefaultChoices(B.BuildingData()));
        // The layout falls back to buildingreport.html in BV_DIST_DIR when the main window's
        // layout file does not exist.
        const QString Layout = QFile::exists(Main.ReportLayoutPath) ? Main.ReportLayoutPath
                                                                     : QStringLiteral(BV_DIST_DIR "/buildingreport.html");
        Report.WritePdf(Layout, Out + QStringLiteral("/report.pdf"), QDateTime::currentDateTime());
        ++Written;
        // The page that holds the heat balance by part, as an image (A4 at
        // twice the screen's resolution, the report's margins).
        std::unique_ptr<QTextDocument> Doc = Report.Build(Layout, QDateTime::currentDateTime());
        const QSizeF Page(177 / 25.4 * 96, 253 / 25.4 * 96);
        Doc->setPageSize(Page);
        // The search uses the Swedish heading, so when it is absent from the built report no
        // balance image is written.
        const QTextCursor At = Doc->find(QStringLiteral("Värmebalans per byggnadsdel"));
        if (!At.isNull()) {
            const QRectF Where = Doc->documentLayout()->blockBoundingRect(At.block());
            // The page index is the heading's top divided by the page height, e.g. a top of 2100
            // with a height of 956 gives page 2; that page and the next, when there is one, are
            // written as report-balance-1.png and -2.png.
            const int First = int(Where.top() / Page.height());
            for (int N = First; N <= First + 1 && N < Doc->pageCount(); ++N) {
                QImage Image((Page * 2).toSize(), QImage::Format_RGB32);
                Image.fill(Qt::white);
                QPainter P(&Image);
                P.scale(2, 2);
                // The shift moves page N to the top of the image, and the clip is given in
                // document coordinates to cover that same page.
                P.translate(0, -N * Page.height());
                QAbstractTextDocumentLayout::PaintContext Ctx;
                Ctx.clip = QRectF(0, N * Page.height(), Page.width(), Page.height());
                P.setClipRect(Ctx.clip);
                Doc->documentLayout()->draw(&P, Ctx);
                P.end();
                Image.save(QStringLiteral("%1/report-balance-%2.png").arg(Out).arg(N - First + 1));
                ++Written;
            }
        }
    }

    // The climate import on the building tab: the question for the name as
    // the import asks it, then the tab with the imported profile chosen.
    {
        // The name question is built by hand like the import's own and grabbed on its own; its
        // label is Swedish when the language code is empty or "sv", English otherwise.
        Tabs->setCurrentIndex(2);
        const QString Epw = QStringLiteral(BV_CLIMATE_EPW_DIR "/SWE_NB_Lulea.AP.021860_TMYx.2009-2023.epw");
        QInputDialog Name(&Main);
        Name.setWindowTitle(QApplication::applicationDisplayName());
        Name.setLabelText((Main.LanguageCode().isEmpty() || Main.LanguageCode() == QLatin1String("sv")) ? QStringLiteral("Namn på klimatprofilen:")
                                                                     : QStringLiteral("Name of the climate profile:"));
        Name.setTextValue(QStringLiteral("Lulea.AP"));
        Grab(&Name, QStringLiteral("climate-name"));
        // The file and the name are given in advance, so ImportClimateClick runs through its file
        // choice and name question without waiting; the tab is then grabbed at both sizes.
        TMessageBox::SetNextFile(Epw);
        TMessageBox::SetNextText(QStringLiteral("Luleå flygplats"));
        Main.ImportClimateClick();
        for (const QSize& S : Sizes) {
            Main.resize(S);
            Settle();
            Main.grab().save(QStringLiteral("%1/climate-imported-%2x%3.png").arg(Out).arg(S.width()).arg(S.height()));
            ++Written;
        }
    }

    // Prints the minimum size hints of the listed widgets to stderr; a name not found is skipped.
    if (qEnvironmentVariableIsSet("BV_SCREENSHOT_SIZES")) {
        for (const char* N : {"TabSheetComponents", "TabSheetGround", "TabSheetGeneral", "TabSheetResult",
                              "GroupBoxDiagram", "GroupBoxKeyNumbers", "GroupBoxTable", "GroupBoxYearlyResult",
                              "GroupBoxBalanceParts", "ChartBalanceParts", "GridBalanceParts"}) {
            if (auto* W = Main.findChild<QWidget*>(QString::fromLatin1(N))) {
                std::fprintf(stderr, "%s minimum %dx%d\n", N, W->minimumSizeHint().width(),
                             W->minimumSizeHint().height());
            }
        }
    }
    for (const QString& M : TMessageBox::Shown()) {
        std::fprintf(stderr, "message: %s\n", M.toLocal8Bit().constData());
    }
    // The count covers images and the PDF, and goes to stdout with the output folder.
    std::printf("%d screenshots in %s\n", Written, Out.toLocal8Bit().constData());
    return 0;
}
