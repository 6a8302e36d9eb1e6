/*
 * Shows the plausibility findings as a list of wrapped rows inside a group box that stays hidden
 * while there are none. Every text comes from FTexts, which starts from BuiltInTexts. Its layout
 * is the headings, then the five fixed words indexed by the enum, then a text and reason pair per
 * rule, and Line and ShowWarnings address it by index arithmetic. SetWarnings stores the findings
 * and ShowWarnings rebuilds the rows, as it does again when the texts change. FitRows then sizes
 * each row to its wrapped text and the list to its first four rows.
 */
#include "ui/WarningPanel.h"

#include "ui/Icons.h"
#include "ui/TextList.h"

#include <QEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Rows the list shows before it scrolls; rows after these are left out of its height.
constexpr int kVisibleRows = 4;

// The panel's texts: the headings of PlausibilityHeadings() in their order,
// then these, then the finding and the reason of every rule of
// PlausibilityLimits() in its order.
enum { txLayer, txAtMost, txAbove, txAtLeast, txCheckFailed, txFixedCount };

// Linear search; -1 when the key is not a known heading, so that Line falls back to the finding's
// own member text.
int HeadingIndex(const std::string& Key) {
    const auto& H = PlausibilityHeadings();
    for (size_t I = 0; I < H.size(); ++I) {
        if (H[I].first == Key) {
            return int(I);
        }
    }
    return -1;
}

// Linear search; -1 for an unknown rule, so that the finding's own text and reason are shown
// unchanged.
int RuleIndex(const std::string& Rule) {
    const auto& L = PlausibilityLimits();
    for (size_t I = 0; I < L.size(); ++I) {
        if (Rule == L[I].Rule) {
            return int(I);
        }
    }
    return -1;
}

// The order here must match the enum and the offsets used in Line and ShowWarnings, or rows pick
// up the wrong texts.
QStringList BuiltInTexts() {
    QStringList T;
    for (const auto& H : PlausibilityHeadings()) {
        T << QString::fromStdString(H.second);
    }
    T << QStringLiteral("skikt %1") << QStringLiteral("högst ") << QStringLiteral("över ") << QStringLiteral("minst ")
      << QStringLiteral("Kontrollen kunde inte göras: %1");
    for (const TPlausibilityLimit& L : PlausibilityLimits()) {
        T << QString::fromUtf8(L.Text) << QString::fromUtf8(L.Reason);
    }
    return T;
}
} // namespace

TWarningPanel::TWarningPanel(QWidget* Parent) : QGroupBox(QStringLiteral("Rimlighetskontroll"), Parent) {
    setObjectName(QStringLiteral("PanelWarnings"));
    auto* V = new QVBoxLayout(this);
    V->setContentsMargins(6, 2, 6, 4);
    V->setSpacing(2);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListWarnings"));
    FList->setWordWrap(true);
    FList->setTextElideMode(Qt::ElideNone);
    FList->setSelectionMode(QAbstractItemView::NoSelection);
    FList->setFocusPolicy(Qt::NoFocus);
    FList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    FList->setIconSize(QSize(16, 16));
    FList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FList->setToolTip(QStringLiteral("Värden som troligen är fel. De hindrar inte beräkningen."));
    V->addWidget(FList);
    FTexts = new TTextList(this, BuiltInTexts());
    // A change of the texts, such as another language, rebuilds every row in the new words.
    FTexts->OnChange = [this] { ShowWarnings(); };
    hide();
}

// Builds "member[: name][, layer n (material)]: text" from the finding.
QString TWarningPanel::Line(const TPlausibilityWarning& W) const {
    const int Heading = HeadingIndex(W.Heading);
    const int Fixed = int(PlausibilityHeadings().size());
    QString Member = Heading >= 0 ? (*FTexts)[Heading] : QString::fromStdString(W.Member);
    if (!W.Name.empty()) {
        Member += QStringLiteral(": ") + QString::fromStdString(W.Name);
    }
    // The layer part appears only for a layer number above zero, and the material only with it.
    if (W.Layer > 0) {
        Member += QStringLiteral(", ") + (*FTexts)[Fixed + txLayer].arg(W.Layer);
        if (!W.Material.empty()) {
            Member += QStringLiteral(" (%1)").arg(QString::fromStdString(W.Material));
        }
    }
    const int Rule = RuleIndex(W.Rule);
    QString Text;
    if (Rule >= 0) {
        const TPlausibilityLimit& L = PlausibilityLimits()[size_t(Rule)];
        // The limit is worded from the three fixed comparison words, as the texts currently read.
        const QString Limit = QString::fromStdString(PlausibilityLimitText(
            L, (*FTexts)[Fixed + txAtMost].toStdString(), (*FTexts)[Fixed + txAbove].toStdString(),
            (*FTexts)[Fixed + txAtLeast].toStdString()));
        // The rule's text sits at Fixed + txFixedCount + 2 * Rule, and its {value} and {limit}
        // placeholders are filled from the finding and the worded limit.
        Text = (*FTexts)[Fixed + txFixedCount + 2 * Rule]
                   .replace(QStringLiteral("{value}"), QString::fromStdString(W.ValueText))
                   .replace(QStringLiteral("{limit}"), Limit);
    } else if (W.Heading == "check") {
        Text = (*FTexts)[Fixed + txCheckFailed].arg(QString::fromStdString(W.Text));
    } else {
        Text = QString::fromStdString(W.Text);
    }
    return Member + QStringLiteral(": ") + Text;
}

void TWarningPanel::SetWarnings(const std::vector<TPlausibilityWarning>& Warnings) {
    FWarnings = Warnings;
    ShowWarnings();
}

void TWarningPanel::ShowWarnings() {
    FList->clear();
    // The index of the first rule's reason, one past its text; the reason of rule r is at Reasons
    // + 2r.
    const int Reasons = int(PlausibilityHeadings().size()) + txFixedCount + 1;
    for (const TPlausibilityWarning& W : FWarnings) {
        auto* Item = new QListWidgetItem(Icon("warning"), Line(W), FList);
        const int Rule = RuleIndex(W.Rule);
        Item->setToolTip(Rule >= 0 ? (*FTexts)[Reasons + 2 * Rule] : QString::fromStdString(W.Reason));
        // The rule key stays on the item under Qt::UserRole.
        Item->setData(Qt::UserRole, QString::fromStdString(W.Rule));
    }
    setVisible(!FWarnings.empty());
    // FitRows runs after the panel is shown, because the height depends on the rows just added.
    FitRows();
}

void TWarningPanel::resizeEvent(QResizeEvent* Event) {
    QGroupBox::resizeEvent(Event);
    FitRows();
}

void TWarningPanel::changeEvent(QEvent* Event) {
    QGroupBox::changeEvent(Event);
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange) {
        FitRows();
    }
}

// An empty list keeps its last height; the panel is hidden then anyway.
void TWarningPanel::FitRows() {
    if (FList->count() == 0) {
        return;
    }
    // The item view's text margin on each side of the icon and the text.
    const int Margin = FList->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, FList) + 1;
    // The scroll bar's width is set aside only when more than kVisibleRows rows make it appear.
    const int Scroll = FList->count() > kVisibleRows ? FList->verticalScrollBar()->sizeHint().width() : 0;
    // Text width is the contents width less 16, the frames, the icon, four margins and the scroll
    // bar, but at least 80. Example: 400 wide, frame 1, icon 16, margin 2, no scroll bar gives 400
    // - 16 - 2 - 16 - 8 = 358.
    const int TextWidth =
        std::max(80, contentsRect().width() - 16 - 2 * FList->frameWidth() - FList->iconSize().width() -
                         4 * Margin - Scroll);
    const QFontMetrics Fm(FList->font());
    int Height = 0;
    for (int R = 0; R < FList->count(); ++R) {
        QListWidgetItem* Item = FList->item(R);
        // The 100000-high box keeps the height of the wrapped text from being clipped.
        const QRect Text = Fm.boundingRect(QRect(0, 0, TextWidth, 100000), Qt::TextWordWrap, Item->text());
        const int H = std::max(Text.height(), FList->iconSize().height()) + 2 * Margin;
        // Only the height counts; a width of 0 leaves the width to the view.
        Item->setSizeHint(QSize(0, H));
        if (R < kVisibleRows) {
            Height += H;
        }
    }
    // The list is fixed to the summed height of at most the first four rows plus its top and
    // bottom frames.
    FList->setFixedHeight(Height + 2 * FList->frameWidth());
}
