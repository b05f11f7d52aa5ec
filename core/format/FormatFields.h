#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringView>
#include <cstdint>

// The shared vocabulary of format strings: fields separated by "|", each a
// key and a value. A field ends at the first "|" or "\" ("\" ends a format
// string embedded in marked-up text); values are escaped so that they can
// hold neither. Texts are 8-bit (normally UTF-8). Readers take a view and
// also stop at a NUL byte, as the zero-terminated texts they read do.

// Escapes "\", "^", "{" and "}" always; with full also space, byte 29 and "|".
QByteArray EscapeFormatStr(const QByteArray& text, bool full);
void EscapeFormatStrBuf(QByteArray& buffer, bool full);
// Undoes the escapes and the caret codes of marked-up text; an unknown
// escape "^x" becomes "?x".
QByteArray UnescapeFormatStr(const QByteArray& text);
void UnescapeFormatStrBuf(QByteArray& buffer);

QByteArray ReadField(QByteArrayView p);        // up to the first "|" or "\"
QByteArray ReadFormatField(QByteArrayView p);  // ReadField, unescaped
QByteArray CopyToBackslashA(QByteArrayView p); // up to the first "\"; empty without one

QByteArray StrField(const QString& text);      // UTF-8, fully escaped
QString ReadStrField(QByteArrayView p);
// A long text as a compact field: UTF-16LE, zlib, Base64 in lines of 76.
QByteArray PackStrField(const QString& text);
QString UnpackStrField(QByteArrayView p);      // empty for a damaged field

// Two-bit attribute fields: field i in bits 2i and 2i+1 (00 not set, 01 on,
// 10 off). Indexes outside 0..15 read 0 and write nothing.
uint32_t GetBits2(uint32_t value, int32_t index);
void SetBits2(uint32_t& value, int32_t index, uint32_t bits);
void SetBits2(int32_t& value, int32_t index, uint32_t bits);
void SetBits2Bool(uint32_t& value, int32_t index, bool flag);
void SetBits2Bool(int32_t& value, int32_t index, bool flag);
// Three-state check box: 2 grayed (field not set), 1 checked, 0 unchecked.
int32_t FlagToCheckState(uint32_t flags, uint32_t mask);

char PlusMinusChar(bool flag);
QByteArray BoolToFlagStr(bool flag);           // "+|" or "-|"
char LtGtStr(bool flag);                       // "<" or ">"
bool IsPlusMinus(QByteArrayView p);
bool IsOnFlagA(QByteArrayView p);              // first byte "+" or "1"
bool IsOnFlag(QStringView p);

// A coordinate that could not be read.
constexpr int32_t NoCoordinate = INT32_MIN;

QByteArray PointToStr(QPoint point);           // "x,y"
QPoint StrToPoint(QByteArrayView text);
QByteArray PolygonToStr(const QList<QPoint>& polygon);  // points joined by "-"
QList<QPoint> StrToPolygon(QByteArrayView p);
QByteArray IntArrToStr(const QList<int32_t>& values);   // joined by ","
QList<int32_t> StrToIntArr(QByteArrayView p);
