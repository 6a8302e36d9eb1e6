// Texts of a window that are no control's caption or hint (the names a
// chart or a table shows, messages): the language switch sets them by
// number through this interface, like a message list.
#pragma once

#include <QString>

class ITextList {
public:
    virtual ~ITextList() = default;
    // Text Index, or "" for an index the list does not have.
    virtual QString ListText(int Index) const = 0;
    // Sets text Index; false for an index the list does not have.
    virtual bool SetListText(int Index, const QString& Text) = 0;
};
