#pragma once

#include <cstdint>
#include <memory>

class TDCFile;
struct TTextStatus;

// Height of one laid-out line in fine units (1/10000 mm): H the whole line
// with the room around it, Descent the part below the baseline.
struct TLineHeight {
    int32_t H = 0;
    int32_t Descent = 0;
};

// How a part is broken into lines without a window. The document text
// cannot reach the line layout, which sits above it; the program installs
// the real engine (measuring on a fixed-resolution device, never the
// screen, so that lines are the same everywhere) and tests install a fake.
// Until one is installed, every paragraph is one line of height 0.
//
// NextLine lays out the line of F that starts at S.ActPos, draws nothing
// and leaves S at the start of the next line. On entry S.nKZeile is the
// line's number within its chapter (a chapter tag in the line restarts it
// at the chapter's LineNumber unless that is negative); on return it is
// the next line's, and nPZeile and nSZeile have counted the line too.
class TLineLayout {
public:
    virtual ~TLineLayout() = default;

    virtual TLineHeight NextLine(TDCFile& F, TTextStatus& S);

    // The one installed in the application context.
    static TLineLayout& Current();
    static void Install(std::unique_ptr<TLineLayout> layout);
};
