#pragma once

#include "core/TDateiFormatBasic.h"
#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDCFile.h"
#include "document/text/store/TUndo.h"
#include "document/text/store/TUndoFile.h"

#include <QByteArray>
#include <memory>
#include <vector>


class TDocUndos;
class TFakeDatei;

// A fake document's undo store (the real one) with the queries the part
// tests ask of it.
class TPartUndos {
public:
    explicit TPartUndos(TFakeDatei& doc);
    ~TPartUndos();
    TDocUndos& Store() { return *FStore; }
    int32_t Count();
    // The records of the undo stream from the oldest on; every one must be
    // a text change.
    std::vector<TUndoFile> Records();
    QByteArray Bytes();
    // Undoes every step, newest first, in the part.
    void ReplayBackwards(TDCFile& part);

private:
    TFakeDatei& FDoc;
    std::unique_ptr<TDocUndos> FStore;
};

class TFakeFormat : public TDateiFormatBasic {
public:
    int32_t FontToID(const QString&) override { return 0; }
    QString IDToFontStr(int32_t) override { return QString(); }
};

// A document for parts; it has an undo store only when asked for one.
class TFakeDatei : public TDateiBasic {
public:
    explicit TFakeDatei(bool withUndos = true);

    ~TFakeDatei() override;
    bool HasUndos() const override { return FWithUndos; }
    void AddUndo(std::unique_ptr<TUndo> U, int32_t Stop) override;
    void SetUndo(int32_t ID, bool InRedo) override;
    // A part outside a document has the index -1: undo reaches FPart by it.
    int32_t GetDCFileCount() override { return 0; }
    TDCFile* GetDCFile(int32_t i) override { return FPart != nullptr && FPart->DCFileIndex() == i ? FPart : nullptr; }
    TDateiFormatBasic* DateiFormat() override { return &FFormat; }
    TDCFile* TxtFile() override { return FTxtFile; }
    void UpdateWordChanges() override { ++FWordUpdates; }
    double DateiID() const override { return 0.25; }

    // Made on first use, inside the test's context.
    TPartUndos& Undos();

    TFakeFormat FFormat;
    TDCFile* FTxtFile = nullptr;
    TDCFile* FPart = nullptr;           // not owned; the part undo applies to
    std::vector<int32_t> FClosedSteps;  // ids passed to SetUndo
    int32_t FWordUpdates = 0;

private:
    bool FWithUndos;
    std::unique_ptr<TPartUndos> FUndos;
};

// A document window that forwards its insertions to the part and moves
// caret and mark with them the way the editor's window does.
class TFakeWindow : public TDChildBas {
public:
    TFakeWindow(TDCFile& part, TWindowClass cls = TWindowClass::TxtWnd);
    ~TFakeWindow() override;

    void Insert(int32_t N, int32_t M, const char* PC) override;
    TWindowClass WindowClass() const override { return FClass; }
    void Show() override { ++FShows; }
    bool IsMinimized() const override { return FMinimized; }
    void Restore() override { FMinimized = false; }
    void UpdateAll() override { ++FRepaints; }
    void Invalidate() override {}
    void PlaceAt(const TRect& r) override { FPlace = r; }
    int32_t GotoPos(int32_t A, int32_t M) override
    {
        PosCaret = A;
        PosMark = M;
        return A;
    }
    void Free() override;
    uint8_t LocalRendering() const override { return 0; }
    double Zoomfactor() const override { return 1.0; }
    uint8_t AnsichtModus() const override { return 0; }
    void SetAnsichtModus(uint8_t) override {}
    int32_t HScroll() const override { return 0; }
    uint32_t ColorTxtBk() const override { return 0xFFFFFF; }
    void SetDCAttr(TDeviceMapping&) override {}

    TWindowClass FClass;
    int32_t FInserts = 0;
    int32_t FShows = 0;
    int32_t FRepaints = 0;
    bool FMinimized = false;
    bool FFreed = false;
    TRect FPlace;
};

// The whole text of a part.
QByteArray PartText(TDCFile& part);
