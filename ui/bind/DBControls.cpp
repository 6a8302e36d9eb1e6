/*
 * Binds Qt controls to one field of the current row of a TDataSource. TFieldLink is shared by
 * every control: it looks the field up only while the dataset is active, formats its value as
 * text, and calls a control's ShowValue on the source's signals. It also marks the time a write
 * runs as Committing so that ShowValue leaves the typed text alone. The edit and memo write on
 * focus-out and the edit also on Enter. The check box and lookup combo box write on the user's
 * choice and use FShowing to ignore their own programmatic changes. The two labels only show the
 * value.
 */
#include "ui/bind/DBControls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {

// A missing field counts as not numeric.
bool IsNumericField(const TField* F) {
    return F != nullptr && (F->DataType() == TFieldType::Integer || F->DataType() == TFieldType::Double);
}

} // namespace

// An inactive dataset yields no field, so every caller treats it like a missing field.
TField* TFieldLink::FindField() const {
    TDataset& D = FSource->Dataset();
    return D.Active() ? D.FindField(FField) : nullptr;
}

QString TFieldLink::Text() const {
    TDataset& D = FSource->Dataset();
    TField* F = FindField();
    // An empty dataset shows "" only while browsing; during an insert the new row's value is
    // shown.
    if (F == nullptr || (D.IsEmpty() && D.State() == TDatasetState::Browse)) {
        return QString();
    }
    // A format set with SetFormat replaces the column's format, but the grouping always comes from
    // SetGrouped.
    TDisplayFormat Format = FFormat ? *FFormat : ColumnFormat(D.TableName(), FField);
    Format.Grouped = FGrouped;
    return FormatValue(F->Value(), Format);
}

void TFieldLink::Follow(QObject* Control, std::function<void()> Show) {
    QObject::connect(FSource, &TDataSource::DataChanged, Control, Show);
    QObject::connect(FSource, &TDataSource::StateChanged, Control, Show);
    // FieldChanged calls Show only for this link's field, compared without regard to case.
    QObject::connect(FSource, &TDataSource::FieldChanged, Control, [this, Show](const QString& F) {
        if (F.compare(QString::fromStdString(FField), Qt::CaseInsensitive) == 0) {
            Show();
        }
    });
}

// FCommitting is reset on both the normal and the throwing path, or the control would never show
// the row again.
bool TFieldLink::Write(const QString& Text, QWidget* Parent) {
    FCommitting = true;
    try {
        const bool Ok = FSource->WriteText(FField, Text, Caption(), Parent);
        FCommitting = false;
        return Ok;
    } catch (...) {
        FCommitting = false;
        throw;
    }
}

// ------------------------------------------------------------------ TDBEdit

TDBEdit::TDBEdit(TDataSource& Source, const std::string& Field, QWidget* Parent)
    : QLineEdit(Parent), FLink(Source, Field) {
    // The field is looked up once here, so alignment and maximum length are applied only when the
    // dataset is active at construction.
    if (IsNumericField(FLink.FindField())) {
        setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // A size of 0 leaves the edit's length unlimited.
    if (const TField* F = FLink.FindField(); F != nullptr && F->Size() > 0) {
        setMaxLength(F->Size());
    }
    FLink.Follow(this, [this] { ShowValue(); });
    ShowValue();
}

void TDBEdit::ShowValue() {
    // Skips the signals raised by its own write, which would otherwise replace the user's text
    // mid-write.
    if (FLink.Committing()) {
        return;
    }
    const QString T = FLink.Text();
    if (text() != T) {
        setText(T);
    }
    // The cursor goes to the start so that the beginning of a long value is visible.
    setCursorPosition(0);
    // Clearing the modified flag makes the next Commit write only after the user types again.
    setModified(false);
}

bool TDBEdit::Commit() {
    // Nothing to write counts as success, as does a read-only edit, which never writes.
    if (!isModified() || FLink.Committing() || isReadOnly()) {
        return true;
    }
    const bool Ok = FLink.Write(text(), this);
    // Shows the stored value afterwards: the field's formatting of an accepted text, or the old
    // value when the write was refused.
    ShowValue();
    return Ok;
}

void TDBEdit::focusOutEvent(QFocusEvent* Event) {
    QLineEdit::focusOutEvent(Event);
    // A popup (the context menu) takes the focus without leaving the field.
    if (Event->reason() != Qt::PopupFocusReason) {
        Commit();
    }
}

void TDBEdit::keyPressEvent(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) {
        Commit();
        // After Enter, the text is selected so that typing replaces it.
        selectAll();
        return;
    }
    // Escape with changes restores the row's value; without changes it goes on to the base
    // handling.
    if (Event->key() == Qt::Key_Escape && isModified()) {
        ShowValue();
        return;
    }
    QLineEdit::keyPressEvent(Event);
}

// ------------------------------------------------------------------ TDBMemo

TDBMemo::TDBMemo(TDataSource& Source, const std::string& Field, QWidget* Parent)
    : QPlainTextEdit(Parent), FLink(Source, Field) {
    // Tab moves the focus instead of inserting a tab, so leaving the memo by Tab also commits it.
    setTabChangesFocus(true);
    FLink.Follow(this, [this] { ShowValue(); });
    ShowValue();
}

void TDBMemo::ShowValue() {
    if (FLink.Committing()) {
        return;
    }
    const QString T = FLink.Text();
    if (toPlainText() != T) {
        setPlainText(T);
    }
    document()->setModified(false);
}

bool TDBMemo::Commit() {
    if (!document()->isModified() || FLink.Committing() || isReadOnly()) {
        return true;
    }
    const bool Ok = FLink.Write(toPlainText(), this);
    ShowValue();
    return Ok;
}

void TDBMemo::focusOutEvent(QFocusEvent* Event) {
    QPlainTextEdit::focusOutEvent(Event);
    if (Event->reason() != Qt::PopupFocusReason) {
        Commit();
    }
}

// ------------------------------------------------------------------ TDBText

TDBText::TDBText(TDataSource& Source, const std::string& Field, QWidget* Parent)
    : QLabel(Parent), FLink(Source, Field) {
    // Grouped separators are fine here because the label is never edited.
    FLink.SetGrouped(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAlignment(IsNumericField(FLink.FindField()) ? (Qt::AlignRight | Qt::AlignVCenter)
                                                   : (Qt::AlignLeft | Qt::AlignVCenter));
    // Unlike Follow, the label also listens to RowsChanged and repaints on a change of any field.
    connect(&Source, &TDataSource::DataChanged, this, &TDBText::ShowValue);
    connect(&Source, &TDataSource::StateChanged, this, &TDBText::ShowValue);
    connect(&Source, &TDataSource::RowsChanged, this, &TDBText::ShowValue);
    connect(&Source, &TDataSource::FieldChanged, this, &TDBText::ShowValue);
    ShowValue();
}

void TDBText::ShowValue() { setText(FLink.Text()); }

// ------------------------------------------------------------------ TDBElidedText

TDBElidedText::TDBElidedText(TDataSource& Source, const std::string& Field, QWidget* Parent)
    : QLabel(Parent), FLink(Source, Field) {
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The Ignored horizontal policy lets the layout give the label any width regardless of its
    // text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(&Source, &TDataSource::DataChanged, this, &TDBElidedText::ShowValue);
    connect(&Source, &TDataSource::StateChanged, this, &TDBElidedText::ShowValue);
    connect(&Source, &TDataSource::RowsChanged, this, &TDBElidedText::ShowValue);
    connect(&Source, &TDataSource::FieldChanged, this, &TDBElidedText::ShowValue);
    ShowValue();
}

void TDBElidedText::ShowValue() {
    FText = FLink.Text();
    // Rich text, so that a long tip is wrapped.
    setToolTip(FText.isEmpty() ? QString() : QStringLiteral("<p>%1</p>").arg(FText.toHtmlEscaped()));
    Elide();
}

// Cut to the label's current width, so it must run again on every resize.
void TDBElidedText::Elide() { setText(fontMetrics().elidedText(FText, Qt::ElideRight, width())); }

void TDBElidedText::resizeEvent(QResizeEvent* Event) {
    QLabel::resizeEvent(Event);
    Elide();
}

QSize TDBElidedText::sizeHint() const {
    // Asks for the width of ten digits, whatever the length of the text.
    return {fontMetrics().horizontalAdvance(QStringLiteral("0000000000")), QLabel::sizeHint().height()};
}

QSize TDBElidedText::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

// ------------------------------------------------------------------ TDBCheckBox

TDBCheckBox::TDBCheckBox(TDataSource& Source, const std::string& Field, const QString& Caption, QWidget* Parent)
    : QCheckBox(Caption, Parent), FLink(Source, Field) {
    FLink.SetCaption(Caption);
    FLink.Follow(this, [this] { ShowValue(); });
    // clicked comes only from the user, and FShowing also guards against ShowValue's own
    // setChecked; the value written is 1 or 0.
    connect(this, &QCheckBox::clicked, this, [this](bool On) {
        if (!FShowing) {
            FLink.Source().WriteValue(FLink.Field(), TValue(int64_t{On ? 1 : 0}), FLink.Caption(), this);
            // Re-reads the field so that a refused write puts the box back.
            ShowValue();
        }
    });
    ShowValue();
}

void TDBCheckBox::ShowValue() {
    TField* F = FLink.FindField();
    const TDataset& D = FLink.Source().Dataset();
    FShowing = true;
    // Unchecked without a field or while browsing an empty dataset.
    setChecked(F != nullptr && !(D.IsEmpty() && D.State() == TDatasetState::Browse) && F->AsBoolean());
    FShowing = false;
}

// ------------------------------------------------------------------ TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(TDataSource& Source, const std::string& Field, TDataSource& List,
                                     std::string KeyField, std::string ListField, QWidget* Parent)
    : QComboBox(Parent), FLink(Source, Field), FList(List), FKeyField(std::move(KeyField)),
      FListField(std::move(ListField)) {
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    FLink.Follow(this, [this] { ShowValue(); });
    connect(&FList, &TDataSource::RowsChanged, this, &TDBLookupComboBox::ReloadList);
    connect(this, qOverload<int>(&QComboBox::activated), this, &TDBLookupComboBox::Picked);
    ReloadList();
}

void TDBLookupComboBox::ReloadList() {
    TDataset& L = FList.Dataset();
    // FShowing stays set while the items are rebuilt so that Picked ignores changes made here.
    FShowing = true;
    clear();
    FKeys.clear();
    if (L.Active()) {
        const TField* K = L.FindField(FKeyField);
        const TField* T = L.FindField(FListField);
        // When either the key field or the list field is missing, the list stays empty and nothing
        // can be picked.
        if (K != nullptr && T != nullptr) {
            // Records are numbered from 1; FKeys[i] holds the key of item i, so both must be
            // filled together.
            for (int R = 1; R <= L.RecordCount(); ++R) {
                FKeys.push_back(L.RowValue(R, K->Index()));
                addItem(FormatValue(L.RowValue(R, T->Index()), {}));
            }
        }
    }
    FShowing = false;
    ShowValue();
}

void TDBLookupComboBox::ShowValue() {
    TField* F = FLink.FindField();
    int Index = -1;
    if (F != nullptr && !(FLink.Source().Dataset().IsEmpty() &&
                          FLink.Source().Dataset().State() == TDatasetState::Browse)) {
        const TValue V = F->Value();
        // Two text values match without regard to case through SameText; any other pair goes
        // through SameStoredValue.
        const bool Text = std::holds_alternative<std::string>(V);
        for (size_t I = 0; I < FKeys.size(); ++I) {
            const TValue& K = FKeys[I];
            const bool Match = Text && std::holds_alternative<std::string>(K)
                                   ? SameText(std::get<std::string>(K), std::get<std::string>(V))
                                   : SameStoredValue(K, V);
            // The first matching key wins; without a match Index stays -1 and no item is selected.
            if (Match) {
                Index = static_cast<int>(I);
                break;
            }
        }
    }
    // FShowing keeps this setCurrentIndex from counting as a pick.
    FShowing = true;
    setCurrentIndex(Index);
    FShowing = false;
}

void TDBLookupComboBox::Picked(int Index) {
    // Ignores picks during ShowValue and indices outside FKeys, such as -1.
    if (FShowing || Index < 0 || Index >= static_cast<int>(FKeys.size())) {
        return;
    }
    const bool Ok = FLink.Source().WriteValue(FLink.Field(), FKeys[static_cast<size_t>(Index)], FLink.Caption(), this);
    ShowValue();
    // CloseUp follows only a successful write, including one that rewrote the same key.
    if (Ok) {
        emit CloseUp();
    }
}

// Only a focused edit or memo has a pending input; any other focused widget is left as it is.
void CommitFocusedInput() {
    QWidget* W = QApplication::focusWidget();
    if (auto* E = qobject_cast<TDBEdit*>(W)) {
        E->Commit();
    } else if (auto* M = qobject_cast<TDBMemo*>(W)) {
        M->Commit();
    }
}
