#pragma once

#include <cstdint>

// Field-by-field algebra shared by the format records. A field is "not set"
// when it holds its type's marker; attribute words hold two bits a field
// (00 not set, 01 on, 10 off) and are combined with mask arithmetic.
namespace FormatAlgebra {

constexpr int32_t NotSetInt = int32_t(0x80000001);
constexpr int16_t NotSetSmall = -32768;
constexpr int8_t NotSetShort = -128;
constexpr uint8_t NotSetByte = 2;  // yes/no bytes of the paragraph format

// Both bits of every two-bit field that is not 00.
constexpr uint32_t SetFields(uint32_t word)
{
    return ((word | (word >> 1)) & 0x55555555u) * 3u;
}

// Fields set in source overwrite; the others stay.
constexpr uint32_t ModifyWord(uint32_t word, uint32_t source)
{
    return (word & ~SetFields(source)) | source;
}

// Fields not set here take source's.
constexpr uint32_t NoUndefinedWord(uint32_t word, uint32_t source)
{
    return word | (source & ~SetFields(word));
}

// Fields that differ from other become not set.
constexpr uint32_t SchnittWord(uint32_t word, uint32_t other)
{
    return word & ~SetFields(word ^ other);
}

// Fields equal to other's become not set.
constexpr uint32_t SubtractWord(uint32_t word, uint32_t other)
{
    return word & SetFields(word ^ other);
}

// Three-way rule: a set field that still equals orig's, where orig's equals
// origRef's, takes ref's value (a not-set one too).
constexpr uint32_t TransferWord(uint32_t word, uint32_t orig, uint32_t ref, uint32_t origRef)
{
    const uint32_t take = SetFields(word) & ~SetFields(word ^ orig) & ~SetFields(orig ^ origRef);
    return (word & ~take) | (ref & take);
}

template <class T>
void Modify(T& field, T source, T notSet)
{
    if (source != notSet)
        field = source;
}

template <class T>
void NoUndefined(T& field, T source, T notSet)
{
    if (field == notSet)
        field = source;
}

template <class T>
void Schnitt(T& field, T other, T notSet)
{
    if (field != other)
        field = notSet;
}

template <class T>
void Subtract(T& field, T other, T notSet)
{
    if (field == other)
        field = notSet;
}

template <class T>
void Transfer(T& field, T orig, T ref, T origRef, T notSet)
{
    if (field != notSet && field == orig && orig == origRef)
        field = ref;
}

// The merge rule of the plain fields: a field that still equals old's takes
// neu's; a field changed here stays.
template <class T>
void TakeChange(T& field, const T& old, const T& neu)
{
    if (field == old)
        field = neu;
}

}  // namespace FormatAlgebra
