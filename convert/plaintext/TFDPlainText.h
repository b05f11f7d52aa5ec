#pragma once

#include "document/text/markup/TDCFileDispatcher.h"

class TTextFile;

// Writes the characters of a part as plain text into an open text file:
// paragraph ends as CR LF, the word separator (byte 29) as U+200C, command
// contents never, hidden text only with WriteHidden (the walker then need
// not track the font).
class TFDPlainText : public TDCFileDispatcher {
public:
    TFDPlainText(TDCFile& AF, TTextFile& Out, bool AWriteHidden);

    bool WriteHidden() const { return FWriteHidden; }
    // Nothing written since the last line end (or the start).
    bool AtLineStart() const { return FAtLineStart; }

protected:
    void DoChar(char32_t C, int32_t A, int32_t B) override;
    bool DoCommand(char C, int32_t A, int32_t B) override;
    void DoParagraph(int32_t A, int32_t B) override;

private:
    TTextFile& FOut;  // not owned
    bool FWriteHidden;
    bool FAtLineStart = true;
};
