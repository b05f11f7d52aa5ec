#pragma once

#include "core/format/TAbsatzTeil.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

class TDateiFormatBasic;
struct TParaVorl;

// A paragraph format: part 0 the paragraph, part 1 its text in the inner
// margin, part 2 in the outer margin. With mrg an operation includes the
// margin parts, without it works on part 0 only. A plain value.
struct TAbsatz {
    TAbsatzTeil A[3];

    void Undefine();
    void Sanitize();
    void Schnitt(const TAbsatz& ab);
    void NoUndefined(const TAbsatz& ab, bool mrg);
    void Modify(const TAbsatz& ab, bool mrg, bool clearDep);
    void Subtract(const TAbsatz& ab, bool mrg);
    bool IsEqual(const TAbsatz& ab, bool mrg) const;
    void DeleteTabs(bool mrg);
    void IncludeBasicTabs(const TAbsatz& ab, bool mrg);
    void TransferChanges(const TAbsatz& aOrig, const TAbsatz& aRef, const TAbsatz& aOrigRef);
    // Undefined after ab is taken away (ab may be nullptr).
    bool IsUndefined(const TAbsatz* ab, bool mrg) const;

    // The text form; grows as needed, however many tabs and long names.
    void ToString(TDateiFormatBasic* f, const TAbsatz* ab, int32_t tempId, QByteArray& pc, bool mrg, bool delTabs);
    void ToString(TDateiFormatBasic* f, TAbsatz ab, int32_t tempId, QByteArray& pc, bool mrg, bool delTabs);
    QByteArray ToAnsiString(TDateiFormatBasic* f, const TAbsatz* ab, int32_t tempId, bool mrg);
    // Reads a text form; fields without an entry stay as they are.
    void FromString(QByteArrayView pc, bool mrg, TDateiFormatBasic* format, TParaVorl* formatVorlage);

private:
    int32_t PartCount(bool mrg) const { return mrg ? 3 : 1; }
};
