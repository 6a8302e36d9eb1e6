// The main window: the current building of the building data module on four
// tabs (components, foundation, building data, result), the commands of the
// application, and the state display that follows every change of the
// building.
#pragma once

#include "data/UnitBuildingData.h"
#include "data/UnitObserver.h"
#include "report/ReportChart.h"
#include "report/ReportParameters.h"
#include "ui/TextList.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QChart;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QWidget;
class QBarSeries;
class QBarCategoryAxis;
class QValueAxis;
class TDBGrid;
class TDBEdit;
class TDBText;
class TDataModuleBuildingData;
class TDataModulePreDefData;
class TDataSource;
class TDataSources;
class TEnergyPanel;
class TWarningPanel;
class TFormFileHandler;
class TFormOuterWallEdit;
class TFormOuterWallSelect;
class TFormWindowEdit;
class TFormWindowSelect;
class TFormDoorEdit;
class TFormDoorSelect;
class TFormAbout;
class TFormMaterialManager;
class TFormExport;
class TFormImport;
class TFormImportNotifier;
class TFormLanguage;
class TDataModuleExportBuilding;
class TFormCompare;
class TBalanceView;
class TRecentBuildings;

// The dialogs the main window opens; all are created at start.
struct TMainDialogs {
    TFormOuterWallEdit* LayeredEdit = nullptr;
    TFormOuterWallSelect* LayeredSelect = nullptr;
    TFormWindowEdit* WindowEdit = nullptr;
    TFormWindowSelect* WindowSelect = nullptr;
    TFormDoorEdit* DoorEdit = nullptr;
    TFormDoorSelect* DoorSelect = nullptr;
    TFormAbout* About = nullptr;
    TFormExport* Export = nullptr;
    TFormImport* Import = nullptr;
    TFormImportNotifier* ImportProgress = nullptr;
    TDataModuleExportBuilding* ExportData = nullptr;
    TFormMaterialManager* MaterialManager = nullptr;
    TFormCompare* Compare = nullptr;
};

class TUndoCommands;
class TFormMain : public QMainWindow, public IStatusObserver, public ICalcErrorReport, public ITextList {
    Q_OBJECT
public:
    // FormCreate: the window, its menu, toolbar and header. The pages bound
    // to the building's data are built by ConnectData, once the data
    // modules exist.
    explicit TFormMain(QWidget* Parent = nullptr);
    ~TFormMain() override;

    // Builds the four tabs on the data modules' views; both modules are
    // borrowed and outlive the window.
    void ConnectData(TDataModuleBuildingData& Data, TDataModulePreDefData& PreDef, TDataSources& Sources);
    // The file handler's Open and Save as put the building they end on
    // first in the recent list.
    void SetFileHandler(TFormFileHandler* Handler);
    void SetDialogs(const TMainDialogs& Dialogs);
    // The language window hands itself over once it is created; the
    // Language command shows it.
    void SetLanguageDialog(TFormLanguage* Dialog);
    TFormLanguage* LanguageDialog() const { return FLanguage; }

    // The message texts 0..4 (save on close, delete, default not deletable,
    // save-before-new prefix, print needs a calculation).
    QStringList Messages;

    // ITextList: the window's texts that are no control's caption or hint.
    enum TListText {
        ltMonth1 = 0,        // 0..11: the month names of the monthly table
        ltTotal = 12,        // the title of its total row
        ltCopy = 13,         // the copy command of every table
        ltAnswerSave = 14,   // the three answers of the unsaved-changes question
        ltAnswerDiscard = 15,
        ltAnswerCancel = 16,
        ltRecentGone = 17,   // %1: a building of the recent list that no longer exists
        ltRecentNotStored = 18, // %1: why the recent list could not be written
        ltRecentHint = 19,   // %1: the building a recent-list item opens
        ltDeleteName = 20,   // %1: the building the delete question is about
        ltCount = 21
    };
    QString ListText(int Index) const override;
    bool SetListText(int Index, const QString& Text) override;

    // The buildings opened last, newest first, as the Arkiv menu lists them.
    QStringList RecentBuildings() const;
    // Opens a building of the recent list: the unsaved-changes question
    // first; a building that no longer exists leaves the list, with a
    // message.
    void OpenRecentBuilding(const QString& Name);
    // The report's text parameters (label texts and rows).
    TReportParameters ReportParameters;
    // The layout the Print command fills (the data folder's by default).
    QString ReportLayoutPath;
    // The foundation kinds offered by ComboBoxGroundType, in its order.
    std::vector<int> GroundTypes;
    // Rebuilds ComboBoxGroundType after GroundTypes changed: the item of
    // each offered kind keeps its text.
    void RebuildGroundTypeCombo();
    // The names of the twelve foundation kinds, in GROUNDTYPE order.
    QStringList GroundTypeCaptions;

    // IStatusObserver.
    void StatusChanged() override;
    // ICalcErrorReport: a calculation failure in one error box.
    void ShowCalcError(const std::string& Text) override;
    // Writes a pending input of the focused field into its row, so that a
    // command sees what the user typed.
    static void CommitFocusedInput();

    void RefreshView();
    void RefreshVentilationPanels();
    void SetGroundType();
    void RefreshChart();
    // Reads the current building's heat balance by part and shows it.
    void RefreshBalance();
    // Shows where a part of the balance (a TBalanceLoss or a segment of the
    // balance chart) is entered: its list on the components tab, the
    // foundation, the ventilation or the internal gains.
    void ShowPart(int Segment);
    // Checks the current building's stored rows again and shows the
    // findings on the result page.
    void RefreshWarnings();

    // Commands.
    void IBEAntialiasButtonNewClick();
    void IBEAntialiasButtonOpenClick();
    void IBEAntialiasButtonSaveClick();
    void SaveCalcAsClick();
    void IBEAntialiasButtonDeleteClick();
    void IBEAntialiasButtonCalcClick();
    void ExitClick();
    void IBEAntialiasButtonAboutClick();
    void IBEAntialiasButtonPrintClick();
    void ExportBuildingsClick();
    void ImportBuildingsClick();
    void Material1Click();
    // "Importera klimatfil...": reads an EPW weather file, asks for the
    // profile's name (proposing the file's city) and, when the name is
    // taken, whether to replace that profile; stores the profile and makes
    // it the building's climate. A file that cannot be read is one message,
    // and nothing is stored.
    void ImportClimateClick();

    // The interface language's code, as SetLanguageCode was last given it
    // ("" for the built-in Swedish texts).
    const QString& LanguageCode() const { return FLanguageCode; }
    void CompareBuildingsClick();

    // Handlers of the lists that are not bound to a field.
    void ComboBoxVentTypeChange();
    void ComboBoxVentUnitChange();
    void ComboBoxIntGainUnitChange();
    void ComboBoxShieldingChange();
    void ComboBoxFacadesChange();
    void ComboBoxGroundTypeChange();
    void FinnishThicknessChange(QComboBox* Box, const char* Column);

    // Component buttons of construction kind 0..6.
    void NewComponent(int Kind);
    void DeleteComponent(int Kind);
    void EditComponent(int Kind);
    void SelectComponent(int Kind);

    QAction* Action(const char* Name) const;
    // The Undo and Redo commands of the Edit menu.
    TUndoCommands* UndoCommands() const { return FUndoCommands; }

    // Where the print preview opens on a screen whose available geometry is
    // Available, for a main window centred at Center: as large as a page
    // wants (900 x 1000) or as the screen allows, wholly within it.
    static QRect PreviewPlace(const QRect& Available, const QPoint& Center);

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    // Before a command replaces or closes the building: when it has unsaved
    // changes, asks Question with the answers save, discard and cancel and
    // saves or reverts. False when the user cancelled (nothing changed).
    bool ResolveUnsavedChanges(const QString& Question);
    // The title: the building's name, "*" while it has unsaved changes.
    void RefreshTitle();
    // Puts the current building first in the recent list.
    void RememberCurrentBuilding();
    void ForgetRecent(const QString& Name);
    void RebuildRecentMenu();
    void ShowRecentStoreError(const std::exception& E);
    std::unique_ptr<TRecentBuildings> FRecent;
    std::vector<QAction*> FRecentActions;
    QAction* FRecentSeparator = nullptr;
    QStringList FTexts;
    TDBGrid* FMonthsGrid = nullptr;
    void PlacePreview(QWidget& Preview) const;
    void CreateActions();
    void CreateToolBar();
    void CreateMenu();
    QWidget* CreateComponentsTab();
    QWidget* CreateGroundTab();
    QWidget* CreateGeneralTab();
    QWidget* CreateResultTab();
    QWidget* CreateGroundPage(int Kind);
    QWidget* CreateGroundResults(QWidget* Parent);

public:
    // The texts the language files do not reach that follow the interface
    // language by its code ("sv", "en", "fi"): the foundation pages' result
    // panels, the climate import's command and messages (another code gets
    // the English texts).
    void SetLanguageCode(const QString& Code);

private:
    QWidget* CreateComponentList(QWidget* Parent, const char* Label, const QString& Caption, int Kind,
                                 const char* Grid, const char* Suffix, int Columns);

    TDataSource& Source(const char* Name) const;
    void SetBuildingColumn(const char* Column, int Value, bool Post);
    int BuildingInt(const char* Column) const;
    void ApplyClimate();
    // The climate import's command text and hint in the current language.
    void ShowClimateImportTexts();
    void ApplySoil();

    TDataModuleBuildingData* FData = nullptr;
    TDataModulePreDefData* FPreDef = nullptr;
    TDataSources* FSources = nullptr;
    TFormFileHandler* FFileHandler = nullptr;
    TMainDialogs FDialogs;
    TFormLanguage* FLanguage = nullptr;
    void SetSideFlags(int Kind);
    void ShowLayeredEditor(int Kind);
    bool FShown = false;
    bool FObserving = false;
    bool FClosing = false;
    int FRefreshing = 0;

    QTabWidget* FPages = nullptr;
    QLabel* FHintPanel = nullptr;
    TUndoCommands* FUndoCommands = nullptr;
    QLabel* FBuildingName = nullptr;
    QLabel* FCalculated = nullptr;
    QLabel* FNotCalculated = nullptr;
    std::array<TEnergyPanel*, 3> FEnergyPanels{};

    QPushButton* FImportClimate = nullptr;
    QComboBox* FVentType = nullptr;
    QComboBox* FVentUnit = nullptr;
    QComboBox* FIntGainUnit = nullptr;
    QComboBox* FShielding = nullptr;
    QComboBox* FFacades = nullptr;
    QComboBox* FGroundType = nullptr;
    QStackedWidget* FGroundPages = nullptr;
    // The foundation's results beside the choice of kind, greyed while not
    // calculated.
    QLabel* FGroundResult = nullptr;
    QString FLanguageCode; // of the interface: "sv", "en", "fi"; "" for the built-in texts
    void RefreshGroundResults();
    QStackedWidget* FFlowPanels = nullptr;
    QStackedWidget* FGainPanels = nullptr;
    std::map<int, QComboBox*> FWallThickness; // the wall-thickness list of each kind that has one
    QComboBox* FInsuThickness = nullptr;        // page 8
    TDBEdit* FN50Leakage = nullptr;
    TDBEdit* FP50Leakage = nullptr;
    std::vector<TDBEdit*> FFlowEdits; // supply, extract per unit
    std::vector<TDBEdit*> FGainEdits; // four per area, four in W
    QWidget* FPanelSimple = nullptr;
    QWidget* FPanelVolumetric = nullptr;
    QWidget* FPanelAdvanced = nullptr;
    QWidget* FPanelAeric = nullptr;
    QChart* FChart = nullptr;
    QBarSeries* FSeries = nullptr;
    QBarCategoryAxis* FAxisX = nullptr;
    QValueAxis* FAxisY = nullptr;
    std::optional<bvreport::TMonthlyValues> FChartValues;
    bool FChartPending = false;
    TWarningPanel* FWarnings = nullptr;
    TBalanceView* FBalance = nullptr;
    bool FBalancePending = false;
    void ScheduleBalance();
    bool FWarningsPending = false;
    // RefreshWarnings once the current round of changes is over, when the
    // edit that set it off has been written.
    void ScheduleWarnings();
};
