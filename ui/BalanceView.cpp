/*
 * Builds the result tab's heat-balance view: a painted chart widget beside a four-column tree
 * table, both fed from one TBuildingBalance. SetBalance and SetListText both end in Rebuild, which
 * decides whether the balance can be shown, hands values and texts to the chart, and turns the
 * year's figures into a tree of TTableRow values. That tree is written into the existing model in
 * place when its row names match, and otherwise replaces the model's rows. Chart clicks and table
 * activations both end in PartActivated, and the copy action puts TableText, built from each
 * cell's unrounded value, on the clipboard.
 */
#include "ui/BalanceView.h"

#include "ui/EnergyPanel.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <vector>

using namespace bvreport;

namespace {

// Set only on the name cell of rows tied to a loss or segment; the total and utilised rows leave
// it unset, so activating them emits nothing.
constexpr int kSegmentRole = Qt::UserRole + 1;
// TableText copies from this value with its own decimals, not from the rounded display text.
constexpr int kValueRole = Qt::UserRole + 2; // the unrounded number of a cell

// The built-in Swedish texts, in TBalanceView::TText order.
QStringList BuiltInTexts() {
    // The appended order must follow TText exactly, because every text is read back by those
    // indexes; one entry out of place shifts all later texts.
    QStringList T = DefaultBalanceChartTexts().Segments;
    const TBalanceTableNames Names = DefaultBalanceTableNames();
    T << Names.TotalLoss << Names.Utilised << Names.Orientations;
    T << QStringLiteral("Del") << QStringLiteral("H W/K") << QStringLiteral("kWh/år") << QStringLiteral("Andel");
    T << DefaultBalanceChartTexts().Losses << DefaultBalanceChartTexts().Gains;
    T << QStringLiteral("Byggnaden är inte beräknad. Beräkna den (F9) för att se var värmen tar vägen.");
    T << QStringLiteral("Ej beräknad: värdena är den senaste beräkningens.");
    return T;
}

QString Fixed(double V, int Decimals, bool Grouped) {
    QLocale L;
    if (!Grouped) {
        L.setNumberOptions(QLocale::OmitGroupSeparator);
    }
    // Values that would round to zero are zeroed first: V = -0.004 with 2 decimals gives 0.4 <
    // 0.5, so "0.00" is printed instead of "-0.00".
    if (std::abs(V) * std::pow(10.0, Decimals) < 0.5) {
        V = 0.0; // never "-0"
    }
    return L.toString(V, 'f', Decimals);
}

} // namespace

// ------------------------------------------------------------------ chart

TBalanceChartView::TBalanceChartView(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("ChartBalanceParts"));
    setMouseTracking(true);
    // paintEvent fills the whole rectangle with the base colour, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    FTexts = DefaultBalanceChartTexts();
}

void TBalanceChartView::SetValues(const std::optional<TBalanceChartValues>& Values, const TBalanceChartTexts& Texts) {
    FValues = Values;
    FTexts = Texts;
    update();
}

// Looks in the hits of the last paint only, so before the first paint every segment gives an empty
// rectangle.
QRectF TBalanceChartView::SegmentRect(int Segment) const {
    for (const TBalanceChartHit& H : FHits) {
        if (H.Segment == Segment) {
            return H.Bar;
        }
    }
    return {};
}

QSize TBalanceChartView::sizeHint() const {
    const int L = fontMetrics().lineSpacing();
    return {L * 30, L * 18};
}

QSize TBalanceChartView::minimumSizeHint() const {
    // Room for the titles and seven losses of two lines each.
    const int L = fontMetrics().lineSpacing();
    return {L * 20, L * 19};
}

void TBalanceChartView::paintEvent(QPaintEvent*) {
    QPainter P(this);
    P.fillRect(rect(), palette().base());
    P.setFont(font());
    const int M = fontMetrics().lineSpacing() / 3;
    // The hit list is replaced on every paint, so clicks and tips use the geometry last drawn;
    // with no values a default TBalanceChartValues is painted.
    FHits = PaintBalanceChart(P, QRectF(rect()).adjusted(M, M, -M, -M),
                              FValues.value_or(TBalanceChartValues{}), FTexts, palette());
}

// The first hit whose bar or label holds the point wins; -1 means no part.
int TBalanceChartView::SegmentAt(const QPointF& Pos) const {
    for (const TBalanceChartHit& H : FHits) {
        if (H.Bar.contains(Pos) || H.Label.contains(Pos)) {
            return H.Segment;
        }
    }
    return -1;
}

void TBalanceChartView::mouseMoveEvent(QMouseEvent* Event) {
    const int S = SegmentAt(Event->position());
    // Heating and the unused gains have no inputs of their own to go to.
    const bool Goes = S >= 0 && S != bsHeating && S != bsUnused;
    setCursor(Goes ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QWidget::mouseMoveEvent(Event);
}

void TBalanceChartView::mousePressEvent(QMouseEvent* Event) {
    // Only a left click on a part is consumed; anything else goes on to QWidget.
    if (Event->button() == Qt::LeftButton) {
        const int S = SegmentAt(Event->position());
        if (S >= 0) {
            emit SegmentClicked(S);
            return;
        }
    }
    QWidget::mousePressEvent(Event);
}

bool TBalanceChartView::event(QEvent* Event) {
    // No tip of a part while there are no values, so FValues is only dereferenced when set.
    if (Event->type() == QEvent::ToolTip && FValues) {
        auto* H = static_cast<QHelpEvent*>(Event);
        const int S = SegmentAt(H->pos());
        if (S >= 0) {
            const double KWh = FValues->KWh[size_t(S)];
            QString Tip = FTexts.Segments.value(S) + QStringLiteral(": ") + BalanceKWh(KWh);
            // The share is the part's fraction of the total loss, e.g. 2500 of 10000 kWh passes
            // 0.25; unused gains get none, and a zero total is never divided by.
            if (S != bsUnused && FValues->TotalLoss > 0) {
                Tip += QStringLiteral(" (") + BalanceShare(KWh / FValues->TotalLoss) + QLatin1Char(')');
            }
            QToolTip::showText(H->globalPos(), Tip, this);
            return true;
        }
        // Elsewhere the widget's own tip (its short hint).
    }
    return QWidget::event(Event);
}

// ------------------------------------------------------------------ view

TBalanceView::TBalanceView(QWidget* Parent) : QWidget(Parent), FTexts(BuiltInTexts()) {
    setObjectName(QStringLiteral("BalancePartsView"));
    FChart = new TBalanceChartView(this);
    FTable = new QTreeView(this);
    FTable->setObjectName(QStringLiteral("GridBalanceParts"));
    FModel = new QStandardItemModel(this);
    FTable->setModel(FModel);
    FTable->setRootIsDecorated(true);
    FTable->setAlternatingRowColors(true);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->setUniformRowHeights(true);
    // With ActionsContextMenu the copy action added below also appears on the table's right-click
    // menu.
    FTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    FTable->header()->setStretchLastSection(false);
    FTable->header()->setSectionsMovable(false);
    FNote = new QLabel(this);
    FNote->setObjectName(QStringLiteral("LabelBalanceOutdated"));
    FNote->setWordWrap(true);
    FNote->setStyleSheet(QStringLiteral("color: %1").arg(TEnergyPanel::Red().name()));
    FNote->hide();

    FCopy = new QAction(QStringLiteral("Kopiera tabellen"), this);
    FCopy->setObjectName(QStringLiteral("ActionCopyBalanceParts"));
    FCopy->setShortcut(QKeySequence::Copy);
    // The copy shortcut works only while the table has focus.
    FCopy->setShortcutContext(Qt::WidgetShortcut);
    FTable->addAction(FCopy);
    connect(FCopy, &QAction::triggered, this, &TBalanceView::Copy);

    connect(FChart, &TBalanceChartView::SegmentClicked, this, &TBalanceView::PartActivated);
    connect(FTable, &QTreeView::activated, this, [this](const QModelIndex& I) {
        // The segment is read from column 0 because a row can be activated on any of its four
        // cells.
        const QVariant S = FModel->itemFromIndex(I.siblingAtColumn(0))->data(kSegmentRole);
        if (S.isValid()) {
            emit PartActivated(S.toInt());
        }
    });

    auto* Row = new QHBoxLayout;
    Row->setContentsMargins(0, 0, 0, 0);
    // The chart takes three fifths of the width and the table two fifths.
    Row->addWidget(FChart, 3);
    Row->addWidget(FTable, 2);
    auto* Main = new QVBoxLayout(this);
    Main->setContentsMargins(0, 0, 0, 0);
    Main->addWidget(FNote);
    Main->addLayout(Row, 1);
    // Run once so headers and the empty chart text show before any balance arrives.
    Rebuild();
}

TBalanceChartTexts TBalanceView::ChartTexts() const {
    TBalanceChartTexts T;
    T.Segments = FTexts.mid(txSegments, kBalanceSegmentCount);
    T.Losses = FTexts.value(txLossesTitle);
    T.Gains = FTexts.value(txGainsTitle);
    T.Empty = FTexts.value(txNotCalculated);
    return T;
}

void TBalanceView::SetBalance(const std::optional<TBuildingBalance>& B, bool Calculated) {
    FBalance = B;
    FCalculated = Calculated;
    Rebuild();
}

QString TBalanceView::ListText(int Index) const { return FTexts.value(Index); }

// Out-of-range indexes are refused; an equal text returns true without rebuilding.
bool TBalanceView::SetListText(int Index, const QString& Text) {
    if (Index < 0 || Index >= FTexts.size()) {
        return false;
    }
    if (FTexts[Index] != Text) {
        FTexts[Index] = Text;
        Rebuild();
    }
    return true;
}

namespace {

// A row of the table with the rows under it.
struct TTableRow {
    QString Name;
    // -1 for rows with no part to go to.
    int Segment = -1;
    // Empty for gain rows, which leaves their H cell blank.
    std::optional<double> H;
    double KWh = 0;
    std::optional<double> Share; // percent
    bool Bold = false;
    std::vector<TTableRow> Children;
};

// True when the rows under Parent are named as Rows are, all the way down.
bool SameShape(const QStandardItem* Parent, const std::vector<TTableRow>& Rows) {
    // Compares row counts and names recursively, never the numbers; a renamed text or a newly
    // non-zero orientation therefore forces a full rebuild.
    if (Parent->rowCount() != int(Rows.size())) {
        return false;
    }
    for (size_t R = 0; R < Rows.size(); ++R) {
        const QStandardItem* N = Parent->child(int(R), 0);
        if (N->text() != Rows[R].Name || !SameShape(N, Rows[R].Children)) {
            return false;
        }
    }
    return true;
}

// Text and stored value are written only when they differ from what the cell already holds.
void SetCell(QStandardItem* I, const std::optional<double>& V, int Decimals, const QString& Suffix = QString()) {
    const QString Text = V ? Fixed(*V, Decimals, false) + Suffix : QString();
    if (I->text() != Text) {
        I->setText(Text);
    }
    const QVariant Data = V ? QVariant(*V) : QVariant();
    if (I->data(kValueRole) != Data) {
        I->setData(Data, kValueRole);
    }
}

// Column 1 is H with one decimal, 2 is kWh whole, 3 is the share whole with a non-breaking space
// before the percent sign, e.g. 23.6 shows as "24 %".
void SetCells(const QList<QStandardItem*>& Items, const TTableRow& Row) {
    SetCell(Items[1], Row.H, 1);
    SetCell(Items[2], Row.KWh, 0);
    SetCell(Items[3], Row.Share, 0, QStringLiteral("\u00a0%"));
}

// Updates the numbers of rows of the same shape in place: the rows opened
// by the user stay open, and nothing is built anew.
void Update(QStandardItem* Parent, const std::vector<TTableRow>& Rows) {
    // Requires SameShape to have held, so every row and each of its four cells already exist.
    for (size_t R = 0; R < Rows.size(); ++R) {
        QList<QStandardItem*> Items;
        for (int C = 0; C < 4; ++C) {
            Items << Parent->child(int(R), C);
        }
        SetCells(Items, Rows[R]);
        Update(Items[0], Rows[R].Children);
    }
}

void Append(QStandardItem* Parent, const std::vector<TTableRow>& Rows, const QFont& Font) {
    for (const TTableRow& Row : Rows) {
        QList<QStandardItem*> Items{new QStandardItem(Row.Name)};
        for (int C = 1; C < 4; ++C) {
            auto* I = new QStandardItem;
            I->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Items << I;
        }
        // Only rows with a part get the segment role, which the activation handler checks for.
        if (Row.Segment >= 0) {
            Items[0]->setData(Row.Segment, kSegmentRole);
        }
        QFont F = Font;
        F.setBold(Row.Bold);
        for (QStandardItem* I : Items) {
            I->setToolTip(Row.Name);
            if (Row.Bold) {
                I->setFont(F);
            }
        }
        SetCells(Items, Row);
        Parent->appendRow(Items);
        Append(Items[0], Row.Children, Font);
    }
}

} // namespace

// Shows only a calculated, consistent balance; otherwise the chart shows the empty text and the
// table is cleared and disabled.
void TBalanceView::Rebuild() {
    // A balance whose results no longer belong to the rows is not shown.
    const bool Show = FBalance && FBalance->Calculated && FBalance->Balance.Consistent();
    FNote->setText(FTexts.value(txOutdated));
    // The outdated note appears only over a balance that is shown but no longer current.
    FNote->setVisible(Show && !FCalculated);
    FChart->SetValues(Show ? std::optional(BalanceChartValues(FBalance->Balance.Year)) : std::nullopt, ChartTexts());

    const QStringList Heads = FTexts.mid(txColumns, 4);
    // Headers are reset only when their texts changed, so the resize modes are not reapplied on
    // every rebuild.
    bool SameHeads = FModel->columnCount() == 4;
    for (int C = 0; SameHeads && C < 4; ++C) {
        SameHeads = FModel->horizontalHeaderItem(C) != nullptr && FModel->horizontalHeaderItem(C)->text() == Heads[C];
    }
    if (!SameHeads) {
        FModel->setHorizontalHeaderLabels(Heads);
        for (int C = 1; C < 4; ++C) {
            FModel->horizontalHeaderItem(C)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        FTable->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int C = 1; C < 4; ++C) {
            FTable->header()->setSectionResizeMode(C, QHeaderView::ResizeToContents);
        }
    }
    FTable->setEnabled(Show);
    // A disabled table also makes Copy do nothing.
    if (!Show) {
        FModel->removeRows(0, FModel->rowCount());
        return;
    }
    const TBalancePeriod& Y = FBalance->Balance.Year;
    const double Total = Y.TotalLoss();
    // Percent of the total loss, e.g. 2500 of 10000 kWh gives 25; with no loss every share is 0.
    const auto Share = [&](double KWh) { return std::optional(Total > 0 ? KWh / Total * 100 : 0.0); };
    std::vector<TTableRow> Rows;
    for (int L = 0; L < kBalanceLossCount; ++L) {
        const TPartLoss& Part = Y.Losses[size_t(L)];
        TTableRow Row{FTexts.value(txSegments + L), L, Part.H, Part.KWh, Share(Part.KWh), false, {}};
        if (L == blWindows) {
            // The orientations that have windows.
            for (size_t O = 0; O <= size_t(kOrientationCount); ++O) {
                if (Y.Windows[O].H != 0 || Y.Windows[O].KWh != 0) {
                    Row.Children.push_back({FTexts.value(txOrientations + int(O)), blWindows, Y.Windows[O].H,
                                            Y.Windows[O].KWh, Share(Y.Windows[O].KWh), false, {}});
                }
            }
        }
        Rows.push_back(Row);
    }
    // The total row has its share at 100 only when there is a loss, and is bold.
    Rows.push_back({FTexts.value(txTotalLoss), -1, Y.TotalH(), Total,
                    Total > 0 ? std::optional(100.0) : std::nullopt, true, {}});
    // Gains have neither an H value nor a share of the loss.
    Rows.push_back({FTexts.value(txSegments + int(bsInternal)), bsInternal, std::nullopt, Y.InternalGain,
                    std::nullopt, false, {}});
    TTableRow Sun{FTexts.value(txSegments + int(bsSolar)), bsSolar, std::nullopt, Y.SolarGain, std::nullopt, false, {}};
    // Solar gains stop before the last orientation and list only non-zero ones.
    for (size_t O = 0; O < size_t(kOrientationCount); ++O) {
        if (Y.SolarByOrientation[O] != 0) {
            Sun.Children.push_back({FTexts.value(txOrientations + int(O)), bsSolar, std::nullopt,
                                    Y.SolarByOrientation[O], std::nullopt, false, {}});
        }
    }
    Rows.push_back(Sun);
    // Utilised gains and heating are shares of the total loss as well.
    Rows.push_back({FTexts.value(txUtilised), -1, std::nullopt, Y.UtilisedGains, Share(Y.UtilisedGains), false, {}});
    Rows.push_back({FTexts.value(txSegments + int(bsHeating)), bsHeating, std::nullopt, Y.Heating, Share(Y.Heating),
                    true, {}});
    QStandardItem* Root = FModel->invisibleRootItem();
    // In place keeps the rows the user has expanded; otherwise all rows are built anew.
    if (SameShape(Root, Rows)) {
        Update(Root, Rows);
    } else {
        FModel->removeRows(0, FModel->rowCount());
        Append(Root, Rows, FTable->font());
    }
}

QString TBalanceView::TableText() const {
    QStringList Lines;
    QStringList Head;
    for (int C = 0; C < FModel->columnCount(); ++C) {
        Head << FModel->horizontalHeaderItem(C)->text();
    }
    Lines << Head.join(QLatin1Char('\t'));
    // Copy decimals per column: H two, kWh none, share one, finer than on screen; column 0 is
    // text.
    const int Decimals[4] = {0, 2, 0, 1};
    const std::function<void(const QStandardItem*, int)> Walk = [&](const QStandardItem* Parent, int Depth) {
        for (int R = 0; R < Parent->rowCount(); ++R) {
            QStringList Fields;
            // Each level of depth indents the name by two spaces.
            Fields << QString(Depth * 2, QLatin1Char(' ')) + Parent->child(R, 0)->text();
            for (int C = 1; C < 4; ++C) {
                const QVariant V = Parent->child(R, C)->data(kValueRole);
                Fields << (V.isValid() ? Fixed(V.toDouble(), Decimals[C], false) : QString());
            }
            Lines << Fields.join(QLatin1Char('\t'));
            Walk(Parent->child(R, 0), Depth + 1);
        }
    };
    Walk(FModel->invisibleRootItem(), 0);
    // Ends with a newline so the last row is a complete line.
    return Lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void TBalanceView::Copy() const {
    // A disabled table means no balance is shown, so nothing is copied.
    if (!FTable->isEnabled()) {
        return;
    }
    QApplication::clipboard()->setText(TableText());
}
