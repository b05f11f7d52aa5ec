#include "layout/hyphenation/WordLanguage.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TSchrift.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/part/TDCFile.h"

namespace {

// The "{" of the last font span opened at or before A that is still open
// at A; -1 when none.
int32_t GoverningSpan(TDCFile& F, int32_t A)
{
    const int32_t opening = F.SearchBack(A, "{F");
    if (opening < 0)
        return -1;
    const int32_t closing = F.Search(opening, "\\F}");
    return closing < 0 || closing >= A ? opening : -1;
}

}  // namespace

int32_t LanguageAt(TDCFile& F, int32_t A)
{
    int32_t lang = F.Ab.A[0].Schrift.Lang;
    if (const int32_t span = GoverningSpan(F, A); span >= 0) {
        QByteArray params;
        if (GetParams(F, span + 1, 'F', params)) {
            TSchrift s = TSchrift::UndefinedInstance();
            s.FromString(params, F.GetDateiFormat(), nullptr, false);
            if (s.Lang != FormatAlgebra::NotSetInt)
                lang = s.Lang;
        }
    }
    return lang == FormatAlgebra::NotSetInt ? 0 : lang;
}
