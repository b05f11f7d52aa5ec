#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// General routines on whole strings: splitting off fields, counting and
// locating substrings, replacing and cutting, and similarity. Names ending in
// A take byte strings (QByteArray), the others UTF-16 (QString). Positions
// are 1-based, 0 meaning "none". An empty separator or pattern never matches:
// no split, count 0, position 0, nothing replaced.

// Splitting and fields ------------------------------------------------------

// The part of s before the first sep (all of s when there is none); with
// remove, that part and the separator are deleted from s.
QString SplitOff(QString& s, const QString& sep, bool remove);
QByteArray SplitOffA(QByteArray& s, const QByteArray& sep, bool remove);

// The part before the first sep; s unchanged.
QString CopyUpTo(const QString& s, const QString& sep);
QByteArray CopyUpToA(const QByteArray& s, const QByteArray& sep);

// The text after the n-th sep (PosOfNth) up to the next sep; the first field
// when n is 0 or s has fewer than n separators. The field starts one
// character after the separator's first character.
QString GetField(const QString& s, const QString& sep, int32_t n);

// Adds each non-empty piece of s between separators to list.
void SplitToList(const QString& s, const QString& sep, QStringList& list);

// True when every item of list occurs in s (also for an empty list).
bool ContainsAll(const QStringList& list, const QString& s);

// Searching and counting ----------------------------------------------------

// Position of the last occurrence of sub in s.
int32_t RPosStr(const QString& sub, const QString& s);
int32_t RPosA(const QByteArray& sub, const QByteArray& s);

// Non-overlapping occurrences: each search continues after the previous one.
int32_t CountStr(const QString& s, const QString& sub);

// Position of the count-th occurrence, each search starting one character
// after the start of the previous one, so overlapping occurrences count.
int32_t PosOfNth(const QString& s, const QString& sub, int32_t count);

// Total occurrences in buf of each byte of chars.
int32_t CountCharsA(const QByteArray& buf, const QByteArray& chars);

// Changing text -------------------------------------------------------------

// Replace-all (left to right, case-sensitive) of oldPatterns[i] by
// newPatterns[i], for each pair in order; surplus entries of the longer list
// are ignored.
QString StringReplaceMulti(const QString& s, const QStringList& oldPatterns, const QStringList& newPatterns);
QByteArray AnsiStringReplaceMulti(const QByteArray& s, const QList<QByteArray>& oldPatterns,
    const QList<QByteArray>& newPatterns);

QByteArray AnsiStringReplaceAll(const QByteArray& s, const QByteArray& oldText, const QByteArray& newText);

// Searches sub from the byte after position start; when found, deletes from
// start through the end of that occurrence.
void DeleteThroughA(QByteArray& s, int32_t start, const QByteArray& sub);

// Deletes the last n characters (all when n exceeds the length).
void DeleteLast(QString& s, int32_t n);

// The first or last n characters (none for n <= 0).
QString LeftStr(const QString& s, int32_t n);
QString RightStr(const QString& s, int32_t n);

// Similarity ----------------------------------------------------------------

// The edit distance of a and b when they count as similar, else -1. With m
// the shorter length and d the distance: not similar when m < 2, when m <= 3
// and d > 1, or when d > (length(a) + length(b)) div 3.
int32_t SimilarDistance(const QString& a, const QString& b);
