#pragma once

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <Qt>
#include <cstdint>
#include <memory>

#include "editor/intext/TTextObject.h"

class TDCFile;
class TDChild;

// What the document window hands to work that lives outside its input
// handling: in-text objects, the start of a drag from the selection, the
// location history, the internal keyboard, and typing and deleting. The
// defaults find objects in the in-text object registry, drag through the
// window's drag source, step through the location history and change the text through the
// window's Insert; the program and the tests install others. One per application, installed like the window host.
class TDChildSeams {
public:
    virtual ~TDChildSeams() = default;

    // The kind of the object in N..M (its number in the in-text object
    // registry, 0: none) and the object itself.
    virtual int32_t ObjectClass(TDCFile& F, int32_t N, int32_t M);
    virtual std::unique_ptr<TTextObject> Object(TDCFile& F, int32_t N, int32_t M);
    // Asked of the object's own class: a field's kind, not the registry's
    // one class for all fields.
    virtual bool CanHover(const TTextObject& Object);
    // Whether the object's class changes the hover cursor; Cursor in and out.
    virtual void GetCursor(const TTextObject& Object, Qt::KeyboardModifiers Shift, Qt::CursorShape& Cursor);
    // True when a drag of the selection started at P (client pixels) and
    // dropped its data somewhere; the window's own drag source runs it.
    virtual bool StartDrag(TDChild& W, QPoint P);

    // Steps through the location history.
    virtual void LocationBack(TDChild& W);
    virtual void LocationForward(TDChild& W);
    // Every open document's windows redrawn.
    virtual void UpdateAllDocuments();

    // The key sequence of the active keyboard that types c; empty: none.
    // The program's keyboard answers; none before it exists.
    virtual QString KeyboardShortcut(char32_t c);

    // The active internal keyboard's result for the pair (Last, C): true
    // with the text to type, BackSpace when Last belongs to the pair.
    virtual bool KeyboardResult(char32_t Last, char32_t C, QString& Result, bool& BackSpace);

    // Typing and deleting through the window.
    virtual void DeleteSelection(TDChild& W, bool Undo);
    virtual void DeleteForward(TDChild& W);
    virtual void TypeChar(TDChild& W, char32_t C);
    virtual void InsertText(TDChild& W, const QByteArray& Text, bool Record);

    static TDChildSeams& Current();
    // Null puts the defaults back.
    static void Install(std::unique_ptr<TDChildSeams> seams);
};
