/*
 * Edits the LayersPreDef material table on a connection of the manager's own, through a grid and
 * an editing panel that share one data source. Edits are held until PostClick checks every column
 * with Refusal and posts the row. Every command that leaves the current row (insert, refresh,
 * export, import, close and moving to another grid row) calls PostClick first, and stops when it
 * returns false. The export dialog and the import question are created once and reused; the import
 * question is the dialog the importer asks whether a material that already exists may be
 * overwritten.
 */
#include "ui/materials/UnitMaterialManager.h"

#include "db/Database.h"
#include "db/Dataset.h"
#include "ui/Icons.h"
#include "ui/MessageBox.h"
#include "ui/TextList.h"
#include "ui/UnitMainLayout.h"
#include "ui/bind/DBControls.h"
#include "ui/bind/DBTableModel.h"
#include "ui/bind/DataSource.h"
#include "ui/materials/UnitExportMaterial.h"
#include "ui/help/HelpContexts.h"

#include <QAction>
#include <QGridLayout>
#include <QHeaderView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

using namespace bvui;

namespace {

// PostClick walks this table by index and reads the grid column at the same index for the field's
// title, so the grid columns must be built in this order.
struct TColumn {
    const char* Field;
    const char* Heading;
    const char* Unit = ""; // after the heading, in brackets
};
// Entries 5 to 13 are the truth-valued fields that the constructor's loop shows as yes or no.
// Entry 0 is the name column, which is given a width of its own, so reordering these breaks both.
const TColumn kColumns[] = {
    {"ID", "Namn"},           {"THERMCOND", "Konduktivitet", "W/(m·K)"}, {"SPECCAP", "Kapacitet", "J/(kg·K)"},
    {"DENSITY", "Densitet", "kg/m³"},  {"DEPTH", "Tjocklek", "mm"},   {"OUTERWALL", "Yttervägg"},
    {"INNERWALL", "Innervägg"}, {"ROOF", "Tak"},              {"INNERROOF", "Bjälklag"},
    {"GROUNDFLOOR", "Mellangolv"}, {"GROUNDWALL", "Grundmur"}, {"GROUNDSLAB", "Grundplatta"},
    {"SOIL", "Mark"},         {"LOCKEDDEPTH", "Låst tjocklek"},
};

// The window's own texts, by number in its text list.
enum { txYes, txNo, txPositive, txLockedDepth, txNegativeDepth, txLockedNeedsDepth, txNoName, txDelete, txEnter,
       // The order must match the strings given to the text list in the constructor, since each
       // name is used as an index into that list (txYes is 0, txNo is 1, and so on).
       txRefused, txNotStored, txFilter, txNewMaterial };

// Truth values show as yes or no in the grid: true, false or unknown.
std::optional<bool> Truth(const TDataset& D, int Row, int FieldIndex) {
    // Text is judged by TextIsTrue and an integer is true when it is nonzero. Any other kind of
    // value gives unknown, and the cell then gets no text from the callback.
    const TValue& V = D.RowValue(Row, FieldIndex);
    if (const auto* S = std::get_if<std::string>(&V)) {
        return TextIsTrue(*S);
    }
    if (const auto* I = std::get_if<int64_t>(&V)) {
        return *I != 0;
    }
    return std::nullopt;
}

// Callers must test Ok and not the result. For example, an int64_t 3 gives 3.0 with Ok true, while
// a string "3" gives 0 with Ok false.
double Number(const TValue& V, bool* Ok) {
    *Ok = true;
    if (const auto* D = std::get_if<double>(&V)) {
        return *D;
    }
    if (const auto* I = std::get_if<int64_t>(&V)) {
        return static_cast<double>(*I);
    }
    *Ok = false;
    return 0;
}

} // namespace

TFormMaterialManager::TFormMaterialManager(const std::string& Path, QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("FormMaterialManager"));
    setProperty(bvhelp::kContextProperty, bvhelp::MaterialManager);
    setWindowTitle(QStringLiteral("Materialhanterare"));
    setModal(true);
    setSizeGripEnabled(true);
    FTexts = new TTextList(this, {QStringLiteral("Ja"), QStringLiteral("Nej"),
                                  QStringLiteral("värdet måste vara större än noll"),
                                  QStringLiteral("en låst tjocklek måste vara större än noll"),
                                  QStringLiteral("tjockleken får inte vara negativ"),
                                  QStringLiteral("ett material med låst tjocklek måste ha en tjocklek större än noll"),
                                  QStringLiteral("materialet måste ha ett namn"),
                                  QStringLiteral("Vill du ta bort materialet \"%1\" ur arkivet?"),
                                  QStringLiteral("Materialet kan inte sparas: ange %1."),
                                  QStringLiteral("Materialet kan inte sparas: %1 – %2."),
                                  QStringLiteral("Materialet kan inte sparas: %1"),
                                  QStringLiteral("Braskvalla Material File (*.bmf *.BMF)"),
                                  QStringLiteral("Nytt material")});
    // The table is opened before the data source is bound to it.
    FDb = TDatabase::Open(Path);
    FTable = std::make_unique<TDataset>(*FDb, "LayersPreDef");
    FTable->Open();
    FSource = new TDataSource(*FTable, this);
    // Edits are not posted by the source itself. PostClick does this after checking every field.
    FSource->SetAutoPost(false);
    // Refusal serves both as the source's validator and as PostClick's per-field check. An empty
    // text means the value is accepted.
    FSource->SetValidator([this](const std::string& Field, const TValue& V) { return Refusal(Field, V); });

    // The navigator and the file commands.
    auto* Bar = new QToolBar(this);
    Bar->setObjectName(QStringLiteral("DBNavigator1"));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Post has no member pointer here because PostClick returns bool and does not fit the void()
    // type of Handler. It is connected through a lambda instead.
    const struct {
        const char* Name;
        const char* Caption;
        const char* Tip;
        void (TFormMaterialManager::*Handler)();
    } Commands[] = {
        {"ActionInsert", "Nytt", "Lägger till ett nytt material", &TFormMaterialManager::InsertClick},
        {"ActionDelete", "Ta bort", "Tar bort det markerade materialet", &TFormMaterialManager::DeleteClick},
        {"ActionPost", "Spara", "Sparar ändringarna i materialet", nullptr},
        {"ActionCancel", "Ångra", "Ångrar ändringarna i materialet", &TFormMaterialManager::CancelClick},
        {"ActionRefresh", "Uppdatera", "Läser materialen på nytt", &TFormMaterialManager::RefreshClick},
    };
    for (const auto& C : Commands) {
        QAction* A = Bar->addAction(QString::fromUtf8(C.Caption));
        // UpdateActions finds the Post and Cancel actions by these object names.
        A->setObjectName(QString::fromLatin1(C.Name));
        A->setToolTip(QString::fromUtf8(C.Tip));
        if (C.Handler != nullptr) {
            connect(A, &QAction::triggered, this, C.Handler);
        } else {
            connect(A, &QAction::triggered, this, [this] { PostClick(); });
        }
    }
    Bar->addSeparator();
    QAction* Export = Bar->addAction(QStringLiteral("Exportera"));
    Export->setObjectName(QStringLiteral("ButtonExport"));
    Export->setToolTip(QStringLiteral("Skriver valda material till en materialfil"));
    connect(Export, &QAction::triggered, this, &TFormMaterialManager::ExportClick);
    QAction* Import = Bar->addAction(QStringLiteral("Importera"));
    Import->setObjectName(QStringLiteral("ButtonImport"));
    Import->setToolTip(QStringLiteral("Läser material från en materialfil"));
    connect(Import, &QAction::triggered, this, &TFormMaterialManager::ImportClick);

    FGrid = new TDBGrid(*FSource, this);
    FGrid->setObjectName(QStringLiteral("DBGridMaterials"));
    std::vector<TDBTableModel::TColumn> Cols;
    for (const TColumn& C : kColumns) {
        // The columns are pushed in kColumns order, which PostClick relies on when it reads titles
        // by index.
        Cols.push_back({C.Field, QString::fromUtf8(C.Heading), std::nullopt, {}, {}, QString::fromUtf8(C.Unit)});
    }
    FGrid->SetColumns(std::move(Cols));
    // A row being edited is checked before the user moves to another one.
    FGrid->SetCanLeaveRow([this] { return PostClick(); });
    // The names are long: the name column gets room of its own, and the
    // grid scrolls sideways when the window is narrow.
    FGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
    // Gives the name column the width of 34 "x" characters in the grid's font.
    FGrid->horizontalHeader()->resizeSection(0, FGrid->fontMetrics().horizontalAdvance(QStringLiteral("x")) * 34);
    // Columns 5 to 13 (OUTERWALL to LOCKEDDEPTH) show yes or no. The field is looked up by name on
    // each call, and a field that is not found gives no text.
    for (int C = 5; C < 14; ++C) {
        FGrid->Model().SetCellText(C, [this, C](const TDataset& D, int Row) -> std::optional<QString> {
            const TField* F = const_cast<TDataset&>(D).FindField(kColumns[C].Field);
            const std::optional<bool> B = F != nullptr ? Truth(D, Row, F->Index()) : std::nullopt;
            if (!B) {
                return std::nullopt;
            }
            return (*FTexts)[*B ? txYes : txNo];
        });
    }

    // The editing panel of the current row.
    auto* Panel = new QGroupBox(QStringLiteral("Material"), this);
    Panel->setObjectName(QStringLiteral("GroupBoxMaterial"));
    auto* G = new QGridLayout(Panel);
    const struct {
        const char* Field;
        const char* Name;
        const char* Caption;
    } Edits[] = {
        {"ID", "DBEditName", "Material"},
        {"THERMCOND", "DBEditThermCond", "Värmekonduktivitet [W/(m*K)]"},
        {"SPECCAP", "DBEditSpecCap", "Kapacitet [J/(kg*K)]"},
        {"DENSITY", "DBEditDensity", "Densitet [kg/m3]"},
        {"DEPTH", "DBEditDepth", "Tjocklek [mm]"},
    };
    // After the loop Row is 5, so the locked-depth box goes on row 5 and the "Används i" box spans
    // rows 0 to 5 in column 2.
    int Row = 0;
    for (const auto& E : Edits) {
        auto* Cap = MakeLabel(Panel, (std::string("Label") + E.Name).c_str(), QString::fromUtf8(E.Caption));
        TDBEdit* Ed = MakeEdit(Panel, *FSource, E.Field, E.Name, Cap);
        Cap->setBuddy(Ed);
        G->addWidget(Cap, Row, 0);
        G->addWidget(Ed, Row, 1);
        // The first entry is the name edit. It is kept so that InsertClick can focus it and select
        // its text.
        if (Row == 0) {
            FName = Ed;
            Ed->setMinimumWidth(Ed->fontMetrics().horizontalAdvance(QStringLiteral("x")) * 36);
        }
        ++Row;
    }
    auto* Used = new QGroupBox(QStringLiteral("Används i"), Panel);
    Used->setObjectName(QStringLiteral("GroupBoxUsedIn"));
    auto* UG = new QGridLayout(Used);
    const struct {
        const char* Field;
        const char* Caption;
    } Flags[] = {{"OUTERWALL", "Y. vägg"},     {"INNERWALL", "I. vägg"},   {"ROOF", "Tak"},
                 {"INNERROOF", "Bjälklag"},    {"GROUNDFLOOR", "Mellangolv"}, {"GROUNDWALL", "Grundvägg"},
                 {"GROUNDSLAB", "Platta"},     {"SOIL", "Mark"}};
    int I = 0;
    for (const auto& F : Flags) {
        auto* Box = new TDBCheckBox(*FSource, F.Field, QString::fromUtf8(F.Caption), Used);
        Box->setObjectName(QStringLiteral("DBCheckBox") + QString::fromLatin1(F.Field));
        UG->addWidget(Box, I / 4, I % 4);
        ++I;
    }
    auto* Locked = new TDBCheckBox(*FSource, "LOCKEDDEPTH", QStringLiteral("Låst tjocklek"), Panel);
    Locked->setObjectName(QStringLiteral("DBCheckBoxLOCKEDDEPTH"));
    G->addWidget(Locked, Row, 1);
    G->addWidget(Used, 0, 2, Row + 1, 1);
    // Column 3 holds nothing. Stretching it keeps the controls packed to the left.
    G->setColumnStretch(3, 1);

    auto* Close = new QPushButton(QStringLiteral("Stäng"), this);
    Close->setObjectName(QStringLiteral("ButtonClose"));
    // accept goes through the overridden done, so closing also checks and posts a pending edit.
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(Close);
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(Bar);
    Main->addWidget(FGrid, 1);
    Main->addWidget(Panel);
    Main->addLayout(Buttons);
    resize(980, 640);

    // The export dialog reads the archive through the manager's own database connection.
    FExport = new TFormExportMaterial(*FDb, this);
    FImport = new TFormMaterialImp(this);
    // Post and Cancel follow the dataset state. The direct call sets them once for the state the
    // table starts in.
    connect(FSource, &TDataSource::StateChanged, this, &TFormMaterialManager::UpdateActions);
    UpdateActions();
}

// Members are destroyed after this body in reverse order of declaration, so the table goes before
// the database it was opened on.
TFormMaterialManager::~TFormMaterialManager() {
    // The widgets bound to the view go before it.
    delete FGrid;
    FGrid = nullptr;
    // Deletes the remaining direct child widgets, including the bound edits and check boxes,
    // before the data source they use.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    delete FSource;
}

// The field name is compared in upper case, so "depth" and "DEPTH" are treated the same. The
// checks for DEPTH and LOCKEDDEPTH read the other field from the current row, not from Value.
QString TFormMaterialManager::Refusal(const std::string& Field, const TValue& V) const {
    const std::string F = UpperCaseText(Field);
    bool IsNumber = false;
    const double D = Number(V, &IsNumber);
    if (F == "THERMCOND" || F == "SPECCAP" || F == "DENSITY") {
        // The condition is written as !(D > 0) so that NaN is refused too. For example, THERMCOND
        // -1 or a text value is refused.
        if (!IsNumber || !(D > 0)) {
            return (*FTexts)[txPositive];
        }
    }
    if (F == "DEPTH") {
        // Locked is false when the table has no LOCKEDDEPTH field or no rows, so FieldByName is
        // never reached in those cases.
        const bool Locked = FTable->FindField("LOCKEDDEPTH") != nullptr && !FTable->IsEmpty() &&
                            FTable->FieldByName("LOCKEDDEPTH").AsBoolean();
        // With the lock on, a depth of 0 or -2 gives txLockedDepth. With the lock off, -2 gives
        // txNegativeDepth and 0 is accepted.
        if (!IsNumber || D < 0 || (D == 0 && Locked)) {
            return (*FTexts)[Locked ? txLockedDepth : txNegativeDepth];
        }
    }
    // Only a nonzero numeric value, that is a lock being set, needs a positive depth already in
    // the row.
    if (F == "LOCKEDDEPTH" && IsNumber && D != 0) {
        const TField& Depth = FTable->FieldByName("DEPTH");
        if (Depth.IsNull() || Depth.AsFloat() <= 0) {
            return (*FTexts)[txLockedNeedsDepth];
        }
    }
    if (F == "ID") {
        // A name must be text with at least one character that is not white space.
        if (const auto* S = std::get_if<std::string>(&V); S == nullptr || QString::fromStdString(*S).trimmed().isEmpty()) {
            return (*FTexts)[txNoName];
        }
    }
    return {};
}

void TFormMaterialManager::UpdateActions() {
    // An edit or insert is pending in every state other than Browse.
    const bool Editing = FTable->State() != TDatasetState::Browse;
    findChild<QAction*>(QStringLiteral("ActionPost"))->setEnabled(Editing);
    findChild<QAction*>(QStringLiteral("ActionCancel"))->setEnabled(Editing);
}

void TFormMaterialManager::InsertClick() {
    CommitFocusedInput();
    // If the pending edit is refused, no new row is added.
    if (!PostClick()) {
        return;
    }
    FTable->Append();
    FTable->FieldByName("ID").SetString((*FTexts)[txNewMaterial].toStdString());
    // The new row is marked as used in every construction except soil.
    for (const char* Flag : {"OUTERWALL", "INNERWALL", "ROOF", "INNERROOF", "GROUNDFLOOR", "GROUNDWALL", "GROUNDSLAB"}) {
        FTable->FieldByName(Flag).SetBoolean(true);
    }
    FTable->FieldByName("SOIL").SetBoolean(false);
    FTable->FieldByName("LOCKEDDEPTH").SetBoolean(false);
    // The numbers have no defaults: the user enters them.
    for (const char* Number : {"THERMCOND", "SPECCAP", "DENSITY", "DEPTH"}) {
        // The numbers are left null so that PostClick refuses the row until each one has been
        // entered.
        FTable->FieldByName(Number).SetNull();
    }
    FName->setFocus();
    FName->selectAll();
}

void TFormMaterialManager::DeleteClick() {
    // An insert that has not been posted is dropped without asking.
    if (FTable->State() == TDatasetState::Insert) {
        FTable->Cancel();
        return;
    }
    if (FTable->IsEmpty()) {
        return;
    }
    const QString Name = QString::fromStdString(FTable->FieldByName("ID").AsString());
    if (TMessageBox::Ask(this, (*FTexts)[txDelete].arg(Name),
                         TMessageBox::Warning) == TMessageBox::Yes) {
        // Discards any pending changes to the row before it is deleted.
        FTable->Cancel();
        FTable->Delete();
    }
}

bool TFormMaterialManager::PostClick() {
    // Moves the value still in the focused editor into its field, so the checks below see it.
    CommitFocusedInput();
    if (FTable->State() == TDatasetState::Browse) {
        return true;
    }
    // The first null or refused field stops the post with a message that names it. For example, a
    // null DEPTH gives txEnter with the DEPTH column's title in lower case. Fields are checked in
    // kColumns order, so ID is reported before the numbers.
    for (size_t I = 0; I < std::size(kColumns); ++I) {
        const TColumn& C = kColumns[I];
        // The field as the grid's column names it, in the current language.
        const QString Heading = FGrid->Model().Columns()[I].Title;
        const TField& F = FTable->FieldByName(C.Field);
        if (F.IsNull()) {
            TMessageBox::Inform(this, (*FTexts)[txEnter].arg(Heading.toLower()));
            return false;
        }
        const QString Why = Refusal(C.Field, F.Value());
        if (!Why.isEmpty()) {
            TMessageBox::Inform(this, (*FTexts)[txRefused].arg(Heading, Why));
            return false;
        }
    }
    // Only exceptions derived from std::exception are reported here. After a failure the row stays
    // in its edit state.
    try {
        FTable->Post();
    } catch (const std::exception& E) {
        TMessageBox::Inform(this, (*FTexts)[txNotStored].arg(QString::fromUtf8(E.what())));
        return false;
    }
    return true;
}

void TFormMaterialManager::CancelClick() {
    if (FTable->State() != TDatasetState::Browse) {
        FTable->Cancel();
    }
}

void TFormMaterialManager::RefreshClick() {
    if (PostClick()) {
        // Refreshes only after a successful post, so the refresh cannot run over a pending edit.
        FTable->Refresh();
    }
}

void TFormMaterialManager::ExportClick() {
    if (PostClick()) {
        // The pending row is posted first, because the export dialog reads the archive through its
        // own query.
        TMessageBox::RunDialog(*FExport);
    }
}

void TFormMaterialManager::ImportClick() {
    if (!PostClick()) {
        return;
    }
    const std::optional<QString> Path =
        TMessageBox::AskOpenFile(this, (*FTexts)[txFilter], QStringLiteral("bmf"));
    // No path means the file box was cancelled, and nothing is imported.
    if (!Path) {
        return;
    }
    // The import question answers the importer's overwrite and warning calls. The refresh that
    // follows shows the imported rows.
    ImportMaterialFile(*FDb, Path->toStdString(), *FImport);
    FTable->Refresh();
}

void TFormMaterialManager::done(int Result) {
    // A pending edit is posted on closing; one that cannot be posted keeps
    // the window open.
    if (!PostClick()) {
        return;
    }
    QDialog::done(Result);
}

// ------------------------------------------------------------------ the question

TFormMaterialImp::TFormMaterialImp(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("FormMaterialImp"));
    setProperty(bvhelp::kContextProperty, bvhelp::MaterialImport);
    setWindowTitle(QStringLiteral("Importera material"));
    setModal(true);
    // The list holds one text, the prompt of the rename box, read as index 0.
    FTexts = new TTextList(this, {QStringLiteral("Namn")});
    auto* L1 = MakeLabel(this, "Label1", QStringLiteral("Följande material existerar redan."));
    FName = MakeLabel(this, "LabelMaterial", QString());
    QFont Bold = FName->font();
    Bold.setBold(true);
    FName->setFont(Bold);
    auto* L2 = MakeLabel(this, "Label2", QStringLiteral("Vill du skriva över materialet?"));
    const struct {
        const char* Name;
        const char* Caption;
        TImportAnswer Answer;
    } Buttons[] = {
        {"ButtonYes", "Yes", TImportAnswer::Yes},       {"ButtonYesAll", "Yes to all", TImportAnswer::YesToAll},
        {"ButtonNo", "No", TImportAnswer::No},          {"ButtonNoAll", "No to all", TImportAnswer::NoToAll},
        {"ButtonRename", "Rename", TImportAnswer::Rename}, {"ButtonCancel", "Cancel", TImportAnswer::Cancel},
    };
    auto* Row = new QHBoxLayout;
    for (const auto& B : Buttons) {
        auto* Btn = new QPushButton(QString::fromUtf8(B.Caption), this);
        Btn->setObjectName(QString::fromLatin1(B.Name));
        // No button becomes the default when it takes focus, so the Enter key does not pick an
        // answer by itself.
        Btn->setAutoDefault(false);
        const TImportAnswer A = B.Answer;
        // Each lambda holds its own copy of its button's answer.
        connect(Btn, &QPushButton::clicked, this, [this, A] { Answer(A); });
        Row->addWidget(Btn);
    }
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(L1);
    Main->addWidget(FName);
    Main->addWidget(L2);
    Main->addSpacing(8);
    Main->addLayout(Row);
}

// The incoming name is kept for the rename box. The reply is reset before the modal run, so
// closing without a button returns the reset reply.
TImportReply TFormMaterialImp::AskOverwrite(const TMaterial& Incoming) {
    FIncoming = Incoming.PMaterialID;
    FName->setText(QString::fromStdString(FIncoming));
    FReply = {};
    TMessageBox::RunDialog(*this);
    return FReply;
}

void TFormMaterialImp::Warning(const std::string& Text) {
    // Shown over the parent window rather than over the question.
    TMessageBox::Inform(parentWidget(), QString::fromStdString(Text), TMessageBox::Warning);
}

void TFormMaterialImp::Answer(TImportAnswer A) {
    // Rename asks for a new name, filled in with the incoming one. The name is stored trimmed, and
    // a cancelled or blank name keeps the question open.
    if (A == TImportAnswer::Rename) {
        const std::optional<QString> Name = TMessageBox::AskText(this, (*FTexts)[0], QString::fromStdString(FIncoming));
        // Cancel in the rename box goes back to the question.
        if (!Name || Name->trimmed().isEmpty()) {
            return;
        }
        FReply.NewName = Name->trimmed().toStdString();
    }
    // Any answer other than a cancelled rename is recorded and closes the question, which then
    // returns from AskOverwrite.
    FReply.Answer = A;
    accept();
}
