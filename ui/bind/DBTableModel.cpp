/*
 * Presents the rows of a data source's dataset as a read-only table, and TDBGrid shows it with the
 * dataset's current row as its selected row. The model caches the record count in FRows and adds a
 * bold total row after the data rows when a total is set. Column fields are resolved to indices in
 * SetColumns. RowsChanged leads to a full Reload, while the other source signals repaint the
 * current row; both report the current row through CurrentRowChanged. The grid follows that signal
 * and moves the dataset when the user moves the selection, with FSyncing keeping the two
 * directions from feeding each other.
 */
#include "ui/bind/DBTableModel.h"

#include "ui/bind/TableCopy.h"

#include <QFont>
#include <QLocale>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

TDBTableModel::TDBTableModel(TDataSource& Source, QObject* Parent) : QAbstractTableModel(Parent), FSource(Source) {
    connect(&FSource, &TDataSource::RowsChanged, this, &TDBTableModel::Reload);
    connect(&FSource, &TDataSource::DataChanged, this, &TDBTableModel::RowChanged);
    connect(&FSource, &TDataSource::FieldChanged, this, &TDBTableModel::RowChanged);
    connect(&FSource, &TDataSource::StateChanged, this, &TDBTableModel::RowChanged);
    // The record count is cached because a view must see row counts change only inside a reset.
    FRows = FSource.Dataset().Active() ? FSource.Dataset().RecordCount() : 0;
}

// Field indices are resolved against the dataset as it is now; a missing field gets -1, and its
// cells show nothing unless a cell-text function gives them a text.
void TDBTableModel::SetColumns(std::vector<TColumn> Columns) {
    beginResetModel();
    FColumns = std::move(Columns);
    FFieldIndex.clear();
    for (const TColumn& C : FColumns) {
        const TField* F = FSource.Dataset().FindField(C.Field);
        FFieldIndex.push_back(F != nullptr ? F->Index() : -1);
    }
    FRows = FSource.Dataset().Active() ? FSource.Dataset().RecordCount() : 0;
    endResetModel();
}

void TDBTableModel::SetColumnTitle(int Column, const QString& Title) {
    if (Column >= 0 && Column < columnCount()) {
        FColumns[static_cast<size_t>(Column)].Title = Title;
        emit headerDataChanged(Qt::Horizontal, Column, Column);
    }
}

// A reset, because adding or removing a total changes the row count.
void TDBTableModel::SetTotalRow(TTotalText Text) {
    beginResetModel();
    FTotal = std::move(Text);
    endResetModel();
}

// The total row's index is FRows, one past the last data row; it exists only while there are rows.
void TDBTableModel::RefreshTotal() {
    if (FTotal && FRows > 0 && !FColumns.empty()) {
        emit dataChanged(index(FRows, 0), index(FRows, columnCount() - 1));
    }
}

void TDBTableModel::SetColumnTip(int Column, const QString& Tip) {
    if (Column >= 0 && Column < columnCount()) {
        FColumns[static_cast<size_t>(Column)].Tip = Tip;
        emit headerDataChanged(Qt::Horizontal, Column, Column);
    }
}

// Repaints the whole column, as its cell texts change with the function.
void TDBTableModel::SetCellText(int Column, TCellText Text) {
    if (Column >= 0 && Column < columnCount()) {
        FColumns[static_cast<size_t>(Column)].Text = std::move(Text);
        if (FRows > 0) {
            emit dataChanged(index(0, Column), index(FRows - 1, Column));
        }
    }
}

// Converts the dataset's 1-based RecNo to a model row; -1 when inactive, empty or inserting, since
// the new row is not among the view's rows.
int TDBTableModel::CurrentRow() const {
    const TDataset& D = FSource.Dataset();
    if (!D.Active() || D.IsEmpty() || D.State() == TDatasetState::Insert) {
        return -1;
    }
    return D.RecNo() - 1;
}

void TDBTableModel::Reload() {
    const int N = FSource.Dataset().Active() ? FSource.Dataset().RecordCount() : 0;
    // Only a changed row count needs a reset; the same count just repaints every cell.
    if (N != FRows) {
        beginResetModel();
        FRows = N;
        endResetModel();
    } else if (FRows > 0 && !FColumns.empty()) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }
    emit CurrentRowChanged(CurrentRow());
}

void TDBTableModel::RowChanged() {
    // A posted insert adds a row without a re-read of the view.
    if ((FSource.Dataset().Active() ? FSource.Dataset().RecordCount() : 0) != FRows) {
        Reload();
        return;
    }
    const int R = CurrentRow();
    if (R >= 0 && !FColumns.empty()) {
        emit dataChanged(index(R, 0), index(R, columnCount() - 1));
        // The total is repainted too, because an edited row can change it.
        RefreshTotal();
    }
    emit CurrentRowChanged(R);
}

int TDBTableModel::rowCount(const QModelIndex& Parent) const {
    // Example: 5 records with a total gives 6 rows; with no records the total is left out as well.
    return Parent.isValid() ? 0 : FRows + (FTotal && FRows > 0 ? 1 : 0);
}

int TDBTableModel::columnCount(const QModelIndex& Parent) const {
    return Parent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

bool TDBTableModel::IsNumeric(int Column) const {
    // An unresolved field (index -1) counts as not numeric.
    const int FI = FFieldIndex[static_cast<size_t>(Column)];
    if (FI < 0) {
        return false;
    }
    const TFieldType T = FSource.Dataset().Fields()[static_cast<size_t>(FI)]->DataType();
    return T == TFieldType::Integer || T == TFieldType::Double;
}

QVariant TDBTableModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.row() >= rowCount() || Index.column() >= columnCount()) {
        return {};
    }
    const size_t C = static_cast<size_t>(Index.column());
    // The alignment is answered before the total-row check, so total cells line up with their
    // column.
    if (Role == Qt::TextAlignmentRole) {
        // A number column shown as words (the month's name) reads as text.
        const bool Number = IsNumeric(Index.column()) && !FColumns[C].Text;
        return QVariant::fromValue(Number ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter));
    }
    if (IsTotalRow(Index.row())) {
        if (Role == Qt::FontRole) {
            QFont F;
            F.setBold(true);
            return F;
        }
        if (Role != Qt::DisplayRole && Role != Qt::ToolTipRole && Role != bvui::kCopyTextRole) {
            return {};
        }
        // The total's numbers come formatted from the caller, as shown; the
        // copy takes them without group separators.
        std::optional<QString> T;
        // Any exception from the total function leaves the cell empty.
        try {
            T = FTotal(Index.column());
        } catch (...) {
            // A total that cannot be read shows an empty cell.
        }
        if (!T) {
            return QString();
        }
        if (Role == bvui::kCopyTextRole) {
            QString Plain = *T;
            const QString Group = QLocale().groupSeparator();
            // Example: "1 234" is copied as "1234" when the locale groups with a space and the
            // column is numeric.
            if (!Group.isEmpty() && IsNumeric(Index.column())) {
                Plain.remove(Group);
            }
            return Plain;
        }
        return *T;
    }
    if (Role != Qt::DisplayRole && Role != Qt::ToolTipRole && Role != bvui::kCopyTextRole) {
        return {};
    }
    const TDataset& D = FSource.Dataset();
    const TColumn& Col = FColumns[C];
    if (Col.Text) {
        try {
            // The cell-text function gets the 1-based record number; an empty result falls back to
            // the field's own value.
            if (std::optional<QString> T = Col.Text(D, Index.row() + 1)) {
                return *T;
            }
        } catch (...) {
            // A failing cell text shows the field's own value.
        }
    }
    const int FI = FFieldIndex[C];
    if (FI < 0) {
        return {};
    }
    TDisplayFormat Format = Col.Format ? *Col.Format : ColumnFormat(D.TableName(), Col.Field);
    // Shown with the locale's group separators; copied without them.
    Format.Grouped = Role != bvui::kCopyTextRole;
    return FormatValue(D.RowValue(Index.row() + 1, FI), Format);
}

QVariant TDBTableModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation == Qt::Horizontal && Section >= 0 && Section < columnCount()) {
        const TColumn& C = FColumns[static_cast<size_t>(Section)];
        if (Role == Qt::DisplayRole) {
            // A unit is put in brackets after the title, as in "Area [m²]".
            return C.Unit.isEmpty() ? C.Title : QStringLiteral("%1 [%2]").arg(C.Title, C.Unit);
        }
        if (Role == Qt::ToolTipRole && !C.Tip.isEmpty()) {
            return C.Tip;
        }
    }
    if (Orientation == Qt::Vertical && Role == Qt::DisplayRole && Section >= 0 && Section < rowCount()) {
        // Row headers count from 1.
        return Section + 1;
    }
    return QAbstractTableModel::headerData(Section, Orientation, Role);
}

Qt::ItemFlags TDBTableModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid()) {
        return Qt::NoItemFlags;
    }
    // No item is editable; changes go through the bound controls.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// ------------------------------------------------------------------ TDBGrid

TDBGrid::TDBGrid(TDataSource& Source, QWidget* Parent) : QTableView(Parent), FModel(new TDBTableModel(Source, this)) {
    setModel(FModel);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height: the font's line height plus 6 pixels.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(FModel, &TDBTableModel::CurrentRowChanged, this, &TDBGrid::SelectCurrent);
    // A reset clears the selection, so the current row is selected again afterwards.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TDBGrid::SelectCurrent);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TDBGrid::SelectionMoved);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& I) {
        if (I.isValid()) {
            emit Activated();
        }
    });
    bvui::AddCopyAction(this);
    SelectCurrent();
}

void TDBGrid::SetColumns(std::vector<TDBTableModel::TColumn> Columns) {
    FModel->SetColumns(std::move(Columns));
    QHeaderView* H = horizontalHeader();
    // The first column takes the spare width; the others are sized to their contents by Fit.
    H->setStretchLastSection(false);
    for (int C = 0; C < FModel->columnCount(); ++C) {
        H->setSectionResizeMode(C, C == 0 ? QHeaderView::Stretch : QHeaderView::Interactive);
    }
    // No column becomes narrower than four digits plus 8 pixels.
    H->setMinimumSectionSize(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 8);
    // UniqueConnection keeps repeated SetColumns calls from connecting the same slot more than
    // once.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TDBGrid::ScheduleFit, Qt::UniqueConnection);
    connect(FModel, &QAbstractItemModel::dataChanged, this, &TDBGrid::ScheduleFit, Qt::UniqueConnection);
    Fit();
}

// Many data changes in one pass lead to a single Fit on the next turn of the event loop.
void TDBGrid::ScheduleFit() {
    if (!FFitPending) {
        FFitPending = true;
        QTimer::singleShot(0, this, &TDBGrid::Fit);
    }
}

void TDBGrid::Fit() {
    FFitPending = false;
    QHeaderView* H = horizontalHeader();
    for (int C = 0; C < FModel->columnCount(); ++C) {
        // Only the Interactive columns are sized; the stretched first column keeps the remaining
        // width.
        if (H->sectionResizeMode(C) == QHeaderView::Interactive) {
            resizeColumnToContents(C);
        }
    }
}

void TDBGrid::SetShowsCurrentRow(bool On) {
    FShowsCurrentRow = On;
    // Without the current row shown, the grid offers no selection at all.
    setSelectionMode(On ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    if (!On) {
        selectionModel()->clear();
    }
}

void TDBGrid::SelectCurrent() {
    // Ignores calls made while it or SelectionMoved is already moving the selection.
    if (FSyncing || !FShowsCurrentRow) {
        return;
    }
    FSyncing = true;
    const int R = FModel->CurrentRow();
    if (R < 0) {
        selectionModel()->clear();
    } else if (selectionModel()->currentIndex().row() != R || !selectionModel()->isRowSelected(R, QModelIndex())) {
        const QModelIndex I = FModel->index(R, 0);
        selectionModel()->setCurrentIndex(I, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(I);
    }
    FSyncing = false;
}

void TDBGrid::SelectionMoved() {
    if (FSyncing) {
        return;
    }
    const QModelIndex I = selectionModel()->currentIndex();
    TDataset& D = FModel->Source().Dataset();
    // A selected total row is no record, so the selection goes back to the dataset's row.
    if (I.isValid() && FModel->IsTotalRow(I.row())) {
        // The total row is no row of the view.
        SelectCurrent();
        return;
    }
    // Selecting the row that is already current leaves the dataset alone.
    if (!I.isValid() || !D.Active() || I.row() + 1 == D.RecNo()) {
        return;
    }
    // A FCanLeaveRow that refuses keeps the dataset where it is and moves the selection back.
    if (FCanLeaveRow && !FCanLeaveRow()) {
        SelectCurrent();
        return;
    }
    FSyncing = true;
    try {
        // FSyncing keeps the signals of this move from changing the selection midway; the catch
        // restores the selection and rethrows.
        D.SetRecNo(I.row() + 1);
    } catch (...) {
        FSyncing = false;
        SelectCurrent();
        throw;
    }
    FSyncing = false;
    SelectCurrent();
}

void TDBGrid::keyPressEvent(QKeyEvent* Event) {
    // Enter activates only with a current row; otherwise the table handles the key as usual.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && FModel->CurrentRow() >= 0) {
        emit Activated();
        return;
    }
    QTableView::keyPressEvent(Event);
}
