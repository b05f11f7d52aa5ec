/*
 * Holds the part records and settings of an index build and answers the builder's questions about
 * words, templates and parts. CollectDocuments settles the order of the group and SetDocuments
 * creates the records. For a build, BeforeExec resets these records and PrepareLists loads the two
 * optional lists that Lemmatize and DoRegEx consult; without a list, the method concerned leaves
 * its text unchanged. DoneLists releases the lemma table afterwards.
 */
#include "reference/index/TIndexBuildFields.h"

#include "core/GeneralProcs.h"
#include "core/markup/MarkupConversion.h"
#include "core/search/RegExNormalisation.h"
#include "core/text/LegacyCodePage.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "reference/index/TLemmaTable.h"
#include "resources/StringTable.h"

#include <QFileInfo>

namespace {

constexpr int32_t StandardTemplateText = 297;
// Single bits, combined with OR in UmbruchNeed.
constexpr uint32_t IndexNeedChapterNumbers = 4;
constexpr uint32_t IndexNeedPageNumbers = 8;
constexpr uint32_t IndexNeedChapterLines = 16;
constexpr uint32_t IndexNeedPageLines = 32;
constexpr int32_t IndexLinesNo = 1;

}  // namespace

TIndexBuildFields::TIndexBuildFields() = default;
TIndexBuildFields::~TIndexBuildFields() = default;

void TIndexBuildFields::CollectDocuments(TDatei* D)
{
    std::vector<TDatei*> group;
    if (D != nullptr)
        D->GetOpenCombFiles(group, true, false);
    // SetDocuments takes the front document as the one the index is made for, so D has to lead: a
    // group B, D, C becomes D, B, C. A null D gives an empty group.
    if (D != nullptr && (group.empty() || group.front() != D)) {
        std::erase(group, D);
        group.insert(group.begin(), D);
    }
    SetDocuments(group);
}

void TIndexBuildFields::SetDocuments(const std::vector<TDatei*>& DD)
{
    Datei = DD.empty() ? nullptr : DD.front();
    // The records are built anew, so settings held in the old ones are lost. A null document still
    // gets a record, without parts, which keeps Docs in step with DD.
    Docs.clear();
    for (TDatei* d : DD) {
        TIndexDocRecords r;
        r.D = d;
        const int32_t apps = d != nullptr && d->Format ? d->Format->nApp() : 0;
        const int32_t nots = d != nullptr && d->Format ? d->Format->nNot() : 0;
        r.Apps.resize(size_t(apps));
        r.Nots.resize(size_t(nots));
        for (TIndexTeil& t : r.Apps)
            t.HasNotes = 1;
        for (TIndexTeil& t : r.Nots)
            t.HasNotes = 1;
        Docs.push_back(std::move(r));
    }
}

// A custom reference asks for all four bits, 4 + 16 + 8 + 32 = 60, whatever the other settings.
// Without one it is chapters or pages, not both: chapters with line numbers give 20, pages with
// line numbers off give 8.
uint32_t TIndexBuildFields::UmbruchNeed() const
{
    const bool custom = !CustomReference.isEmpty();
    const bool lines = RGLinesItemIndex != IndexLinesNo || custom;
    uint32_t need = 0;
    if (CBChaptersChecked || custom)
        need |= IndexNeedChapterNumbers | (lines ? IndexNeedChapterLines : 0);
    if (!CBChaptersChecked || custom)
        need |= IndexNeedPageNumbers | (lines ? IndexNeedPageLines : 0);
    return need;
}

QString TIndexBuildFields::ApparatusFormat(const QString& ToApparatus)
{
    QString s = ToApparatus;
    const qsizetype hash = s.indexOf(u'#');
    // Only the first "#" is replaced: "see # or #" becomes "see %s or #".
    if (hash >= 0)
        s.replace(hash, 1, QStringLiteral("%s"));
    else
        s.prepend(QStringLiteral("%s"));
    return s;
}

void TIndexBuildFields::BeforeExec()
{
    for (TIndexDocRecords& d : Docs) {
        d.Txt.BeforeExec();
        for (TIndexTeil& t : d.Apps)
            t.BeforeExec();
        for (TIndexTeil& t : d.Nots)
            t.BeforeExec();
    }
}

void TIndexBuildFields::PrepareLists()
{
    // The old lists go first, so that a build whose files are not set or not found does not use
    // those of the build before.
    MinLemmaLen = INT32_MAX;
    FLemmas.reset();
    if (!LemmaFileAbs.isEmpty() && QFileInfo::exists(LemmaFileAbs))
        FLemmas = TLemmaTable::Load(LemmaFileAbs);
    if (FLemmas)
        MinLemmaLen = FLemmas->MinLemmaLen();
    FRegEx.reset();
    if (!RegExFileAbs.isEmpty()) {
        FRegEx = std::make_unique<TRegExNormalisation>(RegExFileAbs);
        // A list without expressions is dropped, which lets DoRegEx return before any conversion.
        if (FRegEx->RegExList().isEmpty())
            FRegEx.reset();
    }
}

void TIndexBuildFields::DoneLists()
{
    // The regular-expression list stays until the next PrepareLists.
    FLemmas.reset();
}

bool TIndexBuildFields::Lemmatize(QString& W, QByteArray& A, const TIndexTeil& T)
{
    // Without a table, or for a part that does not ask for lemmas, each word is an entry as it
    // stands.
    if (!FLemmas || (T.FromFile != 1 && T.Lemmatize != 1))
        return true;
    if (std::optional<QString> lemma = FLemmas->Lookup(W, MinLemmaLen)) {
        W = *lemma;
        A = ToLegacyCodePage(W);
        return true;
    }
    // A word without a lemma stays an entry, unchanged, only when the part's Complete is 1.
    return T.Complete == 1;
}

bool TIndexBuildFields::TemplateAllowed(const QString& N) const
{
    const QString name = N.isEmpty() ? LoadStr(StandardTemplateText) : N;
    const bool checked = CheckedTemplates.contains(name);
    // An empty list therefore allows no template with IncludeOnly, and every template without it.
    return IncludeOnly ? checked : !checked;
}

bool TIndexBuildFields::IsSource(const TDCFile* F) const
{
    // Needed before the search, where a null F could equal the AN of a record that has no copy.
    if (F == nullptr)
        return false;
    for (const TIndexDocRecords& d : Docs) {
        if (d.D == nullptr || !d.D->Format)
            continue;
        // A part is also known by the copy a build reads it from.
        for (size_t i = 0; i < d.Apps.size(); ++i)
            if (d.D->Format->AppFile(int32_t(i + 1)) == F || d.Apps[i].AN == F)
                return d.Apps[i].IsSource == 1;
        for (size_t i = 0; i < d.Nots.size(); ++i)
            if (d.D->Format->NotFile(int32_t(i + 1)) == F || d.Nots[i].AN == F)
                return d.Nots[i].IsSource == 1;
    }
    return false;
}

// The copy back used to stop after lPC - 1 bytes wherever that fell, so a
// cut inside a UTF-8 sequence left a broken character in the entry: the
// cut goes back to the last whole character.
void TIndexBuildFields::DoRegEx(QByteArray& PC, int32_t lPC)
{
    if (!FRegEx)
        return;
    const QString normalised = FRegEx->Normalise(MarkupToStr(PC, false), QString(), QString());
    // The limit leaves out one byte, so lPC 256 keeps at most 255, and an lPC of 0 gives 0 instead
    // of a negative length. The cut applies only when a list is loaded.
    PC = CutOnCharacter(StrToMarkup(normalised, false), std::max(lPC - 1, 0));
}
