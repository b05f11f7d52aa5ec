#include "document/text/part/TDocumentDCFile.h"

#include "document/text/part/TDChildBas.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/markup/TMarkupWalker.h"

#include <cstring>

namespace {

bool Contains(const char* PC, const char* what)
{
    return PC != nullptr && strstr(PC, what) != nullptr;
}

}  // namespace

TDocumentEvents& TDocumentDCFile::Events() const
{
    static TDocumentEvents none;
    auto* events = dynamic_cast<TDocumentEvents*>(D);
    return events != nullptr ? *events : none;
}

void TDocumentDCFile::NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    TDCFile::NotifyBeforeInsert(N, M, lPC, PC);
    TDocumentEvents& events = Events();
    events.OnBeforeDCFileChange(*this, N, M, lPC, PC);
    const int32_t b = LayoutStart(N, M, PC);
    const bool sameLength = lPC == M - N - 1;
    if ((PrintInvalid < 0 || PrintInvalid > b) && !(ChangingEntryWords && sameLength))
        PrintInvalid = b;
    if (!events.Updating())
        events.ResetConsolidatedPages();
}

void TDocumentDCFile::NotifyAfterInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    TDCFile::NotifyAfterInsert(N, M, lPC, PC);
    Events().OnAfterDCFileChange(*this, N, M, lPC, PC);
}

// A change of paragraph format reaches back to its paragraph's start, a
// change of section to the section before; other changes to the word before.
// The paragraph's start is found through the part's area stacks, which
// still match the text here: a walk from the text's start for each new
// paragraph made an import of n paragraphs cost n times the text.
int32_t TDocumentDCFile::LayoutStart(int32_t N, int32_t M, const char* PC)
{
    TMarkupWalker walker(*this, &FlagBuf);
    int32_t a = N;
    if (Contains(PC, "{P") || SearchUntil(std::max(N - 3, 0), M - 1, "{P") >= 0)
        a = walker.AbsatzBeginn(N);
    if (Contains(PC, "{S") || SearchUntil(std::max(a - 3, 0), M - 1, "{S") >= 0) {
        const int32_t own = AbschnittBeginn(a);
        const int32_t b = AbschnittBeginn(std::max(own - 3, 1)) - 2;
        return b < 3 ? 1 : b;
    }
    const auto wordBound = [](uint8_t c) { return c == ' ' || c == '\r'; };
    // Without blanks the word before reaches back to the paragraph's start:
    // where the stale mark already lies at a bound before the change, no
    // bound the scan could find would lower it, and an import of a long
    // paragraph would scan it once per insert.
    if (PrintInvalid >= 0 && PrintInvalid < a && (PrintInvalid <= 1 || wordBound(GetChar(PrintInvalid))))
        return PrintInvalid;
    for (int32_t p = a - 1; p >= 1; --p)
        if (wordBound(GetChar(p)))
            return p;
    return 1;
}

void TDocumentDCFile::OnDocumentFormatChange()
{
    if (Wnd != nullptr && Wnd->WindowClass() != TWindowClass::None)
        Wnd->UpdateAll();
}
