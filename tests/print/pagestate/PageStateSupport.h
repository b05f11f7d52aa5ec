#pragma once

#include "core/files/TypedStream.h"

#include <QBuffer>
#include <QByteArray>
#include <cstdint>
#include <initializer_list>

// Expected stream bytes written by hand, value by value.
class TBytes {
public:
    TBytes& Ints(std::initializer_list<int32_t> values)
    {
        for (int32_t v : values)
            StreamWriteInteger(Buffer(), v);
        return *this;
    }
    TBytes& Word(uint16_t v)
    {
        StreamWriteWord(Buffer(), v);
        return *this;
    }
    TBytes& Byte(uint8_t v)
    {
        StreamWriteByte(Buffer(), v);
        return *this;
    }
    QByteArray Data() const { return FData; }

private:
    QBuffer& Buffer()
    {
        if (!FBuffer.isOpen()) {
            FBuffer.setBuffer(&FData);
            FBuffer.open(QIODevice::WriteOnly);
        }
        FBuffer.seek(FData.size());
        return FBuffer;
    }
    QByteArray FData;
    QBuffer FBuffer;
};

// What T writes to a stream.
template <class T>
QByteArray Written(const T& value)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    value.WriteToStream(buffer);
    return buffer.data();
}

// Reads T from bytes through read(stream); true when every byte was used.
template <class Read>
bool ReadAll(QByteArray bytes, Read read)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    read(buffer);
    return buffer.pos() == buffer.size();
}
