#pragma once

#include "convert/teiimport/TTEIFieldReader.h"

// The TEI import's fields through the field registry: the first kind that
// takes an element makes its field.
class TEditorTEIFieldReader : public TTEIFieldReader {
public:
    bool FieldMarkup(TDCFile& part, const QByteArray& Element, QByteArray& Opening, QByteArray& Closing) override;
};
