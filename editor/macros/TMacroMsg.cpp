/*
 * Turns recorded messages into macro-file lines and back, and rebuilds their values for
 * performing. The data is held as text in FData and FTyp tells how to parse it, so the two must
 * change together. SetData writes a caller's value as text, the typed views parse that text again,
 * and MakeValue uses them to fill a TMacroValue whose LParam points at the rebuilt value. Text
 * from a caller or the editor passes through StoreEightBitText, while ReadLine takes a line's data
 * as it stands and resolves escapes for rm_Text only.
 */
#include "editor/macros/TMacroMsg.h"

#include "core/search/SearchCodes.h"
#include "core/markup/MarkupConversion.h"
#include "core/text/LegacyCodePage.h"
#include "core/text/Utf8.h"
#include "core/witnesses/WitnessLists.h"
#include "editor/macros/MacroIds.h"
#include "platform/Errors.h"

#include <vector>

using namespace MacroIds;

namespace {

// A decimal field: an optional "-" and digits; no digits read as 0. Longer
// numbers keep their low 32 bits, as the old reader's wrap-around did.
int64_t ReadNumber(QByteArrayView line, qsizetype& at)
{
    const bool negative = at < line.size() && line[at] == '-';
    if (negative)
        ++at;
    uint64_t value = 0;
    // Masking at each step gives the same low 32 bits as masking once at the end, and keeps the
    // 64-bit product from overflowing: 4294967301 reads as 5.
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
        value = (value * 10 + uint64_t(line[at] - '0')) & 0xFFFFFFFFu;
    return negative ? -int64_t(value) : int64_t(value);
}

// After a field: a comma and the blanks after it; false without the comma.
bool NextField(QByteArrayView line, qsizetype& at)
{
    if (at >= line.size() || line[at] != ',')
        return false;
    ++at;
    while (at < line.size() && line[at] == ' ')
        ++at;
    return true;
}

bool IsValidUtf8(const QByteArray& text)
{
    const char* end = text.constData() + text.size();
    for (const char* p = text.constData(); p < end;) {
        // The validity test must come first, since the decoded length is used to step on and is
        // only meaningful for a well-formed character. Empty text counts as valid.
        if (!IsValidUtf8Char(p, end))
            return false;
        p += DecodeUtf8Char(p, end).Length;
    }
    return true;
}

QByteArray ShiftLetters(uint16_t shift)
{
    QByteArray letters;
    if (shift & ShiftShift)
        letters += 'S';
    if (shift & ShiftCtrl)
        letters += 'C';
    if (shift & ShiftAlt)
        letters += 'A';
    return letters;
}

// Reverses ShiftLetters, but takes the letters in any order; repeats and unknown characters change
// nothing, so "AS" and "SSA" both give Shift with Alt.
uint16_t ShiftOfLetters(const QByteArray& letters)
{
    uint16_t shift = 0;
    for (const char c : letters) {
        if (c == 'S')
            shift |= ShiftShift;
        else if (c == 'C')
            shift |= ShiftCtrl;
        else if (c == 'A')
            shift |= ShiftAlt;
    }
    return shift;
}

QString Utf16Of(const void* data)
{
    // Without a length, fromUtf16 reads up to the terminating zero, so the caller's buffer must
    // have one.
    return QString::fromUtf16(static_cast<const char16_t*>(data));
}

// The witness-list text form of a list, as read back from any text.
QByteArray RewriteMsList(QByteArrayView text)
{
    std::vector<TMs> list;
    ParseMsList(text, list);
    return MsArrayToText(list).toUtf8();
}

// The editor's text of an rm_Mss value: each list parsed and written again.
// An empty second list keeps its place when a rest follows, so the rest is
// never read back as the second list.
QByteArray MssFromEditor(const QString& text)
{
    const QByteArray bytes = ToLegacyCodePage(text);
    const qsizetype bar1 = bytes.indexOf('|');
    const qsizetype bar2 = bar1 < 0 ? -1 : bytes.indexOf('|', bar1 + 1);
    const QByteArray first = RewriteMsList(bar1 < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(bar1));
    const QByteArray second =
        bar1 < 0 ? QByteArray() : RewriteMsList(QByteArrayView(bytes).sliced(bar1 + 1, (bar2 < 0 ? bytes.size() : bar2) - bar1 - 1));
    // Only the first two bars divide the text; "A|B|c|d" has the rest "c|d".
    const QByteArray rest = bar2 < 0 ? QByteArray() : bytes.mid(bar2 + 1);
    QByteArray data = first;
    // The bar is written for an empty second list only when a rest follows: "A||x" keeps both
    // bars, while "A|" shrinks to "A".
    if (!second.isEmpty() || !rest.isEmpty())
        data += '|' + second;
    if (!rest.isEmpty())
        data += '|' + rest;
    return StoreEightBitText(data);
}

}  // namespace

QByteArray ResolveCodeEscapes(const QByteArray& text)
{
    if (!text.contains('\x1E'))
        return text;
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1E') {
            const qsizetype end = text.indexOf('\x1F', i + 1);
            bool ok = false;
            const QByteArray digits = end < 0 ? QByteArray() : text.mid(i + 1, end - i - 1);
            // Six hex digits are enough for the highest code point, 10FFFF. A missing end byte
            // leaves digits empty, so ok stays false and the escape is not resolved.
            const uint32_t code = digits.size() >= 1 && digits.size() <= 6 ? digits.toUInt(&ok, 16) : 0;
            // Surrogate values are refused because they have no UTF-8 form. An accepted escape
            // such as byte 30, "3B1", byte 31 becomes the two bytes CE B1, and i moves to byte 31
            // so that the loop goes on behind it.
            if (ok && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF)) {
                const char32_t c = code;
                out += QString::fromUcs4(&c, 1).toUtf8();
                i = end;
                continue;
            }
        }
        // For a refused escape only byte 30 is copied here; scanning resumes at the next byte, so
        // a good escape further on is still found.
        out += text[i];
    }
    return out;
}

QByteArray ToCodeEscapedText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Going through UCS-4 joins surrogate pairs, so U+1F600 becomes one escape with the digits
    // 1F600 and not two halves that ResolveCodeEscapes would refuse.
    for (const char32_t c : text.toUcs4()) {
        if (c < 0x80)
            out += char(c);
        else
            out += '\x1E' + QByteArray::number(uint32_t(c), 16).toUpper() + '\x1F';
    }
    return out;
}

QByteArray StoreEightBitText(const QByteArray& text)
{
    if (!text.contains('\x1E') && IsValidUtf8(text))
        return text;
    // Valid UTF-8 that contains byte 30 is not converted, only its escapes are resolved. The
    // conversion has to come before the resolving: in the other order the UTF-8 bytes of resolved
    // characters would be read as code page characters.
    const QByteArray utf8 = IsValidUtf8(text) ? text : FromLegacyCodePage(text).toUtf8();
    return ResolveCodeEscapes(utf8);
}

// ---- making and reading ----

TMacroMsg::TMacroMsg(QByteArrayView line)
{
    ReadLine(line);
}

TMacroMsg::TMacroMsg(uint32_t AMsg, uint32_t AWParam, int32_t ALParam, TRepeatMsgTypen ATyp, const void* AData)
{
    SetMsg(AMsg, AWParam, ALParam);
    // A kind given without data is no error: SetMsg has already made the message untyped, and it
    // stays so.
    if (ATyp != rm_None && AData != nullptr && !SetData(ATyp, AData))
        throw ESilentAbort();
}

void TMacroMsg::ReadLine(QByteArrayView line)
{
    qsizetype at = 0;
    FTyp = rm_None;
    FMsg.Msg = uint32_t(ReadNumber(line, at));
    // An empty line or one starting with other text reads as number 0 and is rejected here, as is
    // a number without a comma after it.
    if (FMsg.Msg == 0 || !NextField(line, at))
        throw ESilentAbort();
    FMsg.WParam = uint32_t(ReadNumber(line, at));
    if (!NextField(line, at))
        throw ESilentAbort();
    // The step through uint32_t lets both "-1" and "4294967295" arrive as -1.
    FMsg.LParam = int32_t(uint32_t(ReadNumber(line, at)));
    if (!NextField(line, at) || at >= line.size())
        return;
    const TRepeatMsgTypen kind = KindOfLetter(line[at]);
    const qsizetype comma = line.indexOf(',', at);
    // An unknown kind letter or a missing comma after it leaves a usable untyped message with the
    // LParam just read.
    if (kind == rm_None || comma < 0)
        return;
    FTyp = kind;
    // The data starts right behind the comma; blanks are kept, unlike those before the other
    // fields, because they may belong to a text.
    FData = line.sliced(comma + 1).toByteArray();
    if (FTyp == rm_Text)
        FData = ResolveCodeEscapes(FData);
}

QByteArray TMacroMsg::ToLine() const
{
    QByteArray line = QByteArray::number(FMsg.Msg) + ',' + QByteArray::number(FMsg.WParam) + ',';
    if (FTyp == rm_None)
        return line + QByteArray::number(FMsg.LParam);
    // A typed message writes 0 for its LParam whatever FMsg holds, since MakeValue replaces it
    // with a pointer.
    return line + "0," + KindLetters[FTyp] + ',' + FData;
}

void TMacroMsg::SetMessage(const TMacroMessage& message)
{
    FMsg = message;
    // The old kind and data go with the old message, so SetData has to be called after SetMessage
    // or SetMsg, not before.
    FTyp = rm_None;
    FData.clear();
}

void TMacroMsg::SetMsg(uint32_t AMsg, uint32_t AWParam, int32_t ALParam)
{
    SetMessage({AMsg, AWParam, ALParam, 0});
}

std::unique_ptr<TMacroMsg> TMacroMsg::Clone() const
{
    return std::make_unique<TMacroMsg>(*this);
}

// ---- the data and its views ----

bool TMacroMsg::SetData(TRepeatMsgTypen ATyp, const void* AData)
{
    // Refusal happens before anything is stored, so the message keeps its former kind and data.
    // The type behind AData cannot be checked; it must match ATyp.
    if (AData == nullptr || ATyp == rm_None || int32_t(ATyp) >= KindCount)
        return false;
    QByteArray data;
    switch (ATyp) {
    case rm_Absatz:
        TAbsatz(*static_cast<const TAbsatz*>(AData)).ToString(nullptr, nullptr, 0, data, true, false);
        break;
    case rm_Schrift:
        static_cast<const TSchrift*>(AData)->ToString(nullptr, nullptr, 0, data);
        break;
    case rm_Abschnitt:
        static_cast<const TAbschnitt*>(AData)->ToString(nullptr, data);
        break;
    case rm_Chapter:
        static_cast<const TChapter*>(AData)->ToString(&StandardChapter, data);
        break;
    case rm_Footnote:
        static_cast<const TFootnote*>(AData)->ToString(data);
        break;
    case rm_Margin:
        static_cast<const TMargin*>(AData)->ToString(nullptr, nullptr, 0, data);
        break;
    case rm_ParaVorlage:
    case rm_WideText:
        data = Utf16Of(AData).toUtf8();
        break;
    case rm_FindText:
        // The text is stored as search codes; MakeValue runs the reverse conversion before the
        // window gets it.
        data = MarkupToSearchCodesA(StrToMarkup(Utf16Of(AData), false));
        break;
    case rm_ShiftState:
        data = ShiftLetters(*static_cast<const uint16_t*>(AData));
        break;
    case rm_Text:
        data = StoreEightBitText(QByteArray(static_cast<const char*>(AData)));
        break;
    case rm_Mss: {
        const auto& mss = *static_cast<const TMacroMss*>(AData);
        // Both bars are written even when the parts are empty, so a rest is always the third part;
        // MssFromEditor leaves out trailing bars instead.
        data = MsArrayToText(mss.First).toUtf8() + '|' + MsArrayToText(mss.Second).toUtf8() + '|' +
               StoreEightBitText(mss.Rest);
        break;
    }
    case rm_None:
        break;
    }
    FTyp = ATyp;
    FData = data;
    return true;
}

QString TMacroMsg::AsString() const
{
    switch (FTyp) {
    case rm_ParaVorlage:
    case rm_FindText:
    case rm_WideText:
    case rm_Text:
    case rm_Mss:
        // For rm_FindText this is the stored search-code form, not the plain text that MakeValue
        // produces; SetAsString takes the same form back.
        return QString::fromUtf8(FData);
    default:
        return QString();
    }
}

void TMacroMsg::SetAsString(const QString& text)
{
    switch (FTyp) {
    case rm_ParaVorlage:
    case rm_FindText:
    case rm_WideText:
    case rm_Text:
        FData = StoreEightBitText(text.toUtf8());
        break;
    case rm_Mss:
        FData = MssFromEditor(text);
        break;
    default:
        break;
    }
}

TAbsatz TMacroMsg::AsAbsatz() const
{
    TAbsatz value;
    // Undefining first means that a message of another kind returns a record with nothing set, not
    // one with default values. The other record views work alike.
    value.Undefine();
    if (FTyp == rm_Absatz)
        value.FromString(FData, true, nullptr, nullptr);
    return value;
}

TSchrift TMacroMsg::AsSchrift() const
{
    TSchrift value = TSchrift::UndefinedInstance();
    if (FTyp == rm_Schrift)
        value.FromString(FData, nullptr, nullptr, false);
    return value;
}

TAbschnitt TMacroMsg::AsAbschnitt() const
{
    TAbschnitt value;
    value.Undefine();
    if (FTyp == rm_Abschnitt)
        value.FromString(FData);
    return value;
}

TChapter TMacroMsg::AsChapter() const
{
    TChapter value;
    value.Undefine();
    if (FTyp == rm_Chapter)
        value.FromString(FData);
    return value;
}

TFootnote TMacroMsg::AsFootnote() const
{
    TFootnote value;
    value.Undefine();
    if (FTyp == rm_Footnote)
        value.FromString(FData);
    return value;
}

TMargin TMacroMsg::AsMargin() const
{
    TMargin value;
    value.Undefine();
    if (FTyp == rm_Margin)
        value.FromString(FData, nullptr, nullptr);
    return value;
}

uint16_t TMacroMsg::AsShiftState() const
{
    return FTyp == rm_ShiftState ? ShiftOfLetters(FData) : 0;
}

// ---- performing ----

void TMacroMsg::MakeValue(TMacroValue& value) const
{
    // This stands for untyped messages; the typed cases overwrite it with an address inside value
    // or owned by it. The caller must therefore keep value alive, unmoved and unchanged until the
    // window has handled the message.
    value.LParam = FMsg.LParam;
    switch (FTyp) {
    case rm_None:
        return;
    case rm_Absatz:
        value.Absatz = AsAbsatz();
        value.LParam = intptr_t(&value.Absatz);
        return;
    case rm_Schrift:
        value.Schrift = AsSchrift();
        value.LParam = intptr_t(&value.Schrift);
        return;
    case rm_Abschnitt:
        value.Abschnitt = std::make_unique<TAbschnitt>(AsAbschnitt());
        value.LParam = intptr_t(value.Abschnitt.get());
        return;
    case rm_Chapter:
        value.Chapter = AsChapter();
        value.LParam = intptr_t(&value.Chapter);
        return;
    case rm_Footnote:
        value.Footnote = AsFootnote();
        value.LParam = intptr_t(&value.Footnote);
        return;
    case rm_Margin:
        value.Margin = AsMargin();
        value.LParam = intptr_t(&value.Margin);
        return;
    case rm_ShiftState:
        value.ShiftState = AsShiftState();
        value.LParam = intptr_t(&value.ShiftState);
        return;
    case rm_ParaVorlage:
    case rm_WideText:
        value.Text = QString::fromUtf8(FData);
        value.LParam = intptr_t(value.Text.utf16());
        return;
    case rm_FindText:
        value.Text = MarkupToStr(SearchCodesToMarkupA(FData, true), false);
        value.LParam = intptr_t(value.Text.utf16());
        return;
    case rm_Text:
    case rm_Mss:
        // Sharing the bytes keeps the pointer good even if FData is changed during the call,
        // because the changed copy then detaches.
        value.Bytes = FData;
        value.LParam = intptr_t(value.Bytes.constData());
        return;
    }
}

bool TMacroMsg::PushLoop() const
{
    return FMsg.Msg == MsgStartLoop;
}

bool TMacroMsg::PopLoop() const
{
    return FMsg.Msg == MsgEndLoop;
}

int32_t TMacroMsg::ParamsUsed() const
{
    switch (FMsg.Msg) {
    case MsgKeyDown:
    case MsgChar:
        return 1;
    case MsgCommand: {
        const uint32_t id = FMsg.WParam;
        return id == 40971 || id == 40972 || id == 40977 || id == 40979 ? 2 : 0;
    }
    case MsgFindOption:
        // ReplaceBit is removed first, so the find and the replace form of the setting are treated
        // alike.
        return (FMsg.WParam & ~ReplaceBit) == FindOptionTextType ? 2 : 0;
    default:
        return 0;
    }
}
