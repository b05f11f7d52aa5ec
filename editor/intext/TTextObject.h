#pragma once

#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>
#include <vector>

class TDCFile;
class TDChild;
class TTextObjectClass;

// One markup area of a part's text (entry reference, siglum, margin note,
// field ...) as the window's mouse and menus meet it. Made for one event on
// the position of its opening "{"; it does not follow later edits.
class TTextObject {
public:
    TTextObject(TDCFile* AF, int32_t AA) : F(AF), A(AA) {}
    virtual ~TTextObject() = default;

    // The class that made it: its lookup, cursor and hover answers.
    virtual const TTextObjectClass& Class() const = 0;

    virtual void Assign(const TTextObject& AT);
    // Opens the object menu with the given command ids (none: the pending list).
    bool ShowActionMenu(QPoint P, const std::vector<int32_t>& Actions);
    virtual QString Hint() { return QString(); }
    // A menu command; non-zero when handled here.
    virtual int32_t Perform(int32_t Msg) { return 0; }
    virtual bool Click(Qt::KeyboardModifiers Shift) { return false; }  // true: handled
    virtual bool DblClick() { return false; }
    // Shows the hint at the mouse; true when one shows.
    virtual bool Hover(QPoint P);
    // Opens the object's context menu at P (client pixels; negative: the mouse).
    virtual bool Popup(TDChild& Frm, QPoint MousePos) { return false; }
    virtual bool IsNormalisable() { return true; }

    int32_t Position() const { return A; }
    // The position after the "}" that closes the area; -1 without one.
    int32_t EndPosition() const;
    TDCFile* File() const { return F; }

    std::unique_ptr<TTextObject> Clone() const;
    // The whole area with its content goes.
    void Delete();
    // The markup goes, the content stays as plain text.
    void MakeNormalText();
    // Asks; on Yes deletes, records Command as the repeatable one and closes
    // the undo step.
    bool ConfirmDelete(int32_t Command, const QString& Text, const QString& Caption);

protected:
    // The closing tag of the area, searched from A; -1 without one.
    int32_t ClosingTag() const;

    TDCFile* F = nullptr;
    int32_t A = -1;
};
