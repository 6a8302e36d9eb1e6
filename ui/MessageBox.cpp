/*
 * Routes every message box, text question, file dialog and modal dialog through one shared state.
 * That state holds the title, the test-mode flag, queues of prepared answers, the record of shown
 * texts and the captions of the save question. Outside test mode each call builds and runs the
 * matching Qt dialog, parented to the given widget or else the active window. In test mode no
 * modal loop runs and each call takes the front of its own queue, so a test queues answers before
 * the action that asks and reads Shown afterwards. ClearShown empties the record and every queue
 * together.
 */
#include "ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <deque>

namespace {
// Each queue is consumed front first by one kind of call: Answers by Show, Texts by AskText, Files
// by both file dialogs, DialogActions by RunDialog; the bool of each pair keeps a queued cancel
// apart from an empty text or path.
struct TState {
    QString Title = QStringLiteral("Braskvalla");
    bool TestMode = false;
    std::deque<TMessageBox::TAnswer> Answers;
    std::deque<std::pair<bool, QString>> Texts; // false: Cancel
    std::deque<std::pair<bool, QString>> Files; // false: Cancel
    std::deque<std::function<void(QDialog&)>> DialogActions;
    QStringList Shown;
    QStringList SaveAnswers = {QStringLiteral("Spara"), QStringLiteral("Spara inte"), QStringLiteral("Avbryt")};
};
// A function-local static, built on first use and shared by every TMessageBox call.
TState& State() {
    static TState S;
    return S;
}
} // namespace

void TMessageBox::SetTitle(const QString& Title) { State().Title = Title; }
void TMessageBox::SetTestMode(bool On) { State().TestMode = On; }
bool TMessageBox::TestMode() { return State().TestMode; }
void TMessageBox::SetNextAnswer(TAnswer Answer) { State().Answers.push_back(Answer); }
const QStringList& TMessageBox::Shown() { return State().Shown; }
// Also drops every queued answer, so answers left from one test case cannot reach the next.
void TMessageBox::ClearShown() {
    State().Shown.clear();
    State().Answers.clear();
    State().Texts.clear();
    State().Files.clear();
    State().DialogActions.clear();
}

void TMessageBox::SetNextText(std::optional<QString> Answer) {
    State().Texts.emplace_back(Answer.has_value(), Answer.value_or(QString()));
}

std::optional<QString> TMessageBox::AskText(QWidget* Parent, const QString& Prompt, const QString& Proposal) {
    TState& S = State();
    // The prompt is recorded in Shown as a message text is; the file dialogs and RunDialog record
    // nothing.
    S.Shown.push_back(Prompt);
    if (S.TestMode) {
        if (S.Texts.empty()) {
            return std::nullopt;
        }
        const auto [Given, Text] = S.Texts.front();
        S.Texts.pop_front();
        if (!Given) {
            return std::nullopt;
        }
        return Text;
    }
    bool Ok = false;
    // Ok stays false when the user cancels or closes the dialog, whatever the field holds, and
    // that gives nullopt.
    const QString Text = QInputDialog::getText(Parent != nullptr ? Parent : QApplication::activeWindow(), S.Title,
                                               Prompt, QLineEdit::Normal, Proposal, &Ok);
    if (!Ok) {
        return std::nullopt;
    }
    return Text;
}

int TMessageBox::RunDialog(QDialog& Dialog) {
    TState& S = State();
    if (S.TestMode) {
        // The result is reset to Rejected before the action runs, so with no action queued, or one
        // that leaves the dialog alone, the call returns Rejected; an action that accepts the
        // dialog makes it return Accepted.
        Dialog.setResult(QDialog::Rejected);
        Dialog.show();
        if (!S.DialogActions.empty()) {
            const auto Action = S.DialogActions.front();
            S.DialogActions.pop_front();
            Action(Dialog);
        }
        return Dialog.result();
    }
    return Dialog.exec();
}

void TMessageBox::SetNextDialogAction(std::function<void(QDialog&)> Action) {
    State().DialogActions.push_back(std::move(Action));
}

void TMessageBox::SetNextFile(std::optional<QString> Path) {
    State().Files.emplace_back(Path.has_value(), Path.value_or(QString()));
}

namespace {
std::optional<QString> NextFile() {
    TState& S = State();
    if (S.Files.empty()) {
        return std::nullopt;
    }
    const auto [Given, Path] = S.Files.front();
    S.Files.pop_front();
    if (!Given) {
        return std::nullopt;
    }
    return Path;
}

// Appends the suffix only to a non-empty path whose file name has none: with Suffix "bvf", "hus"
// becomes "hus.bvf", while "hus.old" and "" stay as they are.
QString WithSuffix(QString Path, const QString& Suffix) {
    if (!Path.isEmpty() && QFileInfo(Path).suffix().isEmpty() && !Suffix.isEmpty()) {
        Path += QLatin1Char('.') + Suffix;
    }
    return Path;
}
} // namespace

std::optional<QString> TMessageBox::AskOpenFile(QWidget* Parent, const QString& Filter, const QString& Suffix) {
    if (State().TestMode) {
        // Open paths from the queue are returned as queued, without WithSuffix.
        return NextFile();
    }
    QFileDialog D(Parent != nullptr ? Parent : QApplication::activeWindow(), State().Title, QString(), Filter);
    D.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the dialog accept only a file that exists.
    D.setFileMode(QFileDialog::ExistingFile);
    D.setDefaultSuffix(Suffix);
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return D.selectedFiles().first();
}

std::optional<QString> TMessageBox::AskSaveFile(QWidget* Parent, const QString& Name, const QString& Filter,
                                                const QString& Suffix) {
    if (State().TestMode) {
        const std::optional<QString> P = NextFile();
        // A queued save path goes through WithSuffix as a typed name would, so a test that queues
        // "hus" receives "hus.bvf" when Suffix is "bvf".
        return P ? std::optional<QString>(WithSuffix(*P, Suffix)) : std::nullopt;
    }
    QFileDialog D(Parent != nullptr ? Parent : QApplication::activeWindow(), State().Title, QString(), Filter);
    D.setAcceptMode(QFileDialog::AcceptSave);
    D.setDefaultSuffix(Suffix);
    D.selectFile(Name);
    if (D.exec() != QDialog::Accepted || D.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    // setDefaultSuffix may already have added the suffix; WithSuffix leaves a name that has one as
    // it is.
    return WithSuffix(D.selectedFiles().first(), Suffix);
}

void TMessageBox::Inform(QWidget* Parent, const QString& Text, TIcon Icon) { Show(Parent, Text, Icon, OkOnly, Ok); }

TMessageBox::TAnswer TMessageBox::Ask(QWidget* Parent, const QString& Text, TIcon Icon) {
    return Show(Parent, Text, Icon, YesNo, Yes);
}

TMessageBox::TAnswer TMessageBox::AskDefaultNo(QWidget* Parent, const QString& Text, TIcon Icon) {
    return Show(Parent, Text, Icon, YesNo, No);
}

TMessageBox::TAnswer TMessageBox::AskSaveChanges(QWidget* Parent, const QString& Text) {
    return Show(Parent, Text, Warning, SaveDiscardCancel, Yes);
}

QStringList TMessageBox::SaveAnswerTexts() { return State().SaveAnswers; }

void TMessageBox::SetSaveAnswerText(int Index, const QString& Text) {
    // Index 0 is the save caption, 1 discard, 2 cancel; an out-of-range index or an empty text
    // leaves the captions unchanged.
    if (Index >= 0 && Index < State().SaveAnswers.size() && !Text.isEmpty()) {
        State().SaveAnswers[Index] = Text;
    }
}

TMessageBox::TAnswer TMessageBox::Show(QWidget* Parent, const QString& Text, TIcon Icon, TButtons Buttons,
                                       TAnswer Default) {
    TState& S = State();
    S.Shown.push_back(Text);
    if (S.TestMode) {
        // With nothing queued, an OK box answers Ok and a question its default: Yes for Ask and
        // AskSaveChanges, No for AskDefaultNo. A queued answer is returned as it is, even one the
        // box's buttons could not give.
        if (S.Answers.empty()) {
            return Buttons == OkOnly ? Ok : Default;
        }
        const TAnswer A = S.Answers.front();
        S.Answers.pop_front();
        return A;
    }
    QMessageBox Box(Parent != nullptr ? Parent : QApplication::activeWindow());
    Box.setWindowTitle(S.Title);
    Box.setText(Text);
    switch (Icon) {
    case Information: Box.setIcon(QMessageBox::Information); break;
    case Warning: Box.setIcon(QMessageBox::Warning); break;
    case Critical: Box.setIcon(QMessageBox::Critical); break;
    case Question: Box.setIcon(QMessageBox::Question); break;
    }
    if (Buttons == SaveDiscardCancel) {
        // The three buttons carry the configurable captions and stable object names; Escape and
        // the window's close button count as the Cancel button, so anything but Save or Discard
        // answers Cancel.
        QPushButton* Save = Box.addButton(S.SaveAnswers.value(0), QMessageBox::AcceptRole);
        QPushButton* Discard = Box.addButton(S.SaveAnswers.value(1), QMessageBox::DestructiveRole);
        QPushButton* Cancel = Box.addButton(S.SaveAnswers.value(2), QMessageBox::RejectRole);
        Save->setObjectName(QStringLiteral("AnswerSave"));
        Discard->setObjectName(QStringLiteral("AnswerDiscard"));
        Cancel->setObjectName(QStringLiteral("AnswerCancel"));
        Box.setDefaultButton(Save);
        Box.setEscapeButton(Cancel);
        Box.exec();
        if (Box.clickedButton() == Save) {
            return Yes;
        }
        return Box.clickedButton() == Discard ? No : TMessageBox::Cancel;
    }
    if (Buttons == YesNo) {
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Default only moves the focus to No for AskDefaultNo; Escape answers No in both kinds of
        // question.
        Box.setDefaultButton(Default == No ? QMessageBox::No : QMessageBox::Yes);
        Box.setEscapeButton(QMessageBox::No);
        return Box.exec() == QMessageBox::Yes ? Yes : No;
    }
    // An OkOnly box has nothing to choose, so Ok is returned however it was closed.
    Box.setStandardButtons(QMessageBox::Ok);
    Box.exec();
    return Ok;
}
