#pragma once

#include "document/text/markup/TDCFileDispatcher.h"

// Tells whether a range of a part holds anything printable: a character
// that is neither a control nor Unicode white space, or one of the escapes
// that print (quote, "/", "[", "]"), outside commands.
class TFDCheckEmpty : public TDCFileDispatcher {
public:
    TFDCheckEmpty(TDCFile& AF, bool& ARes) : TDCFileDispatcher(AF), Res(ARes) {}

    // Walks from AA (up to AB when AB > 0); true when nothing printable was met.
    bool IsEmpty(int32_t AA, int32_t AB);

protected:
    void DoChar(char32_t C, int32_t A, int32_t B) override;
    void DoExtChar(char32_t C, int32_t A, int32_t B) override;

private:
    void MarkContent();

    bool& Res;  // the caller's result
};
