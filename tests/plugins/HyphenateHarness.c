/* Loads each plug-in named on the command line, binds Hyphenate by name and
   calls it from eight threads at once on the same words; every call must
   give the flags of a first, lone call. Exits 0 when all agree. */

#include "plugins/HyphenatePlugin.h"

#include <dlfcn.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>

/* MaxUnits sizes the flag buffers and must not be less than the longest word below, which has 8
   units. */
enum { Threads = 8, Rounds = 5000, MaxUnits = 16 };

/* The length counts char16_t units, not bytes, and is written by hand in the table, so it must be
   changed together with its array. */
typedef struct {
    const char16_t* units;
    uint32_t length;
} TWord;

static const char16_t Ethiopic[] = {0x1230, 0x120B, 0x121D, 0x1361, 0x12A0, 0x1260};
static const char16_t Devanagari[] = {0x0938, 0x0902, 0x0938, 0x094D, 0x0915, 0x0943, 0x0924};
static const char16_t Ramayana[] = {'r', 0x0101, 'm', 0x0101, 'y', 'a', 0x1E47, 'a'};
static const char16_t Kahsa[] = {'k', 'a', 0x1E25, 's', 'a'};
static const char16_t Mixed[] = {0x1200, 'a', 0x0915, 'i', 0x1361, 'u', 0x0930};

static const TWord Words[] = {
    {Ethiopic, 6}, {Devanagari, 7}, {Ramayana, 8}, {Kahsa, 5}, {Mixed, 7},
};
enum { WordCount = sizeof Words / sizeof Words[0] };

/* Shared by the threads without a lock: hyphenate and expected are filled before the first thread
   starts and only read afterwards. The main thread alone adds to mismatches, after joining. */
typedef struct {
    THyphenateProc hyphenate;
    uint8_t expected[WordCount][MaxUnits];
    int mismatches;
} TRun;

/* Sets every flag to 1 before the call, because the plug-ins read the entry flags as well as write
   them; without equal entry flags two calls could differ rightly. */
static void HyphenateWord(THyphenateProc hyphenate, const TWord* word, uint8_t* flags)
{
    memset(flags, 1, word->length);
    hyphenate(7, word->units, word->length, flags);
}

static void* CallRepeatedly(void* arg)
{
    TRun* run = arg;
    int mismatches = 0;
    for (int round = 0; round < Rounds; ++round)
        for (int w = 0; w < WordCount; ++w) {
            /* On the thread's own stack, so the calls share nothing but the words and whatever the
               plug-in itself keeps. */
            uint8_t flags[MaxUnits];
            HyphenateWord(run->hyphenate, &Words[w], flags);
            if (memcmp(flags, run->expected[w], Words[w].length) != 0)
                ++mismatches;
        }
    /* The count travels inside the returned pointer, which spares an allocation; it is at most
       5000 * 5 = 25000 per thread. CheckLibrary casts it back the same way. */
    return (void*)(intptr_t)mismatches;
}

static int CheckLibrary(const char* path)
{
    /* RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a call. RTLD_LOCAL
       keeps each plug-in's Hyphenate out of the symbol lookup of libraries loaded later. */
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    TRun run = {0};
    run.hyphenate = (THyphenateProc)dlsym(library, "Hyphenate");
    if (!run.hyphenate) {
        fprintf(stderr, "%s: no Hyphenate\n", path);
        return 1;
    }
    run.hyphenate(0, NULL, 0, NULL); /* lS = 0 touches nothing */
    /* The lone calls that give the yardstick; they must be finished before any thread starts,
       since the threads compare with them. */
    for (int w = 0; w < WordCount; ++w)
        HyphenateWord(run.hyphenate, &Words[w], run.expected[w]);

    pthread_t threads[Threads];
    for (int t = 0; t < Threads; ++t)
        pthread_create(&threads[t], NULL, CallRepeatedly, &run);
    /* Joining comes before anything else: the threads use run, which lives on this stack frame,
       and code that dlclose may unmap. */
    for (int t = 0; t < Threads; ++t) {
        void* mismatches = NULL;
        pthread_join(threads[t], &mismatches);
        run.mismatches += (int)(intptr_t)mismatches;
    }
    dlclose(library);
    printf("%s: %d calls in %d threads, %d differing\n", path, Threads * Rounds * WordCount, Threads,
           run.mismatches);
    return run.mismatches != 0;
}

/* Goes on after a plug-in that fails, so each one named gets its report. Exit status 2 means wrong
   usage, 1 that at least one library failed. */
int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: %s plug-in...\n", argv[0]);
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i)
        failures += CheckLibrary(argv[i]);
    return failures != 0;
}
