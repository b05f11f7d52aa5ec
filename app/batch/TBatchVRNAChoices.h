#pragma once

#include "convert/vrna/TVRNAChoices.h"

// The VRNA choice of a batch run: nothing waits on a dialog. It takes what
// the dialog offers first (text 1, no added blanks, italic quotations) and
// says on stderr which text it took.
class TBatchVRNAChoices : public TVRNAChoices {
public:
    bool Ask(TVRNAChoice& choice) override;
};
