#pragma once

#include "app/automation/TAutoObject.h"
#include "core/files/ClipboardBlocks.h"

#include <QString>
#include <cstdint>

// A formatted fragment as an automation client sees it (IFormatText): the
// program's own clipboard block of a range's text or of a reference to it,
// with the id of the document it came from, so that a range of any
// document can paste it. A client passes the object back by its path;
// Handle is only a number naming the object in this server (the block
// itself never leaves the process). Every request makes a new object.
class TFormatText : public TAutoObject {
public:
    // block: not null.
    TFormatText(TClipboardHandle block, double dateiID);

    const QByteArray& Block() const { return *FBlock; }
    double DateiID() const { return FDateiID; }
    // The fragment's plain text, as the clipboard's text/plain gives it.
    QString Text() const;
    // The same number on every read: the object's number in its path.
    int32_t Handle() const;

private:
    TClipboardHandle FBlock;  // shared with nothing else once made
    double FDateiID;          // the source document's id
};
