/*
 * Turns the rows of an item view into tab-separated clipboard text, and gives views a copy action
 * that writes that text. One stored caption is shared by every action: AddCopyAction reads it, and
 * SetCopyCaption changes it and renames the existing actions, which it finds by object name.
 */
#include "ui/bind/TableCopy.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

#include <set>

namespace bvui {

namespace {

QString& Caption() {
    // A function-local static, so a caption set by SetCopyCaption also applies to actions created
    // later.
    static QString C = QStringLiteral("Kopiera");
    return C;
}

// Keeps a cell from splitting its row into extra columns or lines.
QString Cell(QString Text) {
    Text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    Text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return Text;
}

} // namespace

QString TableText(const QAbstractItemView& View) {
    const QAbstractItemModel* M = View.model();
    if (M == nullptr) {
        return QString();
    }
    // Hidden columns are skipped only for a QTableView; other views copy every column.
    const auto* Table = qobject_cast<const QTableView*>(&View);
    std::vector<int> Columns;
    for (int C = 0; C < M->columnCount(); ++C) {
        if (Table == nullptr || !Table->isColumnHidden(C)) {
            Columns.push_back(C);
        }
    }
    // A set lists a row with several selected cells once, and in ascending order, whatever the
    // order of selection.
    std::set<int> Rows;
    if (const QItemSelectionModel* S = View.selectionModel()) {
        for (const QModelIndex& I : S->selectedIndexes()) {
            Rows.insert(I.row());
        }
    }
    if (Rows.empty()) {
        for (int R = 0; R < M->rowCount(); ++R) {
            Rows.insert(R);
        }
    }
    QStringList Lines;
    QStringList Titles;
    for (const int C : Columns) {
        Titles << Cell(M->headerData(C, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    Lines << Titles.join(QLatin1Char('\t'));
    for (const int R : Rows) {
        QStringList Cells;
        for (const int C : Columns) {
            const QModelIndex I = M->index(R, C);
            // An invalid variant means the model gives no separate copy text, so the shown text is
            // used.
            const QVariant Copy = M->data(I, kCopyTextRole);
            Cells << Cell(Copy.isValid() ? Copy.toString() : M->data(I, Qt::DisplayRole).toString());
        }
        Lines << Cells.join(QLatin1Char('\t'));
    }
    return Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QAction* AddCopyAction(QAbstractItemView* View) {
    auto* A = new QAction(Caption(), View);
    A->setObjectName(QStringLiteral("ActionCopyTable"));
    A->setShortcut(QKeySequence::Copy);
    // Ctrl+C fires only while this view has the focus, so several views with this action do not
    // compete for it.
    A->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(A, &QAction::triggered, View,
                     [View] { QApplication::clipboard()->setText(TableText(*View)); });
    View->addAction(A);
    View->setContextMenuPolicy(Qt::ActionsContextMenu);
    return A;
}

QString CopyCaption() { return Caption(); }

void SetCopyCaption(const QString& Text) {
    // An empty text leaves the current caption.
    if (Text.isEmpty()) {
        return;
    }
    Caption() = Text;
    for (QWidget* W : QApplication::allWidgets()) {
        if (qobject_cast<QAbstractItemView*>(W) == nullptr) {
            continue;
        }
        for (QAction* A : W->actions()) {
            if (A->objectName() == QLatin1String("ActionCopyTable")) {
                A->setText(Text);
            }
        }
    }
}

} // namespace bvui
