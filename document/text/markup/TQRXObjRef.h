#pragma once

#include <QByteArray>
#include <cstdint>

class TFile;

// An embedded object as the text sees it: its natural size and base line.
// The editor's objects derive from it.
class TQRXObjectBasic {
public:
    virtual ~TQRXObjectBasic() = default;
    virtual int32_t CX() const = 0;
    virtual int32_t CY() const = 0;
    virtual int32_t BaseLine() const = 0;
};

// A reference from the text to an embedded object: the object's id, the
// size and base line it is shown at, and the scales of that size against
// the object's natural size.
struct TQRXObjRef {
    int32_t ID = 0;
    int32_t SX = 0;
    int32_t SY = 0;
    int32_t DBaseLine = 0;
    TQRXObjectBasic* O = nullptr;  // not owned; null when the id is unknown
    double RX = 1.0;
    double RY = 1.0;
    bool Isotropic = true;
};

// A document's list of embedded objects as the text sees it.
class TQRXObjectsBasic {
public:
    virtual ~TQRXObjectsBasic() = default;
    // Fills ORef from the object with ORef.ID (O, natural size, base line,
    // scales 1, isotropic); false for an unknown id.
    virtual bool GetRefObj(TQRXObjRef& ORef) = 0;
};

// The parameters of an L area: "L" id, "|X" width, "|Y" height, "|S" when
// not isotropic, "|RX" and "|RY" the scales.
QByteArray ObjRefToString(const TQRXObjRef& O);

// Reads the parameters of the L area whose letter is at N, looking the
// object up in objects (null: none known). True when an "L" item was read.
bool GetObjRef(TFile& text, int32_t N, TQRXObjectsBasic* objects, TQRXObjRef& ORef);
