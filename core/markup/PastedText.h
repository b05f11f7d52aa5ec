#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

// Text taken from clipboard and drag-and-drop data. A data block is the
// block's bytes as the platform hands them over (a null QByteArray when
// there is none); wide blocks hold UTF-16 units in the machine's byte
// order. The text of a block ends at its first NUL or at its end.

// The zero-terminated UTF-8 text pc into mem, resized to hold it as
// zero-terminated UTF-16.
void Utf8ToGlobalWide(const char* pc, QByteArray& mem);
// The zero-terminated UTF-8 text pc decoded, by way of a wide block.
QString Utf8PCharToString(const char* pc);

// Control bytes other than TAB, LF, CR and the word separator (29) are
// deleted, and every LF gets a CR before it. Works from the end to the
// start, so an LF is judged by the byte before it as pasted.
void CleanPastedText(QByteArray& s);

// The text of a block in the legacy code page as UTF-8, cleaned. False,
// with s unchanged, when there is no block.
bool TextFromGlobalAnsi(const QByteArray& mem, QByteArray& s);
// The UTF-16 text of a block as UTF-8, cleaned, in a new NUL-terminated
// buffer; len is its length + 1. False, with both unchanged, when there is
// no block.
bool TextFromGlobalWideBuf(const QByteArray& mem, std::unique_ptr<char[]>& buffer, int32_t& len);
// The same as a string.
bool TextFromGlobalWide(const QByteArray& mem, QByteArray& s);
