#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The shared dynamic-array types, raw memory blocks and small array helpers.

using TByteArr = std::vector<uint8_t>;
using TIntegerArr = std::vector<int32_t>;
using TStringArr = std::vector<QString>;
using TBooleanArr = std::vector<bool>;
using PBooleanArr = TBooleanArr*;

// Owns its objects.
template <class T>
using TObjectArr = std::vector<std::unique_ptr<T>>;

// Frees every object and empties the array.
template <class T>
void FreeObjectArr(TObjectArr<T>& arr)
{
    arr.clear();
}

// The index of value, -1 when absent.
int32_t IndexOfInt(const TIntegerArr& arr, int32_t value);

// Appends value unless it is present.
void AddIntUnique(TIntegerArr& arr, int32_t value);

// Raw blocks come from std::malloc; their owner frees them with std::free.
// Sizes are in bytes; a size that cannot be allocated throws std::bad_alloc.

// Allocates newSize bytes (nullptr for 0), copies min(oldSize, newSize)
// bytes of p into it and frees p.
void ResizeBlock(void*& p, int32_t oldSize, int32_t newSize);

// Resizes a block of count elements of elemSize bytes to newCount elements
// (newCount < 0: count + 1), zero-filling added elements; 0 elements keep a
// 1-byte block. count becomes newCount.
void GrowBlock(void*& p, int32_t elemSize, int32_t& count, int32_t newCount);
