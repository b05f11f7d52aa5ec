/*
 * Checks the helpers that resize raw memory blocks, keep integer arrays free of duplicates and
 * destroy owned objects. The block tests run as a sequence on one pointer, each step starting from
 * what the last one left.
 */
#include "core/text/ArrayRoutines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Counts its living instances through a reference, so the caller's counter must outlive them.
struct TCounted {
    explicit TCounted(int& alive) : FAlive(alive) { ++FAlive; }
    ~TCounted() { --FAlive; }
    int& FAlive;
};

}  // namespace

TEST(ArrayRoutines, GrowBlock)
{
    void* p = nullptr;
    int32_t count = 0;
    GrowBlock(p, 4, count, 3);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(count, 3);
    auto* values = static_cast<int32_t*>(p);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[2], 0);
    values[0] = 7;
    values[1] = 8;
    values[2] = 9;

    // A negative count asks for one more element, here 3 to 4.
    GrowBlock(p, 4, count, -1);
    EXPECT_EQ(count, 4);
    values = static_cast<int32_t*>(p);
    EXPECT_EQ(values[0], 7);
    EXPECT_EQ(values[2], 9);
    EXPECT_EQ(values[3], 0) << "the added element is zeroed";

    GrowBlock(p, 4, count, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(static_cast<int32_t*>(p)[0], 7);

    GrowBlock(p, 4, count, 0);
    EXPECT_EQ(count, 0);
    ASSERT_NE(p, nullptr) << "an empty block keeps 1 byte";

    // Growing from the empty block neither leaks it nor copies junk.
    GrowBlock(p, 4, count, 2);
    EXPECT_EQ(static_cast<int32_t*>(p)[0], 0);
    EXPECT_EQ(static_cast<int32_t*>(p)[1], 0);
    // The block belongs to the caller and is released with free.
    std::free(p);
}

TEST(ArrayRoutines, ResizeBlock)
{
    void* p = nullptr;
    ResizeBlock(p, 0, 4);
    std::memcpy(p, "abcd", 4);
    ResizeBlock(p, 4, 6);
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    ResizeBlock(p, 6, 2);
    EXPECT_EQ(std::memcmp(p, "ab", 2), 0);
    // Unlike GrowBlock, a new size of 0 releases the block and leaves a null pointer, so nothing
    // remains to free.
    ResizeBlock(p, 2, 0);
    EXPECT_EQ(p, nullptr);
}

TEST(ArrayRoutines, IntegerArrays)
{
    TIntegerArr arr;
    AddIntUnique(arr, 5);
    AddIntUnique(arr, 3);
    AddIntUnique(arr, 5);
    // The repeated 5 is ignored and the order of insertion is kept.
    EXPECT_EQ(arr, (TIntegerArr{5, 3}));
    EXPECT_EQ(IndexOfInt(arr, 3), 1);
    EXPECT_EQ(IndexOfInt(arr, 4), -1);
    EXPECT_EQ(IndexOfInt({}, 4), -1);
}

TEST(ArrayRoutines, FreeObjectArr)
{
    int alive = 0;
    TObjectArr<TCounted> arr;
    arr.push_back(std::make_unique<TCounted>(alive));
    arr.push_back(std::make_unique<TCounted>(alive));
    EXPECT_EQ(alive, 2);
    FreeObjectArr(arr);
    EXPECT_EQ(alive, 0);
    EXPECT_TRUE(arr.empty());
}
