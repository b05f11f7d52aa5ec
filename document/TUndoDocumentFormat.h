#pragma once

#include "document/text/TUndo.h"

#include <QByteArray>

class TDateiFormat;

// An undo record of a change of the document format: the format's text
// before (Prepare1) and after (Prepare2) the change. Payload: the two texts
// as length-prefixed byte strings.
class TUndoDocumentFormat : public TUndo {
public:
    void Prepare1(TDateiFormat& Format);
    void Prepare2(TDateiFormat& Format);

    void ReadFromStream(QIODevice& S) override;
    void WriteToStream(QIODevice& S) const override;
    int32_t ClassIndex() const override { return ciUndoDocumentFormat; }

    QByteArray OldFormat;
    QByteArray NewFormat;
};
