/*
 * Turns the paragraph and character formats into the values the tool bar shows, leaving the view's
 * defaults where a format is null and passing the style flags on unchanged for StyleDown to test
 * against the button table.
 */
#include "app/menustate/ToolbarFormat.h"

#include "core/format/FormatAlgebra.h"
#include "core/format/TAbsatz.h"
#include "core/format/TSchrift.h"

#include <QLocale>

namespace {

// Each On is the lower bit of a two-bit mask, so a button is up when its field is 0 or has the
// upper bit set: for bold 0x4 is down, 0x8 and 0xC are up.
const TStyleButtonBits Buttons[] = {
    {103, 0x0000C, 0x00004},  // bold
    {104, 0x00003, 0x00001},  // italic
    {105, 0x00300, 0x00100},  // capitals
    {106, 0x0C000, 0x04000},  // small capitals
    {108, 0x000C0, 0x00040},  // strikeout
    {109, 0x00C00, 0x00400},  // hidden
    {110, 0x03000, 0x01000},  // writing direction
    {124, 0x30000, 0x10000},  // superscript
    {125, 0xC0000, 0x40000},  // subscript
};

bool AlignIn(char align, const char* letters)
{
    for (const char* l = letters; *l != '\0'; ++l)
        if (*l == align)
            return true;
    return false;
}

}  // namespace

std::span<const TStyleButtonBits> StyleButtonBits()
{
    return Buttons;
}

QString FontSizeText(int32_t tenths, QChar decimalPoint)
{
    if (tenths == FormatAlgebra::NotSetInt)
        return QString();
    // The 'g' form drops trailing zeros: 120 gives "12" and 75 gives "7.5".
    QString text = QString::number(tenths / 10.0, 'g', 8);
    return text.replace(u'.', decimalPoint);
}

TToolbarFormatView ToolbarFormatOf(const TAbsatz* A, const TSchrift* S)
{
    TToolbarFormatView view;
    if (A != nullptr) {
        const TAbsatzTeil& paragraph = A->A[0];
        view.HasAbsatz = true;
        // The three letter sets share no letter, so at most one of these is true.
        view.Left = AlignIn(paragraph.Align, "BIJL");
        view.Right = AlignIn(paragraph.Align, "OPRS");
        view.Center = AlignIn(paragraph.Align, "CD");
        view.Justified = paragraph.IsJustifiedAlign();
        view.ParagraphRTL = paragraph.Schrift.SchriftIsRTL();
    }
    if (S != nullptr) {
        view.HasSchrift = true;
        if (S->NID >= 0)
            view.FontName = S->SchriftFontName();
        view.SizeText = FontSizeText(S->Size, QLocale::system().decimalPoint().at(0));
        // An Underline of 0 already counts as underlined; a negative value does not.
        view.Underline = S->Underline != FormatAlgebra::NotSetInt && S->Underline >= 0;
        view.Flags = S->Flags;
    }
    return view;
}
