// The four tabs of the main window: the component lists, the foundation
// pages, the building data and the result.
#include "ui/UnitMain.h"

#include "data/UnitBuildingData.h"
#include "data/UnitPreDefData.h"
#include "model/GroundKinds.h"
#include "report/ReportTexts.h"
#include "ui/BalanceView.h"
#include "ui/DirectionList.h"
#include "ui/EnergyPanel.h"
#include "ui/Icons.h"
#include "ui/TextList.h"
#include "ui/UnitMainLayout.h"
#include "ui/UnitWindowEdit.h"
#include "ui/WarningPanel.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DBTableModel.h"
#include "ui/bind/DataSources.h"
#include "ui/bind/FieldFormat.h"
#include "ui/help/HelpContexts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QStackedWidget>
#include <QSvgWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <map>

using namespace bvui;

namespace {

// The title, tooltip and unit of one list column; an entry that leaves Unit out gets an empty
// unit, which CreateComponentList passes on as the column's unit text.
struct TColumnInfo {
    const char* Title;
    const char* Tip;
    const char* Unit = ""; // after the title, in brackets
};

// Finds the column text for a field name in a map that is built on the first call and kept. A name
// that is not in the map gets the empty None entry, so callers always get a usable reference, even
// for an unknown field.
const TColumnInfo& ColumnInfo(const std::string& Field) {
    static const std::map<std::string, TColumnInfo> Info = {
        {"ID", {"Namn", "Namn"}},
        {"AREA", {"Area", "Area i m²", "m²"}},
        {"UVALUE", {"U", "U-värde i W/(m²·K)", "W/(m²·K)"}},
        {"INNERCAPACITY", {"κ inne", "Värmekapacitet per m² på insidan i kJ/(m²·K)", "kJ/(m²·K)"}},
        {"OUTERCAPACITY", {"κ ute", "Värmekapacitet per m² på utsidan i kJ/(m²·K)", "kJ/(m²·K)"}},
        {"GVALUE", {"g", "Glasets totala solenergitransmittans, 0 till 1"}},
        {"SHADING", {"Skugg. %", "Andel av solstrålningen som skuggas bort i %"}},
        {"FRAMEFACTOR", {"Karm %", "Karmens andel av fönsterarean i %"}},
        {"DIRECTIONSTR", {"Riktning", "Fönstrets väderstreck"}},
    };
    // Static, like the map, so the reference returned for an unknown field is still valid after
    // the call returns.
    static const TColumnInfo None{"", ""};
    // find rather than operator[], because the map is const and an unknown name must not add an
    // entry.
    const auto It = Info.find(Field);
    return It == Info.end() ? None : It->second;
}

// The fields whose column tips a language sets, in the order of the main
// window's text list "ColumnTips".
const char* const kTipFields[] = {"ID",     "AREA",    "UVALUE",      "INNERCAPACITY", "OUTERCAPACITY",
                                  "GVALUE", "SHADING", "FRAMEFACTOR", "DIRECTIONSTR"};

// The column tips of the construction lists of Window: its text list
// "ColumnTips", made with the built-in tips on first use. A language that
// sets one shows it in every list of the window at once.
TTextList* ColumnTips(QWidget* Window) {
    // Looks only among the window's direct children and matches by object name. The dynamic_cast
    // makes an object with that name that is not a TTextList count as missing, so a new list is
    // made. Every later call returns the same list, which is how all grids share one set of tips.
    if (auto* L = dynamic_cast<TTextList*>(
            Window->findChild<QObject*>(QStringLiteral("ColumnTips"), Qt::FindDirectChildrenOnly))) {
        return L;
    }
    QStringList Tips;
    for (const char* F : kTipFields) {
        Tips << QString::fromUtf8(ColumnInfo(F).Tip);
    }
    // Parented to the window, so it is deleted along with it. The object name is what the
    // findChild above looks for on the next call.
    auto* L = new TTextList(Window, Tips, QStringLiteral("ColumnTips"));
    // When a language changes a tip, every grid under the window is updated at once. A window list
    // whose DIRECTIONSTR column sits at position 6 matches kTipFields[8], so column 6 gets
    // (*L)[8]. Fields that are not in kTipFields keep their tip.
    L->OnChange = [Window, L] {
        for (TDBGrid* G : Window->findChildren<TDBGrid*>()) {
            // findChildren also reaches grids inside dialogs parented to this window. Their
            // top-level window is the dialog, so they are left alone.
            if (G->window() != Window) {
                continue; // a dialog's list
            }
            const auto& Columns = G->Model().Columns();
            for (size_t C = 0; C < Columns.size(); ++C) {
                for (size_t I = 0; I < std::size(kTipFields); ++I) {
                    if (Columns[C].Field == kTipFields[I]) {
                        G->Model().SetColumnTip(int(C), (*L)[int(I)]);
                    }
                }
            }
        }
    };
    return L;
}

// The column sets of the component lists, one row per TColumnSet value and in enum order. In the
// window row DIRECTIONSTR is column 6, the index whose cell text CreateComponentList replaces.
const std::vector<std::string> kColumnsOf[] = {
    {"ID", "AREA", "UVALUE", "INNERCAPACITY"},
    {"ID", "AREA", "UVALUE"},
    {"ID", "AREA", "UVALUE", "INNERCAPACITY", "OUTERCAPACITY"},
    {"ID", "AREA", "INNERCAPACITY", "OUTERCAPACITY"},
    {"ID", "AREA", "UVALUE", "GVALUE", "SHADING", "FRAMEFACTOR", "DIRECTIONSTR"},
};
// Indexes kColumnsOf without a bounds check, so the enum and the rows above must stay in step: C4
// has four columns, C3 three, C5 five, CInner the inside/outside capacity set and CWindows the
// seven window columns.
enum TColumnSet { C4 = 0, C3, C5, CInner, CWindows };

// One input of a foundation page.
struct TGroundInput {
    // Shown in italic bold in the form's first column. Empty for inputs that have no symbol in the
    // drawing.
    const char* Symbol;
    const char* Suffix; // control names: "Label" + Suffix, "DBEdit" + Suffix
    // The text of the caption label in the form's second column. LabelName gives that label its
    // object name.
    const char* Caption;
    const char* Field; // nullptr for a thickness list
    // The text of the unit label in the fourth column. That label is named "LabelUnit" + Suffix.
    const char* Unit;
    // A short and a long text separated by '|', the same form every SetHint call in this file
    // uses.
    const char* Hint;
    // 0 means a data-bound edit on Field. A nonzero value makes a combo box with fixed thickness
    // items instead; EditName gives it its name.
    int List = 0; // 1: wall-thickness list, 2: insulation-thickness list
};

// One construction list of a foundation page.
struct TGroundList {
    // Also indexes SourceOf and kComponentNoun in CreateComponentList, so it must be one of the
    // component kinds those tables cover.
    int Kind; // 4 floor, 5 slab, 6 wall
    // The object name of the list's bold caption label.
    const char* Label;
    const char* Caption;
    // The object name given to the TDBGrid.
    const char* Grid;
    const char* Buttons; // the buttons' name part after New/Select/Delete/Edit
    // The row of kColumnsOf that the list shows.
    TColumnSet Columns;
};

// One foundation kind's page. Its position in GroundPages() is the kind index passed to
// CreateGroundPage, not its Number.
struct TGroundPage {
    // The object name of the page widget in the stacked widget.
    const char* Sheet;
    const char* Number; // the number in the control names of the page
    // The form rows, top to bottom, in the order listed. The soil choice is always added after
    // them.
    std::vector<TGroundInput> Inputs;
    // Placed side by side below the drawing and form, each with stretch 1.
    std::vector<TGroundList> Lists;
};

// Hints shared by several pages, in the "short|long" form that SetHint takes.
constexpr const char* kPerimeterHint = "Byggnadens omkrets|Byggnadens yttre omkrets vid grunden i m";
constexpr const char* kWallDepthHint = "Grundmurens tjocklek|Grundmurens tjocklek i mm";
constexpr const char* kVentAreaHint = "Ventilationsarea|Total area av alla ventilationsöppningar i cm2";
constexpr const char* kShieldHint = "Skärmfaktor|Skärmfaktor för vinden i %";
constexpr const char* kWindHint = "Vindhastighet|Genomsnittlig vindhastighet i m/s vid 10 m höjd";
constexpr const char* kWallHeightHint = "Grundmurens höjd|Höjden av grunmurens del ovan mark i mm";

// Built once and kept. The vector is indexed with [] and no check, so the kind passed to
// CreateGroundPage, and kGroundTypeCount in CreateGroundTab, must stay within its twelve entries.
// Order matters: the page whose Number is "8" is sixth and "6" is seventh, so Number is only a
// name part and not the index.
const std::vector<TGroundPage>& GroundPages() {
    static const std::vector<TGroundPage> Pages = {
        {"TabSheetSlab", "1",
         {{"", "Perimeter1", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"w", "WallThickness1", "Grundmurens tjocklek", "WALLDEPTH", "mm", kWallDepthHint}},
         {{5, "LabelSlab1", "Markplatta", "DBGridSlab1", "SlabSlab1", C4}}},
        {"TabSheetLowDensityWall", "2",
         {{"", "Perimeter2", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"w", "WallThickness2", "Grundmurens tjocklek", "WALLDEPTH", "mm", kWallDepthHint},
          {"D", "WallDepth2", "Grundmurens djup under mark", "ISOLENGTH", "mm",
           "Grundmurens djup|Husgrundens höjd under markytan i mm"},
          {"", "WallCond2", "Grundmurens konduktivetet", "ISOCOND", "W/(m*K)",
           "Grundmurens konduktivitet|Grundmurens värmekonduktivitet i W/(m*K)"}},
         {{5, "LabelSlabs2", "Markplatta", "DBGridSlab2", "SlabSlab2", C4}}},
        {"TabSheetSlabVerticalInsulation", "3",
         {{"", "Perimeter3", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"w", "WallThickness3", "Grundmurens tjocklek", "WALLDEPTH", "mm", kWallDepthHint},
          {"dn", "InsuThickness3", "Isoleringens tjocklek", "ISOWIDTH", "mm",
           "Isoleringens tjocklek|Isoleringens tjocklek i mm"},
          {"D", "InsuDepth3", "Isoleringens djup under mark", "ISOLENGTH", "mm",
           "Isoleringens djup|Isoleringens höjd under markytan i mm"},
          {"", "WallCond3", "Isoleringens konduktivetet", "ISOCOND", "W/(m*K)",
           "Isoleringens konduktivitet|Isoleringens värmekonduktivitet i W/(m*K)"}},
         {{5, "LabelSlabs3", "Markplatta", "DBGridSlab3", "SlabSlab3", C4}}},
        {"TabSheetSlabHorizontalInsulation", "4",
         {{"", "Perimeter4", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"w", "WallThickness4", "Grundmurens tjocklek", "WALLDEPTH", "mm", kWallDepthHint},
          {"dn", "InsuThickness4", "Isoleringens tjocklek", "ISOWIDTH", "mm",
           "Isoleringens tjocklek|Isoleringens tjocklek i mm"},
          {"D", "InsuDepth4", "Isoleringens längd", "ISOLENGTH", "mm", "Isoleringens längd|Isoleringens längd i mm"},
          {"", "WallCond4", "Isoleringens konduktivetet", "ISOCOND", "W/(m*K)",
           "Isoleringens konduktivitet|Isoleringens värmekonduktivitet i W/(m*K)"}},
         {{5, "LabelSlabs4", "Markplatta", "DBGridSlab4", "SlabSlab4", C4}}},
        {"TabSheetSuspendedFloor", "5",
         {{"", "Perimeter5", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"w", "WallThickness5", "Grundmurens tjocklek", "WALLDEPTH", "mm", kWallDepthHint},
          {"h", "WallHeight5", "Grundmurens höjd ovan mark", "WALLHEIGHT", "mm", kWallHeightHint},
          {"", "VentArea5", "Ventilationsarea", "VENTILATIONAREA", "cm²", kVentAreaHint},
          {"", "WindShield", "Skärmfaktor för vind", "SHIELDING", "%", kShieldHint},
          {"", "WindSpeed5", "Vindhastighet", "WINDSPEED", "m/s", kWindHint}},
         {{4, "LabelFloor5", "Mellangolv", "DBGridFloor5", "Floor5", C4},
          {6, "LabelWall5", "Grundmur", "DBGridWall5", "Wall5", C3},
          {5, "LabelSlabs5", "Markplatta", "DBGridSlab5", "SlabSlab5", C3}}},
        {"TabSheetHeatedCellar", "8",
         {{"", "Perimeter8", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"w", "WallThickness8", "Grundmurens tjocklek", "WALLDEPTH", "mm", kWallDepthHint},
          {"h", "WallDepth8", "Grundmurens djup under mark", "WALLHEIGHT", "mm",
           "Källarens djup|Källarväggens djup under markytan i mm"}},
         {{4, "LabelFloor8", "Mellangolv", "DBGridFloor8", "Floor8", C5},
          {6, "LabelWall8", "Grundmur", "DBGridWall8", "Wall8", C4},
          {5, "LabelSlabSlab8", "Markplatta", "DBGridSlabSlab8", "SlabSlab8", C4}}},
        {"TabSheetAlbaSlab", "6",
         {{"", "Perimeter6", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"D", "WallDepth6", "Kantelementets djup ", "ISOLENGTH", "mm",
           "Kantelementets djup|Kantelementets djup under markytan i mm"}},
         {{5, "LabelSlab6", "Markplatta", "DBGridSlab6", "SlabSlab6", C4}}},
        {"TabSheetAlbaCrawlSpace", "7",
         {{"", "Perimeter7", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"h", "WallHeight7", "Grundmurens höjd ovan mark", "WALLHEIGHT", "mm", kWallHeightHint},
          {"", "VentArea7", "Ventilationsarea", "VENTILATIONAREA", "cm²", kVentAreaHint},
          {"", "WindShield7", "Skärmfaktor för vind", "SHIELDING", "%", kShieldHint},
          {"", "WindSpeed7", "Vindhastighet", "WINDSPEED", "m/s", kWindHint}},
         {{4, "LabelFloor7", "Mellangolv", "DBGridFloor7", "Floor7", C4}}},
        {"TabSheetFinlandVertical1", "9",
         {{"", "Perimeter9", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"", "Wallthickness9", "Grundmurens tjocklek", nullptr, "mm",
           "Grundmurens tjocklek|Val av grundmurens tjocklek i mm", 1},
          {"", "ISOThickness9", "Isoleringens tjocklek", nullptr, "mm",
           "Isoleringens tjocklek|Val av isoleringens tjocklek i mm", 2},
          {"D", "WallDepth9", "Grundmurens djup under mark", "ISOLENGTH", "mm",
           "Grundmurens djup|Grundmurens djup under markytan i mm"}},
         {{5, "LabelSlabSlab9", "Markplatta", "DBGridSlabSlab9", "SlabSlab9", C4}}},
        {"TabSheetFinlandVertical2", "10",
         {{"", "Perimeter10", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"", "Wallthickness10", "Grundmurens tjocklek", nullptr, "mm",
           "Grundmurens tjocklek|Val av grundmurens tjocklek i mm", 1},
          {"D", "WallDepth10", "Grundmurens djup under mark", "ISOLENGTH", "mm",
           "Grundmurens djup|Grundmurens djup under markytan i mm"}},
         {{5, "LabelSlabSlab10", "Markplatta", "DBGridSlabSlab10", "SlabSlab10", C4}}},
        {"TabSheetFinlandSuspended1", "11",
         {{"", "Perimeter11", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"h", "WallHeight11", "Grundmurens höjd ovan mark", "WALLHEIGHT", "mm", kWallHeightHint},
          {"", "Wallthickness11", "Grundmurens tjocklek", nullptr, "mm",
           "Grundmurens tjocklek|Val av grundmurens tjocklek i mm", 1},
          {"", "VentArea11", "Ventilationsarea", "VENTILATIONAREA", "cm²", kVentAreaHint},
          {"", "WindShield11", "Skärmfaktor för vind", "SHIELDING", "%", kShieldHint},
          {"", "WindSpeed11", "Vindhastighet", "WINDSPEED", "m/s", kWindHint}},
         {{4, "LabelFloor11", "Mellangolv", "DBGridFloor11", "Floor11", C4}}},
        {"TabSheetFinlandHeatedCellar1", "12",
         {{"", "Perimeter12", "Byggnadens yttre omkrets", "PERIMETER", "m", kPerimeterHint},
          {"", "Wallthickness12", "Grundmurens tjocklek", nullptr, "mm",
           "Grundmurens tjocklek|Val av grundmurens tjocklek i mm", 1},
          {"h1", "ISODepth12", "Isoblockdjup under mark", "SPECIALVAR2", "mm",
           "Isoblockdjup|Isoleringsblockens djup under markytan i mm"},
          {"h2", "BlockDepth12", "Standardblockdjup under mark", "SPECIALVAR3", "mm",
           "Standardblockdjup|Standardblockens djup under markytan i mm"}},
         {{4, "LabelFloor12", "Mellangolv", "DBGridFloor12", "Floor12", C5},
          {5, "LabelSlabSlab12", "Markplatta", "DBGridSlabSlab12", "SlabSlab12", C4}}},
    };
    // Returns a reference to the static, so callers may keep references to pages and inputs.
    return Pages;
}

// The wall-thickness lists of the four Finnish pages and the insulation list.
const QStringList kWallThickness9 = {"150", "200", "240", "290", "340", "380"};
// Given to every wall-thickness list except the FinlandVertical1 page, which gets the six values
// above. Kinds 10, 11 and 12 therefore offer only 290 and 380.
const QStringList kWallThicknessOther = {"290", "380"};
// Only the page with an input whose List is 2 uses this list, and FInsuThickness keeps that one
// box.
const QStringList kInsuThickness9 = {"50", "100"};

// The labels of the foundation pages' inputs; some carry a different name
// than their edit.
QString LabelName(const TGroundInput& In) {
    // Maps an input to the object name of its caption label. For example, "WallThickness3" becomes
    // "LabelWalltickness" plus mid(13), which is "3", giving "LabelWalltickness3"; "InsuDepth4"
    // becomes "LabelinsuDepth4".
    const QString S = QString::fromLatin1(In.Suffix);
    // The test is case-sensitive, so "Wallthickness9" (lower-case t) does not match. It falls
    // through to "LabelWallthickness9".
    if (S.startsWith(QLatin1String("WallThickness"))) {
        return QStringLiteral("LabelWalltickness") + S.mid(13);
    }
    if (S.startsWith(QLatin1String("InsuDepth"))) {
        return QStringLiteral("LabelinsuDepth") + S.mid(9);
    }
    // A single page's label takes this spelling. Every other suffix gets the plain "Label" prefix.
    if (S == QLatin1String("BlockDepth12")) {
        return QStringLiteral("LabellBlockDepth12");
    }
    return QStringLiteral("Label") + S;
}

// The object name of an input's field: "ComboBox" + Suffix for a wall list (for example
// "ComboBoxWallthickness9"), one fixed name for the insulation list whatever its Suffix, and
// "DBEdit" + Suffix for a bound edit.
QString EditName(const TGroundInput& In) {
    if (In.List == 1) {
        return QStringLiteral("ComboBox") + QString::fromLatin1(In.Suffix);
    }
    if (In.List == 2) {
        return QStringLiteral("ComboBoxThickness9");
    }
    return QStringLiteral("DBEdit") + QString::fromLatin1(In.Suffix);
}

// Indexed by component kind 0 to 6, in the same order as SourceOf in CreateComponentList: outer
// wall, inner wall, roof, inner roof, floor, slab, foundation wall. It is used in the buttons'
// hints.
const char* const kComponentNoun[] = {"yttervägg", "innervägg", "tak", "mellanbjälklag",
                                      "mellangolv", "markplatta", "grundmur"};

} // namespace

// ------------------------------------------------------------------ lists

QWidget* TFormMain::CreateComponentList(QWidget* Parent, const char* Label, const QString& Caption, int Kind,
                                        const char* Grid, const char* Suffix, int Columns) {
    // Indexed by Kind without a check. Windows and doors take their own sources, so every other
    // Kind must be between 0 and 6.
    static const char* const SourceOf[] = {"DataSourceOuterWalls",  "DataSourceInnerWalls", "DataSourceRoofs",
                                           "DataSourceInnerRoofs",  "DataSourceGroundFloors",
                                           "DataSourceGroundSlabs", "DataSourceGroundWalls"};
    const bool IsWindow = Kind == kWindowKind;
    const bool IsDoor = Kind == kDoorKind;
    // The grid, the hints and the button handlers all work on this one kind's data source.
    TDataSource& S = Source(IsWindow ? "DataSourceWindows" : IsDoor ? "DataSourceDoors" : SourceOf[Kind]);

    // A container with a grid layout: the caption row with its buttons in row 0 and the grid in
    // row 1.
    auto* Box = new QWidget(Parent);
    auto* Lay = new QGridLayout(Box);
    Lay->setContentsMargins(0, 0, 0, 0);
    // The caption is made bold so it reads as the list's heading.
    auto* Cap = MakeLabel(Box, Label, Caption);
    QFont F = Cap->font();
    F.setBold(true);
    Cap->setFont(F);
    auto* G = new TDBGrid(S, Box);
    G->setObjectName(QString::fromLatin1(Grid));
    // If the caption has a shortcut, the buddy makes it move focus to the grid.
    Cap->setBuddy(G);
    std::vector<TDBTableModel::TColumn> Cols;
    // Indexed without a check, so Columns must be a TColumnSet value.
    const std::vector<std::string>& Fields = kColumnsOf[Columns];
    // The shared tip list of this window. A language that set tips before this list was made
    // applies to the new list's columns too.
    const TTextList& Tips = *ColumnTips(this);
    // Each field's built-in tip is replaced by the shared list's entry at the same kTipFields
    // index. A field that is not in kTipFields keeps its built-in tip.
    for (const std::string& Fld : Fields) {
        QString Tip = QString::fromUtf8(ColumnInfo(Fld).Tip);
        for (size_t I = 0; I < std::size(kTipFields); ++I) {
            if (Fld == kTipFields[I]) {
                Tip = Tips[int(I)];
            }
        }
        // The tip and the unit (empty for fields that have none) are the fifth and sixth members
        // of the column.
        Cols.push_back({Fld, QString::fromUtf8(ColumnInfo(Fld).Title), std::nullopt, {}, Tip,
                        QString::fromUtf8(ColumnInfo(Fld).Unit)});
    }
    G->SetColumns(std::move(Cols));
    if (IsWindow) {
        // The direction column shows the window editor's name of the
        // direction, in the language its list shows.
        G->Model().SetCellText(6, [this](const TDataset& D, int Row) -> std::optional<QString> {
            // const_cast because FindField is not const. With no DIRECTION field or no rows, the
            // cell gets no text from this function (nullopt).
            const TField* Dir = const_cast<TDataset&>(D).FindField("DIRECTION");
            if (Dir == nullptr || D.IsEmpty()) {
                return std::nullopt;
            }
            const TValue& V = D.RowValue(Row, Dir->Index());
            const auto* I = std::get_if<int64_t>(&V);
            // Only an int64 within 0 to size−1 of WindowDirectionItems is accepted. A null value,
            // another type or an out-of-range number gives nullopt.
            if (I == nullptr || *I < 0 || *I >= WindowDirectionItems().size()) {
                return std::nullopt;
            }
            const int Index = static_cast<int>(*I);
            // The window editor is used only if it already exists and its ComboBoxDirection has an
            // item at that index. For example, direction 2 shows the editor's item 2 in its
            // current language.
            QWidget* Editor = FDialogs.WindowEdit;
            if (auto* List = Editor != nullptr ? Editor->findChild<QComboBox*>(QStringLiteral("ComboBoxDirection"))
                                               : nullptr;
                List != nullptr && Index < List->count()) {
                return List->itemText(Index);
            }
            // Before the editor exists, or if its list is shorter, the built-in item at the same
            // index is shown.
            return WindowDirectionItems().at(Index);
        });
    }
    // The foundation's lists (a construction or two each) give their room at
    // the smallest window to the foundation's results.
    const int Rows = Kind >= ckGroundFloor ? 2 : 3;
    // The minimum height is the row count times the row height, plus the header height and 4 px.
    // With 22 px rows and a 24 px header, a three-row list asks for 66 + 24 + 4 = 94 px.
    G->setMinimumHeight(G->verticalHeader()->defaultSectionSize() * Rows + G->horizontalHeader()->sizeHint().height() + 4);
    // Activating a row opens the same editor as the Edit button of this kind.
    connect(G, &TDBGrid::Activated, this, [this, Kind] { EditComponent(Kind); });

    // The noun used in the four buttons' hints: "fönster", "dörr", or the kind's entry in
    // kComponentNoun.
    const QString Noun = IsWindow ? QStringLiteral("fönster") : IsDoor ? QStringLiteral("dörr")
                                                                        : QString::fromUtf8(kComponentNoun[Kind]);
    // One caption-row button: its name part, icon name, hint, and the member function it calls
    // with the list's kind.
    struct TButton {
        const char* Verb;
        const char* Icon;
        QString Hint;
        void (TFormMain::*Handler)(int);
    };
    // Every button's handler takes the kind, so the same four handlers serve all lists.
    const TButton Buttons[] = {
        {"New", "component-new", QStringLiteral("Ny|Lägg till en ny %1").arg(Noun), &TFormMain::NewComponent},
        {"Select", "component-select", QStringLiteral("Hämta|Hämta en %1 ur arkivet").arg(Noun),
         &TFormMain::SelectComponent},
        {"Delete", "component-delete", QStringLiteral("Ta bort|Ta bort den markerade raden (%1)").arg(Noun),
         &TFormMain::DeleteComponent},
        {"Edit", "component-edit", QStringLiteral("Redigera|Redigera den markerade raden (%1)").arg(Noun),
         &TFormMain::EditComponent},
    };
    // The list's commands sit in its caption row, right-aligned.
    auto* Col = new QHBoxLayout;
    Col->setSpacing(0);
    Col->addWidget(Cap);
    Col->addStretch(1);
    for (const TButton& B : Buttons) {
        auto* Btn = new QToolButton(Box);
        // Named from the verb and the list's suffix, for example "IBEAntialiasButtonNewOuterWall",
        // which keeps the names unique across lists.
        Btn->setObjectName(QStringLiteral("IBEAntialiasButton%1%2").arg(QLatin1String(B.Verb), QLatin1String(Suffix)));
        Btn->setIcon(Icon(B.Icon));
        Btn->setIconSize(QSize(16, 16));
        Btn->setAutoRaise(true);
        SetHint(Btn, B.Hint);
        // Buttons is a local array that is gone when this function returns, so the lambda captures
        // a copy of the member pointer and not B.
        const auto Handler = B.Handler;
        connect(Btn, &QToolButton::clicked, this, [this, Handler, Kind] { (this->*Handler)(Kind); });
        Col->addWidget(Btn);
        // Enabled once the editors and archives are there (SetDialogs).
        if (Handler == &TFormMain::SelectComponent || Handler == &TFormMain::EditComponent) {
            Btn->setEnabled(false);
        }
    }
    // A 1 px gap between the caption row and the grid. Row 1, the grid, takes all extra height.
    Lay->setVerticalSpacing(1);
    Lay->addLayout(Col, 0, 0);
    Lay->addWidget(G, 1, 0);
    Lay->setRowStretch(1, 1);
    return Box;
}

// Six lists in a 3 × 2 grid: kinds 0 to 3 and the door and window kinds. The first column holds
// outer walls, doors and inner walls; the second holds roofs, windows and inner roofs.
QWidget* TFormMain::CreateComponentsTab() {
    auto* Page = new QWidget;
    Page->setObjectName(QStringLiteral("TabSheetComponents"));
    Page->setProperty(bvhelp::kContextProperty, bvhelp::ComponentsTab);
    auto* Outer = new QVBoxLayout(Page);
    Outer->setContentsMargins(6, 6, 6, 6);
    auto* Group = new QGroupBox(QStringLiteral("Ingående byggnadskomponenter"), Page);
    Group->setObjectName(QStringLiteral("GroupBoxComponents"));
    auto* G = new QGridLayout(Group);
    G->addWidget(CreateComponentList(Group, "LabelOuterWall", QStringLiteral("Ytterväggar "), 0, "DBGridOuterWalls",
                                     "OuterWall", C4),
                 0, 0);
    G->addWidget(CreateComponentList(Group, "LabelRoof", QStringLiteral("Tak"), 2, "DBGridRoofs", "Roof", C4),
                 0, 1);
    G->addWidget(CreateComponentList(Group, "LabelDoor", QStringLiteral("Ytterdörrar och dylikt"), kDoorKind,
                                     "DBGridDoors", "Door", C3),
                 1, 0);
    G->addWidget(CreateComponentList(Group, "LabelWindow", QStringLiteral("Fönster"), kWindowKind, "DBGridWindows",
                                     "Window", CWindows),
                 1, 1);
    G->addWidget(CreateComponentList(Group, "LabelInnerWall", QStringLiteral("Innerväggar"), 1, "DBGridInnerWalls",
                                     "InnerWall", CInner),
                 2, 0);
    G->addWidget(CreateComponentList(Group, "LabelInnerRoof", QStringLiteral("Mellanbjälklag"), 3,
                                     "DBGridInnerRoofs", "InnerRoof", CInner),
                 2, 1);
    // Both columns stretch equally, so the two lists of a row share the width.
    G->setColumnStretch(0, 1);
    G->setColumnStretch(1, 1);
    Outer->addWidget(Group, 1);
    // The tabs fill FEnergyPanels slots 0, 1 and 2 (building, foundation and this tab) with the
    // arguments 1, 2 and 3, all on the buildings source.
    FEnergyPanels[2] = new TEnergyPanel(Source("DataSourceBuildings"), 3, Page);
    Outer->addWidget(FEnergyPanels[2]);
    return Page;
}

// ------------------------------------------------------------------ foundation

QWidget* TFormMain::CreateGroundPage(int Kind) {
    // Indexed without a check; Kind must be a valid index into GroundPages().
    const TGroundPage& P = GroundPages()[static_cast<size_t>(Kind)];
    TDataSource& Grounds = Source("DataSourceGrounds");
    auto* Page = new QWidget;
    Page->setObjectName(QString::fromLatin1(P.Sheet));
    // The kind's catalogue entry supplies the page's help context and the drawing file shown at
    // the top left.
    const TGroundKind& Catalogue = GroundKindOf(Kind);
    Page->setProperty(bvhelp::kContextProperty, Catalogue.HelpContext);
    auto* V = new QVBoxLayout(Page);
    V->setContentsMargins(0, 0, 0, 0);
    auto* Top = new QHBoxLayout;
    // Loads the drawing from the path in the catalogue. It is shown at a fixed 273 × 193 px inside
    // a framed white panel, so it keeps one size on every page.
    auto* Drawing = new QSvgWidget(QString::fromStdString(Catalogue.Drawing), Page);
    Drawing->setObjectName(QStringLiteral("ImageGround%1").arg(Kind));
    Drawing->setFixedSize(273, 193);
    auto* Frame = new QFrame(Page);
    Frame->setFrameShape(QFrame::StyledPanel);
    Frame->setAutoFillBackground(true);
    QPalette Pal = Frame->palette();
    Pal.setColor(QPalette::Window, Qt::white);
    Frame->setPalette(Pal);
    auto* FL = new QVBoxLayout(Frame);
    FL->setContentsMargins(1, 1, 1, 1);
    FL->addWidget(Drawing);
    Top->addWidget(Frame, 0, Qt::AlignTop);

    auto* Form = new QGridLayout;
    // Column 0 is at least as wide as the two-letter symbol "h2" plus 6 px, so the captions start
    // at the same place whether or not a page has such a symbol.
    Form->setColumnMinimumWidth(0, fontMetrics().horizontalAdvance(QStringLiteral("h2")) + 6);
    int Row = 0;
    // Each input takes one row: the symbol in column 0, the caption in 1, the field in 2 and the
    // unit in 3.
    for (const TGroundInput& In : P.Inputs) {
        auto* Sym = new QLabel(QString::fromLatin1(In.Symbol), Page);
        QFont It = Sym->font();
        It.setItalic(true);
        It.setBold(true);
        Sym->setFont(It);
        auto* Cap = MakeLabel(Page, LabelName(In).toLatin1().constData(), QString::fromUtf8(In.Caption));
        QWidget* Field = nullptr;
        // A thickness list is a combo box with fixed items and no binding of its own. A choice
        // goes to FinnishThicknessChange with SPECIALVAR2 for the insulation list and SPECIALVAR1
        // for a wall list.
        if (In.List != 0) {
            auto* Box = new QComboBox(Page);
            Box->setObjectName(EditName(In));
            Box->addItems(In.List == 2 ? kInsuThickness9 : Kind == FinlandVertical1 ? kWallThickness9
                                                                                      : kWallThicknessOther);
            Box->setFixedWidth(NumericWidth(this));
            const char* Column = In.List == 2 ? "SPECIALVAR2" : "SPECIALVAR1";
            // activated is emitted only on a user's choice, so setting the index from code does
            // not call FinnishThicknessChange.
            connect(Box, qOverload<int>(&QComboBox::activated), this,
                    [this, Box, Column] { FinnishThicknessChange(Box, Column); });
            // Only one page has an insulation list, so a single pointer holds it. Wall lists are
            // kept per kind in FWallThickness.
            if (In.List == 2) {
                FInsuThickness = Box;
            } else {
                FWallThickness[Kind] = Box;
            }
            Field = Box;
        } else {
            // A bound edit on the foundation row's field. The caption is passed along with it.
            auto* E = MakeEdit(Page, Grounds, In.Field, EditName(In).toLatin1().constData(), Cap);
            Field = E;
        }
        // The hint and the buddy go to whichever widget was made, combo box or edit.
        SetHint(Field, QString::fromUtf8(In.Hint));
        Cap->setBuddy(Field);
        Form->addWidget(Sym, Row, 0);
        Form->addWidget(Cap, Row, 1);
        Form->addWidget(Field, Row, 2);
        auto* Unit = new QLabel(QString::fromUtf8(In.Unit), Page);
        Unit->setObjectName(QStringLiteral("LabelUnit") + QString::fromLatin1(In.Suffix));
        Form->addWidget(Unit, Row, 3);
        ++Row;
    }
    // The soil row is named with the page's Number, for example "LabelSoil8" and
    // "DBLookupComboBoxSoil8" on the heated-cellar page.
    auto* SoilCap = MakeLabel(Page, QStringLiteral("LabelSoil%1").arg(QLatin1String(P.Number)).toLatin1().constData(),
                              QStringLiteral("Marktyp"));
    // Bound to SOILNAME of the foundation row. Its choices come from the soils source.
    auto* Soil = new TDBLookupComboBox(Grounds, "SOILNAME", Source("DataSourceSoils"), "ID", "ID", Page);
    Soil->setObjectName(QStringLiteral("DBLookupComboBoxSoil%1").arg(QLatin1String(P.Number)));
    Soil->Link().SetCaption(QStringLiteral("Marktyp"));
    SetHint(Soil, QStringLiteral("Marktyp|Val av marktyp"));
    SoilCap->setBuddy(Soil);
    // ApplySoil runs when the drop-down closes, not on each index change.
    connect(Soil, &TDBLookupComboBox::CloseUp, this, &TFormMain::ApplySoil);
    Form->addWidget(SoilCap, Row, 1);
    // The soil list spans the field and unit columns, since it has no unit.
    Form->addWidget(Soil, Row, 2, 1, 2);
    // Column 4 takes the extra width and the row after the soil takes the extra height, so the
    // form stays at the top left beside the drawing.
    Form->setColumnStretch(4, 1);
    Form->setRowStretch(Row + 1, 1);
    Top->addLayout(Form, 1);
    V->addLayout(Top);

    // The page's construction lists, side by side with equal stretch, below the drawing and form.
    auto* Lists = new QHBoxLayout;
    for (const TGroundList& L : P.Lists) {
        Lists->addWidget(CreateComponentList(Page, L.Label, QString::fromUtf8(L.Caption), L.Kind, L.Grid, L.Buttons,
                                             L.Columns),
                         1);
    }
    V->addLayout(Lists, 1);
    return Page;
}

QWidget* TFormMain::CreateGroundResults(QWidget* Parent) {
    // What the last calculation gave for the foundation: its U-value by
    // ISO 13370 and the quantities a reviewer checks, read-only beside the
    // choice of kind, in three short lines (the heading, the transmittances,
    // the lengths) so that it fits the smallest window without wrapping: a
    // wrapping label would make the page's scroll area ask for the
    // preferred height of everything. RefreshGroundResults fills it from the
    // stored row.
    FGroundResult = new QLabel(Parent);
    FGroundResult->setObjectName(QStringLiteral("LabelGroundResult"));
    FGroundResult->setTextFormat(Qt::RichText);
    // Selectable so the values can be copied, although the label cannot be edited.
    FGroundResult->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Expanding takes the width left beside the type combo box. The height stays at what the three
    // lines need.
    FGroundResult->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return FGroundResult;
}

void TFormMain::RefreshGroundResults() {
    // Without data there is nothing to show. The label is checked only further down, after the
    // language texts are chosen.
    if (FData == nullptr) {
        return;
    }
    TDataset& G = FData->TableGrounds();
    // Fields are read only if the foundation table is open and has a row. Otherwise every value
    // shows as "–".
    const bool HasRow = G.Active() && !G.IsEmpty();
    const bool Calculated = FData->IsCalculated();
    // An empty language code counts as Swedish. Any code other than "sv" and "fi" gets English.
    const bool Swedish = FLanguageCode.isEmpty() || FLanguageCode == QLatin1String("sv");
    const bool Finnish = FLanguageCode == QLatin1String("fi");
    const QString Title = Swedish   ? QStringLiteral("Resultat (ISO 13370)")
                          : Finnish ? QStringLiteral("Tulokset (ISO 13370)")
                                    : QStringLiteral("Results (ISO 13370)");
    const QString NotYet = Swedish   ? QStringLiteral("ej beräknad")
                           : Finnish ? QStringLiteral("ei laskettu")
                                     : QStringLiteral("not calculated");
    // Called before CreateGroundResults has made the label (for example from SetLanguageCode),
    // this returns without doing anything.
    if (FGroundResult == nullptr) {
        return;
    }
    const int Kind = FData->CurrentGroundType();
    // A negative kind, meaning no foundation chosen, hides the label. The text below is still
    // rebuilt.
    FGroundResult->setVisible(Kind >= 0);
    {
        QLabel* L = FGroundResult;
        // The quantities of one unit together, the unit once after them:
        // "U 0,118 · Ug 0,207 W/(m²·K)   B′ 15,152 · dg 3,611 m".
        QStringList Units;
        // Units keeps the units in the order they first appear. ByUnit collects each unit's
        // "symbol value" parts, so a unit shared by several quantities is written once.
        std::map<QString, QStringList> ByUnit;
        QStringList Tips;
        for (const TGroundQuantity& Q : GroundResultQuantities(Kind)) {
            // FieldByName is reached only when there is a row, which is what HasRow checks.
            const TField* F = HasRow ? &G.FieldByName(Q.Column) : nullptr;
            const QString Value = F == nullptr || F->IsNull() ? QStringLiteral("–")
                                                              : FormatNumber(F->AsFloat(), TDisplayFormat::FixedN(3));
            const QString Unit = QString::fromUtf8(Q.Unit);
            if (!Units.contains(Unit)) {
                Units << Unit;
            }
            ByUnit[Unit] << QStringLiteral("<i>%1</i>&nbsp;%2").arg(QString::fromUtf8(Q.Symbol).toHtmlEscaped(),
                                                                    Value.toHtmlEscaped());
            // One tooltip line per quantity, as "symbol (unit): description". Only Swedish uses
            // Description; Finnish and English both use DescriptionEn.
            Tips << QStringLiteral("%1 (%2): %3")
                        .arg(QString::fromUtf8(Q.Symbol), Unit,
                             QString::fromUtf8(Swedish ? Q.Description : Q.DescriptionEn));
        }
        QStringList Transmittances;
        QStringList Lengths;
        for (const QString& Unit : Units) {
            (Unit == QLatin1String("m") ? Lengths : Transmittances)
                << ByUnit[Unit].join(QStringLiteral(" · ")) + QStringLiteral("&nbsp;") + Unit.toHtmlEscaped();
        }
        // Results of other inputs than those shown are marked, as the energy
        // panels mark theirs.
        const QString State = Calculated ? QString() : QStringLiteral(" (%1)").arg(NotYet);
        // Three lines in rich text: the bold title with the state, then the per-unit groups of
        // each line separated by wide spaces. Text from data is HTML-escaped, but the groups are
        // not escaped again because they already hold markup.
        L->setText(QStringLiteral("<b>%1</b>%2<br>%3<br>%4")
                       .arg(Title.toHtmlEscaped(), State.toHtmlEscaped(),
                            Transmittances.join(QStringLiteral(" &nbsp; &nbsp;")),
                            Lengths.join(QStringLiteral(" &nbsp; &nbsp;"))));
        L->setToolTip(Tips.join(QLatin1Char('\n')));
        // Disabled while not calculated, so the stale numbers appear greyed.
        L->setEnabled(Calculated);
    }
}

// Both texts that depend on the language are redone as soon as the code is stored.
void TFormMain::SetLanguageCode(const QString& Code) {
    FLanguageCode = Code;
    RefreshGroundResults();
    ShowClimateImportTexts();
}

// A type combo box above a stacked widget. Stack page K is made for kind K, so combo index and
// page index match only while GroundTypeCaptions lists the kinds in GroundPages() order.
QWidget* TFormMain::CreateGroundTab() {
    auto* Page = new QWidget;
    Page->setObjectName(QStringLiteral("TabSheetGround"));
    Page->setProperty(bvhelp::kContextProperty, bvhelp::FoundationTab);
    auto* Outer = new QVBoxLayout(Page);
    Outer->setContentsMargins(6, 6, 6, 6);
    auto* Group = new QGroupBox(QStringLiteral("Husgrund"), Page);
    Group->setObjectName(QStringLiteral("GroupBoxGround"));
    auto* V = new QVBoxLayout(Group);
    FGroundType = new QComboBox(Group);
    FGroundType->setObjectName(QStringLiteral("ComboBoxGroundType"));
    FGroundType->setEditable(false);
    FGroundType->addItems(GroundTypeCaptions);
    FGroundType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    SetHint(FGroundType, QStringLiteral("Val av husgrundstyp|Val av konstruktionstyp för husgrunden"));
    // activated fires only on a user's choice, so setting the combo box's index from code does not
    // call ComboBoxGroundTypeChange.
    connect(FGroundType, qOverload<int>(&QComboBox::activated), this, &TFormMain::ComboBoxGroundTypeChange);
    auto* TypeRow = new QHBoxLayout;
    TypeRow->addWidget(FGroundType, 0, Qt::AlignTop);
    TypeRow->addSpacing(12);
    // This makes FGroundResult. Until then RefreshGroundResults returns early.
    TypeRow->addWidget(CreateGroundResults(Group), 1);
    V->addLayout(TypeRow);
    FGroundPages = new QStackedWidget(Group);
    FGroundPages->setObjectName(QStringLiteral("PageControlGrounds"));
    // Creates all pages up front; switching kinds only changes the stacked widget's page.
    for (int K = 0; K < kGroundTypeCount; ++K) {
        FGroundPages->addWidget(CreateGroundPage(K));
    }
    V->addWidget(FGroundPages, 1);
    Outer->addWidget(Group, 1);
    FEnergyPanels[1] = new TEnergyPanel(Source("DataSourceBuildings"), 2, Page);
    Outer->addWidget(FEnergyPanels[1]);
    return Page;
}

// ------------------------------------------------------------------ building data

QWidget* TFormMain::CreateGeneralTab() {
    // Every field on this tab except the foundation is bound to the buildings source.
    TDataSource& B = Source("DataSourceBuildings");
    auto* Page = new QWidget;
    Page->setObjectName(QStringLiteral("TabSheetGeneral"));
    Page->setProperty(bvhelp::kContextProperty, bvhelp::BuildingTab);
    auto* Outer = new QVBoxLayout(Page);
    Outer->setContentsMargins(6, 6, 6, 6);
    auto* Group = new QGroupBox(QStringLiteral("Data för byggnaden"), Page);
    Group->setObjectName(QStringLiteral("GroupBoxBasicData"));
    auto* Columns = new QHBoxLayout(Group);
    auto* Left = new QVBoxLayout;
    Left->setSpacing(4);
    std::vector<QGridLayout*> Grids;

    // Makes one left-column panel with a grid layout. Its grid is recorded in Grids so that
    // AlignLabelColumns can line up the label columns of all panels later.
    const auto NewPanel = [&](const char* Name) {
        auto* W = new QWidget(Group);
        W->setObjectName(QString::fromLatin1(Name));
        auto* G = new QGridLayout(W);
        G->setContentsMargins(0, 0, 0, 0);
        G->setVerticalSpacing(4);
        // Extra width goes to the last column: lists reach the right edge,
        // labels and fields keep their places.
        G->setColumnStretch(3, 1);
        Grids.push_back(G);
        Left->addWidget(W);
        return std::make_pair(W, G);
    };
    // A unit label. Only some get an object name, for those the rest of the program refers to by
    // name.
    const auto Unit = [](QWidget* Parent, const QString& Text, const char* Name = nullptr) {
        auto* L = new QLabel(Text, Parent);
        if (Name != nullptr) {
            L->setObjectName(QString::fromLatin1(Name));
        }
        return L;
    };
    // A bound edit on a building field, with its caption and hint set in one call.
    const auto Edit = [&](QWidget* Parent, const char* Field, const char* Name, QLabel* Cap, const QString& Hint) {
        TDBEdit* E = MakeEdit(Parent, B, Field, Name, Cap);
        SetHint(E, Hint);
        return E;
    };

    // Climate and ventilation type.
    {
        // The climate profile and the ventilation type. The ventilation type's combo box is not
        // bound to a field; it goes through ComboBoxVentTypeChange.
        auto [W, G] = NewPanel("PanelClimate");
        W->setProperty(bvhelp::kContextProperty, bvhelp::ClimatePanel);
        auto* Cap = MakeLabel(W, "Label19", QStringLiteral("Klimatprofil"));
        auto* Climate = new TDBLookupComboBox(B, "WEATHERID", Source("DataSourceClimateProfiles"), "ID", "ID", W);
        Climate->setObjectName(QStringLiteral("DBLookupComboBox2"));
        Climate->Link().SetCaption(QStringLiteral("Klimatprofil"));
        SetHint(Climate, QStringLiteral("Klimatprofil|Orten vars månadsklimat beräkningen använder"));
        Cap->setBuddy(Climate);
        // ApplyClimate runs when the drop-down closes, not on each index change.
        connect(Climate, &TDBLookupComboBox::CloseUp, this, &TFormMain::ApplyClimate);
        // Beside the list, the import of a station's weather file; below
        // it, where the building's climate comes from.
        FImportClimate = new QPushButton(W);
        FImportClimate->setObjectName(QStringLiteral("ButtonImportClimate"));
        connect(FImportClimate, &QPushButton::clicked, this, &TFormMain::ImportClimateClick);
        auto* Row = new QHBoxLayout;
        Row->setContentsMargins(0, 0, 0, 0);
        Row->addWidget(Climate, 1);
        Row->addWidget(FImportClimate);
        auto* Info = new TDBElidedText(B, "WEATHERINFO", W);
        Info->setObjectName(QStringLiteral("DBTextWeatherInfo"));
        // The placeholder colour sets the weather info apart from the editable fields.
        Info->setForegroundRole(QPalette::PlaceholderText);
        G->addWidget(Cap, 0, 0);
        // The list and the import button span columns 1 to 3, past the unit column.
        G->addLayout(Row, 0, 1, 1, 3);
        G->addWidget(Info, 1, 1, 1, 3);
        ShowClimateImportTexts();
        auto* VCap = MakeLabel(W, "Label27", QStringLiteral("Ventilation"));
        FVentType = new QComboBox(W);
        FVentType->setObjectName(QStringLiteral("ComboBoxVentType"));
        FVentType->addItems(bvreport::VentTypeItems());
        // No item is shown until a current index is set. An empty choice is left rather than
        // falsely showing item 0.
        FVentType->setCurrentIndex(-1);
        SetHint(FVentType, QStringLiteral("Ventilationstyp|Hur ventilation och luftläckage beräknas"));
        VCap->setBuddy(FVentType);
        connect(FVentType, qOverload<int>(&QComboBox::activated), this, &TFormMain::ComboBoxVentTypeChange);
        G->addWidget(VCap, 2, 0);
        G->addWidget(FVentType, 2, 1, 1, 3);
    }
    // Simple ventilation.
    {
        // Shown for the simple ventilation model. It is kept in FPanelSimple so the panel can be
        // shown or hidden as a whole.
        auto [W, G] = NewPanel("PanelSimpleVentilation");
        FPanelSimple = W;
        G->addWidget(MakeHeading(W, "LabelSimpleVent", QStringLiteral("Ventilation")), 0, 0, 1, 4);
        auto* C1 = MakeLabel(W, "Label32", QStringLiteral("Volym"));
        G->addWidget(C1, 1, 0);
        // VOLUME is also edited on the N50 panel below. Both edits are bound to the same field.
        G->addWidget(Edit(W, "VOLUME", "DBEdit6", C1, QStringLiteral("Volym|Byggnadens uppvärmda volym i m³")), 1, 1);
        G->addWidget(Unit(W, QStringLiteral("m3"), "LabelUnitVolume"), 1, 2);
        auto* C2 = MakeLabel(W, "Label34", QStringLiteral("Luftomsättning"));
        G->addWidget(C2, 2, 0);
        G->addWidget(Edit(W, "AIRCHANGESPERH", "DBEditAirChanges", C2,
                          QStringLiteral("Luftomsättning|Antal luftomsättningar per timme")),
                     2, 1);
        G->addWidget(Unit(W, QStringLiteral("Oms/h"), "LabelUnitAirChanges"), 2, 2);
    }
    // Leakage by air changes at 50 Pa.
    {
        auto [W, G] = NewPanel("PanelVolumetricInf");
        FPanelVolumetric = W;
        G->addWidget(MakeHeading(W, "Label36", QStringLiteral("Luftläckage")), 0, 0, 1, 4);
        auto* C1 = MakeLabel(W, "Label35", QStringLiteral("Byggnadstäthet"));
        // The airtightness choice is bound to N50IDNO of the building. Its items come from the N50
        // presets.
        auto* N50 = new TDBLookupComboBox(B, "N50IDNO", Source("DataSourceN50PreDef"), "IDNO", "ID", W);
        N50->setObjectName(QStringLiteral("DBLookupComboBoxAirTightnessN50"));
        // The link takes the label's own text as its caption.
        N50->Link().SetCaption(C1->text());
        SetHint(N50, QStringLiteral("Byggnadstäthet|Val av byggnadens täthet; läckfaktorn följer valet"));
        C1->setBuddy(N50);
        G->addWidget(C1, 1, 0);
        G->addWidget(N50, 1, 1, 1, 3);
        auto* C2 = MakeLabel(W, "Label37", QStringLiteral("N50, läckfaktor"));
        G->addWidget(C2, 2, 0);
        FN50Leakage = Edit(W, "N50", "DBEditN50Leakage", C2,
                           QStringLiteral("N50|Luftomsättningar per timme vid 50 Pa tryckskillnad"));
        G->addWidget(FN50Leakage, 2, 1);
        G->addWidget(Unit(W, QStringLiteral("(m³/h)/m³")), 2, 2);
        auto* C3 = MakeLabel(W, "Label53", QStringLiteral("Volym"));
        G->addWidget(C3, 3, 0);
        G->addWidget(Edit(W, "VOLUME", "DBEditN50Volume", C3, QStringLiteral("Volym|Byggnadens uppvärmda volym i m³")),
                     3, 1);
        G->addWidget(Unit(W, QStringLiteral("m³")), 3, 2);
    }
    // Ventilation system and exposure to wind.
    {
        // Wind exposure and the ventilation flows. The shielding and facade choices are plain
        // combo boxes with handlers, not bound fields.
        auto [W, G] = NewPanel("PanelAdvancedVent");
        FPanelAdvanced = W;
        auto* C1 = MakeLabel(W, "Label125", QStringLiteral("Vindpåverkan"));
        FShielding = new QComboBox(W);
        FShielding->setObjectName(QStringLiteral("ComboBoxShielding"));
        FShielding->addItems(bvreport::ShieldingItems());
        SetHint(FShielding, QStringLiteral("Vindpåverkan|Hur skyddat byggnaden ligger för vind"));
        C1->setBuddy(FShielding);
        connect(FShielding, qOverload<int>(&QComboBox::activated), this, &TFormMain::ComboBoxShieldingChange);
        G->addWidget(C1, 0, 0);
        G->addWidget(FShielding, 0, 1, 1, 3);
        auto* C2 = MakeLabel(W, "Label87", QStringLiteral("Exponerade fasader"));
        FFacades = new QComboBox(W);
        FFacades->setObjectName(QStringLiteral("ComboBoxFacades"));
        FFacades->addItems(bvreport::FacadesItems());
        SetHint(FFacades, QStringLiteral("Exponerade fasader|Hur många av byggnadens fasader som är utsatta för vind"));
        C2->setBuddy(FFacades);
        connect(FFacades, qOverload<int>(&QComboBox::activated), this, &TFormMain::ComboBoxFacadesChange);
        G->addWidget(C2, 1, 0);
        G->addWidget(FFacades, 1, 1, 1, 3);
        G->addWidget(MakeHeading(W, "Label21", QStringLiteral("Ventilation")), 2, 0, 1, 4);
        auto* AirChange =
            new TDBLookupComboBox(B, "AIRCHANGEIDNO", Source("DataSourceAirChangePreDef"), "IDNO", "ID", W);
        AirChange->setObjectName(QStringLiteral("DBLookupComboBoxAirChangePredef"));
        AirChange->Link().SetCaption(QStringLiteral("Ventilation"));
        SetHint(AirChange, QStringLiteral("Ventilation|Val av ventilationsflöde; flödena följer valet"));
        // The ventilation preset spans all four columns, above the supply and extract captions.
        G->addWidget(AirChange, 3, 0, 1, 4);
        auto* Sup = MakeLabel(W, "Label127", QStringLiteral("Tilluft"));
        auto* Ex = MakeLabel(W, "Label126", QStringLiteral("Frånluft"));
        G->addWidget(Sup, 4, 1);
        G->addWidget(Ex, 4, 2);
        auto* C3 = MakeLabel(W, "LabelAirFlow", QStringLiteral("Luftomsättning"));
        G->addWidget(C3, 5, 0);
        // One page per flow unit, in the same order as FVentUnit's three items: m³/h, l/s and
        // l/(s·m²).
        FFlowPanels = new QStackedWidget(W);
        struct TFlow {
            const char* Panel;
            const char* Sup;
            const char* SupName;
            const char* Ex;
            const char* ExName;
            const char* Unit;
        };
        const TFlow Flows[] = {
            {"Panelm3vent", "VSUP", "DBEditVSup", "VEX", "DBEditVex", "m³/h"},
            {"Panellsekvent", "VSUPLSEK", "DBEditVsupLSek", "VEXLSEK", "DBEditVexLSek", "l/s"},
            {"PanelLAreaVent", "VSUPLAREA", "DBEditVsupLArea", "VEXLAREA", "DBEditVexLArea", "l/(s·m²)"},
        };
        // Each page adds a supply and an extract edit in that order, so FFlowEdits[2k] is page k's
        // supply and FFlowEdits[2k+1] its extract. For example, [3] is the l/s extract.
        for (const TFlow& Fl : Flows) {
            auto* P = new QWidget(FFlowPanels);
            P->setObjectName(QString::fromLatin1(Fl.Panel));
            auto* H = new QHBoxLayout(P);
            H->setContentsMargins(0, 0, 0, 0);
            // The pair uses the grid's column spacing, so the two edits line up with the supply
            // and extract captions in columns 1 and 2.
            H->setSpacing(G->horizontalSpacing());
            const QString U = QString::fromUtf8(Fl.Unit);
            auto* ES = Edit(P, Fl.Sup, Fl.SupName, Sup, QStringLiteral("Tilluft|Tilluftsflöde i %1").arg(U));
            ES->Link().SetCaption(QStringLiteral("Tilluft"));
            auto* EE = Edit(P, Fl.Ex, Fl.ExName, Ex, QStringLiteral("Frånluft|Frånluftsflöde i %1").arg(U));
            EE->Link().SetCaption(QStringLiteral("Frånluft"));
            H->addWidget(ES);
            H->addWidget(EE);
            FFlowEdits.push_back(ES);
            FFlowEdits.push_back(EE);
            FFlowPanels->addWidget(P);
        }
        // Only the supply caption gets a buddy, the first page's supply edit. The extract caption
        // is passed to the edits but is not set as a buddy here.
        Sup->setBuddy(FFlowEdits[0]);
        G->addWidget(FFlowPanels, 5, 1, 1, 2);
        FVentUnit = new QComboBox(W);
        FVentUnit->setObjectName(QStringLiteral("ComboBoxVentUnit"));
        FVentUnit->addItems({QStringLiteral("m³/ h"), QStringLiteral("l/sek"), QStringLiteral("l/(sek*m²)")});
        SetHint(FVentUnit, QStringLiteral("Enhet|Enheten för till- och frånluftsflödet"));
        connect(FVentUnit, qOverload<int>(&QComboBox::activated), this, &TFormMain::ComboBoxVentUnitChange);
        // The unit choice sits in column 3, to the right of the flow pair.
        G->addWidget(FVentUnit, 5, 3, Qt::AlignLeft);
        auto* C4l = MakeLabel(W, "Label14", QStringLiteral("Värmeväxlingsgrad"));
        G->addWidget(C4l, 6, 0);
        G->addWidget(Edit(W, "HEATEX", "DBEditHeatEx", C4l,
                          QStringLiteral("Värmeväxlingsgrad|Värmeåtervinningens verkningsgrad i %")),
                     6, 1);
        G->addWidget(Unit(W, QStringLiteral("%")), 6, 2);
    }
    // Leakage per envelope area at 50 Pa.
    {
        auto [W, G] = NewPanel("PanelAericInf");
        FPanelAeric = W;
        G->addWidget(MakeHeading(W, "Label13", QStringLiteral("Luftläckage")), 0, 0, 1, 4);
        auto* C1 = MakeLabel(W, "Label129", QStringLiteral("Byggnadstäthet"));
        auto* P50 = new TDBLookupComboBox(B, "P50IDNO", Source("DataSourceP50PreDef"), "IDNO", "ID", W);
        P50->setObjectName(QStringLiteral("DBLookupComboBoxAirTightnessP50"));
        P50->Link().SetCaption(C1->text());
        SetHint(P50, QStringLiteral("Byggnadstäthet|Val av byggnadens täthet; läckfaktorn följer valet"));
        C1->setBuddy(P50);
        G->addWidget(C1, 1, 0);
        G->addWidget(P50, 1, 1, 1, 3);
        auto* C2 = MakeLabel(W, "Label12", QStringLiteral("P50, läckfaktor"));
        G->addWidget(C2, 2, 0);
        // Kept in FP50Leakage, as the N50 edit is kept in FN50Leakage.
        FP50Leakage = Edit(W, "P50", "DBEditP50Leakage", C2,
                           QStringLiteral("P50|Luftläckage vid 50 Pa per m² omslutningsarea"));
        G->addWidget(FP50Leakage, 2, 1);
        G->addWidget(Unit(W, QStringLiteral("l/(s*m²)"), "LabelUnitP50"), 2, 2);
    }
    // All four ventilation and leakage panels start hidden and disabled. The climate panel stays
    // visible.
    for (QWidget* P : {FPanelSimple, FPanelVolumetric, FPanelAdvanced, FPanelAeric}) {
        P->setVisible(false);
        P->setEnabled(false);
    }
    Left->addStretch(1);
    // At this point Grids holds the five left-column grids.
    AlignLabelColumns(Grids);
    // The supply and extract flows sit in the field and the second column:
    // both as wide as a field, so the flow pair lines up with both.
    for (QGridLayout* G : Grids) {
        G->setColumnMinimumWidth(1, NumericWidth(this));
        G->setColumnMinimumWidth(2, NumericWidth(this));
    }
    Columns->addLayout(Left, 1);

    // Right column: notes, activity and gains, area, temperature.
    auto* Right = new QVBoxLayout;
    auto* NotesCap = MakeLabel(Group, "Label29", QStringLiteral("Informationstext om byggnaden"));
    auto* Notes = new TDBMemo(B, "INFO", Group);
    Notes->setObjectName(QStringLiteral("DBMemoNotes"));
    Notes->Link().SetCaption(NotesCap->text());
    SetHint(Notes, QStringLiteral("Information|Fri beskrivning av byggnaden"));
    NotesCap->setBuddy(Notes);
    Right->addWidget(NotesCap);
    Right->addWidget(Notes, 1);
    auto* P2 = new QWidget(Group);
    P2->setObjectName(QStringLiteral("Panel2"));
    auto* G2 = new QGridLayout(P2);
    G2->setContentsMargins(0, 0, 0, 0);
    auto* ActCap = MakeLabel(P2, "Label22", QStringLiteral("Verksamhet"));
    auto* Activity = new TDBLookupComboBox(B, "INTGAINSDEF", Source("DataSourceIntGainsPredef"), "IDNO", "ID", P2);
    Activity->setObjectName(QStringLiteral("DBLookupComboBoxIntGainsPreDef"));
    Activity->Link().SetCaption(ActCap->text());
    SetHint(Activity, QStringLiteral("Verksamhet|Val av verksamhet; internvärmen följer valet"));
    ActCap->setBuddy(Activity);
    G2->addWidget(ActCap, 0, 0);
    G2->addWidget(Activity, 0, 1, 1, 3);
    auto* GainHead = MakeHeading(P2, "LabelInternalHeatGain", QStringLiteral("Internal heat gain"));
    G2->addWidget(GainHead, 1, 0, 1, 2);
    // Page 0 of FGainPanels gives the gains per m² and page 1 in watts, in the same order as these
    // two items.
    FIntGainUnit = new QComboBox(P2);
    FIntGainUnit->setObjectName(QStringLiteral("ComboBoxIntGainUnit"));
    FIntGainUnit->addItems({QStringLiteral("W/m²"), QStringLiteral("W")});
    SetHint(FIntGainUnit, QStringLiteral("Enhet|Internvärme per m² bruksarea eller för hela byggnaden"));
    connect(FIntGainUnit, qOverload<int>(&QComboBox::activated), this, &TFormMain::ComboBoxIntGainUnitChange);
    G2->addWidget(FIntGainUnit, 1, 2);
    FGainPanels = new QStackedWidget(P2);
    struct TGain {
        const char* Label;
        const char* Caption;
        const char* PerArea;
        const char* PerAreaName;
        const char* Watts;
        const char* WattsName;
        const char* Hint;
    };
    const TGain Gains[] = {
        {"LabelInternalHeatGainUndefined", "Undefined", "INTPUNDEF", "DBEditHeatGainUndef", "INTPUNDEFW",
         "DBEditHeatgainUndefW", "Ospecificerad internvärme"},
        {"LabelInternalHeatGainMetabolic", "Metabolic", "INTPMETABOLIC", "DBEditHeatGainMetabolic", "INTPMETABOLICW",
         "DBEditHeatGainMetabolicW", "Värme från personer"},
        {"LabelInternalHeatGainAppliances", "Appliances", "INTPAPPLIANCES", "DBEditHeatGainAppliances",
         "INTPAPPLIANCESW", "DBEditHeatGainAppliancesW", "Värme från apparater"},
        {"LabelInternalHeatGainLighting", "Lighting", "INTPLIGHTING", "DBEditHeatGainLighting", "INTPLIGHTINGW",
         "DBEditHeatGainLightingW", "Värme från belysning"},
    };
    std::vector<QLabel*> GainLabels;
    // Two pages from the same four rows. Page 0 uses MakeLabel with the row's Label name; page 1
    // uses plain labels named Label + "W", for example "LabelInternalHeatGainUndefinedW".
    for (int Unit2 = 0; Unit2 < 2; ++Unit2) {
        auto* P = new QWidget(FGainPanels);
        P->setObjectName(Unit2 == 0 ? QStringLiteral("PanelIntGains") : QStringLiteral("PanelIntGainsW"));
        auto* PG = new QGridLayout(P);
        PG->setContentsMargins(0, 0, 0, 0);
        PG->setVerticalSpacing(4);
        int R = 0;
        for (const TGain& Gn : Gains) {
            QLabel* Cap = nullptr;
            if (Unit2 == 0) {
                Cap = MakeLabel(P, Gn.Label, QString::fromLatin1(Gn.Caption));
                GainLabels.push_back(Cap);
            } else {
                Cap = new QLabel(QString::fromLatin1(Gn.Caption), P);
                Cap->setObjectName(QString::fromLatin1(Gn.Label) + QStringLiteral("W"));
            }
            // The hint repeats its text with the unit added, for example "Värme från
            // personer|Värme från personer i W per m² bruksarea".
            auto* E = Edit(P, Unit2 == 0 ? Gn.PerArea : Gn.Watts, Unit2 == 0 ? Gn.PerAreaName : Gn.WattsName, Cap,
                           QStringLiteral("%1|%1 %2").arg(QString::fromUtf8(Gn.Hint),
                                                          Unit2 == 0 ? QStringLiteral("i W per m² bruksarea")
                                                                     : QStringLiteral("i W")));
            // FGainEdits ends with eight edits: the four per-area edits in Gains order, then the
            // four watt edits.
            FGainEdits.push_back(E);
            PG->addWidget(Cap, R, 0);
            PG->addWidget(E, R, 1);
            PG->addWidget(new QLabel(Unit2 == 0 ? QStringLiteral("W/m²") : QStringLiteral("W"), P), R, 2);
            ++R;
        }
        PG->setColumnStretch(3, 1);
        // After the loop Grids holds the five left grids plus the two gain pages, seven in all.
        Grids.push_back(PG);
        FGainPanels->addWidget(P);
    }
    G2->addWidget(FGainPanels, 2, 0, 1, 3);
    auto* AreaCap = MakeLabel(P2, "Label149", QStringLiteral("Bruksarea"));
    G2->addWidget(AreaCap, 3, 0);
    G2->addWidget(Edit(P2, "AREA", "DBEditArea", AreaCap, QStringLiteral("Bruksarea|Byggnadens uppvärmda golvarea i m²")),
                  3, 1);
    G2->addWidget(Unit(P2, QStringLiteral("m²")), 3, 2);
    auto* TempCap = MakeLabel(P2, "Label17", QStringLiteral("Innetemperatur"));
    G2->addWidget(TempCap, 4, 0);
    G2->addWidget(Edit(P2, "TEMPERATURE", "DBEditTemp", TempCap,
                       QStringLiteral("Innetemperatur|Dimensionerande innetemperatur i °C")),
                  4, 1);
    G2->addWidget(Unit(P2, QStringLiteral("C"), "LabelUnitTemperature"), 4, 2);
    G2->setColumnStretch(3, 1);
    Grids.push_back(G2);
    // Once G2 is pushed there are eight grids. Grids.size() − 2 is the watt page and size − 3 the
    // per-area page, so the right column's labels are aligned among themselves and apart from the
    // left column.
    AlignLabelColumns({G2, Grids[Grids.size() - 2], Grids[Grids.size() - 3]});
    Right->addWidget(P2);
    Columns->addLayout(Right, 1);
    Outer->addWidget(Group, 1);
    // The building tab's panel takes slot 0, with argument 1.
    FEnergyPanels[0] = new TEnergyPanel(B, 1, Page);
    Outer->addWidget(FEnergyPanels[0]);
    return Page;
}

// ------------------------------------------------------------------ result

QWidget* TFormMain::CreateResultTab() {
    // A grid of boxes: chart and key values in row 0, the balance by part across both columns in
    // row 1, and the monthly table and the year's balance in row 2.
    TDataSource& B = Source("DataSourceBuildings");
    auto* Page = new QWidget;
    Page->setObjectName(QStringLiteral("TabSheetResult"));
    Page->setProperty(bvhelp::kContextProperty, bvhelp::ResultTab);
    auto* Outer = new QVBoxLayout(Page);
    Outer->setContentsMargins(6, 6, 6, 6);
    auto* Group = new QGroupBox(QStringLiteral("Beräkningsresultat"), Page);
    Group->setObjectName(QStringLiteral("GroupBoxResult"));
    auto* G = new QGridLayout(Group);
    G->setContentsMargins(4, 4, 4, 4);
    G->setSpacing(4);

    // Monthly chart.
    auto* ChartBox = new QGroupBox(QStringLiteral("Diagram över energiåtgång för uppvärmning per månad"), Group);
    ChartBox->setObjectName(QStringLiteral("GroupBoxDiagram"));
    auto* CL = new QVBoxLayout(ChartBox);
    CL->setContentsMargins(2, 2, 2, 2);
    FChart = new QChart;
    FChart->setObjectName(QStringLiteral("ChartMonths"));
    FChart->legend()->hide();
    FChart->setTitle(QString());
    FChart->setBackgroundRoundness(0);
    FChart->setMargins(QMargins(4, 4, 4, 4));
    FChart->setBackgroundBrush(palette().base());
    // The series is created empty. No bar sets are added here.
    FSeries = new QBarSeries(FChart);
    FSeries->setName(QStringLiteral("MonthlyHeatUsage"));
    FSeries->setObjectName(QStringLiteral("Series1"));
    FSeries->setBarWidth(0.7);
    FChart->addSeries(FSeries);
    FAxisX = new QBarCategoryAxis(FChart);
    FAxisX->setTitleText(QStringLiteral("Månad"));
    FAxisX->setGridLineVisible(false);
    QFont AxisFont = font();
    // The axis labels are 85 % of the widget font, for example 7.65 pt for a 9 pt font.
    AxisFont.setPointSizeF(AxisFont.pointSizeF() * 0.85);
    FAxisX->setLabelsFont(AxisFont);
    FAxisY = new QValueAxis(FChart);
    FAxisY->setTitleText(QStringLiteral("kWh"));
    // The kWh axis shows whole numbers.
    FAxisY->setLabelFormat(QStringLiteral("%.0f"));
    FAxisY->setLabelsFont(AxisFont);
    FChart->addAxis(FAxisX, Qt::AlignBottom);
    FChart->addAxis(FAxisY, Qt::AlignLeft);
    // The axes are attached only after addAxis, because an axis must belong to the chart before a
    // series can use it.
    FSeries->attachAxis(FAxisX);
    FSeries->attachAxis(FAxisY);
    auto* View = new QChartView(FChart, ChartBox);
    View->setObjectName(QStringLiteral("DBChartMonths"));
    View->setRenderHint(QPainter::Antialiasing);
    // Dragging in the chart does not zoom it.
    View->setRubberBand(QChartView::NoRubberBand);
    // High enough for the axis to keep its labels.
    View->setMinimumSize(260, 190);
    CL->addWidget(View);
    G->addWidget(ChartBox, 0, 0);

    // Key values.
    auto* Keys = new QGroupBox(QStringLiteral("Nyckeltal"), Group);
    Keys->setObjectName(QStringLiteral("GroupBoxKeyNumbers"));
    auto* KG = new QGridLayout(Keys);
    // One key value row. A null Label leaves the caption cell empty, and a nullopt Format passes
    // no format of its own to MakeResult.
    struct TKey {
        const char* Label;
        const char* Caption;
        const char* Field;
        const char* UnitName;
        const char* Unit;
        std::optional<TDisplayFormat> Format;
    };
    // The last row has no caption. Its value sits under the kWh per m² row with only its unit, so
    // it reads as the same quantity per envelope area.
    const TKey KeyRows[] = {
        {"LabelCapacity", "Värmekapacitet", "CAPACITY", "LabelUnitCapacity", "kJ/C", std::nullopt},
        {"LabelUValue", "Genomsnittligt U-värde ", "UVALUE", "LabelUnitUValue", "W/m²*C", std::nullopt},
        {"LabelSurface", "Omslutningsarea", "SURFACEAREA", nullptr, "m²", TDisplayFormat::UpToN(1)},
        {"LabelArea", "Area", "AREA", nullptr, "m²", std::nullopt},
        {"LabelTimeConstant", "Tidskonstant", "TIMECONST", nullptr, "h", TDisplayFormat::UpToN(1)},
        {"LabelTemperature", "Innetemperatur", "TEMPERATURE", "LabelUnitResultTemperature", "C", std::nullopt},
        {"LabelKWhPerArea", "Årlig energiåtgång/m2", "HEATINGPERM2", "LabelkWhArea", "kWh/m² bruksarea",
         TDisplayFormat::UpToN(1)},
        {nullptr, "", "HEATINGPERSURFACE", "LabelkWhSurface", "kWh/m² omslutningsarea", TDisplayFormat::UpToN(1)},
    };
    int R = 0;
    for (const TKey& K : KeyRows) {
        if (K.Label != nullptr) {
            KG->addWidget(MakeLabel(Keys, K.Label, QString::fromUtf8(K.Caption)), R, 0);
        }
        // A read-only view of the building field, bound to the buildings source.
        auto* V = MakeResult(Keys, B, K.Field, K.Format);
        KG->addWidget(V, R, 1);
        auto* U = new QLabel(QString::fromUtf8(K.Unit), Keys);
        if (K.UnitName != nullptr) {
            U->setObjectName(QString::fromLatin1(K.UnitName));
        }
        KG->addWidget(U, R, 2);
        ++R;
        // After the U-value a note row spanning columns 1 and 2 is inserted, and R moves on twice.
        // UVALUE is row 1, the note row 2 and SURFACEAREA row 3.
        if (QString::fromLatin1(K.Field) == QLatin1String("UVALUE")) {
            // The mean U-value is the envelope's Um: without thermal
            // bridges, which have no input.
            auto* Note = MakeLabel(Keys, "LabelUValueNote", QStringLiteral("Um, exkl. köldbryggor"));
            // The note takes the placeholder colour, so it reads as a remark on the value above.
            QPalette NP = Note->palette();
            NP.setColor(QPalette::WindowText, NP.color(QPalette::PlaceholderText));
            Note->setPalette(NP);
            KG->addWidget(Note, R, 1, 1, 2);
            ++R;
        }
    }
    // The row after the last takes the spare height, keeping the values at the top of the box.
    KG->setRowStretch(R, 1);
    KG->setContentsMargins(6, 4, 4, 4);
    KG->setHorizontalSpacing(6);
    KG->setColumnStretch(3, 1);
    G->addWidget(Keys, 0, 1);

    // Monthly balance.
    auto* TableBox = new QGroupBox(QStringLiteral("Månatlig energibalans"), Group);
    TableBox->setObjectName(QStringLiteral("GroupBoxTable"));
    auto* TL = new QVBoxLayout(TableBox);
    auto* Months = new TDBGrid(Source("DataSourceMonths"), TableBox);
    Months->setObjectName(QStringLiteral("DBGridMonths"));
    const QString KWh = QStringLiteral("kWh");
    // Eight columns, MONTH through HEATUSAGE. Columns 1 to 3 are losses and 4 to 5 gains, which
    // the span header below relies on.
    Months->Model().SetColumns({
        {"MONTH", QStringLiteral("Mån."), std::nullopt, {}, QStringLiteral("Månad")},
        {"RADLOSS", QStringLiteral("Trans."), TDisplayFormat::Fixed0(), {}, QStringLiteral("Transmissionsförluster"),
         KWh},
        {"VENTLOSSLEAK", QStringLiteral("Läck."), TDisplayFormat::Fixed0(), {}, QStringLiteral("Läckageförluster"),
         KWh},
        {"VENTLOSSVENT", QStringLiteral("Vent."), TDisplayFormat::Fixed0(), {},
         QStringLiteral("Ventilationsförluster"), KWh},
        {"SOLGAIN", QStringLiteral("Sol"), TDisplayFormat::Fixed0(), {}, QStringLiteral("Solvärme"), KWh},
        {"INTGAIN", QStringLiteral("Int."), std::nullopt, {}, QStringLiteral("Internvärme"), KWh},
        {"UTILFACTOR", QStringLiteral("NG %"), std::nullopt, {}, QStringLiteral("Nyttjandegrad för tillskotten")},
        {"HEATUSAGE", QStringLiteral("Energi"), std::nullopt, {}, QStringLiteral("Energiåtgång för uppvärmning"),
         KWh},
    });
    FMonthsGrid = Months;
    // The months by name, as the report's table has them.
    Months->Model().SetCellText(0, [this](const TDataset& D, int Row) -> std::optional<QString> {
        const TField* F = const_cast<TDataset&>(D).FindField("MONTH");
        if (F == nullptr) {
            return std::nullopt;
        }
        const TValue& V = D.RowValue(Row, F->Index());
        const auto* M = std::get_if<int64_t>(&V);
        if (M == nullptr || *M < 1 || *M > 12) {
            return std::nullopt;
        }
        return FTexts.value(ltMonth1 + static_cast<int>(*M) - 1);
    });
    // Under the months the year, as the building's row holds it.
    Months->Model().SetTotalRow([this](int Column) -> std::optional<QString> {
        static const char* const YearColumn[] = {nullptr,      "RADLOSS", "VENTLOSSLEAK", "VENTLOSSVENT",
                                                 "SOLARGAIN",  "INTGAIN", "UTILFACTOR",   "HEATUSAGE"};
        if (Column == 0) {
            return FTexts.value(ltTotal);
        }
        // The range check keeps Column within YearColumn. With no data, an empty table or a null
        // field the cell gets no text.
        if (FData == nullptr || Column < 1 || Column > 7) {
            return std::nullopt;
        }
        TDataset& B = FData->TableBuildings();
        if (!B.Active() || B.IsEmpty()) {
            return std::nullopt;
        }
        const TField* F = B.FindField(YearColumn[Column]);
        if (F == nullptr || F->IsNull()) {
            return std::nullopt;
        }
        // Formatted with the Buildings column's own format plus digit grouping.
        return FormatValue(F->Value(), ColumnFormat("Buildings", YearColumn[Column]).WithGrouping());
    });
    Months->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    Months->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Each column is at least as wide as "00000" plus 8 px. Beyond that the columns stretch to
    // fill the width.
    Months->horizontalHeader()->setMinimumSectionSize(Months->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 8);
    // A table of results: nothing to choose in it; narrow, it scrolls
    // sideways. It takes the focus for Ctrl+C.
    Months->SetShowsCurrentRow(false);
    // The table keeps at least five rows' height when the window is small.
    Months->setMinimumHeight(Months->verticalHeader()->defaultSectionSize() * 5);
    // A header above the table with spans over columns 1 to 3 (losses) and columns 4 to 5 (gains).
    auto* Spans = new TColumnSpanHeader(Months, TableBox);
    Spans->AddSpan(1, 3, "LabelMonthlyLoss", QStringLiteral("Förluster kWh"));
    Spans->AddSpan(4, 5, "LabelMonthlyGain", QStringLiteral("Tillskott kWh"));
    TL->addWidget(Spans);
    TL->addWidget(Months, 1);
    G->addWidget(TableBox, 2, 0);
    KG->setVerticalSpacing(2);

    // Yearly balance.
    auto* Year = new QGroupBox(QStringLiteral("Årlig energibalans"), Group);
    Year->setObjectName(QStringLiteral("GroupBoxYearlyResult"));
    auto* YG = new QGridLayout(Year);
    // One row of the year's balance. A null Field makes a heading across all three columns, and
    // Bold marks the final heating row.
    struct TYear {
        const char* Label;
        const char* Caption;
        const char* Field; // nullptr: a heading
        const char* Unit;
        bool Bold;
    };
    const TYear YearRows[] = {
        {"LabelYearlyLoss", "Avgiven energi", nullptr, nullptr, false},
        {"LabelTransmission", "Transmission", "RADLOSS", "kWh", false},
        {"LabelLeakLoss", "Läckage", "VENTLOSSLEAK", "kWh", false},
        {"LabelVentLoss", "Ventilation", "VENTLOSSVENT", "kWh", false},
        {"LabelYearlyGain", "Tillförd energi ", nullptr, nullptr, false},
        {"LabelSunGain", "Solenergi", "SOLARGAIN", "kWh", false},
        {"LabelIntGain", "Int. tillskott", "INTGAIN", "kWh", false},
        {"LabelUtilFactor", "Nyttjandegrad", "UTILFACTOR", "%", false},
        {"LabelUtilized", "Nyttjad", "USEDHEATGAIN", "kWh", false},
        {"LabelHeating", "Uppvärmning", "HEATUSAGE", "kWh", true},
    };
    R = 0;
    for (const TYear& Y : YearRows) {
        if (Y.Field == nullptr) {
            YG->addWidget(MakeHeading(Year, Y.Label, QString::fromUtf8(Y.Caption)), R, 0, 1, 3);
        } else {
            auto* Cap = MakeLabel(Year, Y.Label, QString::fromUtf8(Y.Caption));
            // Indented so the entries read as sitting under their heading.
            Cap->setIndent(12);
            // The utilization factor gets at most one decimal; every other value is a whole
            // number.
            auto* V = MakeResult(Year, B, Y.Field,
                                 QString::fromLatin1(Y.Field) == QLatin1String("UTILFACTOR") ? TDisplayFormat::UpToN(1)
                                                                                              : TDisplayFormat::Fixed0());
            // The heating row's caption and value are both made bold.
            if (Y.Bold) {
                QFont F = Cap->font();
                F.setBold(true);
                Cap->setFont(F);
                V->setFont(F);
            }
            YG->addWidget(Cap, R, 0);
            YG->addWidget(V, R, 1);
            YG->addWidget(new QLabel(QString::fromUtf8(Y.Unit), Year), R, 2);
        }
        ++R;
    }
    YG->setRowStretch(R, 1);
    YG->setContentsMargins(8, 6, 8, 6);
    YG->setColumnStretch(3, 1);
    YG->setVerticalSpacing(2);
    G->addWidget(Year, 2, 1);

    // Where the heat goes: the year's balance by part, chart and table.
    auto* PartsBox = new QGroupBox(QStringLiteral("Värmebalans per byggnadsdel"), Group);
    PartsBox->setObjectName(QStringLiteral("GroupBoxBalanceParts"));
    PartsBox->setProperty(bvhelp::kContextProperty, bvhelp::BalanceParts);
    auto* PL = new QVBoxLayout(PartsBox);
    PL->setContentsMargins(4, 4, 4, 4);
    // TBalanceView supplies its own chart and table. Clicking a part in either one goes to
    // ShowPart through PartActivated.
    FBalance = new TBalanceView(PartsBox);
    SetHint(FBalance->Chart(), QStringLiteral("Värmebalans per byggnadsdel|Klicka på en del för att se var den "
                                              "matas in"));
    SetHint(FBalance->Table(), QStringLiteral("Värmebalans per byggnadsdel|Dubbelklicka på en rad för att se var "
                                              "delen matas in; Ctrl+C kopierar tabellen"));
    connect(FBalance, &TBalanceView::PartActivated, this, &TFormMain::ShowPart);
    PL->addWidget(FBalance);
    // Between the year's overview and the monthly details.
    G->addWidget(PartsBox, 1, 0, 1, 2);
    G->setColumnStretch(0, 1);
    // Column 1, with the key values and the year's balance, keeps its natural width. Column 0
    // takes all extra width.
    G->setColumnStretch(1, 0);
    // Extra height is split 2 : 3 : 2, so the balance by part gets the largest share.
    G->setRowStretch(0, 2);
    G->setRowStretch(1, 3);
    G->setRowStretch(2, 2);
    // Inputs that are probably wrong, above the results they spoil; shown
    // only when there are any.
    FWarnings = new TWarningPanel(Page);
    Outer->addWidget(FWarnings);
    Outer->addWidget(Group, 1);
    return Page;
}
