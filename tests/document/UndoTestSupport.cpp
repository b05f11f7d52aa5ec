/*
 * Gives undo tests a document with fake windows, makes changes in its main text and reads back the
 * undo records. TUndoScene installs its environment, opens the document and then clears the undo
 * store, so records found later do not stem from the opening.
 */
#include "UndoTestSupport.h"

#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"
#include "document/undo/TUndoWordChanges.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/store/TUndoActivation.h"
#include "document/text/store/TUndoFile.h"

int32_t CountUndoRecords(TDocUndos& undos, int32_t classIndex)
{
    int32_t n = 0;
    for (const std::unique_ptr<TUndo>& record : undos.Records())
        n += record->ClassIndex() == classIndex ? 1 : 0;
    return n;
}

template <class T>
std::unique_ptr<T> LastUndoRecord(TDocUndos& undos)
{
    // The vector owns the records. The search runs from the back, where the newest stand, and
    // release() takes the match out before the vector destroys the rest.
    std::vector<std::unique_ptr<TUndo>> records = undos.Records();
    for (auto it = records.rbegin(); it != records.rend(); ++it)
        if (dynamic_cast<T*>(it->get()) != nullptr)
            return std::unique_ptr<T>(static_cast<T*>(it->release()));
    return nullptr;
}

// The template's body is visible in this file alone, so a further record class needs its own line
// here, or the tests using it do not link.
template std::unique_ptr<TUndoWordChanges> LastUndoRecord(TDocUndos&);
template std::unique_ptr<TUndoFile> LastUndoRecord(TDocUndos&);
template std::unique_ptr<TUndoActivation> LastUndoRecord(TDocUndos&);

std::vector<std::unique_ptr<TUndo>> StreamRecords(TDocUndoStream& stream)
{
    std::vector<std::unique_ptr<TUndo>> records;
    // Reads from the start wherever the stream stood; a null record ends the loop.
    stream.seek(0);
    while (std::unique_ptr<TUndo> record = TUndo::ReadRecord(stream))
        records.push_back(std::move(record));
    return records;
}

TDChildBas* TUndoEnvironment::CreateWindow(TDCFile& part, TWindowClass cls, bool show)
{
    // The environment keeps ownership; the pointer returned stays valid when the vector grows,
    // since only the unique_ptrs move.
    FWindows.push_back(std::make_unique<TFakeWindow>(part, cls));
    ++FCreated;
    if (show)
        FWindows.back()->Show();
    return FWindows.back().get();
}

TUndoScene::TUndoScene() : TUndoScene(GoldenParts()) {}

// The environment goes in before any document, so it outlives them all.
TUndoScene::TUndoScene(const QList<std::pair<QByteArray, QByteArray>>& parts)
{
    auto environment = std::make_unique<TUndoEnvironment>();
    // Taken before the move below, which leaves the local pointer empty.
    FEnvironment = environment.get();
    TPartEnvironment::Install(std::move(environment));
    FDoc = TDatei::Open(FTest.Write("undo.qrx", TextContainer(parts)), nullptr, true);
    FDoc->Undos->Clear();
}

TDatei* TUndoScene::OpenAnother(const QString& name)
{
    TDatei* other = TDatei::Open(FTest.Write(name, TextContainer(GoldenParts())), nullptr, true);
    other->Undos->Clear();
    return other;
}

TDocUndos& TUndoScene::Undos()
{
    return *FDoc->Undos;
}

TDCFile& TUndoScene::Text()
{
    return *FDoc->Format->TxtFile;
}

void TUndoScene::Change(TInsertMode kind, int32_t N, int32_t M, const char* PC)
{
    Text().InsertMode = kind;
    Text().Ins(N, M, PC);
}

QByteArray MainText(TDatei& D)
{
    return PartContent(*D.Format->TxtFile);
}
