#pragma once

#include "document/text/references/TFieldServices.h"

// The part text's fields: the field registry answers which area is which
// field; the reference refresh, the pagination and the paste code reach the
// fields through it.
class TEditorFieldServices : public TFieldServices {
public:
    std::unique_ptr<TTextFieldObject> GetField(TDCFile& part, int32_t A) override;
    // Typ 0 a line reference, 1 an index reference to the anchor id.
    bool CrossDocReferenceDialog(TDCFile& part, int32_t Typ, const QByteArray& id, QByteArray& data) override;
    // The words "Make Default" of the cross-reference options stored.
    uint8_t DefaultLineRefFlag() const override;
    uint8_t DefaultPageRefFlag() const override;
    // Links (type 6) only: the kinds made from imports.
    bool NewFieldMarkup(TDCFile& part, int32_t TypeID, const QStringList& Params, QByteArray& Opening,
                        QByteArray& Closing) override;
};
