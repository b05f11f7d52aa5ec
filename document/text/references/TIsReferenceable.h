#pragma once

#include "core/markup/TTextFlags.h"
#include "document/text/markup/TDCFileDispatcher.h"

#include <QString>

// Whether a range holds a character that a reference can point to: a word
// character (with the document's punctuation lists) or an escape that
// counts as one, lying in plain text, outside a siglum, or in the same areas
// as the range's start.
class TIsReferenceable : public TDCFileDispatcher {
public:
    static bool Check(TDCFile& AF, int32_t N, int32_t M, const QString& AInterpunktPlus,
                      const QString& AInterpunktMinus);

protected:
    void DoChar(char32_t C, int32_t A, int32_t B) override;
    void DoExtChar(char32_t C, int32_t A, int32_t B) override;

private:
    using TDCFileDispatcher::TDCFileDispatcher;
    bool AreasCount(int32_t A);
    void Found();

    QString InterpunktPlus, InterpunktMinus;
    bool Res = false;
    TTextFlags Flg;  // the area stack at the start
};
