// What the apparatus parts of a document ask when they write sigla: the
// format's sigla text and options, and the witnesses present at a word.
#include "document/TDatei.h"

#include "document/sync/TMssListUpdater.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TSiglaServices.h"

namespace {

// A forward walk over the running list of present witnesses.
class TUpdaterWalk : public TPresentMss {
public:
    explicit TUpdaterWalk(TDatei& D) : FUpdater(D) {}
    const std::vector<TBlockMs>& At(int32_t W) override
    {
        FUpdater.Update(W);
        return FUpdater.Sum();
    }

private:
    TMssListUpdater FUpdater;
};

class TDocumentSigla : public TSiglaServices {
public:
    explicit TDocumentSigla(TDatei& D) : FD(D) {}

    uint8_t SiglaSecurity() const override { return FD.Format->SiglaSecurity; }
    uint8_t SiglumWantPresent() const override { return FD.Format->SiglumWantPresent; }
    QByteArray MssBlockToString(std::vector<TBlockMs>& Mss, int32_t DoSigla, bool Ausnahmen, int32_t Realm,
                                TAppFile& F, int32_t A, TAppFile* FileK,
                                const std::vector<TBlockMs>* HPresentMss) override
    {
        return FD.Format->MssBlockToString(Mss, DoSigla, Ausnahmen, Realm, F, A, FileK, HPresentMss);
    }
    std::unique_ptr<TPresentMss> PresentMss() override { return std::make_unique<TUpdaterWalk>(FD); }

private:
    TDatei& FD;
};

}  // namespace

TSiglaServices* TDatei::SiglaServices()
{
    if (!FSiglaServices)
        FSiglaServices = std::make_unique<TDocumentSigla>(*this);
    return FSiglaServices.get();
}
