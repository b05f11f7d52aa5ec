#pragma once

#include "platform/TClipboard.h"
#include "platform/TClock.h"
#include "platform/storage/TFileOps.h"
#include "platform/TRandom.h"
#include "platform/TShell.h"
#include "platform/TUserInteraction.h"

#include <QString>
#include <memory>
#include <cstddef>
#include <vector>

class TInstanceMarker;

// Owns the program-wide objects: the platform seams and the global objects
// that subsystems register in their documented order of creation. Globals
// are freed in reverse order when the context goes. main() builds one for
// the run; each test builds a fresh one (TTestContext in tests/support).
class TAppContext {
public:
    TAppContext();
    ~TAppContext();
    TAppContext(const TAppContext&) = delete;
    TAppContext& operator=(const TAppContext&) = delete;

    static TAppContext& Current();  // throws when none exists
    static bool Exists();

    TClock& Clock() { return *FClock; }
    TRandom& Random() { return *FRandom; }
    TUserInteraction& UI() { return *FUI; }
    TFileOps& Files() { return *FFiles; }
    TShell& Shell() { return *FShell; }
    TClipboard& Clipboard() { return *FClipboard; }

    void SetClock(std::unique_ptr<TClock> clock) { FClock = std::move(clock); }
    void SetRandom(std::unique_ptr<TRandom> random) { FRandom = std::move(random); }
    void SetUI(std::unique_ptr<TUserInteraction> ui) { FUI = std::move(ui); }
    // The interaction handed to a new owner that wraps it; set another at once.
    std::unique_ptr<TUserInteraction> TakeUI() { return std::move(FUI); }
    void SetFiles(std::unique_ptr<TFileOps> files) { FFiles = std::move(files); }
    void SetShell(std::unique_ptr<TShell> shell) { FShell = std::move(shell); }
    void SetClipboard(std::unique_ptr<TClipboard> clipboard) { FClipboard = std::move(clipboard); }
    // The clipboard handed to a new owner that wraps it; set another at once.
    std::unique_ptr<TClipboard> TakeClipboard() { return std::move(FClipboard); }

    // Folder for temporary files; the system's unless a test sets another.
    QString TempFolder() const;
    void SetTempFolder(const QString& folder) { FTempFolder = folder; }
    // Folder of the program file; the running executable's unless set.
    QString ProgramFolder() const;
    void SetProgramFolder(const QString& folder) { FProgramFolder = folder; }
    // The user's data folder, chosen by the start-up; empty until then.
    QString DataFolder() const { return FDataFolder; }
    void SetDataFolder(const QString& folder) { FDataFolder = folder; }
    // This run's mark among the running instances; null in a test that
    // makes none. Not owned: the program's entry holds it for the run.
    TInstanceMarker* InstanceMarker() const { return FInstanceMarker; }
    void SetInstanceMarker(TInstanceMarker* marker) { FInstanceMarker = marker; }

    // A global object created once, on first use or at start-up, and freed
    // with the context. Creation order is the order of first Global() calls.
    template <class T>
    T& Global()
    {
        // A number per type, fixed for the run: the look-up is an index, not a
        // hash of the type's name (this sits on the layout's hot paths).
        static const size_t slot = NewGlobalSlot();
        if (slot < FGlobals.size() && FGlobals[slot] != nullptr)
            return *static_cast<T*>(FGlobals[slot]);
        auto holder = std::make_unique<THolder<T>>();
        T* object = &holder->FObject;
        if (slot >= FGlobals.size())
            FGlobals.resize(slot + 1, nullptr);
        FGlobals[slot] = object;
        FOrder.push_back(std::move(holder));
        return *object;
    }

private:
    static size_t NewGlobalSlot();

    struct THolderBase {
        virtual ~THolderBase() = default;
    };
    template <class T>
    struct THolder : THolderBase {
        T FObject;
    };

    std::unique_ptr<TClock> FClock;
    std::unique_ptr<TRandom> FRandom;
    std::unique_ptr<TUserInteraction> FUI;
    std::unique_ptr<TFileOps> FFiles;
    std::unique_ptr<TShell> FShell;
    std::unique_ptr<TClipboard> FClipboard;
    QString FTempFolder;
    QString FProgramFolder;
    QString FDataFolder;
    TInstanceMarker* FInstanceMarker = nullptr;  // not owned
    std::vector<void*> FGlobals;  // by slot
    std::vector<std::unique_ptr<THolderBase>> FOrder;  // creation order
    TAppContext* FPrevious = nullptr;                  // restored when this one goes
};
