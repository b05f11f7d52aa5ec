#pragma once

#include <array>
#include <cstddef>
#include <vector>

// A short sequence whose first InPlace elements live inside the object:
// copying or growing it within them allocates nothing. Elements past them
// live in a vector. Indexes run 0 .. size() - 1 over both parts.
template <typename T, size_t InPlace>
class TInlineArray {
public:
    size_t size() const { return FSize; }
    bool empty() const { return FSize == 0; }

    const T& operator[](size_t i) const { return i < InPlace ? FFirst[i] : FMore[i - InPlace]; }
    T& operator[](size_t i) { return i < InPlace ? FFirst[i] : FMore[i - InPlace]; }
    const T& back() const { return (*this)[FSize - 1]; }
    T& back() { return (*this)[FSize - 1]; }

    void push_back(const T& value)
    {
        if (FSize < InPlace)
            FFirst[FSize] = value;
        else
            FMore.push_back(value);
        ++FSize;
    }

    // Removes element i; the later ones move up.
    void erase(size_t i)
    {
        for (size_t k = i; k + 1 < FSize; ++k)
            (*this)[k] = (*this)[k + 1];
        if (FSize > InPlace)
            FMore.pop_back();
        --FSize;
    }

    void clear()
    {
        FMore.clear();
        FSize = 0;
    }

private:
    std::array<T, InPlace> FFirst{};
    std::vector<T> FMore;  // elements InPlace and on
    size_t FSize = 0;
};
