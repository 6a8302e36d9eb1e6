// Texts of a window that are no control's caption or hint (the names a
// chart or a table shows, messages): the language switch sets them by
// number through this interface, like a message list.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class ITextList {
public:
    virtual ~ITextList() = default;
    // Text Index, or "" for an index the list does not have.
    virtual QString ListText(int Index) const = 0;
    // Sets text Index; false for an index the list does not have.
    virtual bool SetListText(int Index, const QString& Text) = 0;
};

// A window's own texts (its messages, the words of the texts it builds) as
// a child object named "Texts" (or, where a window has more than one list,
// another name), which the text table addresses like a control. Built with the window's built-in texts; the window reads them
// when it shows them, and OnChange lets it repaint what it built from them.
class TTextList : public QObject, public ITextList {
public:
    TTextList(QObject* Parent, QStringList BuiltIn, const QString& Name = QStringLiteral("Texts"))
        : QObject(Parent), FTexts(std::move(BuiltIn)) {
        setObjectName(Name);
    }
    QString operator[](int Index) const { return FTexts.value(Index); }
    QString ListText(int Index) const override { return FTexts.value(Index); }
    bool SetListText(int Index, const QString& Text) override {
        if (Index < 0 || Index >= FTexts.size()) {
            return false;
        }
        FTexts[Index] = Text;
        if (OnChange) {
            OnChange();
        }
        return true;
    }
    std::function<void()> OnChange;

private:
    QStringList FTexts;
};
