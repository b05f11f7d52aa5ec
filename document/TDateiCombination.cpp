// Combined documents: a master whose format lists the documents that belong
// with it (a text and its translation, volumes printed as one), opened,
// closed, searched and synchronised together.
#include "document/TDatei.h"

#include "core/files/PathText.h"
#include "document/seams/TDateiShell.h"
#include "document/seams/TDateiWindows.h"
#include "document/TDateien.h"
#include "document/TRecentFiles.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Entry i of D's list as an absolute path. Lists written on Windows use
// "\\"; here it reads as "/".
QString CombFilePath(const TDatei& D, int32_t i)
{
    QString entry = D.Format->CombinationFiles.at(i);
    entry.replace(u'\\', u'/');
    return ExpandRelativePath(D.PathName(), entry);
}

int32_t CombFileCount(const TDatei& D)
{
    return D.Format ? int32_t(D.Format->CombinationFiles.size()) : 0;
}

// Only a regular file is opened: a list can name a FIFO or a device, and
// opening one of those would hang the program on a document it received.
bool IsRegularFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool Names(const TDatei& D, int32_t i, const TDatei& other)
{
    const QString path = other.PathName();
    return !path.isEmpty() && TRecentFiles::SamePath(CombFilePath(D, i), path);
}

bool Contains(const std::vector<TDatei*>& DD, const TDatei* D)
{
    return std::find(DD.begin(), DD.end(), D) != DD.end();
}

// Sets the marker of the combination being opened or closed for the time
// of one walk, also when the walk raises.
class TCombMarkerScope {
public:
    explicit TCombMarkerScope(TDatei* master) : FMarker(Dateien().CombMarker()) { FMarker = master; }
    ~TCombMarkerScope() { FMarker = nullptr; }
    TCombMarkerScope(const TCombMarkerScope&) = delete;
    TCombMarkerScope& operator=(const TCombMarkerScope&) = delete;

private:
    TDatei*& FMarker;
};

}  // namespace

// Two documents whose lists name each other are each their own master:
// step 2 answers before the walk over the others.
TDatei* TDatei::GetMaster()
{
    if (FParent != nullptr)
        return FParent;
    if (CombFileCount(*this) > 0)
        return this;
    TDatei* master = this;
    for (TDatei* other : Dateien().GetAll()) {
        if (other == this)
            continue;
        for (int32_t i = 0; i < CombFileCount(*other); ++i) {
            if (Names(*other, i, *this)) {
                master = other;
                break;
            }
        }
    }
    return master;
}

void TDatei::GetOpenCombFiles(std::vector<TDatei*>& DD, bool includeSelf, bool includeBackground)
{
    DD.clear();
    if (includeSelf)
        DD.push_back(this);
    const std::vector<TDatei*> loaded = Dateien().GetAll();
    for (int32_t i = 0; i < CombFileCount(*this); ++i) {
        for (TDatei* other : loaded) {
            if ((other->Auf || includeBackground) && Names(*this, i, *other))
                DD.push_back(other);
        }
    }
}

TDatei* TDatei::OpenCombFile(int32_t i, bool AAuf, TDatei* RequiredBy)
{
    if (i < 0 || i >= CombFileCount(*this))
        return nullptr;
    if (AAuf)
        Format->CombinationFiles[i] = Format->GetFileSubst(Format->CombinationFiles.at(i), true, true);
    const QString path = CombFilePath(*this, i);
    if (!TRecentFiles::SamePath(path, PathName()) && IsRegularFile(path)) {
        try {
            return Dateien().Get(path, AAuf, RequiredBy);
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    if (!AAuf)
        Dateien().AddMissingDatei(Format->CombinationFiles.at(i));
    return nullptr;
}

// The window in front before the walk comes back to the front after it,
// so that the master's window stays on top.
void TDatei::M_OpenCombFiles(bool AAuf, TDatei* RequiredBy)
{
    if (Dateien().CombMarker() != nullptr)
        return;
    TDatei* front = DateiShell().ActiveDocument();
    {
        TCombMarkerScope marker(this);
        for (int32_t i = 0; i < CombFileCount(*this); ++i)
            OpenCombFile(i, AAuf, RequiredBy);
    }
    if (front != nullptr && Contains(Dateien().GetAll(), front))
        DateiShell().BringToFront(*front);
}

// Each document asks its own save question; one that stays open does not
// keep the others or this one from closing.
void TDatei::CloseCombFiles()
{
    std::vector<TDatei*> shown;
    GetOpenCombFiles(shown, false, false);
    TCombMarkerScope marker(this);
    for (TDatei* D : shown) {
        if (D != this && Contains(Dateien().GetAll(), D))
            D->M_Close(false);
    }
}

int32_t TDatei::PrintsAsCombFile(const TDatei* D) const
{
    if (D == this)
        return 0;
    if (D == nullptr)
        return -1;
    for (int32_t i = 0; i < CombFileCount(*this); ++i)
        if (Names(*this, i, *D))
            return i + 1;
    return -1;
}

int32_t TDatei::NrInCombFiles()
{
    return GetMaster()->PrintsAsCombFile(this);
}

void TDatei::GetCombGroup(std::vector<TDatei*>& DD)
{
    DD.clear();
    for (TDatei* X : Dateien().GetAll()) {
        std::vector<TDatei*> shown;
        X->GetOpenCombFiles(shown, false, false);
        if (X != this && !Contains(shown, this))
            continue;
        DD.push_back(X);
        for (TDatei* D : shown)
            if (!Contains(DD, D))
                DD.push_back(D);
        return;
    }
    DD.push_back(this);
}

void TDatei::AskSyncDocument(TDatei* D, int32_t SyncWort)
{
    const uint8_t kind = Format->FileSync;
    if (kind == 0 || D == nullptr)
        return;
    std::vector<TDatei*> L;
    GetOpenCombFiles(L, false, false);
    if (D != this && !Contains(L, D))
        return;
    const double X = D->Format->TxtFile->Wort2DocumentSync(SyncWort, kind);
    L.insert(L.begin(), this);
    for (TDatei* T : L) {
        if (T == D)
            continue;
        TTxtFile& text = *T->Format->TxtFile;
        const int32_t W = text.DocumentSync2Wort(X, kind);
        if (!DateiShell().SyncWindowsAlways() && text.Wnd != nullptr)
            DateiWindows().SynchronizePart(text, W, W, false);
        else
            T->Synchronize(nullptr, W, false, W);
    }
}

void TDatei::SynchronizeDocument(int32_t SyncWort)
{
    Dateien().SyncDoc(this, SyncWort);
}
