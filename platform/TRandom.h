#pragma once

#include <cstdint>
#include <random>

// The program's one random source, so that tests can fix every draw.
class TRandom {
public:
    virtual ~TRandom() = default;
    virtual uint32_t Next(uint32_t range) = 0;  // uniform in [0, range); 0 for range 0
    virtual void Randomize() = 0;               // seed from the clock
};

class TSystemRandom : public TRandom {
public:
    uint32_t Next(uint32_t range) override;
    void Randomize() override;

private:
    std::mt19937 FEngine{5489u};
};
