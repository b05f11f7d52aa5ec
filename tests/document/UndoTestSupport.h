#pragma once

#include "DocumentTestSupport.h"
#include "document/text/part/TDCFile.h"
#include "document/text/part/TPartEnvironment.h"
#include "document/text/store/TUndo.h"
#include "text/PartTestSupport.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <vector>

class TDatei;
class TDCFile;
class TDocUndos;
class TDocUndoStream;

// How many records of the class the undo stream holds.
int32_t CountUndoRecords(TDocUndos& undos, int32_t classIndex);

// The newest record of class T in the undo stream; none when there is none.
template <class T>
std::unique_ptr<T> LastUndoRecord(TDocUndos& undos);

// Every record of a stream, oldest first; raises on a damaged stream.
std::vector<std::unique_ptr<TUndo>> StreamRecords(TDocUndoStream& stream);

// A part environment whose windows are fakes; it remembers the active
// window and every activation.
class TUndoEnvironment : public TPartEnvironment {
public:
    TDChildBas* CreateWindow(TDCFile& part, TWindowClass cls, bool show) override;
    TDChildBas* ActiveWindow() override { return FActive; }
    void ActivateWindow(TDChildBas& window) override
    {
        FActive = &window;
        ++FActivations;
    }

    std::vector<std::unique_ptr<TFakeWindow>> FWindows;
    TDChildBas* FActive = nullptr;
    int32_t FActivations = 0;
    int32_t FCreated = 0;
};

// A shown document opened from the small golden parts (or the parts
// given), with fake windows and an undo store that starts empty.
class TUndoScene {
public:
    TUndoScene();
    explicit TUndoScene(const QList<std::pair<QByteArray, QByteArray>>& parts);

    TDatei& Doc() { return *FDoc; }
    TDocUndos& Undos();
    TDCFile& Text();
    TUndoEnvironment& Environment() { return *FEnvironment; }
    TRecordingInteraction& UI() { return FTest.UI(); }
    TDocumentTest& Test() { return FTest; }
    // Opens a further document of the same test.
    TDatei* OpenAnother(const QString& name);

    // A change of the kind in the main text, as a window command makes it.
    void Change(TInsertMode kind, int32_t N, int32_t M, const char* PC);
    // Types one letter before position p.
    void Type(int32_t p, const char* letter = "x") { Change(im_Keyboard, p - 1, p, letter); }

private:
    TDocumentTest FTest;
    TUndoEnvironment* FEnvironment;
    TDatei* FDoc;
};

// The main text between its framing.
QByteArray MainText(TDatei& D);
