#include "document/text/store/TUndoFile.h"

#include "core/files/TypedStream.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/store/TUndoSteps.h"
#include "document/text/store/TUpdateInfo.h"
#include "platform/TAppContext.h"

#include <algorithm>
#include <cstring>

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

namespace {

// The part records no undo of its own while a record is applied, and the
// header/footer does not follow the main text a second time; both are put
// back also when the change throws.
class TApplying {
public:
    explicit TApplying(TDCFile& part) : FPart(part), FEvents(dynamic_cast<TDocumentEvents*>(part.D))
    {
        FPart.InsMode = uiRedo;
        if (FEvents != nullptr)
            ++FEvents->ManagingHeader;
    }
    ~TApplying()
    {
        FPart.InsMode = uiUndo;
        if (FEvents != nullptr)
            --FEvents->ManagingHeader;
    }
    TApplying(const TApplying&) = delete;
    TApplying& operator=(const TApplying&) = delete;

private:
    TDCFile& FPart;
    TDocumentEvents* FEvents;
};

// Records read in one run beyond which a window is repainted once at the
// end instead of change by change.
constexpr int32_t RepaintOnceAfter = 20;

bool Touches(const TUndoFile& P, const TUndoFile& A)
{
    const int32_t aEnd = A.N + int32_t(A.Txt.size());
    return (A.N <= P.N && P.N <= aEnd) || (P.N <= A.N && A.N < P.M);
}

}  // namespace

std::unique_ptr<TUndo> TUndoFile::Apply(TDateiBasic& D, bool, TUpdateInfo& UI)
{
    TDCFile* part = D.GetDCFile(Fl);
    if (part == nullptr || part->InsMode == uiNever) {
        TAppContext::Current().UI().Beep();
        return nullptr;
    }
    TApplying applying(*part);
    TUpdateInfo::TFileInfo* info = UI.File(Fl);
    if (part->Wnd != nullptr && info != nullptr && !info->Upd &&
        (UI.nUR > RepaintOnceAfter || Txt.contains('{'))) {
        info->Upd = true;
        ++part->WindowUpdate;
    }
    auto inverse = std::make_unique<TUndoFile>(*part, N, M, Txt.constData());
    part->Ins(N, M, Txt.constData());
    if (info != nullptr) {
        info->Crt = Caret;
        info->Mrk = Mark;
    }
    return inverse;
}

// Both records are inverses: A undoes the newer change, this record the
// older one. The merged record undoes both at once, in the coordinates of
// the text after both changes.
bool TUndoFile::Merge(TDateiBasic& D, TUndo& AU)
{
    auto* A = dynamic_cast<TUndoFile*>(&AU);
    if (A == nullptr || A->Fl != Fl)
        return false;
    if (Stop > 0) {
        const TDCFile* part = D.GetDCFile(Fl);
        if (part == nullptr || MacroPlaying() || Stop == TUndoSteps::Macro || part->InsertMode == im_None ||
            part->LastInsertMode != part->InsertMode)
            return false;
    }
    if (!Touches(*this, *A))
        return false;
    const int32_t aLength = int32_t(A->Txt.size());
    QByteArray merged;
    if (N > A->N)
        merged = A->Txt.left(N - A->N);
    merged += Txt;
    if (A->N + aLength >= M)
        merged += A->Txt.mid(M - A->N - 1);
    M = std::max(M + A->M - A->N - aLength - 1, A->M);
    N = std::min(N, A->N);
    Txt = merged;
    return true;
}
