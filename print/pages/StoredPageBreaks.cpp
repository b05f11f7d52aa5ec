#include "print/pages/StoredPageBreaks.h"

#include "document/TDatei.h"
#include "document/TUmbruch.h"
#include "document/text/part/TDCFile.h"
#include "layout/TPageBreakRecords.h"
#include "platform/TAppContext.h"

#include <memory>

namespace {

// The page records of one page-break state, counted from 1 as the mark
// reads them: Count() is one more than the stored pages.
class TUmbruchPageRecords : public TPageBreakRecords {
public:
    int32_t Count() const override { return FState->PageCount() + 1; }
    int32_t EndPos(int32_t i) const override { return FState->GetPages(i).A; }
    QString FormattedPageNumber(int32_t i) const override
    {
        return i >= 1 && i <= FState->PageCount() ? FState->GetPages(i).FormattedPageNumber() : QString();
    }

    TUmbruch* FState = nullptr;  // not owned; set for each look-up
};

}  // namespace

// One adapter serves every look-up: the mark reads it at once, on the main
// thread, before it asks again.
void InstallStoredPageBreaks()
{
    auto records = std::make_shared<TUmbruchPageRecords>();
    TAppContext::Current().Global<TPageBreakSource>().Lookup = [records](TDCFile& F) -> const TPageBreakRecords* {
        auto* D = dynamic_cast<TDatei*>(F.Datei());
        if (D == nullptr || D->Umbruch == nullptr || D->Umbruch->PageCount() == 0)
            return nullptr;
        records->FState = D->Umbruch.get();
        return records.get();
    };
}
