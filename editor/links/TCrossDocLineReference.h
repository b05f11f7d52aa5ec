#pragma once

#include "editor/links/TCrossDocCommandReference.h"

class TTxtFile;
struct TUmbruchTag;

// A reference to the chapter and line, or the page and line, of an anchor
// (and of its range's end) in the target's pagination. Separator and Bis
// are marked-up text.
class TCrossDocLineReference : public TCrossDocCommandReference {
public:
    TCrossDocLineReference(TDCFile* AF, int32_t AA);

    const TFieldKind& Kind() const override;
    void Assign(const TTextObject& AT) override;
    void SetParam(const QByteArray& P) override;
    QByteArray GetExtraParam() const override;
    QByteArray RendValue() const override { return QByteArrayLiteral("line"); }
    void GetDefault() override;
    // Makes the current settings the defaults of later references.
    void WriteDefault() const;
    void GetUpdate(bool Force, QByteArray& S) override;
    QByteArray Placeholder() const override;
    void SetNeedUmbruch() override;
    bool Dialog(QString* Content) override;
    bool DblClick() override;
    int32_t Perform(int32_t Msg) override;
    bool Popup(TDChild& Frm, QPoint MousePos) override;

    int32_t Use = 0;  // 0 chapter and line, 1 page and line
    bool Chapter = true;
    bool Lines = true;
    QByteArray Separator;
    QByteArray Bis;
    bool SeparatorDefault = true;
    bool BrokenWord2Lines = true;


private:
    QByteArray ChapterText(TTxtFile& Target, const TUmbruchTag& UT);
    QByteArray PageText(TDatei& Target, const TUmbruchTag& UT);
    QByteArray SeparatorText() const;
    QByteArray SequensText() const;
};

// The bold text of a reference whose anchor has no known place.
extern const QByteArray BrokenLinkText;
