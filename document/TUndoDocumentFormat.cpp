/*
 * Keeps the document format as text from both sides of a change and carries the pair to and from
 * the undo stream. A reader is registered during static initialisation, so a stored record can be
 * recreated from its class index.
 */
#include "document/TUndoDocumentFormat.h"

#include "core/files/TypedStream.h"
#include "document/format/TDateiFormat.h"

namespace {

// The flags of a whole format: formats, templates and the part settings.
constexpr uint16_t WholeFormat = 7;

std::unique_ptr<TUndo> NewUndoDocumentFormat()
{
    return std::make_unique<TUndoDocumentFormat>();
}

const bool Registered = (TUndo::RegisterReader(TUndo::ciUndoDocumentFormat, &NewUndoDocumentFormat), true);

}  // namespace

void TUndoDocumentFormat::Prepare1(TDateiFormat& Format)
{
    OldFormat = Format.AsString(WholeFormat);
}

void TUndoDocumentFormat::Prepare2(TDateiFormat& Format)
{
    NewFormat = Format.AsString(WholeFormat);
}

void TUndoDocumentFormat::ReadFromStream(QIODevice& S)
{
    (void)Registered;
    // The old text comes first, as in WriteToStream; nothing in the payload tells the two apart.
    StreamReadAnsiString(S, OldFormat);
    StreamReadAnsiString(S, NewFormat);
}

void TUndoDocumentFormat::WriteToStream(QIODevice& S) const
{
    StreamWriteAnsiString(S, OldFormat);
    StreamWriteAnsiString(S, NewFormat);
}
