#pragma once

#include "PartTestSupport.h"

#include "core/TDateiFormatBasic.h"
#include "document/text/part/TDocumentEvents.h"
#include "platform/TClock.h"
#include "platform/TEscapeCheck.h"

#include <QByteArray>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

class TDCFile;

// A document format with one font template (1: italic, size 150), two
// paragraph templates (7: size 140 and space before 50; 8: bold) and a
// table of spacings between template pairs.
class TTemplateFormat : public TDateiFormatBasic {
public:
    TTemplateFormat();
    int32_t FontToID(const QString&) override { return 0; }
    QString IDToFontStr(int32_t) override { return QString(); }
    bool GetParaVorlAbst(int32_t ID1, int32_t ID2, int32_t& Abst, int32_t& maxAdd) const override;

    std::map<std::pair<int32_t, int32_t>, int32_t> Spacing;
};

// A document with that format that also takes the part's document events:
// the clean-up preference, the updating mark and the complex-script check
// (which records the pieces and asks until told otherwise).
class TFormatDatei : public TFakeDatei, public TDocumentEvents {
public:
    explicit TFormatDatei(bool withUndos = true) : TFakeDatei(withUndos) {}
    TDateiFormatBasic* DateiFormat() override { return &FTemplates; }
    int32_t CleanUpOnSaving() const override { return FCleanUpOnSaving; }
    bool Updating() const override { return FUpdating; }
    void SetUpdating(bool on) override { FUpdating = on; }
    void CheckComplex(QByteArrayView PC) override;
    bool ComplexPending() const override { return FPending; }

    TTemplateFormat FTemplates;
    int32_t FCleanUpOnSaving = 1;
    bool FUpdating = false;
    bool FPending = true;
    std::vector<QByteArray> FPieces;
    int32_t FAskAfter = -1;  // pieces after which the document has asked; -1 never
};

// A part in memory over body (its final paragraph end is added), with a
// complete default format: size 120, not bold, not italic; margin text 80
// (inner) and 90 (outer); space before 10 and after 20.
std::unique_ptr<TDCFile> FormatPart(TDateiBasic* doc, const QByteArray& body);
void SetDefaultFormat(TDCFile& part);

// Realistic marked-up bodies: words, spans that never nest, paragraph
// formats before paragraph ends, margins with spans of their own, footnote
// marks, commands, escapes, Greek and Hebrew.
class TFormatTextGenerator {
public:
    explicit TFormatTextGenerator(uint32_t seed) : FRng(seed) {}
    QByteArray Body(int paragraphs);
    QByteArray SpanParams();
    int Random(int below) { return below <= 0 ? 0 : int(FRng() % unsigned(below)); }

private:
    QByteArray Words(int count);
    QByteArray ParagraphArea();
    QByteArray Margin();
    std::mt19937 FRng;
};

// count pieces drawn from pieces: a piece that opens a span ("{F...")
// closes the open span instead when one is open; an open span is closed at
// the end.
QByteArray RandomSpanBody(std::mt19937& rng, const std::vector<const char*>& pieces, int count);

// The visible characters of a part: the position of every character the
// caret can stand before (atomic areas as one), in text order.
std::vector<int32_t> VisibleCharacters(TDCFile& part);

// A clock whose every reading is one poll interval later, so that a poller
// looks at the input at every step.
class TSteppingClock : public TClock {
public:
    uint32_t GetTickCount() override { return FTicks += TEscapePoller::PollInterval; }
    QDateTime Now() override { return QDateTime(); }
    uint32_t FTicks = 0;
};

// Answers "Esc pressed" at the given looks (counting from 1).
class TScriptedEscape : public TEscapeCheck {
public:
    explicit TScriptedEscape(std::vector<int32_t> pressedAt) : FPressedAt(std::move(pressedAt)) {}
    bool PeekEscape(int32_t mode) override;
    int32_t FLooks = 0;
    int32_t FLastMode = 0;

private:
    std::vector<int32_t> FPressedAt;
};

// Empty when every area of content opens and closes in order; else what is
// wrong. Written apart from the repairs, which it checks.
QString BalanceFault(const QByteArray& content);

// The visible text of a whole part with its area marks.
QString VisibleText(TDCFile& part);
