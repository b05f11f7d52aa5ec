/*
 * Walks a document from a given position and stops at the first character above 32 that the font
 * in force cannot show. Execute prepares the results and a new TDesignSchrift and starts Run;
 * DoChar then tests the characters handed to it and calls LoadFont only when the format differs
 * from the last one. SearchMissingGlyph runs this for a window and turns the result into a
 * selection.
 */
#include "editor/search/TSearchMissingGlyph.h"

#include "core/GeneralProcs.h"
#include "document/text/part/TDCFile.h"
#include "editor/toolwindows/TWindowHost.h"
#include "editor/window/TDChild.h"
#include "layout/fonts/TDesignSchrift.h"
#include "platform/TAppContext.h"
#include "platform/fonts/EFontError.h"
#include "platform/fonts/TFontStore.h"
#include "resources/StringTable.h"

namespace {

constexpr int32_t SearchingText = 40;

}  // namespace

bool FontInstalled(TFontStore& fonts, const QString& family)
{
    if (family.isEmpty())
        return false;
    TFontKey key;
    key.FaceName = family;
    try {
        const TResolvedFont found = fonts.Resolve(key);
        if (found.Family.compare(family, Qt::CaseInsensitive) == 0)
            return true;
    } catch (const EFontError&) {
        return false;
    }
    // The family resolved to another one. The first substitution listed for it decides: installed
    // if that is a metric twin, otherwise not.
    for (const TFontSubstitution& s : fonts.Substitutions())
        if (s.Requested.compare(family, Qt::CaseInsensitive) == 0)
            return s.MetricTwin;
    return false;
}

TSearchMissingGlyph::TSearchMissingGlyph(TDCFile& AF, TFontStore& fonts) : TDCFileDispatcher(AF), FFonts(fonts)
{
}

TSearchMissingGlyph::~TSearchMissingGlyph() = default;

int32_t TSearchMissingGlyph::Execute(int32_t AA, int32_t& AResA, int32_t& AResB, const void* AbortOwner)
{
    SetTrackFont(true);
    SetCanAbort(AbortOwner);
    ResA = &AResA;
    ResB = &AResB;
    Res = 0;
    FHaveFont = false;
    DS = std::make_unique<TDesignSchrift>(FFonts);
    // Frees the font on every way out of Execute, an exception included.
    struct TRelease {
        std::unique_ptr<TDesignSchrift>& ds;
        ~TRelease() { ds.reset(); }
    } release{DS};
    SetA(AA);
    Run();
    return Aborted() ? -1 : Res;
}

void TSearchMissingGlyph::LoadFont(const TSchrift& S)
{
    TSchrift full = S;
    full.NoUndefined(DefaultSchrift);
    DS->Get(full, full.GetFontStyle(TSchrift::fsSmallCaps) == 1);
    FontExists = FontInstalled(FFonts, full.SchriftFontName());
}

void TSearchMissingGlyph::DoChar(char32_t C, int32_t A, int32_t B)
{
    const TSchrift& S = Schrift();
    // The first character of a run loads in any case, because DS is new while LSch may still hold
    // the format of an earlier run.
    if (!FHaveFont || !S.IsEqual(LSch))
        LoadFont(S);
    if (C > 32 && (!FontExists || !DS->HasGlyph(C))) {
        Res = 1;
        *ResA = A;
        *ResB = B;
        Stop();
    }
    LSch = S;
    FHaveFont = true;
}

int32_t SearchMissingGlyph(TDChild& W)
{
    if (W.File() == nullptr)
        return 0;
    TWindowHost& host = W.Host();
    host.SetStatusLine(LoadStr(SearchingText));
    int32_t a = -1;
    int32_t b = -1;
    int32_t result = 0;
    {
        TBusyGuard busy;
        TSearchMissingGlyph search(*W.File(), TAppContext::Current().Global<TFontStore>());
        result = search.Execute(W.GetPosCaret(), a, b, &W);
    }
    if (result == 1) {
        W.Show();
        // a and b are the character's first and last byte: for 10 and 12 the caret goes to 13 and
        // the selection reaches back to 10.
        W.GotoPos(b + 1, a);
    }
    host.SetStatusLine(QString());
    return result;
}
