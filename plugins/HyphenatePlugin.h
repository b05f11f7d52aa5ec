#pragma once

/* The one call of a hyphenation plug-in library, bound by name.

   On entry PH[i] is 1 where the line breaker allows a break before unit i
   of the word S; on return PH[i] is 1 where a hyphenated break may come
   before unit i. S holds lS UTF-16 code units (no terminator) and PH lS
   bytes; both belong to the caller. LangID names the language whose
   hyphenation is in use. The call keeps no state and allocates nothing, so
   any thread may make it, concurrently. */

#include <stdint.h>

#ifdef __cplusplus
#define HYPHENATE_LINKAGE extern "C"
#else
#include <uchar.h>
#define HYPHENATE_LINKAGE
#endif

#define HYPHENATE_EXPORT HYPHENATE_LINKAGE __attribute__((visibility("default")))

typedef void (*THyphenateProc)(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH);

HYPHENATE_EXPORT void Hyphenate(int32_t LangID, const char16_t* S, uint32_t lS, uint8_t* PH);
