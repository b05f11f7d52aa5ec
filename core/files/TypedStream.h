#pragma once

#include "platform/Errors.h"

#include <QByteArray>
#include <cstdint>

class QIODevice;

// Field-by-field binary I/O for the program's records (undo records, page
// history, section formats). Every value is stored little-endian with no
// padding, tag or alignment, so a record's layout is exactly the sequence of
// calls that writes it. An 8-bit string is a 4-byte length n, then n bytes.

// Fewer bytes left than the value needs; the stream position is then undefined.
class EStreamReadError : public EQrxError {
public:
    EStreamReadError() : EQrxError("stream read error") {}
};

// The stream did not take every byte.
class EStreamWriteError : public EQrxError {
public:
    EStreamWriteError() : EQrxError("stream write error") {}
};

// A stored pointer takes the width of a pointer of this build: a 64-bit
// address does not fit the 32 bits older layouts used. Pointers are only
// written to temporary streams that the same run reads back.
constexpr int32_t StreamPointerSize = int32_t(sizeof(void*));

void StreamWriteAnsiChar(QIODevice& stream, char value);
void StreamWriteByte(QIODevice& stream, uint8_t value);
void StreamWriteShortInt(QIODevice& stream, int8_t value);
void StreamWriteBoolean(QIODevice& stream, bool value);
void StreamWriteWord(QIODevice& stream, uint16_t value);
void StreamWriteInteger(QIODevice& stream, int32_t value);
void StreamWriteLongInt(QIODevice& stream, int32_t value);
void StreamWriteCardinal(QIODevice& stream, uint32_t value);
void StreamWritePointer(QIODevice& stream, const void* value);
void StreamWriteDouble(QIODevice& stream, double value);
void StreamWriteAnsiString(QIODevice& stream, const QByteArray& value);

char StreamReadAnsiChar(QIODevice& stream);
uint8_t StreamReadByte(QIODevice& stream);
int8_t StreamReadShortInt(QIODevice& stream);
bool StreamReadBoolean(QIODevice& stream);  // any byte but 0 is True
uint16_t StreamReadWord(QIODevice& stream);
int32_t StreamReadInteger(QIODevice& stream);
int32_t StreamReadLongInt(QIODevice& stream);
uint32_t StreamReadCardinal(QIODevice& stream);
void* StreamReadPointer(QIODevice& stream);
double StreamReadDouble(QIODevice& stream);
// A length of 0 or less gives the empty string.
void StreamReadAnsiString(QIODevice& stream, QByteArray& value);
