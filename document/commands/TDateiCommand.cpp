/*
 * Carries out a document's window commands by id. The result says only whether the id is known
 * here: a command that finds no document or critical part to show still returns true, and false is
 * left to ids the switch does not list. What Ctl means depends on the command: a step count for
 * the next document, a position from 1 for an associated one.
 */
#include "document/TDatei.h"

#include "document/TDateien.h"
#include "document/seams/TDocumentCommandHost.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"

#include <algorithm>

namespace {

// The window command ids of a document.
enum : int32_t {
    cmTextWindow = 40970,
    cmNotesWindow = 40971,
    cmApparatusWindow = 40972,
    cmHeaderWindow = 40973,
    cmNextAssociatedDocument = 40976,
    cmNextDocument = 40977,
    cmGotoAssociatedDocument = 40979,
    cmRoadmap = 41334,
};

// The combined document after D among the master's shown ones: the first
// after the master or a document not among them, the master after the last.
TDatei* NextInCombination(TDatei& D)
{
    TDatei* master = D.GetMaster();
    std::vector<TDatei*> shown;
    master->GetOpenCombFiles(shown, false, false);
    shown.erase(std::remove(shown.begin(), shown.end(), master), shown.end());
    if (shown.empty())
        return nullptr;
    const auto it = std::find(shown.begin(), shown.end(), &D);
    if (it == shown.end())
        return shown.front();
    // With A and B shown under master M, repeated calls go M, A, B, M: M was taken out of the
    // list, so it is not found and leads to A.
    return it + 1 == shown.end() ? master : *(it + 1);
}

}  // namespace

bool TDatei::M_Command(int32_t Id, int32_t Ctl)
{
    switch (Id) {
    case cmTextWindow: M_TxtWnd(); return true;
    case cmNotesWindow: NotWnd(Ctl < 1 ? 0 : Ctl); return true;
    case cmApparatusWindow: AppWnd(Ctl < 1 ? 0 : Ctl); return true;
    case cmHeaderWindow: M_HdlWnd(); return true;
    case cmNextAssociatedDocument: {
        DocumentCommandHost().RecordCommand(Id, 0);
        TActivationRecordingPause pause;
        if (TDatei* next = NextInCombination(*this))
            next->BringToFront(nullptr);
        return true;
    }
    case cmNextDocument: {
        DocumentCommandHost().RecordCommand(Id, Ctl);
        TActivationRecordingPause pause;
        TDatei* next = this;
        // Ctl of 0 or less still makes one step; a null from NextOpenDoc ends the loop, and
        // nothing is brought forward.
        for (int32_t k = 0; k < std::max(Ctl, 1) && next != nullptr; ++k)
            next = Dateien().NextOpenDoc(next);
        if (next != nullptr)
            next->BringToFront(nullptr);
        return true;
    }
    case cmGotoAssociatedDocument: {
        TActivationRecordingPause pause;
        TDatei* master = GetMaster();
        // Ctl counts from 1, the index from 0: with three files, 1 to 3 become 0 to 2.
        if (Ctl >= 1 && Ctl <= master->Format->CombinationFiles.size())
            if (TDatei* D = master->OpenCombFile(Ctl - 1, true, nullptr))
                D->BringToFront(nullptr);
        return true;
    }
    case cmRoadmap:
        if (TAppFile* critical = GetCriticus(false))
            critical->OpenRoadmap();
        return true;
    default: return false;
    }
}
