#pragma once

#include "document/text/references/TFieldServices.h"

// The part text's fields: the field registry answers which area is which
// field; the reference refresh, the pagination and the paste code reach the
// fields through it.
class TEditorFieldServices : public TFieldServices {
public:
    std::unique_ptr<TTextFieldObject> GetField(TDCFile& part, int32_t A) override;
};
