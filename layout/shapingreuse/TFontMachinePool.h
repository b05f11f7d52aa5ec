#pragma once

#include "core/format/TSchrift.h"

#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

class TFMUsp10a;
class TFontMachine;

// Font machines kept between the runs that use them: a line makes a
// machine per run and frees them all at its end, and the next line's runs
// have the same few formats. A machine given back has forgotten its run
// (TFMUsp10::Recycle) but keeps the font state of its format; Take prefers
// one whose font state is of the asked format, so that its SetSchrift
// looks nothing up. At most Capacity machines of each kind are kept. One
// per application context (Global<TFontMachinePool>()); only for the
// thread that made it and while the shaped words are kept: otherwise each
// machine is made and freed.
class TFontMachinePool {
public:
    // Gives a machine back to the pool it came from (none: frees it).
    struct TReturn {
        TFontMachinePool* Pool = nullptr;
        bool OpenType = false;
        void operator()(TFontMachine* machine) const;
    };
    using TMachine = std::unique_ptr<TFontMachine, TReturn>;

    TFontMachinePool();
    ~TFontMachinePool();
    TFontMachinePool(const TFontMachinePool&) = delete;
    TFontMachinePool& operator=(const TFontMachinePool&) = delete;

    // A machine with OpenType features (TFMUsp10OT) or without (TFMUsp10a),
    // to be given format by SetSchrift.
    TMachine Take(bool openType, const TSchrift& format);
    size_t Kept(bool openType) const { return KeptOf(openType).size(); }

    static constexpr size_t Capacity = 64;

private:
    bool Usable() const;
    void Give(TFontMachine* machine, bool openType);
    std::vector<std::unique_ptr<TFMUsp10a>>& KeptOf(bool openType) { return openType ? FOpenType : FPlain; }
    const std::vector<std::unique_ptr<TFMUsp10a>>& KeptOf(bool openType) const
    {
        return openType ? FOpenType : FPlain;
    }

    std::vector<std::unique_ptr<TFMUsp10a>> FPlain, FOpenType;  // most recently given back last
    std::thread::id FThread;                                     // the thread that made the pool
};

TFontMachinePool& FontMachinePool();
