#include "dialogs/filesearch/TFileSearch.h"

#include "core/files/PathText.h"
#include "core/search/TFindData.h"
#include "core/search/TFindReplData.h"
#include "document/TDatei.h"
#include "document/TDateien.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/TDateiFormat.h"
#include "document/text/part/TDCFile.h"
#include "platform/FormattedMessages.h"
#include "platform/TEscapeCheck.h"
#include "resources/StringTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int32_t FileSearchProgressText = 129, FileSearchResultText = 130, FileSearchInterruptedText = 131;
const QString FileSearchPattern = QStringLiteral("*.qrx");

// Opening a document that cannot be read would tell the user why; the search
// skips such files without a word, so it asks first. A file another process
// holds is in use: its lock says so.
bool FileSearchCanOpenQuietly(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    if (info.isWritable() && FileIsLocked(path))
        return false;
    return TQRXMainFile::IsValid(path);
}

// The find data's backwards flag is for the find window's own search; each
// part is searched from its start to its end.
class TFileSearchForwards {
public:
    explicit TFileSearchForwards(TFindData& f) : FData(f), FFlags(f.Flags) { f.Flags &= ~TFindData::Backwards; }
    ~TFileSearchForwards() { FData.Flags = FFlags; }
    TFileSearchForwards(const TFileSearchForwards&) = delete;
    TFileSearchForwards& operator=(const TFileSearchForwards&) = delete;

private:
    TFindData& FData;
    int32_t FFlags;
};

}  // namespace

TFileSearch::TFileSearch(TFindReplData& FindData) : FFindData(FindData) {}

bool TFileSearch::IsListing(const TFindData& f)
{
    return f.Str.isEmpty() && !f.Schrift.IsDefined() && f.Absatz.IsUndefined(nullptr, true) && f.Template.isEmpty()
           && f.FontTemplate.isEmpty();
}

QString TFileSearch::SubPath(const QString& Folder, const QString& Name)
{
    return Folder.endsWith(u'/') ? Folder + Name : Folder + u'/' + Name;
}

void TFileSearch::Search(const QString& Folder, bool SubDirs, const TFileSearchParts& Parts)
{
    FFound.clear();
    FSearched = 0;
    FAborted = false;
    FFindData.Found = false;
    FParts = Parts;
    FSubDirs = SubDirs;
    FListing = IsListing(*FFindData.Find);
    Progress(QString());
    SearchFolder(Folder);
    Progress(ResultLine());
}

QString TFileSearch::ResultLine() const
{
    QString line = FmtLoadStr(FileSearchResultText, {QString::number(FFound.size()), QString::number(FSearched)});
    if (FAborted)
        line += u' ' + LoadStr(FileSearchInterruptedText);
    return line;
}

void TFileSearch::SearchFolder(const QString& Folder)
{
    Progress(FmtLoadStr(FileSearchProgressText, {Folder}));
    CheckEscape();
    if (!FAborted)
        SearchFiles(Folder);
    CheckEscape();
    if (FAborted || !FSubDirs)
        return;
    // Links to folders stay closed: one pointing at an ancestor would lead
    // the walk round for ever.
    const QStringList subFolders =
        QDir(Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : subFolders) {
        if (FAborted)
            return;
        if (!name.startsWith(u'.'))
            SearchFolder(SubPath(Folder, name));
    }
}

void TFileSearch::SearchFiles(const QString& Folder)
{
    const QStringList files = QDir(Folder).entryList({FileSearchPattern}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : files) {
        if (FAborted)
            return;
        SearchFile(SubPath(Folder, name));
    }
}

void TFileSearch::SearchFile(const QString& Path)
{
    Progress(FmtLoadStr(FileSearchProgressText, {QFileInfo(Path).completeBaseName()}));
    ++FSearched;
    if (FListing || DocumentMatches(Path))
        FFound << Path;
}

bool TFileSearch::DocumentMatches(const QString& Path)
{
    TDatei* D = Dateien().DateiFromPath(Path);
    if (D == nullptr) {
        if (!FileSearchCanOpenQuietly(Path))
            return false;
        try {
            D = Dateien().Get(Path, false, nullptr);
        } catch (...) {
            return false;
        }
    }
    bool matches = false;
    CheckEscape();
    if (!FAborted)
        matches = PartsMatch(*D);
    Dateien().Release(D, nullptr);
    return matches;
}

// Main text, header and footer, the apparatus parts, the notes parts: the
// document's own order of parts. The first part that matches decides.
bool TFileSearch::PartsMatch(TDatei& D)
{
    const TDateiFormat* format = D.Format.get();
    if (format == nullptr)
        return false;
    const int32_t firstNotes = format->nApp() + 2;
    for (int32_t i = 0; i < format->DCFileCount() && !FAborted; ++i) {
        const bool wanted = i == 0 ? FParts.Text : i == 1 ? FParts.Header : i < firstNotes ? FParts.Apparatus
                                                                                             : FParts.Notes;
        TDCFile* part = format->DCFile(i);
        if (wanted && part != nullptr && PartMatches(*part))
            return true;
    }
    return false;
}

// A negative answer is the user's interruption; a part that fails to be
// searched counts as not matching.
bool TFileSearch::PartMatches(TDCFile& Part)
{
    const TFileSearchForwards forwards(*FFindData.Find);
    int32_t N = 1, M = -1;
    int32_t result = 0;
    try {
        result = Part.FindFormatStringData(N, M, FFindData, -1);
    } catch (...) {
        return false;
    }
    if (result < 0)
        FAborted = true;
    return result > 0;
}

void TFileSearch::Progress(const QString& Shown)
{
    if (OnProgress)
        OnProgress(Shown);
}

void TFileSearch::CheckEscape()
{
    if (!FAborted && PeekEscape(1))
        FAborted = true;
}
