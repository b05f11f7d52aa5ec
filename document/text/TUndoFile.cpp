/*
 * An undo record for one text replacement: the part's index, the bounds of the new text, the old
 * text, and the caret and mark.
 */
#include "document/text/TUndoFile.h"

#include "core/files/TypedStream.h"
#include "document/text/TDChildBas.h"
#include "document/text/TDCFile.h"

#include <cstring>

// Build it before the change, while the old text can still be read. N and M lie just outside the
// text: for AN 10 and a PC of "abc", M is 14 and the new bytes are 11 to 13.
TUndoFile::TUndoFile(TDCFile& AFl, int32_t AN, int32_t AM, const char* PC)
    : Fl(AFl.DCFileIndex()), N(AN), M(AN + int32_t(strlen(PC)) + 1), Txt(AFl.GetAnsiString(AN + 1, AM - 1))
{
    if (AFl.Wnd != nullptr) {
        Caret = AFl.Wnd->PosAtCaret();
        Mark = AFl.Wnd->PosAtMark();
    }
    // Undoing a forward deletion should leave the caret behind the restored
    // text, where the user's next Delete would have gone on.
    if (AFl.InsertMode == im_Delete && !Txt.isEmpty() && Mark < 0 && N <= Caret && Caret < M)
        Caret += int32_t(Txt.size());
}

void TUndoFile::ReadFromStream(QIODevice& S)
{
    // Same order as in WriteToStream.
    Fl = StreamReadInteger(S);
    N = StreamReadInteger(S);
    M = StreamReadInteger(S);
    Caret = StreamReadInteger(S);
    Mark = StreamReadInteger(S);
    StreamReadAnsiString(S, Txt);
}

void TUndoFile::WriteToStream(QIODevice& S) const
{
    StreamWriteInteger(S, Fl);
    StreamWriteInteger(S, N);
    StreamWriteInteger(S, M);
    StreamWriteInteger(S, Caret);
    StreamWriteInteger(S, Mark);
    StreamWriteAnsiString(S, Txt);
}
