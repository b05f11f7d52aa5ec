#pragma once

#include "editor/window/TCommandArg.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class TDatei;
class TDCFile;
class TDChild;

// The work behind the document window's commands that is built outside the
// dispatcher: the operations of the formatting, clipboard, insert, markup,
// reference and object commands, the dialogs the commands open, the
// insertion of text fields, the document's own commands, its searches, the
// location history and the internal keyboard. The dispatcher routes,
// records and closes steps; this does the work. The defaults do nothing,
// find nothing and cancel every dialog, so an id whose work is missing
// changes nothing. One per application, installed like the window seams.
class TDChildCommandOps {
public:
    virtual ~TDChildCommandOps() = default;

    // Performs command id on the window's caret and mark; true when it
    // changed the text, which then closes the id's undo step.
    virtual bool Operation(TDChild& W, int32_t id, const TCommandArg& arg) { return false; }
    // The result of the dialog command id opens; none when cancelled.
    virtual std::optional<TCommandArg> Dialog(TDChild& W, int32_t id) { return std::nullopt; }
    // The document's own commands (windows, documents, road map); it
    // ignores the ids it does not know.
    virtual void DocumentCommand(TDatei& D, int32_t id, const TCommandArg& arg) {}
    // The document's search of command id from the caret; true when found.
    virtual bool Search(TDChild& W, int32_t id) { return false; }
    // Replaces the current find and finds the next one: -1 the find could
    // not be replaced, 0 no further one, 1 replaced and found again.
    virtual int32_t ReplaceAgain(TDChild& W) { return 1; }
    // The window's own reference shift and synchronisation (the window
    // classes of the parts build them).
    virtual void ShiftReferences(TDChild& W, int32_t Diff);
    virtual void Synchronize(TDChild& W, int32_t Wort1, int32_t Wort2, bool Exp);
    // A new text field of the kind with type id TypeID over A1 .. A2 of the
    // part, after the kind's dialog (the field frame builds it); true when
    // inserted. The field closes its own undo step.
    virtual bool InsertFromDialog(int32_t TypeID, TDCFile& AF, int32_t A1, int32_t A2) { return false; }
    // The current place goes to the location history.
    virtual void LocationAdd(TDChild& W) {}
    // The main window's info item takes the text (find-data option 8).
    virtual void SetInfoText(const QString& text) {}
    // Whether the active internal keyboard layout is in effect.
    virtual bool KeyboardIsEffective() { return false; }

    static TDChildCommandOps& Current();
    // Null puts the defaults back.
    static void Install(std::unique_ptr<TDChildCommandOps> ops);
};
