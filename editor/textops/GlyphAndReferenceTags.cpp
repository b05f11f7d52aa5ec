#include "editor/textops/GlyphAndReferenceTags.h"

#include "core/format/TFontVorl.h"
#include "document/TDatei.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/text/part/TDCFile.h"
#include "editor/textops/TTextOpsDialogs.h"
#include "editor/window/TDChild.h"
#include "layout/THeaderRefs.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"

namespace {

constexpr int32_t AlternateStep = 1137;
constexpr int32_t ReferenceFormatStep = 1138;
constexpr int32_t ScaleObjectStep = 1163;
constexpr uint8_t OpenTypeRendering = 2;
constexpr qsizetype MaxObjRefLength = 1023;

}  // namespace

namespace GlyphAndReferenceTags {

bool ChooseAlternate(TDChild& W, int32_t Kind)
{
    if (W.LocalRendering() < OpenTypeRendering || W.GetPosMark() >= 0 || W.File() == nullptr) {
        TAppContext::Current().UI().Beep();
        return false;
    }
    TDCFile& F = W.Part();
    const int32_t caret = W.GetPosCaret();
    const int32_t left = F.Left(caret);
    if (left < 0 || left >= caret)
        return false;
    const QString text = F.GetPlainWideString(left, caret - 1, 0);
    if (text.isEmpty())
        return false;
    TSchrift caretSchrift;
    TFontVorl fontVorl;
    W.GetCaretFont(caretSchrift, fontVorl);
    QPoint at;
    W.GetCaret().GetPos(&at, nullptr);
    const std::optional<int32_t> chosen = TTextOpsDialogs::Current().ChooseAlternate(W, text, at, caretSchrift, Kind);
    if (!chosen)
        return false;
    TSchrift alternate = TSchrift::UndefinedInstance();
    alternate.OTFlags.FAlternate = int16_t(*chosen != 0 ? (Kind | *chosen) : 0);
    F.ChangeSchrift(left, caret, alternate, -1, true);
    if (TDatei* D = W.Document())
        D->SetUndo(AlternateStep, false);
    W.Update1(-1);
    return true;
}

bool EditHeaderRef(TDChild& W, int32_t A)
{
    if (W.File() == nullptr || A < 0)
        return false;
    TDCFile& F = W.Part();
    if (F.GetAnsiString(A, A + 1) != "{N")
        return false;
    const int32_t slash = F.Search(A + 2, "\\");
    const int32_t close = F.Search(A + 2, "\\N}");
    if (slash < 0 || close < 0)
        return false;
    const QByteArray params = F.GetAnsiString(A + 2, slash - 1);
    const std::optional<QByteArray> tag = TTextOpsDialogs::Current().HeaderReference(W, params);
    if (!tag)
        return false;
    F.ExpAndInsString(A - 1, close + 3, *tag, 0, false);
    TDatei* D = W.Document();
    if (D != nullptr) {
        D->SetUndo(ReferenceFormatStep, false);
        if (THeaderRefs* refs = TTextOpsDialogs::Current().ExistingHeaderRefs(*D))
            refs->Invalidate(A);
    }
    return true;
}

bool ScaleObject(TDChild& W, int32_t A)
{
    if (W.File() == nullptr || A < 0)
        return false;
    TDCFile& F = W.Part();
    TQRXObjRef ref;
    if (!F.GetObjRef(A, ref) || ref.O == nullptr || !TTextOpsDialogs::Current().ScaleObject(ref))
        return false;
    const int32_t slash = F.Search(A, "\\");
    const QByteArray params = ObjRefToString(ref).left(MaxObjRefLength);
    if (slash < 0 || params.isEmpty())
        return false;
    W.Insert(A - 1, slash, params.constData());
    if (TDatei* D = W.Document()) {
        D->IsDirty = true;
        D->SetUndo(ScaleObjectStep, false);
    }
    return true;
}

}  // namespace GlyphAndReferenceTags
