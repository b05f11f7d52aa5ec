#pragma once

#include <cstdint>
#include <memory>

// The system colours that generated sigla are drawn in, as colour values of
// the documents (red in the low byte, blue in the high). The program
// installs the window system's palette; until then, and in tests, these
// fixed values stand.
class TSystemColors {
public:
    virtual ~TSystemColors() = default;

    virtual int32_t EditText() const { return 0x000000; }
    virtual int32_t DisabledText() const { return 0x808080; }
    virtual int32_t HighlightedText() const { return 0xFFFFFF; }

    // The one installed in the application context.
    static const TSystemColors& Current();
    static void Install(std::unique_ptr<TSystemColors> colors);
};
