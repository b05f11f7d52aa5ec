// Rewriting witness blocks as sigla text: one block, or every block of the
// part (resolving or building sigla groups, deleting witnesses).
#include "document/text/entries/TAppFile.h"

#include "core/witnesses/WitnessLists.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/part/TDocumentEvents.h"
#include "document/text/references/TPartRefresh.h"
#include "document/text/entries/TSiglaServices.h"
#include "platform/TAppContext.h"
#include "platform/TEscapeCheck.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t StandByText = 11;
constexpr int32_t ResolveSiglaStep = 1117;  // + 1 build, + 2 build without groups
constexpr uint8_t RefusingSecurity = 2;       // from this SiglaSecurity on, blocks are not rebuilt

int32_t UndoStepOf(int32_t Sigla)
{
    return Sigla == 0 ? ResolveSiglaStep : Sigla == 2 ? ResolveSiglaStep + 1 : ResolveSiglaStep + 2;
}

// The space option of the markup expansion: a block after a space goes on
// in the span of the text before it.
int32_t ExpansionFlags(TAppFile& part, int32_t B1)
{
    return B1 > 1 && part.GetChar(B1 - 1) == ' ' ? 2 : 0;
}

}  // namespace

TSiglaServices* TAppFile::Sigla()
{
    return PartRefresh::Events(*this).SiglaServices();
}

bool TAppFile::GetHideAbsentMss()
{
    if (GetMssListe() != 0 || FHideAbsentMss != 1 || D == nullptr)
        return false;
    for (int32_t i = 0; i < D->GetDCFileCount(); ++i)
        if (auto* app = dynamic_cast<TAppFile*>(D->GetDCFile(i)); app != nullptr && app->GetMssListe() != 0)
            return true;
    return false;
}

void TAppFile::InsertMssBlock(int32_t B1, int32_t B2, std::vector<TBlockMs>& Mss, int32_t nMss, int32_t Sigla,
                              int32_t Realm, TAppFile* FileK, const std::vector<TBlockMs>* HPresentMss,
                              int32_t nPresentMss)
{
    TSiglaServices* services = this->Sigla();
    if (services == nullptr)
        return;
    Mss.resize(size_t(std::clamp<int32_t>(nMss, 0, int32_t(Mss.size()))));
    const QByteArray text = services->MssBlockToString(Mss, Sigla, Sigla == 2, Realm, *this, B1, FileK,
                                                       nPresentMss >= 0 ? HPresentMss : nullptr);
    ExpAndInsString(B1 - 1, B2 + 1, text, ExpansionFlags(*this, B1), false);
}

bool TAppFile::SiglaBlockBilden(int32_t N, int32_t Realm, int32_t Sigla)
{
    TSiglaServices* services = this->Sigla();
    if (services == nullptr || services->SiglaSecurity() >= RefusingSecurity)
        return false;
    int32_t b1 = 0, b2 = 0, n = 0;
    std::vector<TBlockMs> mss;
    if (!GetMssBlock(N, b1, b2, mss, n))
        return false;
    std::unique_ptr<TPresentMss> present;
    if (services->SiglumWantPresent() != 0 || GetHideAbsentMss())
        present = services->PresentMss();
    const std::vector<TBlockMs>* presentList = present ? &present->At(GetRelevantWord(b1)) : nullptr;
    InsertMssBlock(b1, b2, mss, n, Sigla, Realm, this, presentList, presentList ? int32_t(presentList->size()) : -1);
    return true;
}

namespace {

// One pass of MssGruppen over the blocks of a part.
class TBlockRewriter {
public:
    TBlockRewriter(TAppFile& part, TSiglaServices& services, int32_t Sigla, const std::vector<TBlockMs>& minus)
        : F(part), FServices(services), FSigla(Sigla), FMinus(minus)
    {
        if (Sigla != 0) {
            FRealms = part.GetSiglumRealms();
            if (services.SiglumWantPresent() != 0 || part.GetHideAbsentMss())
                FPresent = services.PresentMss();
        }
    }

    bool UsesPresentMss() const { return FPresent != nullptr; }

    // Rewrites the next block from p; false when there is none. p moves
    // past the new text.
    bool Next(int32_t& p)
    {
        int32_t b1 = 0, b2 = 0, n = 0;
        std::vector<TBlockMs> mss;
        if (!F.GetMssBlock(p, b1, b2, mss, n))
            return false;
        // A block of unknown sigla only has nothing to write it from: it
        // stays as it is rather than become the empty-list marker.
        if (mss.empty()) {
            p = b2 + 1;
            return true;
        }
        SubtractBlockMss(mss, FMinus);
        const std::vector<TBlockMs>* present = FPresent ? &FPresent->At(F.GetRelevantWord(b1)) : nullptr;
        const QByteArray text = FServices.MssBlockToString(mss, FSigla, FSigla == 2,
                                                           TAppFile::Pos2SiglumRealm(b1, FRealms), F, b1, &F, present);
        int32_t after = b2 + 1;
        F.SetMark(after);
        try {
            F.ExpAndInsString(b1 - 1, b2 + 1, text, ExpansionFlags(F, b1), false);
        } catch (...) {
            F.ReleaseMark(after);
            throw;
        }
        F.ReleaseMark(after);
        if (FSigla != 0)
            TAppFile::UpdateSiglumRealms(FRealms, b1, after - (b2 + 1));
        p = after;
        return true;
    }

private:
    TAppFile& F;
    TSiglaServices& FServices;
    int32_t FSigla;
    const std::vector<TBlockMs>& FMinus;
    TSiglumRealms FRealms;
    std::unique_ptr<TPresentMss> FPresent;
};

}  // namespace

// Abort ends the pass after the block in hand: what was rewritten stays.
// The undo step is closed here only when present witnesses were asked
// for; otherwise the command that called closes it.
bool TAppFile::MssGruppen(int32_t Titel, int32_t Sigla, const std::vector<TBlockMs>& MinusMss, int32_t nMinusMss)
{
    TSiglaServices* services = this->Sigla();
    if (services == nullptr)
        return true;
    const std::vector<TBlockMs> minus(MinusMss.begin(),
                                      MinusMss.begin() + std::clamp<int32_t>(nMinusMss, 0, int32_t(MinusMss.size())));
    const PartRefresh::TWindowUpdateHeld held(*this);
    TBlockRewriter rewriter(*this, *services, Sigla, minus);
    std::unique_ptr<TProgress> progress;
    if (Titel > 0)
        progress = TAppContext::Current().UI().OpenProgress(LoadStr(StandByText), LoadStr(Titel), true);
    std::unique_ptr<PartRefresh::TPassProgress> pass;
    if (progress)
        pass = std::make_unique<PartRefresh::TPassProgress>(*this, *progress, nullptr);
    TEscapePoller poller(1);
    bool aborted = false;
    try {
        for (int32_t p = 0;;) {
            if (!pass)
                poller.Pressed();  // keeps the windows painted; Esc does not stop this pass
            if (!rewriter.Next(p))
                break;
            if (pass && pass->Step(p)) {
                aborted = true;
                break;
            }
        }
    } catch (...) {
        if (rewriter.UsesPresentMss())
            SetUndo(UndoStepOf(Sigla), false);
        throw;
    }
    if (rewriter.UsesPresentMss())
        SetUndo(UndoStepOf(Sigla), false);
    return !aborted;
}
