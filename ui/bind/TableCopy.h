// Copying a table out: the command "Kopiera" (Ctrl+C, and the table's context
// menu) puts the selected rows, or the whole table when nothing is selected,
// on the clipboard as tab-separated text with a line of column titles, the
// numbers in the locale's notation without group separators, so that a
// spreadsheet of the same locale reads them as numbers.
#pragma once

#include <QString>
#include <QtCore/qnamespace.h>

class QAbstractItemView;
class QAction;

namespace bvui {

// The role under which a model gives a cell's text for the clipboard when it
// differs from the shown one (a number without group separators).
constexpr int kCopyTextRole = Qt::UserRole + 40;

// The text Copy puts on the clipboard: the titles of the shown columns, then
// the selected rows (every row when none is), tabs and line breaks inside a
// cell replaced by spaces.
QString TableText(const QAbstractItemView& View);

// Gives View the command: an action named "ActionCopyTable" with the caption
// CopyCaption() and Ctrl+C while View has the focus, shown in its context
// menu.
QAction* AddCopyAction(QAbstractItemView* View);

// The caption of every copy command; "Kopiera" until the language sets it.
QString CopyCaption();
void SetCopyCaption(const QString& Caption);

} // namespace bvui
