/*
 * The program's main window: the building's toolbar, menus, tab pages and result displays, bound
 * to a building data module that is supplied after construction. The constructor builds only
 * actions, toolbar and menu; ConnectData then adds the four tab pages, the recent-buildings list
 * and the signal wiring, and showEvent opens the template building and starts observing the data
 * module. Data changes arrive through StatusChanged, which calls RefreshView, and through
 * data-source signals; chart, balance and warning refreshes go through zero-delay timers, so a
 * burst of row writes leads to one redraw. Most commands commit the focused input first, settle
 * unsaved changes through ResolveUnsavedChanges, and then call the data module. Editor and archive
 * dialogs come later through SetDialogs, SetFileHandler and SetLanguageDialog, and their commands
 * stay disabled until then.
 */
#include "ui/UnitMain.h"

#include "climate/ClimateProfile.h"
#include "climate/EpwFile.h"
#include "data/UnitBuildingData.h"
#include "data/UnitClimateArchive.h"
#include "data/UnitPreDefData.h"
#include "data/UnitHeatBalance.h"
#include "data/UnitBVDir.h"
#include "data/UnitRecentBuildings.h"
#include "db/FileIO.h"
#include "ui/BalanceView.h"
#include "ui/EnergyPanel.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "report/ReportChart.h"
#include "report/ReportTexts.h"
#include "report/UnitReport.h"
#include "ui/UnitAbout.h"
#include "ui/UnitCompare.h"
#include "ui/UnitDoorEdit.h"
#include "ui/UnitDoorSelect.h"
#include "ui/UnitFileHandler.h"
#include "ui/UnitOuterWallEdit.h"
#include "ui/UnitOuterWallSelect.h"
#include "ui/UnitWindowEdit.h"
#include "ui/UndoCommands.h"
#include "ui/UnitWindowSelect.h"
#include "ui/WarningPanel.h"
#include "ui/exchange/UnitExport.h"
#include "i18n/UnitTranslate.h"
#include "ui/materials/UnitMaterialManager.h"
#include "ui/exchange/UnitImport.h"
#include "ui/exchange/UnitImportNotifier.h"
#include "exchange/UnitExportData.h"
#include "ui/UnitMainLayout.h"
#include "ui/help/HelpContexts.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DataSources.h"
#include "ui/bind/DBTableModel.h"
#include "ui/bind/TableCopy.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPushButton>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace bvui;

namespace {

// The toolbar's commands: the button's name, the menu item's name (when the
// menu has it), the menu caption, the icon, the hint, the shortcut.
struct TCommand {
    // Button becomes the tool button's object name, and MenuItem, when not null, is used as the
    // action's object name instead. Hint holds the tooltip and the status tip, split at the first
    // '|'.
    const char* Button;
    const char* MenuItem;
    const char* Caption;
    const char* IconName;
    const char* Hint;
    QKeySequence Keys;
};

// The toolbar's hint panel: it takes the width the toolbar has left (a
// toolbar gives its widgets their size hint and shares out the rest among
// those that expand) and never asks for more, so that a long hint neither
// widens the window nor pushes the panel into the toolbar's overflow.
class THintPanel : public QLabel {
public:
    // Expanding lets the panel take the width the toolbar has left over after the fixed-size
    // widgets.
    explicit THintPanel(QWidget* Parent) : QLabel(Parent) {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    // One line high: a long hint wraps into the toolbar's height instead of
    // making the toolbar taller whenever the mouse moves.
    QSize sizeHint() const override { return {fontMetrics().averageCharWidth() * 8, fontMetrics().height()}; }
    QSize minimumSizeHint() const override { return {0, 0}; }
};

// Wraps a tab page in a frameless scroll area named after the page: a page named "X" gives
// "XScroll". Because the widget is resizable, a large window stretches the page to its width and
// only a small one scrolls.
QScrollArea* Scrolling(QWidget* Page) {
    // At the smallest window size a tab scrolls instead of clipping its inputs.
    auto* S = new QScrollArea;
    S->setObjectName(Page->objectName() + QStringLiteral("Scroll"));
    S->setWidget(Page);
    S->setWidgetResizable(true);
    S->setFrameShape(QFrame::NoFrame);
    return S;
}

} // namespace

// Messages is indexed by number elsewhere: 0 is the question asked on close, 1 the delete
// question, 2 the refusal to delete the template, 3 the start of the save-before-New/Open
// question, and 4 the notice that printing needs a calculation. Actions must exist before the
// toolbar and the menu are built, because both fetch them by object name.
TFormMain::TFormMain(QWidget* Parent) : QMainWindow(Parent) {
    InitGuiResources();
    setObjectName(QStringLiteral("FormMain"));
    setProperty(bvhelp::kContextProperty, bvhelp::Main);
    setWindowTitle(QStringLiteral("Braskvalla"));
    setWindowIcon(Icon("braskvalla"));
    setMinimumSize(786, 560);
    Messages = {
        QStringLiteral("Byggnaden har ändrats. Vill du spara ändringarna?"),
        QStringLiteral("Vill du ta bort byggnaden? Den och alla dess komponenter försvinner ur databasen."),
        QStringLiteral("Standardbyggnaden är mallen för nya byggnader och kan inte tas bort."),
        QStringLiteral("Vill du spara ändringarna i byggnaden"),
        QStringLiteral("Byggnaden måste beräknas innan den kan skrivas ut."),
    };
    // GroundTypes maps a position in the ground-type list to a kind. Here it is the identity
    // 0..kGroundTypeCount-1, but ComboBoxGroundTypeChange and SetGroundType always translate
    // through this vector, so a reordered or shortened list keeps working.
    for (int K = 0; K < kGroundTypeCount; ++K) {
        GroundTypes.push_back(K);
    }
    GroundTypeCaptions = bvreport::GroundTypeItems();
    // The position of each text must match the lt index constants used by ListText and
    // SetListText. The twelve month names and "Total" come first, then the copy caption, the three
    // save answers, and the recent-list and delete texts with their %1 places.
    FTexts = {
        QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"), QStringLiteral("apr"),
        QStringLiteral("maj"), QStringLiteral("jun"), QStringLiteral("jul"), QStringLiteral("aug"),
        QStringLiteral("sep"), QStringLiteral("okt"), QStringLiteral("nov"), QStringLiteral("dec"),
        QStringLiteral("Total"),
        bvui::CopyCaption(),
        TMessageBox::SaveAnswerTexts().value(0),
        TMessageBox::SaveAnswerTexts().value(1),
        TMessageBox::SaveAnswerTexts().value(2),
        QStringLiteral("Byggnaden \"%1\" finns inte längre och har tagits bort ur listan över senast öppnade "
                       "byggnader."),
        QStringLiteral("Listan över senast öppnade byggnader kunde inte sparas:\n%1"),
        QStringLiteral("Öppnar byggnaden \"%1\""),
        QStringLiteral("Byggnad: \"%1\""),
    };
    ReportParameters.SetLabelParameters();
    ReportLayoutPath = TBuildingReport::DefaultLayoutPath();
    CreateActions();
    CreateToolBar();
    CreateMenu();
    // With no primary screen the window keeps its default size. Otherwise it opens at 1180 by 820,
    // or smaller on a smaller work area (a 1024 by 740 area gives 1024 by 740), centred on that
    // area.
    if (const QScreen* S = QGuiApplication::primaryScreen()) {
        const QRect A = S->availableGeometry();
        resize(std::min(1180, A.width()), std::min(820, A.height()));
        move(A.center() - rect().center());
    }
}

// The constructor-time registrations are undone so that the data module holds no observer or
// error-report pointer to a destroyed window. Nothing needs undoing when ConnectData was never
// called.
TFormMain::~TFormMain() {
    if (FData != nullptr) {
        FData->DetachObserver(this);
        FData->SetCalcErrorReport(nullptr);
    }
}

// Looks up an action by object name. It returns null for an unknown name, and callers dereference
// the result directly, so every name used must be created in CreateActions.
QAction* TFormMain::Action(const char* Name) const { return findChild<QAction*>(QString::fromLatin1(Name)); }

void TFormMain::CreateActions() {
    // Each entry becomes an action whose tooltip is the hint's first part plus the shortcut, for
    // example "Spara byggnad (Ctrl+S)". Its status tip is the part after the bar. Without a '|',
    // indexOf gives -1, so both tooltip and status tip are the whole hint.
    const TCommand Commands[] = {
        {"IBEAntialiasButtonNew", "NewCalc", "Ny", "new", "Ny byggnad|Skapar en ny byggnad från mallen",
         QKeySequence::New},
        {"IBEAntialiasButtonOpen", "OpenCalc", "Öppna", "open", "Öppna byggnad|Öppnar en sparad byggnad",
         QKeySequence::Open},
        {"IBEAntialiasButtonSave", "SaveCalc", "Spara", "save", "Spara byggnad|Sparar byggnadens ändringar",
         QKeySequence::Save},
        {"IBEAntialiasButtonDelete", nullptr, "Ta bort", "delete",
         "Ta bort byggnad|Tar bort byggnaden och alla dess komponenter ur databasen", {}},
        {"IBEAntialiasButtonCalc", nullptr, "Beräkna", "calculate",
         "Beräkna|Beräknar byggnadens energiåtgång för uppvärmning", QKeySequence(Qt::Key_F9)},
        {"IBEAntialiasButtonPrint", nullptr, "Skriv ut", "print",
         "Skriv ut|Skriver ut en rapport över den beräknade byggnaden", QKeySequence::Print},
        {"IBEAntialiasButtonAbout", nullptr, "Om Braskvalla", "about", "Om Braskvalla|Visar version och upphovsman",
         {}},
    };
    for (const TCommand& C : Commands) {
        auto* A = new QAction(Icon(C.IconName), QString::fromUtf8(C.Caption), this);
        // The first command's action is named "NewCalc", but the delete command's action is named
        // "IBEAntialiasButtonDelete"; the "button" property keeps the tool-button name for
        // CreateToolBar.
        A->setObjectName(QString::fromLatin1(C.MenuItem != nullptr ? C.MenuItem : C.Button));
        A->setProperty("button", QString::fromLatin1(C.Button));
        const QString Hint = QString::fromUtf8(C.Hint);
        const int Bar = Hint.indexOf(QLatin1Char('|'));
        QString Tip = Hint.left(Bar);
        if (!C.Keys.isEmpty()) {
            A->setShortcut(C.Keys);
            Tip += QStringLiteral(" (%1)").arg(C.Keys.toString(QKeySequence::NativeText));
        }
        A->setToolTip(Tip);
        A->setStatusTip(Hint.mid(Bar + 1));
    }
    // These actions appear only in the menu. They get no icon, tooltip or status tip.
    const struct {
        const char* Name;
        const char* Caption;
        QKeySequence Keys;
    } MenuOnly[] = {
        {"SaveCalcAs", "Spara som...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"ExportBuildings", "Export...", {}},
        {"ImportBuildings", "Import...", {}},
        {"CompareBuildings", "Jämför byggnader...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)},
        {"Language", "Språk...", {}},
        {"Material1", "Material...", {}},
        {"Exit", "Avsluta", QKeySequence(Qt::CTRL | Qt::Key_Q)},
    };
    for (const auto& M : MenuOnly) {
        auto* A = new QAction(QString::fromUtf8(M.Caption), this);
        A->setObjectName(QString::fromLatin1(M.Name));
        if (!M.Keys.isEmpty()) {
            A->setShortcut(M.Keys);
        }
    }
    // The quit role lets platforms that move quit commands, such as macOS, place this action in
    // their application menu.
    Action("Exit")->setMenuRole(QAction::QuitRole);

    connect(Action("NewCalc"), &QAction::triggered, this, &TFormMain::IBEAntialiasButtonNewClick);
    connect(Action("OpenCalc"), &QAction::triggered, this, &TFormMain::IBEAntialiasButtonOpenClick);
    connect(Action("SaveCalc"), &QAction::triggered, this, &TFormMain::IBEAntialiasButtonSaveClick);
    connect(Action("SaveCalcAs"), &QAction::triggered, this, &TFormMain::SaveCalcAsClick);
    connect(Action("IBEAntialiasButtonDelete"), &QAction::triggered, this, &TFormMain::IBEAntialiasButtonDeleteClick);
    connect(Action("IBEAntialiasButtonCalc"), &QAction::triggered, this, &TFormMain::IBEAntialiasButtonCalcClick);
    connect(Action("Exit"), &QAction::triggered, this, &TFormMain::ExitClick);
    // The report, the about window, the exchange dialogs, the language window
    // and the material manager are not part of this window; until they are
    // connected their commands stay disabled.
    connect(Action("IBEAntialiasButtonAbout"), &QAction::triggered, this, &TFormMain::IBEAntialiasButtonAboutClick);
    connect(Action("IBEAntialiasButtonPrint"), &QAction::triggered, this, &TFormMain::IBEAntialiasButtonPrintClick);
    connect(Action("ExportBuildings"), &QAction::triggered, this, &TFormMain::ExportBuildingsClick);
    connect(Action("ImportBuildings"), &QAction::triggered, this, &TFormMain::ImportBuildingsClick);
    connect(Action("Material1"), &QAction::triggered, this, &TFormMain::Material1Click);
    connect(Action("CompareBuildings"), &QAction::triggered, this, &TFormMain::CompareBuildingsClick);
    // These actions stay disabled until SetDialogs or SetLanguageDialog finds their dialogs
    // present.
    for (const char* Later : {"ExportBuildings", "ImportBuildings", "CompareBuildings", "Language", "Material1"}) {
        Action(Later)->setEnabled(false);
    }
}

// Puts the seven toolbar commands in order and gives each generated tool button the name stored in
// its action's "button" property. Separators close the file group (after Save) and the calculation
// group (after Calc).
void TFormMain::CreateToolBar() {
    auto* Bar = new QToolBar(QStringLiteral("Verktygsfält"), this);
    Bar->setObjectName(QStringLiteral("ToolBarMain"));
    Bar->setMovable(false);
    Bar->setFloatable(false);
    Bar->setIconSize(QSize(24, 24));
    Bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Bar->setContextMenuPolicy(Qt::PreventContextMenu);
    for (const char* Name : {"NewCalc", "OpenCalc", "SaveCalc", "IBEAntialiasButtonDelete", "IBEAntialiasButtonCalc",
                             "IBEAntialiasButtonPrint", "IBEAntialiasButtonAbout"}) {
        QAction* A = Action(Name);
        Bar->addAction(A);
        if (QWidget* W = Bar->widgetForAction(A)) {
            W->setObjectName(A->property("button").toString());
        }
        if (QString::fromLatin1(Name) == QLatin1String("SaveCalc") ||
            QString::fromLatin1(Name) == QLatin1String("IBEAntialiasButtonCalc")) {
            Bar->addSeparator();
        }
    }
    Bar->addSeparator();

    // The header: which building is shown and whether its results are current.
    auto* Header = new QWidget(Bar);
    Header->setObjectName(QStringLiteral("PanelHeader"));
    auto* H = new QHBoxLayout(Header);
    H->setContentsMargins(8, 0, 8, 0);
    auto* Caption = MakeLabel(Header, "Label23", QStringLiteral("Byggnad : "));
    FBuildingName = MakeLabel(Header, "DBTextBuildingName", QString());
    QFont Bold = FBuildingName->font();
    Bold.setBold(true);
    Bold.setPointSizeF(Bold.pointSizeF() * 1.15);
    FBuildingName->setFont(Bold);
    FBuildingName->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // RefreshView shows exactly one of these two labels. Until the first refresh both stay hidden,
    // so no state is claimed before a building is open.
    FCalculated = MakeLabel(Header, "LabelCalculated", QStringLiteral("Beräknad"));
    FNotCalculated = MakeLabel(Header, "LabelNotCalculated", QStringLiteral("Ej beräknad"));
    for (QLabel* L : {FCalculated, FNotCalculated}) {
        QFont F = L->font();
        F.setBold(true);
        L->setFont(F);
        L->hide();
    }
    FCalculated->setStyleSheet(QStringLiteral("color: %1").arg(TEnergyPanel::Navy().name()));
    FNotCalculated->setStyleSheet(QStringLiteral("color: %1").arg(TEnergyPanel::Red().name()));
    H->addWidget(Caption);
    H->addWidget(FBuildingName);
    H->addSpacing(12);
    H->addWidget(FCalculated);
    H->addWidget(FNotCalculated);
    Bar->addWidget(Header);

    // This panel receives every status tip through event(), in place of a status bar.
    FHintPanel = new THintPanel(Bar);
    FHintPanel->setObjectName(QStringLiteral("FourthHintPanel"));
    FHintPanel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FHintPanel->setWordWrap(true);
    FHintPanel->setContentsMargins(0, 0, 8, 0);
    QPalette HP = FHintPanel->palette();
    // The placeholder colour dims the hint against the toolbar's normal text.
    HP.setColor(QPalette::WindowText, HP.color(QPalette::PlaceholderText));
    FHintPanel->setPalette(HP);
    Bar->addWidget(FHintPanel);
    addToolBar(Qt::TopToolBarArea, Bar);
}

// Builds the menus. The recent-building slots are created once, hidden, up to
// TRecentBuildings::kMax of them. RebuildRecentMenu later fills their text and data, and
// triggering a slot opens the name stored in its data.
void TFormMain::CreateMenu() {
    auto* Bar = new QMenuBar(this);
    Bar->setObjectName(QStringLiteral("MainMenuMain"));
    QMenu* File = Bar->addMenu(QStringLiteral("&Arkiv"));
    File->setObjectName(QStringLiteral("MenyFile"));
    File->addAction(Action("NewCalc"));
    File->addAction(Action("OpenCalc"));
    File->addAction(Action("SaveCalc"));
    File->addAction(Action("SaveCalcAs"));
    File->addSeparator();
    File->addAction(Action("ExportBuildings"));
    File->addAction(Action("ImportBuildings"));
    File->addSeparator();
    File->addAction(Action("CompareBuildings"));
    File->addSeparator();
    File->addAction(Action("Language"));
    File->addAction(Action("Material1"));
    // The buildings opened last, filled by RebuildRecentMenu.
    FRecentSeparator = File->addSeparator();
    for (size_t I = 0; I < TRecentBuildings::kMax; ++I) {
        auto* A = new QAction(this);
        A->setObjectName(QStringLiteral("RecentBuilding%1").arg(I + 1));
        A->setVisible(false);
        // The lambda captures the action itself, which this window owns, so it can always read the
        // name that RebuildRecentMenu last stored.
        connect(A, &QAction::triggered, this, [this, A] { OpenRecentBuilding(A->data().toString()); });
        File->addAction(A);
        FRecentActions.push_back(A);
    }
    // The separator is shown only while the list has at least one name.
    FRecentSeparator->setVisible(false);
    File->addSeparator();
    File->addAction(Action("Exit"));
    QMenu* Edit = Bar->addMenu(QStringLiteral("&Redigera"));
    Edit->setObjectName(QStringLiteral("MenuEdit"));
    // TUndoCommands fills the Edit menu; it is tied to the building data later, in ConnectData.
    FUndoCommands = new TUndoCommands(this, Edit);
    QMenu* Help = Bar->addMenu(QStringLiteral("&Hjälp"));
    Help->setObjectName(QStringLiteral("MenuHelp"));
    auto* Contents = Help->addAction(QStringLiteral("Användarhandbok"));
    Contents->setObjectName(QStringLiteral("HelpContents"));
    // F1 is shown here; the application-wide help key handles it, in every
    // window at the page of that window (InstallHelpKey).
    Contents->setShortcut(QKeySequence::HelpContents);
    // A widget context keeps this action from also claiming F1 window-wide, so the key is not
    // ambiguous with the application-wide help key.
    Contents->setShortcutContext(Qt::WidgetShortcut);
    // Enabled once the help window exists.
    Contents->setEnabled(false);
    setMenuBar(Bar);
}

// Valid only after ConnectData has set FSources; before that the pointer is null.
TDataSource& TFormMain::Source(const char* Name) const { return FSources->ByName(Name); }

// Stores the data module, the predefined data and the data sources, and registers this window as
// the calculation error report. The four tabs are added in a fixed order because other methods
// address them by index: 0 components, 1 foundation, 2 building, 3 results.
void TFormMain::ConnectData(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef, TDataSources& Sources) {
    FData = &Data;
    FPreDef = &PreDef;
    FUndoCommands->Connect(Data);
    FSources = &Sources;
    FData->SetCalcErrorReport(this);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControlMain"));
    FPages->setDocumentMode(false);
    FPages->addTab(Scrolling(CreateComponentsTab()), QStringLiteral("Komponenter"));
    FPages->addTab(Scrolling(CreateGroundTab()), QStringLiteral("Husgrund"));
    FPages->addTab(Scrolling(CreateGeneralTab()), QStringLiteral("Byggnad"));
    FPages->addTab(Scrolling(CreateResultTab()), QStringLiteral("Resultat"));
    setCentralWidget(FPages);

    // The list lives in the data folder as recent.txt.
    FRecent = std::make_unique<TRecentBuildings>(GetDataFolder() + "recent.txt");
    try {
        FRecent->Load();
    } catch (const std::exception&) {
        // An unreadable list is an empty one; the next opened building
        // writes it anew.
    }
    RebuildRecentMenu();

    TDataSource& B = Source("DataSourceBuildings");
    // Shows the current building's ID in the header, or nothing while the building table is
    // inactive or empty. It then updates the title and the months grid's total, so a rename
    // appears everywhere at once.
    const auto ShowName = [this] {
        TDataset& D = FData->TableBuildings();
        FBuildingName->setText(D.Active() && !D.IsEmpty() ? QString::fromStdString(D.FieldByName("ID").AsString())
                                                         : QString());
        RefreshTitle();
        if (FMonthsGrid != nullptr) {
            FMonthsGrid->Model().RefreshTotal();
        }
    };
    connect(&B, &TDataSource::DataChanged, this, ShowName);
    connect(&B, &TDataSource::FieldChanged, this, ShowName);
    // Writing the twelve month rows sends twelve RowsChanged signals. The first queues one timer
    // and the rest find FChartPending set, so RefreshChart runs once after control returns to the
    // event loop.
    connect(&Source("DataSourceMonths"), &TDataSource::RowsChanged, this, [this] {
        // Once the current round of changes is over.
        if (!FChartPending) {
            FChartPending = true;
            QTimer::singleShot(0, this, [this] {
                FChartPending = false;
                RefreshChart();
            });
        }
    });
    // The findings follow every written row of the building and its members.
    for (const char* Name :
         {"DataSourceBuildings", "DataSourceOuterWalls", "DataSourceInnerWalls", "DataSourceRoofs",
          "DataSourceInnerRoofs", "DataSourceGroundFloors", "DataSourceGroundSlabs", "DataSourceGroundWalls",
          "DataSourceOuterWallLayers", "DataSourceInnerWallLayers", "DataSourceRoofLayers",
          "DataSourceInnerRoofLayers", "DataSourceGroundFloorLayers", "DataSourceGroundSlabLayers",
          "DataSourceGroundWallLayers", "DataSourceWindows", "DataSourceDoors"}) {
        connect(&Source(Name), &TDataSource::RowsChanged, this, &TFormMain::ScheduleWarnings);
    }
    // The name is shown once immediately, because no data signal has arrived yet.
    // RebuildGroundTypeCombo does nothing if the ground tab did not create its list.
    ShowName();
    RebuildGroundTypeCombo();
}

// Refills the ground-type list with captions in GroundTypes order. Signals are blocked so that
// clearing and refilling do not reach ComboBoxGroundTypeChange and write to the data. Before the
// first show there is no open building, so the list is left without a selection.
void TFormMain::RebuildGroundTypeCombo() {
    if (FGroundType == nullptr) {
        return;
    }
    QStringList Items;
    for (const int K : GroundTypes) {
        Items << GroundTypeCaptions.value(K);
    }
    const QSignalBlocker Block(FGroundType);
    FGroundType->clear();
    FGroundType->addItems(Items);
    FGroundType->setCurrentIndex(-1);
    if (FShown) {
        SetGroundType();
    }
}

// ------------------------------------------------------------------ state

void TFormMain::StatusChanged() { RefreshView(); }

// Windows line breaks become single "\n" breaks before the critical message is shown.
void TFormMain::ShowCalcError(const std::string& Text) {
    TMessageBox::Inform(this, QString::fromStdString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                        TMessageBox::Critical);
}

// Reads an integer column of the building row. It returns 0 when the table is inactive, when it is
// empty while browsing (an empty table in insert or edit state still has a row to read), or when
// the field is null. A real 0 and a missing value therefore read alike.
int TFormMain::BuildingInt(const char* Column) const {
    TDataset& B = FData->TableBuildings();
    if (!B.Active() || (B.IsEmpty() && B.State() == TDatasetState::Browse)) {
        return 0;
    }
    const TField& F = B.FieldByName(Column);
    return F.IsNull() ? 0 : F.AsInteger();
}

// FRefreshing, with TDone decrementing it even when something throws, makes a nested call during a
// refresh return at once instead of refreshing twice.
void TFormMain::RefreshView() {
    if (FData == nullptr || FRefreshing > 0) {
        return;
    }
    ++FRefreshing;
    struct TDone {
        int& N;
        ~TDone() { --N; }
    } Done{FRefreshing};
    const bool Calculated = FData->IsCalculated();
    FCalculated->setVisible(Calculated);
    FNotCalculated->setVisible(!Calculated);
    for (TEnergyPanel* P : FEnergyPanels) {
        P->SetCurrent(Calculated);
    }
    RefreshGroundResults();
    // Tab 3, the result tab, shows its caption in navy when the results are current and in red
    // when they are not.
    FPages->tabBar()->setTabTextColor(3, Calculated ? TEnergyPanel::Navy() : TEnergyPanel::Red());
    // Calc is offered only while the results are out of date, and Save only while there are
    // unsaved changes.
    Action("IBEAntialiasButtonCalc")->setEnabled(!Calculated);
    Action("SaveCalc")->setEnabled(FData->IsModified());
    RefreshTitle();
    if (FMonthsGrid != nullptr) {
        FMonthsGrid->Model().RefreshTotal();
    }
    RefreshChart();
    ScheduleBalance();
    ScheduleWarnings();
    SetGroundType();
    {
        const QSignalBlocker B1(FShielding);
        const QSignalBlocker B2(FFacades);
        // A stored value outside a list's range shows no selection. The blocked signals keep this
        // display step from writing the value back.
        const int S = BuildingInt("SHIELDING");
        const int F = BuildingInt("FACADES");
        FShielding->setCurrentIndex(S >= 0 && S < FShielding->count() ? S : -1);
        FFacades->setCurrentIndex(F >= 0 && F < FFacades->count() ? F : -1);
    }
    RefreshVentilationPanels();
}

// Shows the ventilation panels for the stored VENTTYPE: 0 the simple panel, 1 the aeric and
// advanced panels, 2 the volumetric and advanced panels, any other value none. Hidden panels are
// also disabled. The panels are rebuilt only when the list's index differs from the stored value,
// which is why ComboBoxVentTypeChange clears the index first.
void TFormMain::RefreshVentilationPanels() {
    if (FData == nullptr) {
        return;
    }
    const int VentType = BuildingInt("VENTTYPE");
    if (FVentType->currentIndex() != VentType) {
        for (QWidget* P : {FPanelSimple, FPanelVolumetric, FPanelAdvanced, FPanelAeric}) {
            P->setVisible(false);
            P->setEnabled(false);
        }
        std::vector<QWidget*> Shown;
        if (VentType == 0) {
            Shown = {FPanelSimple};
        } else if (VentType == 1) {
            Shown = {FPanelAeric, FPanelAdvanced};
        } else if (VentType == 2) {
            Shown = {FPanelVolumetric, FPanelAdvanced};
        }
        for (QWidget* P : Shown) {
            P->setEnabled(true);
            P->setVisible(true);
        }
        const QSignalBlocker Block(FVentType);
        FVentType->setCurrentIndex(VentType >= 0 && VentType < FVentType->count() ? VentType : -1);
    }
    const int Unit = BuildingInt("VENTUNIT");
    // The flow page changes only for a unit within range; otherwise the last page stays.
    if (Unit >= 0 && Unit < FFlowPanels->count()) {
        FFlowPanels->setCurrentIndex(Unit);
    }
    {
        const QSignalBlocker Block(FVentUnit);
        FVentUnit->setCurrentIndex(Unit >= 0 && Unit < FVentUnit->count() ? Unit : -1);
    }
    // A negative AIRCHANGEIDNO means the flows are the building's own. Because BuildingInt reads
    // null as 0 and 0 is not below 0, a null disables these inputs.
    const bool OwnFlows = BuildingInt("AIRCHANGEIDNO") < 0;
    for (TDBEdit* E : FFlowEdits) {
        E->setEnabled(OwnFlows);
    }
    FVentUnit->setEnabled(OwnFlows);
    FN50Leakage->setEnabled(BuildingInt("N50IDNO") < 0);
    FP50Leakage->setEnabled(BuildingInt("P50IDNO") < 0);
    const int GainUnit = BuildingInt("INTGAINUNIT");
    // Unit 0 shows the first gains page, and every other value, negative ones included, shows the
    // second.
    FGainPanels->setCurrentIndex(GainUnit == 0 ? 0 : 1);
    {
        const QSignalBlocker Block(FIntGainUnit);
        FIntGainUnit->setCurrentIndex(GainUnit >= 0 && GainUnit < FIntGainUnit->count() ? GainUnit : -1);
    }
    // Null, zero or negative INTGAINSDEF all count as own gains and enable the inputs; only a
    // positive value locks them.
    const bool OwnGains = BuildingInt("INTGAINSDEF") <= 0;
    FIntGainUnit->setEnabled(OwnGains);
    for (TDBEdit* E : FGainEdits) {
        E->setEnabled(OwnGains);
    }
}

// FChartValues caches the last drawn values. An empty optional makes the first call always draw,
// and later calls with equal values return without touching the series or axes.
void TFormMain::RefreshChart() {
    if (FData == nullptr || FSeries == nullptr) {
        return;
    }
    // The months' rows are written one by one: redraw only what changed.
    const bvreport::TMonthlyValues Values = bvreport::MonthlyHeatUsage(FData->TableMonths());
    if (FChartValues && *FChartValues == Values) {
        return;
    }
    FChartValues = Values;
    bvreport::FillMonthlyChart(FSeries, FAxisX, FAxisY, Values);
}

// Queues at most one balance refresh. The queued lambda checks the flag again because
// RefreshBalance may already have run directly, as after a calculation, and cleared it; the queued
// call then does nothing.
void TFormMain::ScheduleBalance() {
    if (FBalancePending || FBalance == nullptr) {
        return;
    }
    FBalancePending = true;
    QTimer::singleShot(0, this, [this] {
        if (FBalancePending) {
            RefreshBalance();
        }
    });
}

// The flag is cleared first, so any later change can queue a new refresh. The panel receives an
// empty balance when there is no building row or when reading it throws EBVException.
void TFormMain::RefreshBalance() {
    FBalancePending = false;
    if (FData == nullptr || FBalance == nullptr) {
        return;
    }
    std::optional<TBuildingBalance> B;
    TDataset& Buildings = FData->TableBuildings();
    if (Buildings.Active() && !Buildings.IsEmpty()) {
        try {
            B = ReadBuildingBalance(FData->Database(), Buildings.FieldByName("ID").AsString());
        } catch (const EBVException&) {
            // A building that is not stored yet, or lacks a month: nothing
            // to divide.
        }
    }
    FBalance->SetBalance(B, FData->IsCalculated());
}

// Maps a balance or report segment to the tab and input that produce it: tab 0 for the component
// grids, tab 1 for the foundation, tab 2 for ventilation and internal gains. Solar gains lead to
// the windows grid, and leakage to the ventilation list. An unknown segment returns without
// changing the tab.
void TFormMain::ShowPart(int Segment) {
    QWidget* Target = nullptr;
    int Tab = -1;
    const auto Named = [this](const char* Name) { return findChild<QWidget*>(QString::fromLatin1(Name)); };
    switch (Segment) {
    case blOuterWalls:
        Tab = 0, Target = Named("DBGridOuterWalls");
        break;
    case blRoofs:
        Tab = 0, Target = Named("DBGridRoofs");
        break;
    case blWindows:
    case bvreport::bsSolar:
        Tab = 0, Target = Named("DBGridWindows");
        break;
    case blDoors:
        Tab = 0, Target = Named("DBGridDoors");
        break;
    case blFoundation:
        Tab = 1, Target = FGroundType;
        break;
    case blVentilation:
    case blLeakage:
        Tab = 2, Target = FVentType;
        break;
    case bvreport::bsInternal:
        Tab = 2, Target = Named("DBLookupComboBoxIntGainsPreDef");
        break;
    default:
        return; // the heating and the unused gains have no inputs of their own
    }
    FPages->setCurrentIndex(Tab);
    if (Target == nullptr) {
        return;
    }
    // Each tab is the scroll area made by Scrolling, so the target is scrolled into view before it
    // takes focus.
    if (auto* Scroll = qobject_cast<QScrollArea*>(FPages->widget(Tab))) {
        Scroll->ensureWidgetVisible(Target);
    }
    Target->setFocus(Qt::OtherFocusReason);
}

// Unlike the balance, the queued lambda always checks, so changes made after the timer was queued
// but before it fires are covered by that one run.
void TFormMain::ScheduleWarnings() {
    if (FWarningsPending || FWarnings == nullptr) {
        return;
    }
    FWarningsPending = true;
    QTimer::singleShot(0, this, [this] {
        FWarningsPending = false;
        RefreshWarnings();
    });
}

// CheckPlausibility runs over the whole building data. When it throws, the panel shows a single
// warning carrying the exception's text.
void TFormMain::RefreshWarnings() {
    if (FData == nullptr || FWarnings == nullptr) {
        return;
    }
    std::vector<TPlausibilityWarning> Warnings;
    try {
        Warnings = CheckPlausibility(*FData);
    } catch (const std::exception& E) {
        // A check that cannot read the rows says so in its own panel; the
        // operation that meets the same fault reports it.
        TPlausibilityWarning W;
        W.Heading = "check";
        W.Member = "Rimlighetskontroll";
        W.Text = E.what();
        Warnings = {W};
    }
    FWarnings->SetWarnings(Warnings);
    // The result tab shows from any tab that there is something to look at.
    FPages->setTabIcon(3, Warnings.empty() ? QIcon() : Icon("warning"));
}

// Shows the stored foundation kind: its page, the Finnish wall-thickness list (SPECIALVAR1) and,
// for FinlandVertical1, the insulation list (SPECIALVAR2). The kind's position in GroundTypes sets
// the ground-type list. An unknown key (Kind < 0) leaves every control as it was.
void TFormMain::SetGroundType() {
    if (FData == nullptr) {
        return;
    }
    TDataset& G = FData->TableGrounds();
    if (!G.Active() || (G.IsEmpty() && G.State() == TDatasetState::Browse)) {
        return;
    }
    // The key is matched as the calculation matches it: without regard to
    // letter case.
    const int Kind = GroundTypeFromKey(G.FieldByName("TYPE").AsString());
    if (Kind < 0) {
        return;
    }
    FGroundPages->setCurrentIndex(Kind);
    // A null or out-of-range value shows no selection; the blocker keeps the display step from
    // writing back.
    const auto SetList = [&G](QComboBox* Box, const char* Column) {
        const TField& F = G.FieldByName(Column);
        const int V = F.IsNull() ? -1 : F.AsInteger();
        const QSignalBlocker Block(Box);
        Box->setCurrentIndex(V >= 0 && V < Box->count() ? V : -1);
    };
    // Only kinds with an entry in FWallThickness have a wall-thickness list.
    if (const auto Wall = FWallThickness.find(Kind); Wall != FWallThickness.end()) {
        SetList(Wall->second, "SPECIALVAR1");
    }
    if (Kind == FinlandVertical1) {
        SetList(FInsuThickness, "SPECIALVAR2");
    }
    // A kind that the list does not offer shows no selection.
    int Pos = -1;
    for (size_t I = 0; I < GroundTypes.size(); ++I) {
        if (GroundTypes[I] == Kind) {
            Pos = static_cast<int>(I);
            break;
        }
    }
    const QSignalBlocker Block(FGroundType);
    FGroundType->setCurrentIndex(Pos);
}

// ------------------------------------------------------------------ lists without a field

void TFormMain::SetBuildingColumn(const char* Column, int Value, bool Post) {
    // Writes an integer into the building row and posts it when Post is true. It starts an edit
    // only if the row was browsing, and on failure cancels only that edit, so an edit already
    // opened by another input keeps its values before the exception is rethrown.
    TDataset& B = FData->TableBuildings();
    const bool Started = B.State() == TDatasetState::Browse;
    try {
        if (Started) {
            B.Edit();
        }
        B.FieldByName(Column).SetInteger(Value);
        if (Post) {
            B.Post();
        }
    } catch (...) {
        if (Started && B.State() != TDatasetState::Browse) {
            B.Cancel();
        }
        throw;
    }
}

// The list is set to -1 without signals before the write. RefreshVentilationPanels then sees a
// difference from the stored value, rebuilds the panels and restores the index.
void TFormMain::ComboBoxVentTypeChange() {
    const int V = FVentType->currentIndex();
    {
        const QSignalBlocker Block(FVentType);
        FVentType->setCurrentIndex(-1);
    }
    SetBuildingColumn("VENTTYPE", V, true);
    RefreshVentilationPanels();
}

void TFormMain::ComboBoxVentUnitChange() {
    SetBuildingColumn("VENTUNIT", FVentUnit->currentIndex(), true);
    RefreshVentilationPanels();
}

void TFormMain::ComboBoxIntGainUnitChange() {
    SetBuildingColumn("INTGAINUNIT", FIntGainUnit->currentIndex(), true);
    RefreshVentilationPanels();
}

// After the write, the chosen index is set again without signals, so the list shows the value just
// stored.
void TFormMain::ComboBoxShieldingChange() {
    const int V = FShielding->currentIndex();
    SetBuildingColumn("SHIELDING", V, true);
    const QSignalBlocker Block(FShielding);
    FShielding->setCurrentIndex(V);
}

// Unlike Shielding, FACADES is written without posting, and the chosen index is restored without
// signals.
void TFormMain::ComboBoxFacadesChange() {
    // The row stays in edit until the next operation that posts it.
    const int V = FFacades->currentIndex();
    SetBuildingColumn("FACADES", V, false);
    const QSignalBlocker Block(FFacades);
    FFacades->setCurrentIndex(V);
}

// Maps the list position to a kind through GroundTypes and ignores positions outside it. When the
// change would lose entered data, it asks first, with No as the default. For example, losing two
// constructions and the dimensions gives "... tas husgrundens konstruktioner bort (A, B) och
// nollställs måtten (...)".
void TFormMain::ComboBoxGroundTypeChange() {
    const int Pos = FGroundType->currentIndex();
    if (Pos < 0 || Pos >= static_cast<int>(GroundTypes.size())) {
        return;
    }
    const int Kind = GroundTypes[static_cast<size_t>(Pos)];
    // Choosing the kind the foundation already is changes nothing.
    if (Kind == FData->CurrentGroundType()) {
        return;
    }
    // Another kind starts from an empty foundation: ask before anything the
    // user entered goes.
    const TDataModuleBuildingData::TGroundTypeLoss Loss = FData->GroundTypeChangeLoss();
    if (!Loss.Empty()) {
        QStringList Parts;
        if (!Loss.Constructions.empty()) {
            QStringList Names;
            for (const std::string& N : Loss.Constructions) {
                Names << QString::fromStdString(N);
            }
            Parts << QStringLiteral("tas husgrundens konstruktioner bort (%1)").arg(Names.join(QStringLiteral(", ")));
        }
        if (!Loss.Dimensions.empty()) {
            QStringList Words;
            for (const std::string& W : Loss.Dimensions) {
                Words << QString::fromStdString(W);
            }
            Parts << QStringLiteral("nollställs måtten (%1)").arg(Words.join(QStringLiteral(", ")));
        }
        const QString Text = QStringLiteral("Byter du grundtyp till \"%1\" %2.\n\nVill du byta grundtyp?")
                                 .arg(FGroundType->itemText(Pos), Parts.join(QStringLiteral(" och ")));
        if (TMessageBox::AskDefaultNo(this, Text, TMessageBox::Warning) != TMessageBox::Yes) {
            // No keeps everything; the list shows the kind the foundation is.
            SetGroundType();
            return;
        }
    }
    // The kind's page is shown before the data module rebuilds the foundation for the new kind.
    FGroundPages->setCurrentIndex(Kind);
    FData->SetGroundTypeData(Kind);
}

// Writes a Finnish thickness list's index into the ground row and posts it. With no usable ground
// row nothing is written and the list keeps the user's choice. As in SetBuildingColumn, only an
// edit started here is cancelled on failure.
void TFormMain::FinnishThicknessChange(QComboBox* Box, const char* Column) {
    const int V = Box->currentIndex();
    TDataset& G = FData->TableGrounds();
    if (!G.Active() || (G.IsEmpty() && G.State() == TDatasetState::Browse)) {
        return;
    }
    const bool Started = G.State() == TDatasetState::Browse;
    try {
        if (Started) {
            G.Edit();
        }
        G.FieldByName(Column).SetInteger(V);
        G.Post();
    } catch (...) {
        if (Started && G.State() != TDatasetState::Browse) {
            G.Cancel();
        }
        throw;
    }
    const QSignalBlocker Block(Box);
    Box->setCurrentIndex(V);
}

void TFormMain::ApplyClimate() { FData->ApplyClimateProfile(); }

// ------------------------------------------------------------------ climate import

namespace {

// The climate import's texts, which no language file holds, per language.
struct TClimateTexts {
    const char* Button;
    const char* Hint;
    const char* Filter;
    const char* NamePrompt;
    const char* BadName;
    const char* Taken;      // %1 the profile's name
    const char* CannotRead; // %1 the file, %2 what is wrong with it
    const char* CannotStore; // %1 the database's message
};

// Chooses the climate-import texts by language code: empty or "sv" gives Swedish, "fi" Finnish,
// and every other code English. The tables are static, so the returned reference stays valid.
const TClimateTexts& ClimateTexts(const QString& Code) {
    static const TClimateTexts Swedish = {
        "Importera klimatfil...",
        "Importera klimatfil|Läs in en orts väderfil (EPW, timvärden för ett år) som "
        "klimatprofil",
        "Väderfil (EPW) (*.epw);;Alla filer (*)",
        "Namn på klimatprofilen:",
        "En klimatprofil måste ha ett namn, och namnet får ha högst 100 tecken.",
        "Det finns redan en klimatprofil som heter \"%1\". Vill du ersätta den?\n\nByggnader som använder "
        "den behåller sina månadsvärden tills profilen väljs på nytt.",
        "Klimatfilen %1 kan inte läsas:\n%2\n\nIngen klimatprofil har sparats.",
        "Klimatprofilen kunde inte sparas: %1",
    };
    static const TClimateTexts English = {
        "Import climate file...",
        "Import climate file|Read a place's weather file (EPW, hourly values of a year) as a climate profile",
        "Weather file (EPW) (*.epw);;All files (*)",
        "Name of the climate profile:",
        "A climate profile needs a name of at most 100 characters.",
        "There is already a climate profile named \"%1\". Do you want to replace it?\n\nBuildings that use it keep "
        "their monthly values until the profile is chosen again.",
        "The climate file %1 cannot be read:\n%2\n\nNo climate profile was stored.",
        "The climate profile could not be stored: %1",
    };
    static const TClimateTexts Finnish = {
        "Tuo ilmastotiedosto...",
        "Tuo ilmastotiedosto|Lue paikkakunnan säätiedosto (EPW, vuoden tuntiarvot) ilmastoprofiiliksi",
        "Säätiedosto (EPW) (*.epw);;Kaikki tiedostot (*)",
        "Ilmastoprofiilin nimi:",
        "Ilmastoprofiililla on oltava nimi, jossa on enintään 100 merkkiä.",
        "Ilmastoprofiili \"%1\" on jo olemassa. Haluatko korvata sen?\n\nSitä käyttävät "
        "rakennukset säilyttävät kuukausiarvonsa, kunnes profiili valitaan uudelleen.",
        "Ilmastotiedostoa %1 ei voi lukea:\n%2\n\nIlmastoprofiilia ei tallennettu.",
        "Ilmastoprofiilia ei voitu tallentaa: %1",
    };
    if (Code.isEmpty() || Code == QLatin1String("sv")) {
        return Swedish;
    }
    return Code == QLatin1String("fi") ? Finnish : English;
}

// Decodes the UTF-8 literals of the text tables.
QString Text(const char* Utf8) { return QString::fromUtf8(Utf8); }

} // namespace

// Sets the climate-import button's caption and hint for FLanguageCode, if the button exists.
void TFormMain::ShowClimateImportTexts() {
    const TClimateTexts& T = ClimateTexts(FLanguageCode);
    if (FImportClimate != nullptr) {
        FImportClimate->setText(Text(T.Button));
        SetHint(FImportClimate, Text(T.Hint));
    }
}

// Reads and converts the whole EPW file before asking for a name, so a bad file stores nothing.
// The name loop repeats until a name is stored or the user cancels. An invalid name asks again
// with the user's own text. A taken name answered with anything but Yes proposes a free name; Yes
// replaces the existing profile. A database error ends the import with nothing changed.
void TFormMain::ImportClimateClick() {
    CommitFocusedInput();
    if (FData == nullptr || FPreDef == nullptr) {
        return;
    }
    const TClimateTexts& T = ClimateTexts(FLanguageCode);
    const std::optional<QString> Path = TMessageBox::AskOpenFile(this, Text(T.Filter), QStringLiteral("epw"));
    if (!Path) {
        return;
    }
    // The whole file is read and computed before anything is stored.
    TClimateProfile Profile;
    try {
        // encodeName gives the path in the file system's local 8-bit encoding for reading. The
        // path as typed also goes to the converter as its source text.
        Profile = ClimateProfileFromEpw(ReadEpwFile(QFile::encodeName(*Path).toStdString()), Path->toStdString());
    } catch (const EEpwError& E) {
        TMessageBox::Inform(this, Text(T.CannotRead).arg(QDir::toNativeSeparators(*Path), QString::fromUtf8(E.what())));
        return;
    }
    TDatabase& Db = FPreDef->Database();
    QString Proposal = QString::fromStdString(Profile.Name);
    std::string Stored;
    for (;;) {
        const std::optional<QString> Answer = TMessageBox::AskText(this, Text(T.NamePrompt), Proposal);
        if (!Answer) {
            return;
        }
        std::string Name;
        try {
            Name = CheckClimateName(Answer->toStdString());
        } catch (const EClimateName&) {
            TMessageBox::Inform(this, Text(T.BadName));
            Proposal = *Answer;
            continue;
        }
        bool Replace = false;
        // The question quotes the existing profile's name as FindClimateProfile returns it.
        if (const std::optional<std::string> Existing = FindClimateProfile(Db, Name)) {
            if (TMessageBox::Ask(this, Text(T.Taken).arg(QString::fromStdString(*Existing))) != TMessageBox::Yes) {
                Proposal = QString::fromStdString(FreeClimateName(Db, Name));
                continue;
            }
            Replace = true;
        }
        try {
            Stored = StoreClimateProfile(Db, Profile, Name, Replace);
        } catch (const EDatabaseError& E) {
            TMessageBox::Inform(this, Text(T.CannotStore).arg(QString::fromUtf8(E.what())), TMessageBox::Critical);
            return;
        }
        break;
    }
    // The profile table is refreshed first, so the new profile is in the list before the building
    // names it.
    FPreDef->TableClimateProfiles().Refresh();
    // The building takes the new profile, as when it is picked in the list:
    // its name and its months in one transaction, so that a crash between
    // the two cannot leave the building naming a profile whose months it
    // does not have.
    TDatabase::TTransaction Tx(FData->Database());
    // The monthly values are applied only when the name was written. The transaction commits in
    // either case.
    if (Source("DataSourceBuildings").WriteValue("WEATHERID", TValue(Stored), QStringLiteral("Klimatprofil"), this)) {
        ApplyClimate();
    }
    Tx.Commit();
}

void TFormMain::ApplySoil() { FData->ApplySoil(); }

// ------------------------------------------------------------------ components

void TFormMain::SetDialogs(const TMainDialogs& Dialogs) {
    // Stores the dialogs and enables every Select and Edit tool button by name prefix. Each menu
    // command is enabled only when its dialog is present; import needs all three of its objects.
    FDialogs = Dialogs;
    // The editors and archives exist now: their buttons work.
    for (QToolButton* B : findChildren<QToolButton*>()) {
        const QString N = B->objectName();
        if (N.startsWith(QLatin1String("IBEAntialiasButtonSelect")) ||
            N.startsWith(QLatin1String("IBEAntialiasButtonEdit"))) {
            B->setEnabled(true);
        }
    }
    Action("IBEAntialiasButtonAbout")->setEnabled(FDialogs.About != nullptr);
    Action("ExportBuildings")->setEnabled(FDialogs.Export != nullptr);
    Action("Material1")->setEnabled(FDialogs.MaterialManager != nullptr);
    Action("ImportBuildings")->setEnabled(FDialogs.Import != nullptr && FDialogs.ImportProgress != nullptr &&
                                          FDialogs.ExportData != nullptr);
    Action("CompareBuildings")->setEnabled(FDialogs.Compare != nullptr);
}

void TFormMain::SetLanguageDialog(TFormLanguage* Dialog) {
    FLanguage = Dialog;
    QAction* A = Action("Language");
    // Removes this action's earlier connections to this window, so setting a dialog again does not
    // stack a second handler. A null dialog leaves the command disabled.
    A->disconnect(this);
    A->setEnabled(FLanguage != nullptr);
    if (FLanguage != nullptr) {
        connect(A, &QAction::triggered, this, [this] {
            FLanguage->show();
            FLanguage->raise();
            FLanguage->activateWindow();
        });
    }
}

// The inside of a layered component is always heated; the outside counts as heated only for inner
// walls and inner roofs.
void TFormMain::SetSideFlags(int Kind) {
    if (FDialogs.LayeredEdit != nullptr) {
        FDialogs.LayeredEdit->InsideHeated = true;
        FDialogs.LayeredEdit->OutsideHeated = Kind == ckInnerWall || Kind == ckInnerRoof;
    }
}

void TFormMain::ShowLayeredEditor(int Kind) {
    if (FDialogs.LayeredEdit == nullptr) {
        return;
    }
    SetSideFlags(Kind);
    FDialogs.LayeredEdit->SetComponentMode(Kind);
    TMessageBox::RunDialog(*FDialogs.LayeredEdit);
}

// Windows and doors have their own editors and every other kind uses the layered editor. The new
// row is created before the editor opens, so the editor works on it; without an editor the row is
// still created.
void TFormMain::NewComponent(int Kind) {
    CommitFocusedInput();
    if (Kind == kWindowKind) {
        FData->NewWindow();
        if (FDialogs.WindowEdit != nullptr) {
            TMessageBox::RunDialog(*FDialogs.WindowEdit);
        }
    } else if (Kind == kDoorKind) {
        FData->NewDoor();
        if (FDialogs.DoorEdit != nullptr) {
            TMessageBox::RunDialog(*FDialogs.DoorEdit);
        }
    } else {
        FData->NewLayeredComponent(Kind);
        ShowLayeredEditor(Kind);
    }
}

// Deletes only when the kind's list has a row, so an empty list is never asked to delete.
void TFormMain::DeleteComponent(int Kind) {
    CommitFocusedInput();
    if (Kind == kWindowKind) {
        if (!FData->TableWindows().IsEmpty()) {
            FData->DeleteWindow();
        }
    } else if (Kind == kDoorKind) {
        if (!FData->TableDoors().IsEmpty()) {
            FData->DeleteDoor();
        }
    } else if (!FData->ComponentView(Kind).IsEmpty()) {
        FData->DeleteLayeredComponent(Kind);
    }
}

// Opens the editor only when there is a row to edit. SelectComponent opens its archive even for an
// empty list, because selecting adds a row.
void TFormMain::EditComponent(int Kind) {
    CommitFocusedInput();
    if (Kind == kWindowKind) {
        if (!FData->TableWindows().IsEmpty() && FDialogs.WindowEdit != nullptr) {
            TMessageBox::RunDialog(*FDialogs.WindowEdit);
        }
    } else if (Kind == kDoorKind) {
        if (!FData->TableDoors().IsEmpty() && FDialogs.DoorEdit != nullptr) {
            TMessageBox::RunDialog(*FDialogs.DoorEdit);
        }
    } else if (!FData->ComponentView(Kind).IsEmpty()) {
        ShowLayeredEditor(Kind);
    }
}

void TFormMain::SelectComponent(int Kind) {
    CommitFocusedInput();
    if (Kind == kWindowKind) {
        if (FDialogs.WindowSelect != nullptr) {
            TMessageBox::RunDialog(*FDialogs.WindowSelect);
        }
    } else if (Kind == kDoorKind) {
        if (FDialogs.DoorSelect != nullptr) {
            TMessageBox::RunDialog(*FDialogs.DoorSelect);
        }
    } else if (FDialogs.LayeredSelect != nullptr) {
        SetSideFlags(Kind);
        FDialogs.LayeredSelect->SetComponentMode(Kind);
        TMessageBox::RunDialog(*FDialogs.LayeredSelect);
    }
}

// Printing requires current results. The report takes the captions of the chosen list entries as
// shown. Build runs once, before the preview opens, and Paint draws the same document on each
// repaint request. The lambda's references to Report, Doc and Now stay valid because the preview
// runs modally within this scope.
void TFormMain::IBEAntialiasButtonPrintClick() {
    CommitFocusedInput();
    if (!FData->IsCalculated()) {
        TMessageBox::Inform(this, Messages.value(4), TMessageBox::Information);
        return;
    }
    TBuildingReport Report(*FData, ReportParameters);
    TReportChoices Choices;
    Choices.VentType = FVentType->currentText();
    Choices.Shielding = FShielding->currentText();
    Choices.Facades = FFacades->currentText();
    Choices.GroundType = FGroundType->currentText();
    Choices.GroundPage = FGroundPages->currentIndex();
    Report.SetRowParameters(Choices);
    const QDateTime Now = QDateTime::currentDateTime();
    // A layout that cannot be used is reported (with its path) before the
    // preview opens.
    std::unique_ptr<QTextDocument> Doc = Report.Build(ReportLayoutPath, Now);
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setPageSize(QPageSize(QPageSize::A4));
    // QMarginsF takes left, top, right and bottom, here 18, 14, 15 and 12 millimetres.
    Printer.setPageMargins(QMarginsF(18, 14, 15, 12), QPageLayout::Millimeter);
    Printer.setDocName(QString::fromStdString(FData->TableBuildings().FieldByName("ID").AsString()));
    QPrintPreviewDialog Preview(&Printer, this);
    Preview.setObjectName(QStringLiteral("PrintPreview"));
    Preview.setProperty(bvhelp::kContextProperty, bvhelp::PrintPreview);
    Preview.setWindowTitle(ReportParameters.Get(QStringLiteral("TitleStr")));
    PlacePreview(Preview);
    connect(&Preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* P) {
        try {
            Report.Paint(*Doc, *P, Now);
        } catch (const std::exception& E) {
            TMessageBox::Inform(this, QString::fromUtf8(E.what()), TMessageBox::Critical);
        }
    });
    // In test mode the preview is built but not shown, so no modal loop blocks.
    if (!TMessageBox::TestMode()) {
        Preview.exec();
    }
}

// Example: an available area of 1920 by 1040 at the origin, centred at (960, 520), gives 900 by
// 1000. Centring puts the left edge at 510 and the top at 20; the left stays within [0, 1020],
// while the top is clamped to [0, 1040 - 1000 - 40 = 0] and becomes 0. The max calls keep each
// clamp's upper bound at or above its lower one, as std::clamp requires.
QRect TFormMain::PreviewPlace(const QRect& Available, const QPoint& Center) {
    // A page wants a tall window; it gets what the screen has, less room for
    // the window's frame and title, and lies wholly within the screen.
    const int Frame = 40;
    const QSize Size(std::max(200, std::min(900, Available.width() - Frame)),
                     std::max(200, std::min(1000, Available.height() - Frame)));
    QRect R(QPoint(0, 0), Size);
    R.moveCenter(Center);
    R.moveLeft(std::clamp(R.left(), Available.left(), std::max(Available.left(), Available.right() + 1 - Size.width())));
    R.moveTop(std::clamp(R.top(), Available.top(),
                         std::max(Available.top(), Available.bottom() + 1 - Size.height() - Frame)));
    return R;
}

// Uses the window's own screen, then the primary one. With neither, the preview only gets the size
// 900 by 1000.
void TFormMain::PlacePreview(QWidget& Preview) const {
    const QScreen* S = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (S == nullptr) {
        Preview.resize(900, 1000);
        return;
    }
    const QRect R = PreviewPlace(S->availableGeometry(), geometry().center());
    Preview.resize(R.size());
    Preview.move(R.topLeft());
}

// Pending edits are posted first, so the export sees the building as shown.
void TFormMain::ExportBuildingsClick() {
    CommitFocusedInput();
    FData->PostAll();
    if (FDialogs.Export != nullptr) {
        TMessageBox::RunDialog(*FDialogs.Export);
    }
}

// Posts pending edits and refreshes the export's view before the import, then reloads all data, so
// the window shows the imported buildings.
void TFormMain::ImportBuildingsClick() {
    CommitFocusedInput();
    if (FDialogs.Import == nullptr || FDialogs.ImportProgress == nullptr || FDialogs.ExportData == nullptr) {
        return;
    }
    FData->PostAll();
    FDialogs.ExportData->RefreshAll();
    RunBuildingImport(this, *FDialogs.ExportData, *FDialogs.Import, *FDialogs.ImportProgress);
    FData->RefreshAllData();
}

// Edits are posted before the manager opens and everything is reloaded afterwards, because
// material changes can alter the building's components.
void TFormMain::Material1Click() {
    CommitFocusedInput();
    if (FDialogs.MaterialManager == nullptr) {
        return;
    }
    FData->PostAll();
    TMessageBox::RunDialog(*FDialogs.MaterialManager);
    FData->RefreshAllData();
}

void TFormMain::IBEAntialiasButtonAboutClick() {
    if (FDialogs.About != nullptr) {
        TMessageBox::RunDialog(*FDialogs.About);
    }
}

// ------------------------------------------------------------------ commands

void TFormMain::CommitFocusedInput() { ::CommitFocusedInput(); }

// Returns true at once when nothing changed. Yes saves, No reverts, and any other answer (cancel
// or closing the question) returns false, so the caller stops.
bool TFormMain::ResolveUnsavedChanges(const QString& Question) {
    if (!FData->IsModified()) {
        return true;
    }
    switch (TMessageBox::AskSaveChanges(this, Question)) {
    case TMessageBox::Yes:
        FData->SaveBuilding();
        return true;
    case TMessageBox::No:
        FData->RevertBuilding();
        return true;
    default:
        return false;
    }
}

void TFormMain::IBEAntialiasButtonNewClick() {
    CommitFocusedInput();
    const QString Name = QString::fromStdString(FData->TableBuildings().FieldByName("ID").AsString());
    // The question reads as Messages[3] followed by the current name in quotes and a question
    // mark.
    if (!ResolveUnsavedChanges(Messages.value(3) + QStringLiteral(" \"") + Name + QStringLiteral("\"?"))) {
        return;
    }
    FData->NewBuilding();
}

void TFormMain::SetFileHandler(TFormFileHandler* Handler) {
    // Each accepted file dialog, whether Open or Save As, records the now-current building in the
    // recent list.
    FFileHandler = Handler;
    if (FFileHandler != nullptr) {
        connect(FFileHandler, &QDialog::accepted, this, &TFormMain::RememberCurrentBuilding);
    }
}

// ------------------------------------------------------------------ recent buildings

QStringList TFormMain::RecentBuildings() const {
    // Empty before ConnectData has created the list.
    QStringList L;
    if (FRecent != nullptr) {
        for (const std::string& N : FRecent->Names()) {
            L << QString::fromStdString(N);
        }
    }
    return L;
}

void TFormMain::ShowRecentStoreError(const std::exception& E) {
    TMessageBox::Inform(this, FTexts.value(ltRecentNotStored).arg(QString::fromUtf8(E.what())));
}

// Adds the current building's ID to the recent list. A failed write is reported, but the menu is
// rebuilt either way, from the list as it now stands.
void TFormMain::RememberCurrentBuilding() {
    if (FRecent == nullptr || FData == nullptr) {
        return;
    }
    TDataset& B = FData->TableBuildings();
    if (!B.Active() || B.IsEmpty()) {
        return;
    }
    try {
        FRecent->Add(B.FieldByName("ID").AsString());
    } catch (const std::exception& E) {
        ShowRecentStoreError(E);
    }
    RebuildRecentMenu();
}

void TFormMain::ForgetRecent(const QString& Name) {
    if (FRecent == nullptr) {
        return;
    }
    try {
        FRecent->Remove(Name.toStdString());
    } catch (const std::exception& E) {
        ShowRecentStoreError(E);
    }
    RebuildRecentMenu();
}

// Shows one slot per remembered name, up to the number of slots; extra names are not shown. A '&'
// in a name is doubled so that it is not read as a mnemonic, while the slot's data keeps the plain
// name for opening. The second slot for "A&B" reads "&2 A&&B".
void TFormMain::RebuildRecentMenu() {
    const QStringList Names = RecentBuildings();
    for (int I = 0; I < static_cast<int>(FRecentActions.size()); ++I) {
        QAction* A = FRecentActions[static_cast<size_t>(I)];
        const bool Shown = I < Names.size();
        A->setVisible(Shown);
        if (Shown) {
            QString Caption = Names[I];
            Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
            // 1..8 as the mnemonic, as desktop programs number their lists.
            A->setText(QStringLiteral("&%1 %2").arg(I + 1).arg(Caption));
            A->setData(Names[I]);
            A->setStatusTip(FTexts.value(ltRecentHint).arg(Names[I]));
        }
    }
    if (FRecentSeparator != nullptr) {
        FRecentSeparator->setVisible(!Names.isEmpty());
    }
}

// Reopening the open building (compared with SameText) only records it again. Otherwise the name
// is first looked up and the bookmark restored, so the current row still shows the open building.
// A missing name is reported and dropped from the list. If the chosen building fails to open, the
// template opens instead and the list is not updated.
void TFormMain::OpenRecentBuilding(const QString& Name) {
    CommitFocusedInput();
    if (FData == nullptr) {
        return;
    }
    const std::string Id = Name.toStdString();
    TDataset& B = FData->TableBuildings();
    if (B.Active() && !B.IsEmpty() && SameText(B.FieldByName("ID").AsString(), Id)) {
        RememberCurrentBuilding();
        return;
    }
    const TBookmark Here = B.GetBookmark();
    const bool Found = B.Locate({"ID"}, {Id});
    B.GotoBookmark(Here);
    if (!Found) {
        TMessageBox::Inform(this, FTexts.value(ltRecentGone).arg(Name), TMessageBox::Information);
        ForgetRecent(Name);
        return;
    }
    const QString Current = QString::fromStdString(B.FieldByName("ID").AsString());
    // The save question names the building still open, read after the bookmark was restored.
    if (!ResolveUnsavedChanges(Messages.value(3) + QStringLiteral(" \"") + Current + QStringLiteral("\"?"))) {
        return;
    }
    try {
        FData->OpenBuilding(Id);
    } catch (const std::exception& E) {
        // As when the file handler cannot open it: nothing is lost, and the
        // window goes back to the default building.
        TMessageBox::Inform(this, QStringLiteral("Byggnaden \"%1\" innehåller felaktig data och kan inte öppnas:\n%2\n\n"
                                                 "Standardbyggnaden öppnas i stället.")
                                      .arg(Name, QString::fromUtf8(E.what())));
        FData->OpenBuilding(FData->TemplateBuildingName());
        return;
    }
    RememberCurrentBuilding();
}

// Builds the title from the current building's ID with Qt's "[*]" modified mark. A name containing
// "[*]" gets it doubled, so "A[*]" is written as "A[*][*]" and shows literally. The title is set
// only when it differs.
void TFormMain::RefreshTitle() {
    if (FData == nullptr) {
        return;
    }
    TDataset& B = FData->TableBuildings();
    const bool HasRow = B.Active() && !B.IsEmpty();
    const QString Name = HasRow ? QString::fromStdString(B.FieldByName("ID").AsString()) : QString();
    // Qt puts the "*" in place of "[*]" while the window is modified; a "["
    // of the name itself is doubled so that it is not taken for the mark.
    QString Shown = Name;
    Shown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    const QString Title =
        Name.isEmpty() ? QStringLiteral("Braskvalla") : QStringLiteral("%1[*] \u2013 Braskvalla").arg(Shown);
    if (windowTitle() != Title) {
        setWindowTitle(Title);
    }
    setWindowModified(FData->IsModified());
}

// ------------------------------------------------------------------ texts

QString TFormMain::ListText(int Index) const { return FTexts.value(Index); }

// Replaces one list text and pushes it to where it is shown: the copy caption, the save answers
// (ltAnswerSave maps to answer 0), or the recent menu's hints. Indexes up to ltTotal redraw the
// months grid's first column. An index out of range changes nothing and returns false.
bool TFormMain::SetListText(int Index, const QString& Text) {
    if (Index < 0 || Index >= FTexts.size()) {
        return false;
    }
    FTexts[Index] = Text;
    switch (Index) {
    case ltCopy:
        bvui::SetCopyCaption(Text);
        break;
    case ltAnswerSave:
    case ltAnswerDiscard:
    case ltAnswerCancel:
        TMessageBox::SetSaveAnswerText(Index - ltAnswerSave, Text);
        break;
    case ltRecentHint:
        RebuildRecentMenu();
        break;
    default:
        if (FMonthsGrid != nullptr && Index <= ltTotal) {
            // The month names and the total's title are cell texts.
            emit FMonthsGrid->Model().dataChanged(FMonthsGrid->Model().index(0, 0),
                                                  FMonthsGrid->Model().index(FMonthsGrid->Model().rowCount() - 1, 0));
        }
        break;
    }
    return true;
}

// Prepare sets the dialog to Open; an accepted dialog reaches RememberCurrentBuilding through the
// connection made in SetFileHandler.
void TFormMain::IBEAntialiasButtonOpenClick() {
    CommitFocusedInput();
    if (FFileHandler != nullptr) {
        FFileHandler->Prepare(TFormFileHandler::Open);
        TMessageBox::RunDialog(*FFileHandler);
    }
}

// A building never saved has no name of its own yet, so Save goes to Save As.
void TFormMain::IBEAntialiasButtonSaveClick() {
    CommitFocusedInput();
    if (FData->IsNewBuilding()) {
        SaveCalcAsClick();
    } else {
        FData->SaveBuilding();
    }
}

void TFormMain::SaveCalcAsClick() {
    CommitFocusedInput();
    if (FFileHandler != nullptr) {
        FFileHandler->Prepare(TFormFileHandler::SaveAs);
        TMessageBox::RunDialog(*FFileHandler);
    }
}

// The template is compared without regard to letter case and cannot be deleted. After a delete the
// template opens and the deleted name leaves the recent list.
void TFormMain::IBEAntialiasButtonDeleteClick() {
    CommitFocusedInput();
    const std::string Name = FData->TableBuildings().FieldByName("ID").AsString();
    if (SameText(Name, FData->TemplateBuildingName())) {
        TMessageBox::Inform(this, Messages.value(2));
        return;
    }
    // The question names the building; Enter answers No.
    const QString Question =
        Messages.value(1) + QStringLiteral("\n\n") + FTexts.value(ltDeleteName).arg(QString::fromStdString(Name));
    if (TMessageBox::AskDefaultNo(this, Question, TMessageBox::Warning) == TMessageBox::Yes) {
        FData->DeleteBuilding();
        FData->OpenBuilding(FData->TemplateBuildingName());
        ForgetRecent(QString::fromStdString(Name));
    }
}

// The chart and balance are refreshed directly after the calculation. Because RefreshBalance
// clears FBalancePending, a balance refresh already queued then does nothing.
void TFormMain::IBEAntialiasButtonCalcClick() {
    CommitFocusedInput();
    FData->CalculateBuilding();
    RefreshChart();
    RefreshBalance();
}

// Compare opens without blocking and is brought to the front; pending edits are posted first, so
// it compares stored data.
void TFormMain::CompareBuildingsClick() {
    CommitFocusedInput();
    FData->PostAll();
    if (FDialogs.Compare != nullptr) {
        FDialogs.Compare->show();
        FDialogs.Compare->raise();
        FDialogs.Compare->activateWindow();
    }
}

// Closing goes through closeEvent, which asks about unsaved changes.
void TFormMain::ExitClick() { close(); }

// ------------------------------------------------------------------ events

void TFormMain::showEvent(QShowEvent* Event) {
    // Only the first show with data connected opens the template building. Refreshing before
    // AttachObserver shows the building once before change notifications start arriving.
    QMainWindow::showEvent(Event);
    if (FShown || FData == nullptr) {
        return;
    }
    FShown = true;
    FData->OpenBuilding(FData->TemplateBuildingName());
    RefreshView();
    FData->AttachObserver(this);
    FObserving = true;
}

// FClosing stops a second close request during the save question from asking again. Data is
// reloaded before the question. Cancel ignores the event and leaves the window open. An exception
// is reported and the window still closes.
void TFormMain::closeEvent(QCloseEvent* Event) {
    if (FData != nullptr && !FClosing) {
        FClosing = true;
        try {
            CommitFocusedInput();
            FData->RefreshAllData();
            if (!ResolveUnsavedChanges(Messages.value(0))) {
                // Cancel: the window stays open on the building as it is.
                FClosing = false;
                Event->ignore();
                return;
            }
        } catch (const std::exception& E) {
            // Closing always goes on; the rows keep every edit already made.
            TMessageBox::Inform(this, QString::fromUtf8(E.what()), TMessageBox::Critical);
        }
        FClosing = false;
    }
    Event->accept();
}

// Status tips, including the empty one that clears a hint, go to the hint panel and are consumed
// here. Every other event takes the normal path.
bool TFormMain::event(QEvent* Event) {
    if (Event->type() == QEvent::StatusTip && FHintPanel != nullptr) {
        FHintPanel->setText(static_cast<QStatusTipEvent*>(Event)->tip());
        return true;
    }
    return QMainWindow::event(Event);
}
