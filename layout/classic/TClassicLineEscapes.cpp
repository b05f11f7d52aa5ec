// Escapes ("^" and a character) and special characters: fixed spaces of
// typographic widths, break opportunities and the single-byte code page's
// characters 0x82 to 0x9F.
#include "layout/classic/TClassicLine.h"

#include "core/text/Cp1252Text.h"
#include "layout/fonts/TDesignSchrift.h"

// Each escape is two bytes long, and every branch moves FR->Pos to after, either itself or through
// character(). The elements carry p + 1, the escape's second byte, as their position.
void TClassicLine::ProcessEscape()
{
    const int32_t p = FR->Pos;
    const uint8_t x = Byte(p + 1);
    const int32_t after = p + 2;
    auto character = [&](char32_t c) {
        FR->Pos = after;
        ProcessVisible(c, p + 1);
    };
    switch (x) {
    case '/': character('\\'); return;
    case '"': character('^'); return;
    case '[': character(FSchrift.SchriftIsRTL() ? '}' : '{'); return;
    case ']': character(FSchrift.SchriftIsRTL() ? '{' : '}'); return;
    case '.': {
        if (ShowsControls()) {
            AddControl(ElementCode::FixedSpace, u'.', p + 1);
        } else {
            // Placed as a space and then renamed, so that code looking for ' ', such as
            // CloseTabGap, does not count it among the spaces. For the same reason it goes into
            // nChars and not nSpaces.
            PutChar(' ', p + 1);
            FR->Txt[size_t(FR->nTxt)].Ch = ElementCode::FixedSpace;
        }
        ++FR->nChars;
        FR->FirstChar = false;
        FR->Pos = after;
        return;
    }
    // An ordinary space element, but this branch sets no break after it. At the start of the line
    // it is placed without being counted in nSpaces.
    case '_': {
        const bool first = FR->FirstChar;
        if (ShowsControls())
            AddControl(' ', u'_', p + 1);
        else
            PutChar(' ', p + 1);
        if (!first)
            ++FR->nSpaces;
        FR->FirstChar = false;
        FR->Pos = after;
        return;
    }
    // At the start of the line the expanding space becomes an empty element and stays out of
    // nExtSpaces, so it gets no share of the room.
    case '@':
        if (FR->FirstChar) {
            AddElement(ElementCode::Nothing, p + 1, 0);
        } else {
            AddElement(ElementCode::ExpandingSpace, p + 1, 0);
            ++FR->nExtSpaces;
            if ((FFlags & PrintFlags::ShowControls) != 0)
                AddElement(ElementCode::ExpandingSpace, p + 1, 0);
        }
        FR->Pos = after;
        return;
    // A break opportunity without a hyphen: HasUmbruchChar is cleared before SetBreak.
    case '!':
        AddControl(ElementCode::Hidden, u'|', p + 1);
        FR->HasUmbruchChar = false;
        FR->Pos = after;
        SetBreak(after, 1);
        return;
    case '+':
        character('-');
        SetBreak(after, 1);
        return;
    case '-': {
        // 0xC2 0x85 is U+0085 in UTF-8, the character that ProcessSpecial hands to
        // ProcessParagraphEnd.
        if (Byte(after) == 0xC2 && Byte(after + 1) == 0x85) {
            character('-');  // before a line break the hyphen is always shown
            return;
        }
        // The break counts only if the hyphen with its letter spacing still leaves one unit: with
        // w = 300, a rest of 301 allows it and 300 does not. UmbruchChar is set just for this
        // SetBreak and switched off again, so that later breaks do not inherit the hyphen.
        const int32_t w = Font().Advance('-') + Font().Wide;
        if (FR->UBreite - w >= 1) {
            FR->UmbruchChar = TPrintChar{FR->PBreite, p + 1, u'-', w};
            FR->HasUmbruchChar = true;
            SetBreak(after, 1);
            FR->HasUmbruchChar = false;
        }
        AddControl(ElementCode::Hidden, u'\u00AC', p + 1);
        FR->Pos = after;
        return;
    }
    case '#':
        AddControl(ElementCode::Mark, u'#', p + 1);
        FR->Pos = after;
        return;
    // One full stop results either way: in "^*." the escape yields nothing and the stop that
    // follows is read as text, otherwise the escape sets it.
    case '*':
        if (Byte(after) == '.') {
            AddElement(ElementCode::Nothing, p + 1, 0);
            FR->Pos = after;
        } else {
            character('.');
        }
        return;
    default:
        character('?');
    }
}

void TClassicLine::ProcessSpecial(char32_t c, int32_t last)
{
    const bool first = FR->FirstChar;
    const auto em = [&] { return Font().GetEMWidth(); };
    const auto fixed = [&](int32_t w) {
        PutChar(c, last, w);
        FR->Txt[size_t(FR->nTxt)].Ch = ElementCode::FixedSpace;
    };
    // Must come before the range test below, which includes 0x85 and would turn it into an
    // ellipsis. The character is two bytes in UTF-8, hence last - 1.
    if (c == 0x85) {
        FR->Pos = last - 1;  // back to the character's first byte
        ProcessParagraphEnd(2, false);
        return;
    }
    if (c >= 0x82 && c <= 0x9F) {
        ProcessDecoded(Cp1252ToUnicode(char16_t(c)), last);
        return;
    }
    // The fixed widths replace the font's own: an em of 1200 gives 400 for U+2004, 240 for U+2009
    // and 100 for U+200A.
    switch (c) {
    case 0x2002: fixed(Font().GetABC(0x2013).B); return;
    case 0x2003: fixed(em()); return;
    case 0x2004: fixed(em() / 3); return;
    case 0x2005: fixed(em() / 4); return;
    case 0x2006: fixed(em() / 6); return;
    case 0x2007: fixed(Font().Advance('2')); return;
    case 0x2008: fixed(Font().Advance('.')); return;
    case 0x2009: fixed(em() / 5); return;
    case 0x200A: fixed(em() / 12); return;
    // Both take no room, yet count in nSpaces unless they open the line; only U+200B allows a
    // break.
    case 0x200B:
    case 0x2060:
        PutChar(c, last, 0);
        if (!first)
            ++FR->nSpaces;
        if (c == 0x200B)
            SetBreak(last + 1, 1);
        return;
    case 0x2010:
        ProcessVisible('-', last);
        SetBreak(last + 1, 1);
        return;
    // Shown with the same hyphen as U+2010, but without the break after it.
    case 0x2011:
        ProcessVisible('-', last);
        return;
    case 0x3000:
        PutChar(c, last);
        if (!first)
            ++FR->nSpaces;
        SetBreak(last + 1, 1);
        return;
    default:
        ProcessDecoded(c, last);
    }
}
