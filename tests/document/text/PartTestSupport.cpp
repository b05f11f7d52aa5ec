#include "PartTestSupport.h"

#include "core/files/TypedStream.h"
#include "document/text/TDCFile.h"
#include "document/text/TUndoFile.h"

TMemoryUndos::TMemoryUndos()
{
    FStream.open(QIODevice::ReadWrite);
}

void TMemoryUndos::Add(std::unique_ptr<TUndo> U, int32_t Stop)
{
    U->Stop = Stop;
    FStream.seek(FStream.size());
    TUndo::WriteRecord(*U, FStream);
}

void TMemoryUndos::SetStop(int32_t ID)
{
    FStream.seek(FStream.size());
    if (!TUndo::SkipBack(FStream, 1))
        return;
    FStream.seek(FStream.pos() + 4);
    StreamWriteInteger(FStream, ID);
}

int32_t TMemoryUndos::Count()
{
    int32_t count = 0;
    FStream.seek(FStream.size());
    while (TUndo::SkipBack(FStream, 1))
        ++count;
    return count;
}

std::vector<TUndoFile> TMemoryUndos::Records()
{
    std::vector<TUndoFile> records;
    FStream.seek(0);
    while (std::unique_ptr<TUndo> record = TUndo::ReadRecord(FStream))
        records.push_back(dynamic_cast<const TUndoFile&>(*record));
    return records;
}

void TMemoryUndos::ReplayBackwards(TDCFile& part)
{
    while (std::unique_ptr<TUndo> record = TUndo::ReadLastRecord(FStream)) {
        const qint64 start = FStream.pos();
        const auto& change = dynamic_cast<const TUndoFile&>(*record);
        const TInsMode before = part.InsMode;
        part.InsMode = uiRedo;
        part.Ins(change.N, change.M, change.Txt.constData());
        part.InsMode = before;
        FStream.buffer().truncate(start);
        FStream.seek(start);
    }
}

TFakeDatei::TFakeDatei(bool withUndos)
{
    if (withUndos)
        FUndos = std::make_unique<TMemoryUndos>();
}

void TFakeDatei::AddUndo(std::unique_ptr<TUndo> U, int32_t Stop)
{
    if (FUndos)
        FUndos->Add(std::move(U), Stop);
}

void TFakeDatei::SetUndo(int32_t ID, bool)
{
    FClosedSteps.push_back(ID);
    if (FUndos)
        FUndos->SetStop(ID);
}

TFakeWindow::TFakeWindow(TDCFile& part, TWindowClass cls) : TDChildBas(&part), FClass(cls)
{
    part.Wnd = this;
}

TFakeWindow::~TFakeWindow()
{
    if (!FFreed && FFile->Wnd == this)
        FFile->Wnd = nullptr;
}

void TFakeWindow::Free()
{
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
