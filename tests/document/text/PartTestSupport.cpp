/*
 * Puts a fake document and a fake window around a part under test. Undo records handed to the
 * document go into a real undo store, made on first use, and can be read back or replayed into a
 * part. The window registers itself with its part and unregisters when freed or destroyed.
 */
#include "PartTestSupport.h"

#include "document/undo/TDocUndos.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndoFile.h"

TPartUndos::TPartUndos(TFakeDatei& doc) : FDoc(doc), FStore(std::make_unique<TDocUndos>(doc)) {}

TPartUndos::~TPartUndos() = default;

int32_t TPartUndos::Count()
{
    return int32_t(FStore->Records().size());
}

std::vector<TUndoFile> TPartUndos::Records()
{
    std::vector<TUndoFile> records;
    for (const std::unique_ptr<TUndo>& record : FStore->Records())
        records.push_back(dynamic_cast<const TUndoFile&>(*record));
    return records;
}

QByteArray TPartUndos::Bytes()
{
    return FStore->U().ReadAt(0, FStore->U().size());
}

void TPartUndos::ReplayBackwards(TDCFile& part)
{
    TDCFile* const before = FDoc.FPart;
    // Undo looks up its part through the document, so FPart must point to this part during the
    // replay and is put back afterwards.
    FDoc.FPart = &part;
    while (FStore->CanUndo())
        FStore->Undo(false);
    FDoc.FPart = before;
}

TFakeDatei::TFakeDatei(bool withUndos) : FWithUndos(withUndos) {}

TFakeDatei::~TFakeDatei() = default;

TPartUndos& TFakeDatei::Undos()
{
    if (!FUndos)
        FUndos = std::make_unique<TPartUndos>(*this);
    return *FUndos;
}

void TFakeDatei::AddUndo(std::unique_ptr<TUndo> U, int32_t Stop)
{
    if (!FWithUndos)
        return;
    Undos().Store().Add(std::move(U));
    // This goes straight to the store, so FClosedSteps does not list steps closed by Stop.
    if (Stop > 0)
        Undos().Store().SetUndo(Stop, false);
}

void TFakeDatei::SetUndo(int32_t ID, bool InRedo)
{
    FClosedSteps.push_back(ID);
    if (FWithUndos)
        Undos().Store().SetUndo(ID, InRedo);
}

TFakeWindow::TFakeWindow(TDCFile& part, TWindowClass cls) : TDChildBas(&part), FClass(cls)
{
    part.Wnd = this;
}

TFakeWindow::~TFakeWindow()
{
    // After Free the part is not touched again, and a part that has since got another window keeps
    // it.
    if (!FFreed && FFile->Wnd == this)
        FFile->Wnd = nullptr;
}

void TFakeWindow::Free()
{
    // The object itself is not deleted here; its owner does that and can still read the flag.
    FFreed = true;
    if (FFile->Wnd == this)
        FFile->Wnd = nullptr;
}

// Caret and mark: after M by the length difference, inside the replaced
// bytes to N+1; at M itself they move with the text after it.
void TFakeWindow::Insert(int32_t N, int32_t M, const char* PC)
{
    ++FInserts;
    const int32_t before = FFile->PosLast();
    FFile->Insert(N, M, PC);
    const int32_t delta = FFile->PosLast() - before;
    // With N 4, M 8 and a text two bytes shorter afterwards, a caret at 9 moves to 7, one at 6
    // goes to 5 and one at 4 stays.
    for (int32_t* p : {&PosCaret, &PosMark}) {
        if (*p >= M)
            *p += delta;
        else if (*p > N)
            *p = N + 1;
    }
}

QByteArray PartText(TDCFile& part)
{
    return part.GetAnsiString(0, part.PosLast() - 1);
}
