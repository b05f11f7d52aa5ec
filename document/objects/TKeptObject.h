#pragma once

#include "document/objects/TQRXObject.h"

// A record of a kind no installed class takes (the batch commands and the
// document tests install none): its kind and field text stay as read, and
// only the data range follows when the data file is rewritten, so that
// saving gives the record back byte for byte.
class TKeptObject : public TQRXObject {
public:
    // kind is empty for a record written without a kind field.
    TKeptObject(QByteArray kind, bool hasKind);

    QByteArray Kind() const override { return FKind; }
    bool HasKindField() const { return FHasKind; }
    void ReadData(const QByteArray& text) override;
    QByteArray WriteData() const override;
    void Assign(const TQRXObject& O) override;

protected:
    std::unique_ptr<TQRXObject> CreateSame() const override;

private:
    QByteArray FKind;
    bool FHasKind;
    QByteArray FText;  // the fields as read
    int32_t FReadA1 = -1;
    int32_t FReadA2 = -1;
};
