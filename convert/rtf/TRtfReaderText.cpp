// The destination writer of the RTF reader: font spans, paragraph and
// section ends, and the slots of the header/footer part.
#include "convert/rtf/TRtfReader.h"

#include "convert/rtf/RtfLimits.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "core/tables/WritingDirection.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"

namespace {

// Chunks of text go into the part at this size; the part's insert is
// cheaper in chunks than byte by byte.
constexpr qsizetype RtfChunkBytes = 1018;
// Before a chunk goes into the main text, the word number this far before
// the insertion point is asked, which keeps the word-number anchors near.
constexpr int32_t RtfWordAnchorDistance = 90;

}  // namespace

// A high surrogate that no low one followed stands as U+FFFD before the
// next text.
void TRtfReader::Write(const QByteArray& text)
{
    QByteArray out = text;
    if (!FUtf8Pending.isEmpty() && !text.isEmpty()) {
        FUtf8Pending.clear();
        out.prepend("\xEF\xBF\xBD");
    }
    if (FHighSurrogate >= 0 && !text.isEmpty()) {
        FHighSurrogate = -1;
        out.prepend("\xEF\xBF\xBD");
    }
    TRtfEbene& L = Top();
    if (IsRtfTextDest(L.Dest)) {
        if (L.FontChange)
            EvaluateFontChange(!out.isEmpty());
        if (!out.isEmpty()) {
            FD.CheckComplex(out);
            WriteToDest(L.Dest, out);
        }
    } else {
        Collect(L.Dest, out);
    }
    if (!out.isEmpty() && FSkip > 0)
        --FSkip;
}

void TRtfReader::WriteStructural(const QByteArray& text)
{
    if (text.isEmpty())
        return;
    TRtfEbene& L = Top();
    if (IsRtfTextDest(L.Dest)) {
        bool& open = SpanFlag(L.Dest);
        if (open) {
            WriteToDest(L.Dest, "\\F}");
            open = false;
        }
        WriteToDest(L.Dest, text);
        L.FontChange = true;
    } else {
        Collect(L.Dest, text);
    }
}

void TRtfReader::WriteToDest(TDest dest, const QByteArray& text)
{
    if (dest == rtf_Text) {
        if (FMainBuffer.size() + text.size() > RtfChunkBytes)
            FlushMain();
        FMainBuffer += text;
        if (FMainBuffer.size() > RtfChunkBytes)
            FlushMain();
    } else if (dest == rtf_Footnote || dest == rtf_Endnote) {
        if (FNoteTarget == nullptr)
            return;
        if (FFootnoteBuffer.size() + text.size() > RtfChunkBytes)
            FlushFootnote();
        FFootnoteBuffer += text;
        FNoteParagraphOpen = true;
        if (FFootnoteBuffer.size() > RtfChunkBytes)
            FlushFootnote();
    } else if (IsRtfHeaderDest(dest)) {
        WriteHeader(dest, text);
    }
}

void TRtfReader::Collect(TDest dest, const QByteArray& text)
{
    switch (dest) {
    case rtf_Fonttable: FFonts.AppendName(text); break;
    case rtf_ColorTable:
        for (const char c : text)
            if (c == ';')
                FColors.EndEntry();
        break;
    case rtf_Stylesheet:
        if (FStyleName.size() < RtfLimits::MaxCollectedBytes)
            FStyleName += text;
        if (FStyleName.contains(';'))
            StyleNameComplete();
        break;
    case rtf_Field:
        if (FFieldInst.size() < RtfLimits::MaxCollectedBytes)
            FFieldInst += text;
        break;
    case rtf_AtnID:
        if (FAtnId.size() < RtfLimits::MaxCollectedBytes)
            FAtnId += text;
        break;
    default: break;
    }
}

bool& TRtfReader::SpanFlag(TDest dest)
{
    if (dest == rtf_Footnote || dest == rtf_Endnote)
        return FFootnoteSpanOpen;
    if (IsRtfHeaderDest(dest))
        return FHeaderSpanOpen;
    return FMainSpanOpen;
}

QByteArray& TRtfReader::SpanEntries(TDest dest)
{
    if (dest == rtf_Footnote || dest == rtf_Endnote)
        return FFootnoteSpan;
    if (IsRtfHeaderDest(dest))
        return FHeaderSpan;
    return FMainSpan;
}

TDCFile& TRtfReader::ReceivingPart(TDest dest)
{
    if ((dest == rtf_Footnote || dest == rtf_Endnote) && FNoteTarget != nullptr)
        return *FNoteTarget;
    if (IsRtfHeaderDest(dest) && FFormat.HdlFile() != nullptr)
        return *FFormat.HdlFile();
    return FF;
}

const TAbsatz& TRtfReader::StyleBase(TDest dest) const
{
    if (dest == rtf_Footnote)
        return FFootnoteBase;
    if (dest == rtf_Endnote)
        return FEndnoteBase;
    return FNormal;
}

TRtfReader::TNeuVorlage* TRtfReader::FindParaStyle(int32_t wid)
{
    if (wid <= 0)
        return nullptr;
    for (TNeuVorlage& v : FParaStyles)
        if (v.WID == wid)
            return &v;
    return nullptr;
}

TRtfReader::TNeuVorlage* TRtfReader::FindFontStyle(int32_t wid)
{
    if (wid <= 0)
        return nullptr;
    for (TNeuVorlage& v : FFontStyles)
        if (v.WID == wid)
            return &v;
    return nullptr;
}

// The span holds only what differs from the style the text is in and from
// the receiving part's own format, so pasted text takes on the formats of
// the place it goes to.
// A span that would reopen with the same entries stays open. Without text
// to write (the end of a group) an open span that no longer holds is
// closed, and the next one waits for text, so no span stays empty.
void TRtfReader::EvaluateFontChange(bool forText)
{
    TRtfEbene& L = Top();
    bool& open = SpanFlag(L.Dest);
    TNeuVorlage* paraStyle = FindParaStyle(L.ParaVorlage);
    TNeuVorlage* fontStyle = FindFontStyle(L.FontVorlage);
    TSchrift font = L.Schrift;
    // A right-to-left run is in the language "alang" names, when it names
    // one; "lang" is the language of the others.
    if (L.ALang > 0 && font.SchriftIsRTL())
        font.Lang = L.ALang;
    TSchrift base = StyleBase(L.Dest).A[0].Schrift;
    if (paraStyle != nullptr)
        base.Modify(paraStyle->Ab.A[0].Schrift);
    if (fontStyle != nullptr)
        base.Modify(fontStyle->Sch);
    font.Subtract(base);
    TSchrift partBase = ReceivingPart(L.Dest).Ab.A[0].Schrift;
    TParaVorl paraTemplate;
    if (paraStyle != nullptr && paraStyle->QRXID > 0 && FFormat.GetParaVorlage(paraStyle->QRXID, &paraTemplate))
        partBase.Modify(paraTemplate.A.A[0].Schrift);
    int32_t tempId = 0;
    TFontVorl fontTemplate;
    if (fontStyle != nullptr) {
        if (fontStyle->QRXID > 0 && FFormat.GetFontVorlage(fontStyle->QRXID, &fontTemplate)) {
            partBase.Modify(fontTemplate.S);
            tempId = fontStyle->QRXID;
        }
        fontStyle->Used = fontStyle->Used || forText;
    }
    font.Subtract(partBase);
    QByteArray entries;
    font.ToString(&FFormat, nullptr, tempId, entries);
    QByteArray& openEntries = SpanEntries(L.Dest);
    if (open && entries == openEntries) {
        L.FontChange = false;
        return;
    }
    if (open) {
        WriteToDest(L.Dest, "\\F}");
        open = false;
    }
    if (!forText)
        return;
    L.FontChange = false;
    if (!entries.isEmpty()) {
        WriteToDest(L.Dest, "{F" + entries + "\\");
        open = true;
        openEntries = entries;
    }
}

// The alignment of a right-to-left paragraph: one that names none of its
// own ends its short last lines at the right, whatever side its style
// names; "qj" before "rtlpar" justifies it to the right as well. 0 when the
// named or inherited one holds.
char TRtfReader::StartSideAlign(char named, const TAbsatz& base, const TAbsatz& partBase)
{
    if (named == 'B')
        return 'S';
    if (named != 0)
        return 0;
    const char inherited = base.A[0].Align != 0 ? base.A[0].Align : partBase.A[0].Align;
    return RightToLeftAlign(inherited) != inherited ? RightToLeftAlign(inherited) : 0;
}

void TRtfReader::EndParagraph()
{
    TRtfEbene& L = Top();
    if (!IsRtfTextDest(L.Dest)) {
        Write("\r\n");
        L.RTLPar = false;
        return;
    }
    TNeuVorlage* paraStyle = FindParaStyle(L.ParaVorlage);
    TNeuVorlage* fontStyle = FindFontStyle(L.FontVorlage);
    TAbsatz format = L.Absatz;
    TAbsatz base = StyleBase(L.Dest);
    if (paraStyle != nullptr)
        base.Modify(paraStyle->Ab, true, false);
    if (fontStyle != nullptr)
        base.A[0].Schrift.Modify(fontStyle->Sch);
    format.Subtract(base, true);
    TAbsatz partBase = ReceivingPart(L.Dest).Ab;
    int32_t tempId = 0;
    TParaVorl paraTemplate;
    if (paraStyle != nullptr && paraStyle->QRXID > 0 && FFormat.GetParaVorlage(paraStyle->QRXID, &paraTemplate)) {
        partBase.Modify(paraTemplate.A, true, false);
        paraStyle->Used = true;
        tempId = paraStyle->QRXID;
    }
    if (const char align = L.RTLPar ? StartSideAlign(L.Absatz.A[0].Align, base, partBase) : 0)
        format.A[0].Align = align;
    format.Subtract(partBase, true);
    QByteArray entries;
    format.ToString(&FFormat, nullptr, tempId, entries, true, false);
    while (entries.endsWith('|'))
        entries.chop(1);
    QByteArray tag;
    if (!entries.isEmpty())
        tag = "{P\\" + entries + "\\P}";
    if (!IsRtfHeaderDest(L.Dest))
        tag += "\r\n";
    if (!tag.isEmpty())
        WriteToDest(L.Dest, tag);
    if (L.Dest == rtf_Footnote || L.Dest == rtf_Endnote)
        FNoteParagraphOpen = false;
    L.RTLPar = false;
}

// The section tag stands at the end of the section's last paragraph,
// before that paragraph's format tag.
void TRtfReader::EndSection()
{
    if (Top().Dest != rtf_Text)
        return;
    if (FAftnRestart) {
        FNoteRestart = true;
        FAftnRestart = false;
    }
    QByteArray entries;
    FSection.ToString(nullptr, entries);
    const QByteArray tag = "{S\\" + entries + "\\S}";
    FlushMain();
    if (FPos >= 2 && FF.GetChar(FPos - 1) == '\r' && FF.GetChar(FPos) == '\n') {
        int32_t at = FPos - 1;  // the CR
        if (at >= 4 && FF.GetChar(at - 1) == '}' && FF.GetChar(at - 2) == 'P' && FF.GetChar(at - 3) == '\\') {
            const int32_t open = FF.SearchBack(at - 1, "{P\\");
            if (open > 0)
                at = open;
        }
        FF.Ins(at - 1, at, tag.constData());
        FPos += int32_t(tag.size());
    } else {
        WriteToDest(rtf_Text, tag);
        EndParagraph();
    }
}

void TRtfReader::FlushMain()
{
    if (FMainBuffer.isEmpty())
        return;
    const QByteArray chunk = std::move(FMainBuffer);
    FMainBuffer.clear();
    InsertMain(chunk);
}

void TRtfReader::InsertMain(const QByteArray& text)
{
    if (FIsMainText && FPos > 100)
        FFormat.TxtFile->Pos2Wort(FPos - RtfWordAnchorDistance);
    FF.Ins(FPos, FPos + 1, text.constData());
    FPos += int32_t(text.size());
}

// Headers and footers go to the slots of the main-text section that holds
// the insertion point; without such a section in the header/footer part
// they are dropped.
void TRtfReader::LocateHeaderSlots()
{
    FlushMain();
    FHeaderSpanOpen = false;
    FHeaderSection = 0;
    if (FIsMainText && FFormat.HdlFile() != nullptr)
        FHeaderSection = FFormat.TxtFile->Pos2nAbschnitt(FPos + 1);
}

void TRtfReader::WriteHeader(TDest dest, const QByteArray& text)
{
    if (FHeaderSection <= 0)
        return;
    THdlFile& part = *FFormat.HdlFile();
    const auto put = [&](bool footer, bool left) {
        const int32_t at = HeaderSlot(footer, left);
        if (at > 0)
            part.Ins(at - 1, at, text.constData());
    };
    switch (dest) {
    case rtf_Header: put(false, false); put(false, true); break;
    case rtf_HeaderL: put(false, true); break;
    case rtf_HeaderR: put(false, false); break;
    case rtf_Footer: put(true, false); put(true, true); break;
    case rtf_FooterL: put(true, true); break;
    case rtf_FooterR: put(true, false); break;
    default: break;
    }
}

// The position before which a slot's text goes: the end of the slot's
// paragraph, before its format tag; -1 when the section has no slots.
int32_t TRtfReader::HeaderSlot(bool footer, bool left)
{
    THdlFile& part = *FFormat.HdlFile();
    const int32_t start = part.nAbschnitt2Pos(FHeaderSection);
    if (start < 0)
        return -1;
    const int32_t tag = part.Search(start, "{S");
    if (tag < 0)
        return -1;
    int32_t ends[3];
    int32_t from = start;
    for (int32_t& end : ends) {
        end = part.Search(from, "\r\n");
        if (end < 0 || end > tag)
            return -1;
        from = end + 2;
    }
    const int32_t slot = footer ? (left ? 2 : 3) : (left ? 0 : 1);
    const int32_t at = slot < 3 ? ends[slot] : tag;
    const int32_t slotStart = slot == 0 ? start : (slot < 3 ? ends[slot - 1] : ends[2]) + 2;
    if (at - 3 >= slotStart && part.GetChar(at - 1) == '}' && part.GetChar(at - 2) == 'P' &&
        part.GetChar(at - 3) == '\\') {
        const int32_t open = part.SearchBack(at - 1, "{P\\");
        if (open >= slotStart)
            return open;
    }
    return at;
}
