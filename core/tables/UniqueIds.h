#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>

// Ids of bibliographies, counters, references and citation fields: the
// local time in ten-millionths of a day since 30 December 1899, made
// strictly increasing within a run. Their text form is base 52 with the
// digits A-Z (0-25) and a-z (26-51), most significant first.
int64_t NewUniqueId();
QByteArray NewUniqueIdStr();

// Every id from 1 up carries one leading "A": 0 is "A", 1 "AB", 52 "ABA".
QByteArray IdToLetters(int64_t id);
// A text starting with a digit is a decimal id (throws when it is not a
// number); otherwise letters are digits and every other byte is skipped.
int64_t LettersToId(QByteArrayView text);
// As LettersToId, but lenient: the leading number, or the leading letters.
int64_t PLettersToId(QByteArrayView text);
