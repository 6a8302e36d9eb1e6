/*
 * Applies the texts of a language to the program's open windows and its building data module, and
 * reads them back. Each TextTable entry names a window kind, a control's object name and a
 * property; WindowsOf turns the kind into the live windows held in TTranslationTargets, FindTarget
 * finds the control, and SetText or TargetText writes or reads that property according to the
 * control's Qt type. SetLanguage walks the table in number order and then sets the fixed texts,
 * while CurrentTexts captures the wording now shown, by number. TFormLanguage lists the language
 * files under the data folder and applies either the remembered choice or the installed Swedish
 * one. A chosen language is remembered by writing it to language.llf. SetTargets needs to run
 * before Start, because it captures the built-in texts that SetLanguage uses to fill out a shorter
 * file.
 */
#include "i18n/UnitTranslate.h"

#include "data/UnitBuildingData.h"
#include "db/FileIO.h"
#include "ui/MessageBox.h"
#include "ui/UnitAbout.h"
#include "ui/UnitArchiveSelect.h"
#include "ui/UnitCompare.h"
#include "ui/UnitDoorEdit.h"
#include "ui/UnitFileHandler.h"
#include "ui/UnitMain.h"
#include "ui/UnitMainLayout.h"
#include "ui/UnitOuterWallEdit.h"
#include "ui/UnitWindowEdit.h"
#include "ui/TextList.h"
#include "ui/help/HelpContexts.h"
#include "ui/bind/DBTableModel.h"
#include "ui/exchange/UnitExport.h"
#include "ui/exchange/UnitImport.h"

#include <QAbstractAxis>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <map>

namespace bvi18n {

namespace {

using P = TTextProperty;

// The texts that were the same in every language; a language that has its
// own (from kFixedTextBase on) replaces them.
const char* const kDirectionNames[kDirectionCount] = {"Norr", "Söder", "Väster", "Öster", "Horisontell"};
// Fixed texts at offsets 0, 1 and 2 fall back to these. The hint keeps the whole-hint form
// "short|long" that a Hint entry uses.
const char* const kWindExposure = "Vindexponering";
const char* const kWindExposureHint = "Vindexponering|Exponering för vind i procent";
const char* const kOverwrite = "Vill du skriva över?";

// A tool tip of an action with a shortcut names the keys after the text.
QString ShortcutSuffix(const QAction* A) {
    // An action without a shortcut gets no suffix. NativeText writes the keys the way the platform
    // shows them, for example " (Ctrl+S)".
    return A->shortcut().isEmpty() ? QString()
                                   : QStringLiteral(" (%1)").arg(A->shortcut().toString(QKeySequence::NativeText));
}

// Splits a hint between the tool tip (the short part) and the status tip (the long part). An
// action's tool tip also gets the shortcut suffix. An object that is neither an action nor a
// widget is left as it is.
void SetHintParts(QObject* T, const QString& Short, const QString& Long) {
    if (auto* A = qobject_cast<QAction*>(T)) {
        A->setToolTip(Short + ShortcutSuffix(A));
        A->setStatusTip(Long);
    } else if (auto* W = qobject_cast<QWidget*>(T)) {
        W->setToolTip(Short);
        W->setStatusTip(Long);
    }
}

// Undoes SetHintParts for an action. The suffix is chopped only when the tool tip still ends with
// it, so a tool tip set elsewhere without the suffix is returned whole.
QString ShortHint(const QObject* T) {
    if (const auto* A = qobject_cast<const QAction*>(T)) {
        QString Tip = A->toolTip();
        const QString Suffix = ShortcutSuffix(A);
        if (!Suffix.isEmpty() && Tip.endsWith(Suffix)) {
            Tip.chop(Suffix.size());
        }
        return Tip;
    }
    const auto* W = qobject_cast<const QWidget*>(T);
    return W != nullptr ? W->toolTip() : QString();
}

// The long part is stored unchanged, so it reads back directly as the status tip.
QString LongHint(const QObject* T) {
    if (const auto* A = qobject_cast<const QAction*>(T)) {
        return A->statusTip();
    }
    const auto* W = qobject_cast<const QWidget*>(T);
    return W != nullptr ? W->statusTip() : QString();
}

// The tab of a page: W itself or the page scrolling in a tab.
std::pair<QTabWidget*, int> TabOf(QWidget* W) {
    // A page placed in a QScrollArea sits in the area's viewport, so the tab holds the scroll area
    // rather than W. The S->widget() == W check keeps other children of a scroll area from
    // counting as its page.
    QWidget* Page = W;
    QWidget* Viewport = W->parentWidget();
    if (auto* S = qobject_cast<QScrollArea*>(Viewport != nullptr ? Viewport->parentWidget() : nullptr);
        S != nullptr && S->widget() == W) {
        Page = S;
    }
    // QTabWidget keeps its pages in an internal stacked widget, so the tab widget is the page's
    // grandparent.
    QWidget* Stack = Page->parentWidget();
    auto* Tabs = qobject_cast<QTabWidget*>(Stack != nullptr ? Stack->parentWidget() : nullptr);
    // indexOf gives -1 for a widget that is not one of the tab widget's pages. In that case the
    // returned tab widget is null, so callers only need to test the pointer.
    const int I = Tabs != nullptr ? Tabs->indexOf(Page) : -1;
    return {I >= 0 ? Tabs : nullptr, I};
}

// Tests the Qt types in a fixed order, with the specific widget classes ahead of the generic
// QWidget case. A plain widget counts only when it is a tab page. False means the text went
// nowhere.
bool SetCaption(QObject* T, const QString& Text) {
    if (auto* A = qobject_cast<QAction*>(T)) {
        A->setText(Text);
    } else if (auto* M = qobject_cast<QMenu*>(T)) {
        M->setTitle(Text);
    } else if (auto* L = qobject_cast<QLabel*>(T)) {
        L->setText(Text);
    } else if (auto* B = qobject_cast<QAbstractButton*>(T)) {
        B->setText(Text);
    } else if (auto* G = qobject_cast<QGroupBox*>(T)) {
        G->setTitle(Text);
    } else if (auto* Bar = qobject_cast<QToolBar*>(T)) {
        Bar->setWindowTitle(Text); // the name of its entry in the context menu
    } else if (auto* W = qobject_cast<QWidget*>(T)) {
        const auto [Tabs, I] = TabOf(W);
        if (Tabs == nullptr) {
            return false;
        }
        Tabs->setTabText(I, Text);
    } else {
        return false;
    }
    return true;
}

// Reads back whatever SetCaption writes, testing the types in the same order so each control is
// read where it was written. Returns std::nullopt for a plain widget that is not a tab page.
std::optional<QString> Caption(QObject* T) {
    if (auto* A = qobject_cast<QAction*>(T)) {
        return A->text();
    }
    if (auto* M = qobject_cast<QMenu*>(T)) {
        return M->title();
    }
    if (auto* L = qobject_cast<QLabel*>(T)) {
        return L->text();
    }
    if (auto* B = qobject_cast<QAbstractButton*>(T)) {
        return B->text();
    }
    if (auto* G = qobject_cast<QGroupBox*>(T)) {
        return G->title();
    }
    if (auto* Bar = qobject_cast<QToolBar*>(T)) {
        return Bar->windowTitle();
    }
    if (auto* W = qobject_cast<QWidget*>(T)) {
        const auto [Tabs, I] = TabOf(W);
        if (Tabs != nullptr) {
            return Tabs->tabText(I);
        }
    }
    return std::nullopt;
}

// Treats the chart's first horizontal axis as its bottom axis. Returns null for anything other
// than a chart view that has a chart with such an axis.
QAbstractAxis* BottomAxis(QObject* T) {
    auto* View = qobject_cast<QChartView*>(T);
    if (View == nullptr || View->chart() == nullptr) {
        return nullptr;
    }
    const auto Axes = View->chart()->axes(Qt::Horizontal);
    return Axes.isEmpty() ? nullptr : Axes.first();
}

// The own texts of a control or window: its own, or those of its child
// text list named "Texts" (ui/TextList.h).
ITextList* TextListOf(QObject* T) {
    // dynamic_cast checks for the interface first on the object itself and then on a direct child
    // named "Texts". When there is no such child, findChild's null result casts to null.
    if (auto* L = dynamic_cast<ITextList*>(T)) {
        return L;
    }
    return dynamic_cast<ITextList*>(T->findChild<QObject*>(QStringLiteral("Texts"), Qt::FindDirectChildrenOnly));
}

// The message list of a window; null for windows without one.
QStringList* MessagesOf(QWidget* W) {
    // Each of these window classes keeps its messages in a public Messages field. A window of any
    // other class has none, so a Message entry for it fails.
    if (auto* M = qobject_cast<TFormMain*>(W)) {
        return &M->Messages;
    }
    if (auto* S = qobject_cast<TFormArchiveSelect*>(W)) {
        return &S->Messages;
    }
    if (auto* E = qobject_cast<TFormMemberEdit*>(W)) {
        return &E->Messages;
    }
    if (auto* E = qobject_cast<TFormOuterWallEdit*>(W)) {
        return &E->Messages;
    }
    if (auto* F = qobject_cast<TFormFileHandler*>(W)) {
        return &F->Messages;
    }
    if (auto* I = qobject_cast<TFormImport*>(W)) {
        return &I->Messages;
    }
    return nullptr;
}

// Pads the list with empty strings up to Index, so items can be set in any order. For example, an
// empty list with Index 3 ends as three empty strings followed by the text at position 3.
void SetListItem(QStringList& List, int Index, const QString& Text) {
    while (List.size() <= Index) {
        List << QString();
    }
    List[Index] = Text;
}

// Sets one target; false when the control is missing or of the wrong kind.
bool SetText(QWidget* Window, const TTextEntry& E, const QString& Text, std::map<QObject*, QString>& ShortHints) {
    // A Title entry, or a Message entry, has an empty control name, so FindTarget returns the
    // window itself and the lookup succeeds.
    QObject* T = FindTarget(Window, E);
    if (T == nullptr) {
        return false;
    }
    switch (E.Property) {
    case P::Caption:
        return SetCaption(T, Text);
    case P::Title:
        Window->setWindowTitle(Text);
        return true;
    // A widget's hint goes through bvui::SetHint. An action's hint is split here at the first '|',
    // and a text without one serves as both parts. For example, "Open|Opens a file" gives the
    // short part "Open" and the long part "Opens a file".
    case P::Hint:
        if (auto* W = qobject_cast<QWidget*>(T)) {
            bvui::SetHint(W, Text);
            return true;
        }
        if (qobject_cast<QAction*>(T) != nullptr) {
            const qsizetype Bar = Text.indexOf(QLatin1Char('|'));
            SetHintParts(T, Bar < 0 ? Text : Text.left(Bar), Bar < 0 ? Text : Text.mid(Bar + 1));
            return true;
        }
        return false;
    // The short part is only held in ShortHints until the HintLong entry for the same object
    // arrives. Because the table runs in number order, a HintShort that comes after its HintLong
    // is never shown.
    case P::HintShort:
        ShortHints[T] = Text;
        return true;
    // When no short part is stored, the current short hint is kept, so a file can replace only the
    // long part.
    case P::HintLong: {
        const auto It = ShortHints.find(T);
        SetHintParts(T, It != ShortHints.end() ? It->second : ShortHint(T), Text);
        return true;
    }
    case P::Column:
        // The index is checked against the model's column count. For a grid with fewer columns the
        // entry reports failure and nothing is set.
        if (auto* G = qobject_cast<TDBGrid*>(T); G != nullptr && E.Index < int(G->Model().Columns().size())) {
            // A header has no mnemonic: the caption's "&" is dropped.
            G->Model().SetColumnTitle(E.Index, bvui::WithoutMnemonic(Text));
            return true;
        }
        return false;
    case P::ColumnTip:
        if (auto* G = qobject_cast<TDBGrid*>(T); G != nullptr && E.Index < int(G->Model().Columns().size())) {
            G->Model().SetColumnTip(E.Index, Text);
            return true;
        }
        return false;
    case P::Item:
        if (auto* C = qobject_cast<QComboBox*>(T); C != nullptr && E.Index < C->count()) {
            // In place: the selection stays, and no change handler runs.
            const QSignalBlocker Block(C);
            C->setItemText(E.Index, Text);
            return true;
        }
        return false;
    // GroundTypeCaptions is indexed by foundation kind, while the combo box lists the kinds in the
    // order of GroundTypes, so every combo position whose kind is E.Index gets the new text. For
    // example, GroundTypes {2, 0} with Index 0 renames combo item 1. The caption is stored, and
    // the entry counts as set, even when the combo box is absent.
    case P::GroundKind:
        if (auto* M = qobject_cast<TFormMain*>(Window); M != nullptr && E.Index < M->GroundTypeCaptions.size()) {
            M->GroundTypeCaptions[E.Index] = Text;
            auto* C = qobject_cast<QComboBox*>(T);
            for (size_t Pos = 0; C != nullptr && Pos < M->GroundTypes.size(); ++Pos) {
                if (M->GroundTypes[Pos] == E.Index && int(Pos) < C->count()) {
                    const QSignalBlocker Block(C);
                    C->setItemText(int(Pos), Text);
                }
            }
            return true;
        }
        return false;
    case P::Message:
        // Message indexes past the end of the list are padded with empty strings, so a later
        // message can arrive before an earlier one.
        if (QStringList* L = MessagesOf(Window)) {
            SetListItem(*L, E.Index, Text);
            return true;
        }
        return false;
    case P::AxisTitle:
        if (QAbstractAxis* A = BottomAxis(T)) {
            A->setTitleText(Text);
            return true;
        }
        return false;
    case P::TextLine:
        if (auto* Box = qobject_cast<QTextEdit*>(T)) {
            // The box holds the lines of the table; line 0 starts it anew.
            QStringList Lines = E.Index == 0 ? QStringList() : Box->toPlainText().split(QLatin1Char('\n'));
            // When the index lies beyond the box's current last line, SetListItem pads with empty
            // lines before adding the text.
            SetListItem(Lines, E.Index, Text);
            Box->setPlainText(Lines.join(QLatin1Char('\n')));
            return true;
        }
        return false;
    case P::ListText:
        // The text list decides for itself whether Index is valid, and its answer is passed back
        // unchanged.
        if (ITextList* L = TextListOf(T)) {
            return L->SetListText(E.Index, Text);
        }
        return false;
    case P::BaseName:
        return false; // the building data module's, set by the caller
    }
    return false;
}

// Data entries never reach SetText, because SetLanguage routes them here. Only BaseName and
// Message have a place in the module, and any other property is ignored. The messages grow with
// empty strings so that an index past the end can be set.
void SetModuleText(TDataModuleBuildingData& Data, const TTextEntry& E, const QString& Text) {
    if (E.Property == P::BaseName) {
        Data.SetDefaultName(E.Index, Text.toStdString());
    } else if (E.Property == P::Message) {
        auto& L = Data.Messages();
        if (L.size() <= size_t(E.Index)) {
            L.resize(size_t(E.Index) + 1);
        }
        L[size_t(E.Index)] = Text.toStdString();
    }
}

// Any property other than BaseName is read as a message. An index past the end reads as an empty
// string.
QString ModuleText(TDataModuleBuildingData& Data, const TTextEntry& E) {
    if (E.Property == P::BaseName) {
        return QString::fromStdString(Data.DefaultName(E.Index));
    }
    const auto& L = Data.Messages();
    return size_t(E.Index) < L.size() ? QString::fromStdString(L[size_t(E.Index)]) : QString();
}

// Text Offset of the fixed texts of the language, or the fixed Swedish
// text when the language has none there.
QString FixedText(const QStringList& Texts, int Offset, const char* Fixed) {
    // QStringList::value returns an empty string past the end, so a file too short to reach
    // kFixedTextBase + Offset falls back just like one with an empty line there. For example,
    // Offset 3 reads text 1241, the first direction name.
    const QString Own = Texts.value(kFixedTextBase + Offset);
    return Own.isEmpty() ? QString::fromUtf8(Fixed) : Own;
}

// Sets texts that the table does not reach through a control entry. These are the direction names
// in the data module, the wind-exposure label and hint, and the overwrite question. The overwrite
// question is message 3 in the window and door editors but message 5 in the layered editor.
void SetFixedTexts(const TTranslationTargets& T, const QStringList& Texts) {
    if (T.Data != nullptr) {
        std::array<std::string, kDirectionCount> Names;
        for (int D = 0; D < kDirectionCount; ++D) {
            Names[size_t(D)] = FixedText(Texts, 3 + D, kDirectionNames[D]).toStdString();
        }
        T.Data->SetDirectionNames(Names);
    }
    if (T.Main != nullptr) {
        T.Main->ReportParameters.SetLabelParameters();
        // The empty suffix and "7" give two object names each, for example LabelWindShield and
        // LabelWindShield7. A name that is not found is skipped.
        for (const char* Number : {"", "7"}) {
            if (auto* L = T.Main->findChild<QLabel*>(QStringLiteral("LabelWindShield") + QLatin1String(Number))) {
                L->setText(FixedText(Texts, 0, kWindExposure));
            }
            if (auto* E = T.Main->findChild<QWidget*>(QStringLiteral("DBEditWindShield") + QLatin1String(Number))) {
                bvui::SetHint(E, FixedText(Texts, 1, kWindExposureHint));
            }
        }
    }
    for (TFormMemberEdit* E : std::initializer_list<TFormMemberEdit*>{T.WindowEdit, T.DoorEdit}) {
        if (E != nullptr) {
            SetListItem(E->Messages, 3, FixedText(Texts, 2, kOverwrite));
        }
    }
    if (T.LayeredEdit != nullptr) {
        SetListItem(T.LayeredEdit->Messages, 5, FixedText(Texts, 2, kOverwrite));
    }
}

} // namespace

// Reads back what SetText writes for the same entry, so CurrentTexts and ReadTargets see the texts
// a language would replace. BaseName entries and controls that are not found give std::nullopt.
std::optional<QString> TargetText(QWidget* Window, const TTextEntry& E) {
    QObject* T = FindTarget(Window, E);
    if (T == nullptr) {
        return std::nullopt;
    }
    switch (E.Property) {
    case P::Caption:
        return Caption(T);
    case P::Title:
        return Window->windowTitle();
    case P::Hint: {
        const QString S = ShortHint(T);
        const QString L = LongHint(T);
        // When both parts are equal the hint reads as a single text; otherwise it reads as
        // "short|long", the form that SetText splits.
        return S == L ? S : S + QLatin1Char('|') + L;
    }
    case P::HintShort:
        return ShortHint(T);
    case P::HintLong:
        return LongHint(T);
    case P::Column:
        if (auto* G = qobject_cast<TDBGrid*>(T); G != nullptr && E.Index < int(G->Model().Columns().size())) {
            return G->Model().Columns()[size_t(E.Index)].Title;
        }
        return std::nullopt;
    case P::ColumnTip:
        if (auto* G = qobject_cast<TDBGrid*>(T); G != nullptr && E.Index < int(G->Model().Columns().size())) {
            return G->Model().Columns()[size_t(E.Index)].Tip;
        }
        return std::nullopt;
    case P::Item:
        if (auto* C = qobject_cast<QComboBox*>(T); C != nullptr && E.Index < C->count()) {
            return C->itemText(E.Index);
        }
        return std::nullopt;
    case P::GroundKind:
        if (auto* M = qobject_cast<TFormMain*>(Window); M != nullptr && E.Index < M->GroundTypeCaptions.size()) {
            return M->GroundTypeCaptions[E.Index];
        }
        return std::nullopt;
    case P::Message:
        if (QStringList* L = MessagesOf(Window)) {
            // value gives an empty string for an index past the end of the list.
            return L->value(E.Index);
        }
        return std::nullopt;
    case P::AxisTitle:
        if (QAbstractAxis* A = BottomAxis(T)) {
            return A->titleText();
        }
        return std::nullopt;
    case P::TextLine:
        if (auto* Box = qobject_cast<QTextEdit*>(T)) {
            // The box's plain text is split at line breaks. Past the last line, value gives an
            // empty string.
            return Box->toPlainText().split(QLatin1Char('\n')).value(E.Index);
        }
        return std::nullopt;
    case P::ListText:
        if (const ITextList* L = TextListOf(T)) {
            return L->ListText(E.Index);
        }
        return std::nullopt;
    case P::BaseName:
        return std::nullopt;
    }
    return std::nullopt;
}

// Walks up from O to its nearest widget ancestor, skipping menus, and compares that widget's
// top-level window with Window. A plain QObject that has no widget ancestor does not belong.
bool BelongsTo(const QObject* O, const QWidget* Window) {
    // The dialogs are children of the main window: a control is the
    // window's own when no other window lies between them.
    for (const QObject* P = O; P != nullptr; P = P->parent()) {
        if (const auto* W = qobject_cast<const QWidget*>(P)) {
            if (qobject_cast<const QMenu*>(W) != nullptr) {
                continue; // a menu is a window of its own while it pops up
            }
            return W->window() == Window;
        }
    }
    return false;
}

// An empty control name stands for the window itself. Among the descendants with that name that
// belong to the window, a toolbar button with a default action returns that action at once.
// Otherwise a widget wins over a non-widget, and among equals the first one found stays.
QObject* FindTarget(QWidget* Window, const TTextEntry& Entry) {
    if (Window == nullptr) {
        return nullptr;
    }
    if (Entry.Control[0] == '\0') {
        return Window;
    }
    const QString Name = QString::fromLatin1(Entry.Control);
    QObject* Found = nullptr;
    for (QObject* O : Window->findChildren<QObject*>(Name)) {
        if (!BelongsTo(O, Window)) {
            continue;
        }
        // A toolbar button shows its action: the hint is the action's.
        if (auto* B = qobject_cast<QToolButton*>(O); B != nullptr && B->defaultAction() != nullptr) {
            return B->defaultAction();
        }
        // For example, if an action and a label share the object name X, the label is returned
        // whichever of them comes first.
        if (Found == nullptr || (qobject_cast<QWidget*>(O) != nullptr && qobject_cast<QWidget*>(Found) == nullptr)) {
            Found = O;
        }
    }
    return Found;
}

// Select maps to all the archive dialogs, so one entry reaches each of them. The Data kind has no
// window, and callers handle it separately. Null pointers are passed through, and callers skip
// them.
std::vector<QWidget*> WindowsOf(const TTranslationTargets& T, TTextWindow Window) {
    switch (Window) {
    case TTextWindow::Main:
        return {T.Main};
    case TTextWindow::Select:
        return {T.Selects.begin(), T.Selects.end()};
    case TTextWindow::WindowEdit:
        return {T.WindowEdit};
    case TTextWindow::DoorEdit:
        return {T.DoorEdit};
    case TTextWindow::LayeredEdit:
        return {T.LayeredEdit};
    case TTextWindow::FileHandler:
        return {T.FileHandler};
    case TTextWindow::Export:
        return {T.Export};
    case TTextWindow::Import:
        return {T.Import};
    case TTextWindow::Language:
        return {T.Language};
    case TTextWindow::About:
        return {T.About};
    case TTextWindow::Compare:
        return {T.Compare};
    case TTextWindow::Data:
        return {};
    case TTextWindow::Materials:
        return {T.Materials};
    case TTextWindow::MaterialImport:
        return {T.MaterialImport};
    case TTextWindow::MaterialExport:
        return {T.MaterialExport};
    case TTextWindow::ImportProgress:
        return {T.ImportProgress};
    }
    return {};
}

// Short hints are collected in ShortHints across the whole table, so a HintLong can use the
// HintShort of an earlier number. Because numbers ascend, the first entry past the end of Texts
// ends the loop, since every entry after it is out of range too.
void SetLanguage(const TTranslationTargets& Targets, const TLanguage& Language) {
    const QStringList& Texts = Language.Texts();
    std::map<QObject*, QString> ShortHints;
    for (const TTextEntry& E : TextTable()) {
        if (E.Number >= Texts.size()) {
            break; // a short file: the texts it has are set
        }
        const QString& Text = Texts[E.Number];
        if (E.Window == TTextWindow::Data) {
            if (Targets.Data != nullptr) {
                SetModuleText(*Targets.Data, E, Text);
            }
            continue;
        }
        // A failed SetText is ignored, so a control that cannot be found leaves only its own text
        // unset.
        for (QWidget* W : WindowsOf(Targets, E.Window)) {
            if (W != nullptr) {
                SetText(W, E, Text, ShortHints);
            }
        }
    }
    // The fixed texts are set after the table entries. The About window's contacts are refreshed
    // last, once every text is in place.
    SetFixedTexts(Targets, Texts);
    if (Targets.About != nullptr) {
        Targets.About->RefreshContacts();
    }
}

// Gives one value per entry and per window of that entry's kind, so a Select entry adds one value
// for each archive dialog. Unlike CurrentTexts, the result is not indexed by text number. An
// absent window or control adds an empty string, so the count stays the same for the same targets.
QStringList ReadTargets(const TTranslationTargets& Targets) {
    QStringList Values;
    for (const TTextEntry& E : TextTable()) {
        if (E.Window == TTextWindow::Data) {
            Values << (Targets.Data != nullptr ? ModuleText(*Targets.Data, E) : QString());
            continue;
        }
        for (QWidget* W : WindowsOf(Targets, E.Window)) {
            Values << (W != nullptr ? TargetText(W, E).value_or(QString()) : QString());
        }
    }
    return Values;
}

// Builds a list of kTextCount texts, indexed by number, from the windows as they are now. Numbers
// that have no entry stay empty. Only the first entry for a number is read, and only from the
// first window of its kind.
QStringList CurrentTexts(const TTranslationTargets& Targets) {
    QStringList Texts;
    for (int N = 0; N < kTextCount; ++N) {
        Texts << QString();
    }
    std::vector<bool> Done(kTextCount, false);
    for (const TTextEntry& E : TextTable()) {
        if (Done[size_t(E.Number)]) {
            continue; // a number that feeds several controls: the first one's
        }
        Done[size_t(E.Number)] = true;
        if (E.Window == TTextWindow::Data) {
            if (Targets.Data != nullptr) {
                Texts[E.Number] = ModuleText(*Targets.Data, E);
            }
            continue;
        }
        const auto Windows = WindowsOf(Targets, E.Window);
        // When the window is not there, the text for that number stays empty.
        if (!Windows.empty() && Windows.front() != nullptr) {
            Texts[E.Number] = TargetText(Windows.front(), E).value_or(QString());
        }
    }
    return Texts;
}

namespace {

// Qt ships no Swedish texts of its own in every installation (Qt 6.4 on
// Debian has none): the standard buttons of message boxes and dialogs get
// theirs from here then.
class TSwedishButtons : public QTranslator {
public:
    using QTranslator::QTranslator;
    // A QTranslator with no loaded file reports itself as empty. This one holds its table in code,
    // so it reports that it is not empty.
    bool isEmpty() const override { return false; }
    QString translate(const char* Context, const char* Source, const char* /*Disambiguation*/,
                      int /*N*/) const override {
        // Only the context of the platform theme's standard button texts is answered. Any other
        // lookup returns an empty string, which leaves Qt's own text in place.
        if (qstrcmp(Context, "QPlatformTheme") != 0) {
            return {};
        }
        static const std::map<QByteArray, QString> Texts = {
            {"OK", QStringLiteral("OK")},
            {"Save", QStringLiteral("Spara")},
            {"Save All", QStringLiteral("Spara alla")},
            {"Open", QStringLiteral("Öppna")},
            {"&Yes", QStringLiteral("&Ja")},
            {"Yes to &All", QStringLiteral("Ja till &alla")},
            {"&No", QStringLiteral("&Nej")},
            {"N&o to All", QStringLiteral("N&ej till alla")},
            {"Abort", QStringLiteral("Avbryt")},
            {"Retry", QStringLiteral("Försök igen")},
            {"Ignore", QStringLiteral("Ignorera")},
            {"Close", QStringLiteral("Stäng")},
            {"Cancel", QStringLiteral("Avbryt")},
            {"Discard", QStringLiteral("Förkasta")},
            {"Help", QStringLiteral("Hjälp")},
            {"Apply", QStringLiteral("Verkställ")},
            {"Reset", QStringLiteral("Återställ")},
            {"Restore Defaults", QStringLiteral("Återställ standardvärden")},
        };
        // Source texts are matched exactly, mnemonic included, so "&Yes" is found but "Yes" is
        // not.
        const auto It = Texts.find(QByteArray(Source));
        return It == Texts.end() ? QString() : It->second;
    }
};

} // namespace

// Keeps at most one translator of its own installed, tracked in a function-static pointer, and
// each call removes the previous one first. An empty code, or no application, leaves the current
// translator in place. For "en" none is installed, because Qt's source texts are English.
void SetQtLanguage(const QString& Code) {
    static QTranslator* Current = nullptr;
    if (Code.isEmpty() || qApp == nullptr) {
        return;
    }
    if (Current != nullptr) {
        QCoreApplication::removeTranslator(Current);
        delete Current;
        Current = nullptr;
    }
    if (Code == QLatin1String("en")) {
        return; // Qt's own texts
    }
    auto* T = new QTranslator(qApp);
    // With the prefix "_", QLocale("sv") looks for a file such as qtbase_sv.qm in Qt's
    // translations folder. When no Swedish file is found, the built-in button texts are used
    // instead.
    if (T->load(QLocale(Code), QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        Current = T;
    } else {
        delete T;
        if (Code == QLatin1String("sv")) {
            Current = new TSwedishButtons(qApp);
        }
    }
    if (Current != nullptr) {
        QCoreApplication::installTranslator(Current);
    }
}

} // namespace bvi18n

// ------------------------------------------------------------ language window

TFormLanguage::TFormLanguage(QString DataFolder, QWidget* Parent) : QDialog(Parent), FDataFolder(std::move(DataFolder)) {
    // Object names matter here: FindTarget finds these controls by name when a language is
    // applied. The texts given in this constructor last only until that happens.
    setObjectName(QStringLiteral("FormLanguage"));
    setProperty(bvhelp::kContextProperty, bvhelp::Language);
    setWindowTitle(QStringLiteral("Languages"));
    setModal(false);
    auto* Label = new QLabel(QStringLiteral("Languages"), this);
    Label->setObjectName(QStringLiteral("LabelLanguages"));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListBoxLanguages"));
    FList->setSelectionMode(QAbstractItemView::SingleSelection);
    Label->setBuddy(FList);
    FOpen = new QPushButton(QStringLiteral("Öppna"), this);
    FOpen->setObjectName(QStringLiteral("IBEAntialiasButtonOpen"));
    FOpen->setDefault(true);
    FCancel = new QPushButton(QStringLiteral("Avbryt"), this);
    FCancel->setObjectName(QStringLiteral("IBEAntialiasButtonCancel"));
    connect(FOpen, &QPushButton::clicked, this, &TFormLanguage::IBEAntialiasButtonOpenClick);
    connect(FCancel, &QPushButton::clicked, this, &TFormLanguage::IBEAntialiasButtonCancelClick);
    // Activating an item, for example by double-clicking it or pressing Enter, opens it the same
    // way as the Open button.
    connect(FList, &QListWidget::itemActivated, this, &TFormLanguage::IBEAntialiasButtonOpenClick);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(FOpen);
    Buttons->addWidget(FCancel);
    auto* Main = new QVBoxLayout(this);
    Main->addWidget(Label);
    Main->addWidget(FList, 1);
    Main->addLayout(Buttons);
    setMinimumSize(260, 240);
    resize(300, 320);
}

// The language window adds itself as a target so that its own texts are translated too. The
// built-in texts are captured here, before any language is applied, and FBuiltIn later fills in
// the numbers a shorter file lacks.
void TFormLanguage::SetTargets(const TTranslationTargets& Targets) {
    FTargets = Targets;
    FTargets.Language = this;
    FBuiltIn = bvi18n::CurrentTexts(FTargets);
}

// FDataFolder is joined without a separator, so it needs to end with one.
QString TFormLanguage::RememberedPath() const { return FDataFolder + QStringLiteral("language.llf"); }

// Rereads the installed languages every time, which keeps the list rows and FLanguages in the same
// order. It then applies the remembered choice, or Swedish when nothing has been chosen.
void TFormLanguage::Start() {
    FLanguages.clear();
    FList->clear();
    // FindFile also searches subfolders, so languages in nested folders appear in the list as
    // well.
    for (const QString& Path : bvi18n::FindFile(FDataFolder + QStringLiteral("Language/*.llf"))) {
        TLanguage L;
        QString Error;
        if (!bvi18n::ReadLanguageFile(Path, L, Error)) {
            // One unreadable file costs only its own language.
            TMessageBox::Inform(nullptr, QStringLiteral("Språkfilen %1 kan inte läsas och visas inte i listan "
                                                        "över språk:\n%2")
                                             .arg(QDir::toNativeSeparators(Path), Error),
                                TMessageBox::Warning);
            continue;
        }
        FLanguages.push_back(std::move(L));
    }
    for (const TLanguage& L : FLanguages) {
        FList->addItem(L.Name());
    }
    const QString Remembered = RememberedPath();
    const QFileInfo Info(Remembered);
    // A dangling symbolic link still counts as a remembered choice. It then fails to read below
    // and is reported rather than silently ignored.
    if (!Info.exists() && !Info.isSymLink()) {
        // No language chosen yet: the installed Swedish one, which corrects
        // the built-in texts where they are English or misspelt. Nothing is
        // remembered until the user chooses.
        for (const TLanguage& L : FLanguages) {
            // The first installed language whose code is "sv" is used. This SetLanguage call
            // writes no file, so the choice is not remembered.
            if (L.Code() == QLatin1String("sv")) {
                SetLanguage(L);
                return;
            }
        }
        return; // none installed: the built-in texts
    }
    TLanguage L;
    QString Error;
    // The remembered file is a copy written by the Open button and is read on its own. It
    // therefore applies even when its source file is no longer installed.
    if (!bvi18n::ReadLanguageFile(Remembered, L, Error)) {
        TMessageBox::Inform(nullptr, QStringLiteral("Det valda språket kan inte läsas från %1:\n%2\n\nBraskvalla "
                                                    "visar sina inbyggda texter.")
                                         .arg(QDir::toNativeSeparators(Remembered), Error),
                            TMessageBox::Warning);
        return;
    }
    SetLanguage(L);
}

void TFormLanguage::SetLanguage(const TLanguage& Language) {
    // A complete file of the first texts (made before the later ones
    // existed) gives the later texts their built-in wording, so that they
    // never keep those of the language shown before.
    QStringList Texts = Language.Texts();
    // For example, a file of 960 texts gets texts 960 to 1304 from FBuiltIn. A file of 900 texts
    // is applied as it is, so the table loop stops at its end and the later texts keep whatever
    // was set before.
    if (Texts.size() >= bvi18n::kBaseTextCount && Texts.size() < bvi18n::kTextCount) {
        Texts += FBuiltIn.mid(Texts.size());
    }
    // Only the filled-out copy is applied. FCurrent keeps the language exactly as it was read, and
    // Qt's own texts follow the code of its name.
    bvi18n::SetLanguage(FTargets, TLanguage(Language.Name(), Texts));
    FCurrent = Language;
    bvi18n::SetQtLanguage(Language.Code());
    // OnLanguageChanged is optional and is called last, after every text and the Qt language have
    // been set.
    if (OnLanguageChanged) {
        OnLanguageChanged(Language);
    }
}

// Selects the row whose name matches the current language, falling back to the first row when that
// name is not installed. When the list is empty no row is selected and Open is disabled.
void TFormLanguage::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    int Row = 0;
    for (int I = 0; I < int(FLanguages.size()); ++I) {
        if (FLanguages[size_t(I)].Name() == FCurrent.Name()) {
            Row = I;
            break;
        }
    }
    FList->setCurrentRow(FLanguages.empty() ? -1 : Row);
    FOpen->setEnabled(!FLanguages.empty());
    FList->setFocus();
}

// Applies the chosen language at once, then remembers it by writing it in full to language.llf.
// When that write throws, the language stays in use for this run and the user sees only a warning.
void TFormLanguage::IBEAntialiasButtonOpenClick() {
    const int Row = FList->currentRow();
    if (Row < 0 || Row >= int(FLanguages.size())) {
        return;
    }
    const TLanguage L = FLanguages[size_t(Row)];
    SetLanguage(L);
    try {
        bvi18n::WriteLanguageFile(RememberedPath(), L);
    } catch (const std::exception& E) {
        TMessageBox::Inform(this, QStringLiteral("Språket används nu, men valet kan inte sparas till nästa start:\n%1")
                                      .arg(QString::fromUtf8(E.what())),
                            TMessageBox::Warning);
    }
    close();
}

// Closes the window without changing the language.
void TFormLanguage::IBEAntialiasButtonCancelClick() { close(); }
