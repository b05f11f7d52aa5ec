#include "print/pages/TPageLayoutSteps.h"

void TPageLayoutSteps::ResetPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::BeginPageOfPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::ClosePageOfPart(TDateiPrint&, TTeil&) {}

void TPageLayoutSteps::CompleteHeaderRefs(TDateiPrint&) {}

TPageLayoutSteps& TPageLayoutSteps::Default()
{
    static TPageLayoutSteps steps;
    return steps;
}
