#pragma once

#include <QByteArray>

// What a field object offers the RTF writer beside TTextFieldObject: the
// RTF written before and after the field's text. Kept apart from the field
// seam, which nearly every part includes.
class TRtfFieldText {
public:
    virtual ~TRtfFieldText() = default;
    virtual QByteArray ToRTF1() const = 0;
    virtual QByteArray ToRTF2() const = 0;
};
