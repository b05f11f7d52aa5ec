/*
 * Passes one document's caret moves, text changes and format changes on to its two format lists. A
 * text change only shifts places in lists already read; a format change or the end of a lock
 * empties both and reads the active one again, leaving the other until its page is shown.
 */
#include "editor/usedformats/TUsedFormats.h"

#include "document/TDatei.h"
#include "document/text/part/TDCFile.h"
#include "editor/usedformats/TFAAbsatz.h"
#include "editor/usedformats/TFASchrift.h"

TUsedFormats::TUsedFormats(TDatei& ADatei) : D(ADatei)
{
    FAbs[0] = std::make_unique<TFAAbsatz>(D, *this);
    FAbs[1] = std::make_unique<TFASchrift>(D, *this);
}

TUsedFormats::~TUsedFormats() = default;

void TUsedFormats::SetActivePage(int32_t page)
{
    ActivePage = page == 1 ? 1 : 0;
    ReadActive();
}

void TUsedFormats::ReadActive()
{
    Active().Read();
}

int32_t TUsedFormats::PartIndex(const TDCFile& F) const
{
    for (int32_t i = 0; i < D.GetDCFileCount(); ++i)
        if (D.GetDCFile(i) == &F)
            return i;
    return -1;
}

// The selection start: the mark when it lies before the caret.
void TUsedFormats::CaretMove(TDCFile& F, int32_t N, int32_t M)
{
    const int32_t part = PartIndex(F);
    const int32_t start = M >= 0 && M < N ? M : N;
    for (auto& list : FAbs)
        list->CaretMove(part, start);
}

// The notification tells that the bytes strictly between N and M became
// lPC bytes.
void TUsedFormats::OnDCFileChange(TDCFile& F, int32_t N, int32_t M, int32_t lPC)
{
    if (Locked)
        return;
    const int32_t part = PartIndex(F);
    if (part < 0)
        return;
    // M - N - 1 bytes lay strictly between N and M: with N = 10, M = 15 and lPC = 6 the text grew
    // by 6 - 4 = 2.
    const int32_t diff = lPC - (M - N - 1);
    for (auto& list : FAbs)
        if (list->Initialised())
            list->FileChange(part, N, M, diff);
}

void TUsedFormats::OnFormatChange()
{
    if (SelfChange)
        return;
    for (auto& list : FAbs)
        list->Empty();
    ReadActive();
}

void TUsedFormats::Lock()
{
    Locked = true;
}

void TUsedFormats::Unlock()
{
    Locked = false;
    // Text changes ignored during the lock were never shifted in, so the stored places no longer
    // match the text.
    for (auto& list : FAbs)
        list->Empty();
    ReadActive();
}
