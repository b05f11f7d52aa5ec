/* A plug-in for the tests: records each call (language, word, the flags it
   was given) and marks every second position it was allowed. */
#include "plugins/HyphenatePlugin.h"

#include <string.h>

#define MaxCalls 64
#define MaxUnits 64

struct TRecordedCall {
    int32_t LangID;
    uint32_t Length;
    char16_t Word[MaxUnits];
    uint8_t Allowed[MaxUnits];
};

static struct TRecordedCall Calls[MaxCalls];
static int CallCount;

HYPHENATE_EXPORT void Hyphenate(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH)
{
    if (CallCount < MaxCalls) {
        struct TRecordedCall* call = &Calls[CallCount];
        const uint32_t kept = lS < MaxUnits ? lS : MaxUnits;
        call->LangID = LangID;
        call->Length = lS;
        memcpy(call->Word, S, kept * sizeof(char16_t));
        memcpy(call->Allowed, PH, kept);
    }
    ++CallCount;
    int allowed = 0;
    for (uint32_t i = 0; i < lS; ++i)
        if (PH[i] != 0)
            PH[i] = (uint8_t)(allowed++ % 2);
}

/* The number of calls so far; copies call k when it was recorded. */
HYPHENATE_EXPORT int RecordedCall(int k, struct TRecordedCall* out)
{
    if (k >= 0 && k < CallCount && k < MaxCalls)
        *out = Calls[k];
    return CallCount;
}

HYPHENATE_EXPORT void ResetRecordedCalls(void)
{
    CallCount = 0;
}
