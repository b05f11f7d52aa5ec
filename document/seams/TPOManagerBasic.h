#pragma once

#include <cstdint>
#include <memory>

class TDatei;
class TPrintOutsBasic;

// The page-layout manager as the documents reach it: the page layout that
// holds a document, made when missing, and dropping it when the document
// goes. The program installs the real one; until then no document has a
// page layout and nothing is dropped.
class TPOManagerBasic {
public:
    virtual ~TPOManagerBasic() = default;

    virtual TPrintOutsBasic* GetPO(TDatei* D, int32_t Flags) { return nullptr; }
    virtual void DeletePO(TDatei* D) {}
    // The document's format changed: its group is laid out anew.
    virtual void OnChangeDocumentFormat(TDatei* D) {}
    // Makes the group of D again.
    virtual void ResetPO(TDatei* D) {}
    // User input: background work waits.
    virtual void NotIdle() {}
    // One tick of the background timer.
    virtual void Timer() {}

    // The one installed in the application context.
    static TPOManagerBasic& Current();
    static void Install(std::unique_ptr<TPOManagerBasic> manager);
};
