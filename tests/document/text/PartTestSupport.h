#pragma once

#include "core/TDateiFormatBasic.h"
#include "document/text/TDChildBas.h"
#include "document/text/TDateiBasic.h"
#include "document/text/TUndo.h"

#include <QBuffer>
#include <QByteArray>
#include <memory>
#include <vector>

class TDCFile;
class TUndoFile;

// An undo store in memory: the records framed one after the other in a
// byte stream, exactly as the editor's store writes them to its files.
class TMemoryUndos {
public:
    TMemoryUndos();
    void Add(std::unique_ptr<TUndo> U, int32_t Stop);
    // Closes the newest step under ID (rewrites the newest record's Stop).
    void SetStop(int32_t ID);
    int32_t Count();
    // The records from the oldest on; every one must be a text change.
    std::vector<TUndoFile> Records();
    const QByteArray& Bytes() const { return FStream.data(); }
    // Applies the records newest first to the part, as an undo run does,
    // taking each out of the stream.
    void ReplayBackwards(TDCFile& part);

private:
    QBuffer FStream;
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

    bool HasUndos() const override { return FUndos != nullptr; }
    void AddUndo(std::unique_ptr<TUndo> U, int32_t Stop) override;
    void SetUndo(int32_t ID, bool InRedo) override;
    TDateiFormatBasic* DateiFormat() override { return &FFormat; }
    TDCFile* TxtFile() override { return FTxtFile; }
    void UpdateWordChanges() override { ++FWordUpdates; }
    double DateiID() const override { return 0.25; }

    TMemoryUndos& Undos() { return *FUndos; }

    TFakeFormat FFormat;
    TDCFile* FTxtFile = nullptr;
    std::vector<int32_t> FClosedSteps;  // ids passed to SetUndo
    int32_t FWordUpdates = 0;

private:
    std::unique_ptr<TMemoryUndos> FUndos;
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
