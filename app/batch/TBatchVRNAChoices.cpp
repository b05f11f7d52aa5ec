/*
 * Answers the VRNA import question with fixed values and always lets it proceed.
 */
#include "app/batch/TBatchVRNAChoices.h"

#include <cstdio>

bool TBatchVRNAChoices::Ask(TVRNAChoice& choice)
{
    choice.Nr = 1;
    choice.AddSpaces = false;
    std::fprintf(stderr, "lectiora: VRNA import: text %d of the project, without added blanks\n", int(choice.Nr));
    return true;
}
