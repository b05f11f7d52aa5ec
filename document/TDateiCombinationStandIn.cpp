// The least of combined documents the document commands need, until the
// combination itself is built.
#include "document/TDatei.h"

#include "core/files/PathText.h"
#include "document/TDateien.h"
#include "document/TRecentFiles.h"
#include "document/format/TDateiFormat.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// The entry is resolved against the master's path, not D's, so the two documents can't be swapped.
bool Names(TDatei& master, const QString& entry, const TDatei& D)
{
    return TRecentFiles::SamePath(ExpandRelativePath(master.PathName(), entry), D.PathName());
}

void AppendOnce(std::vector<TDatei*>& DD, TDatei* D)
{
    if (std::find(DD.begin(), DD.end(), D) == DD.end())
        DD.push_back(D);
}

}  // namespace

// The parent wins, then a list of its own, then a loaded document whose list names this one;
// failing all three, it is its own master. The walk doesn't stop at a match: if A and B both name
// it and GetAll gives A first, the answer is B.
TDatei* TDatei::GetMaster()
{
    if (FParent != nullptr)
        return FParent;
    if (!Format->CombinationFiles.isEmpty())
        return this;
    TDatei* master = this;
    for (TDatei* X : Dateien().GetAll())
        if (X != this && X->Format)
            for (const QString& entry : X->Format->CombinationFiles)
                if (Names(*X, entry, *this))
                    master = X;
    return master;
}

// DD follows the order of the list, not of loading. An entry listed twice adds its document twice;
// GetCombGroup drops such repeats.
void TDatei::GetOpenCombFiles(std::vector<TDatei*>& DD, bool includeSelf, bool includeBackground)
{
    DD.clear();
    if (includeSelf)
        DD.push_back(this);
    for (const QString& entry : Format->CombinationFiles)
        for (TDatei* X : Dateien().GetAll())
            if (Names(*this, entry, *X) && (includeBackground || X->IsAuf()))
                DD.push_back(X);
}

TDatei* TDatei::OpenCombFile(int32_t i, bool AAuf, TDatei* RequiredBy)
{
    if (i < 0 || i >= Format->CombinationFiles.size())
        return nullptr;
    const QString path = ExpandRelativePath(PathName(), Format->CombinationFiles[i]);
    // A list may name its own document, which must not be opened again from here; isFile also
    // turns down folders and missing files.
    if (TRecentFiles::SamePath(path, PathName()) || !QFileInfo(path).isFile())
        return nullptr;
    try {
        return Dateien().Get(path, AAuf, RequiredBy);
    } catch (...) {
        return nullptr;
    }
}

// The first loaded document that is this one or shows it through its list heads the group, so the
// order of GetAll decides.
void TDatei::GetCombGroup(std::vector<TDatei*>& DD)
{
    DD.clear();
    for (TDatei* X : Dateien().GetAll()) {
        std::vector<TDatei*> shown;
        X->GetOpenCombFiles(shown, false, false);
        if (X == this || std::find(shown.begin(), shown.end(), this) != shown.end()) {
            DD.push_back(X);
            for (TDatei* C : shown)
                AppendOnce(DD, C);
            return;
        }
    }
}
