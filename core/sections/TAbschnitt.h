#pragma once

#include "core/format/FormatAlgebra.h"
#include "core/sections/TExtraFormat.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <memory>

class QIODevice;

// The format of a section of a part: how it starts, its columns, its page
// numbering, whether header, footer and page number show on its first page,
// and the chain of extra formats drawn at its start (owned; every copy
// clones it, so no two sections share an element). Not set: Integer fields
// 0x80000001, PageNrTyp and PageNrStep negative, Weiter 0, the three print
// fields -128, Mirror 2. Lengths in tenths of a millimetre.
//
// The print fields: 0 no, 1 not on the first page, 2 every page, 3 only on
// the first page. PageNr: 0 or more starts with that number; -1 continues,
// -2 continues plus 0, -100 - n continues plus n; -3 the left page's number
// + 1, -4 the left page's number, -5 the same number, -6 the left page's - 1.
class TAbschnitt {
public:
    static constexpr int32_t MaxSpalten = 8;  // columns read from a text

    TAbschnitt() = default;
    TAbschnitt(const TAbschnitt& a) { AssignFrom(a); }
    TAbschnitt& operator=(const TAbschnitt& a);
    ~TAbschnitt();

    int32_t VonRand = FormatAlgebra::NotSetInt;       // column block from the margin
    int32_t Breite = FormatAlgebra::NotSetInt;        // width of the column block
    int32_t Zwischenraum = FormatAlgebra::NotSetInt;  // gutter
    int32_t nSpalten = FormatAlgebra::NotSetInt;
    int32_t PageNr = FormatAlgebra::NotSetInt;
    int32_t AbstVor = FormatAlgebra::NotSetInt;
    int32_t AbstNach = FormatAlgebra::NotSetInt;
    int8_t PageNrTyp = -1;                            // numbering style code; 0 arabic
    int8_t PageNrStep = -1;                           // 1 or 2
    char Weiter = '\0';                               // "C", "L", "P", "O", "E"
    int8_t PrintHeader1 = FormatAlgebra::NotSetShort;
    int8_t PrintFooter1 = FormatAlgebra::NotSetShort;
    int8_t PrintPageNr1 = FormatAlgebra::NotSetShort;
    uint8_t Mirror = 2;                               // mirror paragraphs in columns
    std::unique_ptr<TExtraFormat> Extra;              // first of the chain

    void Undefine();
    void AssignFrom(const TAbschnitt& a);
    void Modify(const TAbschnitt& ab);
    void Schnitt(const TAbschnitt& ab);
    // Fields still equal to oa's take na's; the chains stay.
    void TransferChanges(const TAbschnitt& oa, const TAbschnitt& na);

    int8_t TruePrintHeader1() const { return PrintHeader1 < 0 ? int8_t(1) : PrintHeader1; }
    int8_t TruePrintFooter1() const { return PrintFooter1 < 0 ? int8_t(1) : PrintFooter1; }
    int8_t TruePrintPageNr1() const { return PrintPageNr1 < 0 ? int8_t(1) : PrintPageNr1; }
    int8_t TruePageNrStep() const { return PageNrStep < 0 ? int8_t(1) : PageNrStep; }
    int8_t TruePageNrTyp() const { return PageNrTyp < 0 ? int8_t(0) : PageNrTyp; }
    int32_t TrueAbstVor() const { return AbstVor < 0 ? 0 : AbstVor; }

    // The fields set and differing from ab's (ab may be nullptr).
    void ToString(const TAbschnitt* ab, QByteArray& pc) const;
    // Fields without an entry stay. Throws EConvertError for an extra
    // format whose type id is not a number.
    void FromString(QByteArrayView pc);
    void WriteToStream(QIODevice& s) const;
    // Throws EStreamReadError on a short stream.
    void ReadFromStream(QIODevice& s);

private:
    void ReadEntry(char key, QByteArrayView rest);
};
