#pragma once

#include "reference/TSortList.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

class TCollate;
class TLocaleCollator;
class TRegExNormalisation;

// The sort mechanisms, by the numbers the settings store.
enum class TSortMechanism : int32_t { Locale = 0, Unicode = 1, Ordinary = 2 };

// Turns texts into sort keys under one prepared set of sorting options:
// the exceptions (a sort list or regular-expression replacements), number
// expansion, and one mechanism. Keys compare byte-wise as their texts sort.
// Made by the sorting options for one run of keys.
class TSortKeyMaker {
public:
    TSortKeyMaker();
    ~TSortKeyMaker();

    void SetMechanism(TSortMechanism Mechanism) { FMechanism = Mechanism; }
    void SetLocale(std::unique_ptr<TLocaleCollator> Locale);
    void SetCollate(std::unique_ptr<TCollate> Collate);
    void SetSortList(TSortList List) { FSortList = std::move(List); }
    void SetRegEx(std::unique_ptr<TRegExNormalisation> RegEx);
    void SetExpandNumbers(int32_t Digits) { FExpandNumbers = Digits; }
    void SetKeySize(int32_t Bytes) { FKeySize = Bytes; }

    // Each part of Text before a ":" keyed and followed by one blank; the
    // locale and collation keys spelled as letters "A" to "P", or with
    // Binary their raw bytes set to the key size plus 2.
    QByteArray SortKey(const QString& Text, bool Binary);

    // The text's UTF-8 bytes, a blank, and per UTF-16 unit "2" for an
    // uppercase letter, "1" otherwise.
    static QByteArray OrdinaryKey(const QString& T);
    // Each byte up to the first zero byte as two letters "A" + high and low half.
    static QByteArray Spelled(const QByteArray& Key);

private:
    QByteArray PartKey(QString T, bool Binary);

    TSortMechanism FMechanism = TSortMechanism::Ordinary;
    std::unique_ptr<TLocaleCollator> FLocale;
    std::unique_ptr<TCollate> FCollate;
    TSortList FSortList;
    std::unique_ptr<TRegExNormalisation> FRegEx;
    int32_t FExpandNumbers = 1;  // digits; below 2 no expansion
    int32_t FKeySize = 240;      // bytes of a binary key, less 2
};
