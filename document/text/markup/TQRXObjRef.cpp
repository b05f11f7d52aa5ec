#include "document/text/markup/TQRXObjRef.h"

#include "core/numbers/NumberParsing.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/store/TFile.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t UnknownObjectSize = 100;
constexpr int32_t ScaleDecimals = 10;

// Rounded to the nearest integer, halves to even, kept inside 32 bits
// whatever a damaged scale makes of it.
int32_t RoundToInt(double x)
{
    if (std::isnan(x))
        return 0;
    return int32_t(std::clamp(std::nearbyint(x), double(INT32_MIN), double(INT32_MAX)));
}

// A size over the object's natural size. A natural size of 0 has no scale
// to give: taking 1 keeps the shown size from becoming infinite.
double ScaleOf(int32_t shown, int32_t natural)
{
    return natural == 0 ? 1.0 : double(shown) / natural;
}

QByteArray ScaleText(double scale)
{
    return FloatToTrimmedA(0, ScaleDecimals, std::isfinite(scale) ? scale : 1.0);
}

struct TItem {
    QByteArray key;  // upper case
    QByteArray value;
};

TItem ReadItem(const QByteArray& item)
{
    const QByteArray upper = item.toUpper();
    const qsizetype keyLength = upper.startsWith("RX") || upper.startsWith("RY") ? 2 : std::min<qsizetype>(1, item.size());
    return {upper.left(keyLength), item.mid(keyLength)};
}

int32_t IntValue(const QByteArray& value)
{
    return PAnsiCharToInt(value.constData());
}

double FloatValue(const QByteArray& value)
{
    return PAnsiCharToFloat(value.constData());
}

void TakeObject(TQRXObjectsBasic* objects, TQRXObjRef& ORef)
{
    ORef.O = nullptr;
    if (objects == nullptr || !objects->GetRefObj(ORef)) {
        ORef.O = nullptr;
        ORef.SX = UnknownObjectSize;
        ORef.SY = UnknownObjectSize;
        ORef.RX = 1.0;
        ORef.RY = 1.0;
    }
    ORef.Isotropic = true;
}

}  // namespace

QByteArray ObjRefToString(const TQRXObjRef& O)
{
    QByteArray out = "L" + IntToStrA(O.ID) + "|X" + IntToStrA(O.SX) + "|Y" + IntToStrA(O.SY);
    if (!O.Isotropic)
        out += "|S";
    out += "|RX" + ScaleText(O.RX) + "|RY" + ScaleText(O.RY);
    return out;
}

bool GetObjRef(TFile& text, int32_t N, TQRXObjectsBasic* objects, TQRXObjRef& ORef)
{
    bool found = false;
    ORef.O = nullptr;  // an object is known only through this text's "L" item
    // The area letter is the key of the first item.
    const int32_t end = ParamsEnd(text, N + 1);
    const QByteArray params = end > N && text.GetChar(N - 1) == '{' ? text.GetAnsiString(N, end - 1) : QByteArray();
    for (const QByteArray& item : SplitParams(params)) {
        const TItem it = ReadItem(item);
        const TQRXObjectBasic* o = ORef.O;
        if (it.key == "L") {
            ORef.ID = IntValue(it.value);
            TakeObject(objects, ORef);
            found = true;
        } else if (it.key == "X") {
            ORef.SX = IntValue(it.value);
            if (o)
                ORef.RX = ScaleOf(ORef.SX, o->CX());
        } else if (it.key == "Y") {
            ORef.SY = IntValue(it.value);
            if (o)
                ORef.RY = ScaleOf(ORef.SY, o->CY());
        } else if (it.key == "RX") {
            ORef.RX = FloatValue(it.value);
            if (o)
                ORef.SX = RoundToInt(o->CX() * ORef.RX);
        } else if (it.key == "RY") {
            ORef.RY = FloatValue(it.value);
            if (o)
                ORef.SY = RoundToInt(o->CY() * ORef.RY);
        } else if (it.key == "S") {
            ORef.Isotropic = false;
        }
    }
    if (found && ORef.Isotropic && ORef.O) {
        ORef.SY = RoundToInt(ORef.O->CY() * ORef.RX);
        ORef.DBaseLine = RoundToInt(ORef.RX * ORef.O->BaseLine());
    }
    return found;
}
