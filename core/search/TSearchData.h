#pragma once

#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// One search or replace pattern: a text with an optional character format,
// paragraph format and template names. Formats not set say nothing; an empty
// name names no template. Histories and saved searches keep patterns in the
// text form of ToString.
class TSearchData {
public:
    // Template names are kept to what the dialogs and stores hold.
    static constexpr int32_t MaxTemplateName = 31;  // UTF-16 units

    TSearchData();  // undefined
    virtual ~TSearchData() = default;
    TSearchData(const TSearchData&) = default;
    TSearchData& operator=(const TSearchData&) = default;

    virtual void AssignFrom(const TSearchData& f);
    virtual void Undefine();
    // Reads the entries present; the others stay as they are.
    virtual void FromString(QByteArrayView pc);
    // Writes every entry, set or not.
    virtual QByteArray ToString() const;

    // name cut to MaxTemplateName, never inside a surrogate pair.
    static QString CutTemplateName(const QString& name);

    TSchrift Schrift;
    TAbsatz Absatz;  // with the margin parts
    QString Str;
    QString Template;      // paragraph template
    QString FontTemplate;  // font template
};
