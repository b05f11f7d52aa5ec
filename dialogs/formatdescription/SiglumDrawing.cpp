/*
 * Draws or measures a siglum, whose text up to the first blank has one font and the rest another,
 * with its own size and height on the line. DrawSiglum does the work for both; DrawSiglumItem
 * prepares a list row and calls it. The device context's current position links the two words, and
 * each function saves the context's state and restores it before it returns from drawing.
 */
#include "dialogs/formatdescription/SiglumDrawing.h"

#include "core/format/TSchrift.h"
#include "core/text/ValueRoutines.h"
#include "core/witnesses/TSiglum.h"
#include "dialogs/formatdescription/TItemCanvas.h"
#include "document/format/TDateiFormat.h"
#include "layout/fonts/TSystemPalette.h"
#include "layout/fonts/TextOutput.h"
#include "platform/draw/TDeviceContext.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QWidget>
#include <cstdlib>

namespace {

// Every face reads as the default character set here (core/format).
constexpr int32_t FaceCharset = 0;

bool IsOn(uint32_t flags, uint32_t mask)
{
    // The flags pack several attributes, so a temporary TSchrift is used to decode the one asked
    // for.
    TSchrift s;
    s.Flags = flags;
    return s.GetFontStyle(mask) == 1;
}

QString FaceOf(TDateiFormat& format, int32_t fontId)
{
    const QString face = fontId >= 0 ? format.IDToFontStr(fontId) : QString();
    // A negative id or one without a name falls back to the default format's face.
    return face.isEmpty() ? DefaultSchrift.SchriftFontName() : face;
}

TFontKey SiglumFont(TDateiFormat& format, int32_t fontId, int32_t height, uint32_t flags, bool strikeOut)
{
    TFontKey key;
    key.FaceName = FaceOf(format, fontId);
    key.Height = height;
    key.Charset = uint8_t(FaceCharset);
    key.Italic = IsOn(flags, TSchrift::fsItalic);
    key.Weight = IsOn(flags, TSchrift::fsBold) ? 700 : 400;
    // The caller decides whether strike-out may show: the first word allows it, the rest does not.
    key.StrikeOut = strikeOut && IsOn(flags, TSchrift::fsStrikeOut);
    return key;
}

TColorRef SiglumColor(const TSiglum& sig, int32_t realm, uint32_t state)
{
    if (state & ItemState::Selected)
        return ItemTextColor(ItemState::Selected);
    // A siglum is dimmed when it has no manuscripts or lies outside the realm; a negative realm
    // switches the realm test off. Selection is tested earlier and overrides both.
    if (sig.nMss() > 0 && (realm < 0 || sig.InRealm(realm)))
        return sig.Color < 0 ? SystemColors().WindowText() : TColorRef(sig.Color);
    return GrayTextColor();
}

// How far the rest moves down from the baseline of the first word.
int32_t RestDrop(const TSiglum& sig, int32_t height)
{
    // The height may carry a sign, but the shift needs its size. For height 20 and position 10 the
    // drop is 2; superscript takes off 6, giving -4 (upwards), and subscript adds 3, giving 5.
    const int32_t h = std::abs(height);
    int32_t drop = RoundToInt(double(h) * sig.Position / 100);
    if (IsOn(sig.Flags, TSchrift::fsSuperscript))
        drop -= h * 30 / 100;
    else if (IsOn(sig.Flags, TSchrift::fsSubscript))
        drop += h * 16 / 100;
    return drop;
}

}  // namespace

int32_t DrawSiglum(TDateiFormat& Format, int32_t N, TDeviceContext& DC, const QRect& Rect, int32_t Height,
                   int32_t Realm, bool Draw, uint32_t State)
{
    // N counts from 1, while the array starts at 0. A number out of range returns before the
    // context is saved.
    if (N < 1 || N > Format.nSigla())
        return 0;
    const TSiglum& sig = Format.Sigla[size_t(N - 1)];
    // An empty siglum shows as "X", so it still takes up room.
    QString first = sig.Txt.isEmpty() ? QStringLiteral("X") : sig.Txt;
    QString rest;
    // The blank itself is dropped: "A B C" splits into "A" and "B C".
    if (const qsizetype blank = first.indexOf(u' '); blank >= 0) {
        rest = first.mid(blank + 1);
        first.truncate(blank);
    }
    const TFontKey firstFont = SiglumFont(Format, sig.Font1, Height, sig.Flags, true);
    // The size is a percentage of the height: 80 at height 20 gives 16, and raised or lowered text
    // then shrinks to 10.
    int32_t restHeight = RoundToInt(double(sig.Size) / 100 * Height);
    if (IsOn(sig.Flags, TSchrift::fsSuperscript) || IsOn(sig.Flags, TSchrift::fsSubscript))
        restHeight = restHeight * 67 / 100;
    const TFontKey restFont = SiglumFont(Format, sig.Font2, restHeight, sig.Flags, false);

    DC.SaveDC();
    int32_t width = 0;
    if (!Draw) {
        DC.SelectFont(firstFont);
        // Each extent is taken with its own font selected, as the words differ in face and size.
        width = TextExtentForCharset(DC, first, FaceCharset);
        DC.SelectFont(restFont);
        width += TextExtentForCharset(DC, rest, FaceCharset);
    } else {
        // With AlignUpdateCP text output moves the current position along, so the rest can start
        // where the first word ended.
        DC.SetTextAlign(TDeviceContext::AlignBaseline | TDeviceContext::AlignLeft | TDeviceContext::AlignUpdateCP);
        DC.SetTextColor(SiglumColor(sig, Realm, State));
        const int32_t x = Rect.left() + 3;
        // The baseline lies three quarters down the rectangle: 15 pixels below the top of a row 20
        // high.
        const int32_t y = Rect.top() + RoundToInt(0.75 * Rect.height());
        DC.MoveTo(x, y);
        DC.SelectFont(firstFont);
        TextOutComplex(DC, x, y, FaceCharset, -1, first);
        if (!rest.isEmpty()) {
            const QPoint at = DC.CurrentPosition() + QPoint(0, RestDrop(sig, Height));
            DC.MoveTo(at.x(), at.y());
            DC.SelectFont(restFont);
            TextOutComplex(DC, at.x(), at.y(), FaceCharset, -1, rest);
        }
        // Read before RestoreDC, which brings back the old position. This width includes the 3
        // pixels in front of the text.
        width = DC.CurrentPosition().x() - Rect.left();
    }
    DC.RestoreDC(-1);
    return width;
}

int32_t DrawSiglumItem(TDateiFormat& Format, const QWidget& Control, TDeviceContext& DC, int32_t Index,
                       const QRect& Rect, int32_t Realm, uint32_t State)
{
    // Other widgets and negative indexes draw nothing and report width 0.
    const bool listControl = qobject_cast<const QAbstractItemView*>(&Control) != nullptr
        || qobject_cast<const QComboBox*>(&Control) != nullptr;
    if (!listControl || Index < 0)
        return 0;
    DC.SaveDC();
    // Keeps a long siglum or a shifted rest from painting over neighbouring rows.
    DC.IntersectClipRect(Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height());
    DC.FillRect(Rect.left(), Rect.top(), Rect.left() + Rect.width(), Rect.top() + Rect.height(),
                TBrush{false, ItemFillColor(State)});
    // The point size serves as a cell height in pixels, as the lists were
    // laid out for.
    const int32_t width = DrawSiglum(Format, Index + 1, DC, Rect, Control.font().pointSize(), Realm, true, State);
    DC.RestoreDC(-1);
    return width;
}
