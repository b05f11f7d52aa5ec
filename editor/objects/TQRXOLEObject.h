#pragma once

#include "document/objects/TQRXObject.h"
#include "layout/ObjectPainting.h"

// An OLE object made on Windows. OLE does not exist here: the object keeps
// its base fields, its link and its bytes through loading and saving and
// shows as its frame (the base copies its stored bytes unchanged); it cannot be created, pasted, activated or copied.
class TQRXOLEObject : public TQRXObject, public TPaintedObject {
public:
    QByteArray Kind() const override { return "OLE"; }
    QString Caption() const override;
    void ReadData(const QByteArray& text) override;
    QByteArray WriteData() const override;
    void ExecuteMenu(int32_t N) override;
    void DoubleClick() override { ExecuteMenu(0); }
    void Paint(TDeviceContext& DC, const TQRXObjRef& ORef, int32_t X, int32_t Y) override;
    void Assign(const TQRXObject& O) override;

    QString Source;  // full path of the linked file; empty when embedded

protected:
    std::unique_ptr<TQRXObject> CreateSame() const override;
};
