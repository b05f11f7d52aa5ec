/*
 * Takes FWorks from whether the platform layer reports a word processor.
 */
#include "editor/spelling/TSCWord.h"

#include "platform/SpellingServices.h"

TSCWord::TSCWord()
{
    FWorks = SpellingServices::WordProcessorAvailable();
}
