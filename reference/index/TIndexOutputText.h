#pragma once

#include "reference/index/TIndexOutput.h"

class TTextFile;

// An index written into a text file; a KWIC keyword follows TAB and "*",
// and with "Print Letters" a letter heading follows an empty line.
class TIndexOutputText : public TIndexOutput {
public:
    TIndexOutputText(TIndexBuildFields& AIndDlg, TTextFile& ATextFile) : TIndexOutput(AIndDlg), FTxt(ATextFile) {}

    void Write(const QString& S) override;
    void NewLetter() override;
    void StartKWICCore() override;
    // Nothing but line ends written: the build found no entry.
    bool IsEmpty() const { return FEmpty; }

private:
    TTextFile& FTxt;  // not owned
    bool FEmpty = true;
};
