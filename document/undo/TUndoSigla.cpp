/*
 * Undoes and redoes changes of the sigla list by rebuilding its earlier text from a delta and
 * reading the list back from it.
 */
#include "document/undo/TUndoSigla.h"

#include "document/TDatei.h"
#include "document/undo/TDocUndos.h"
#include "document/format/TDateiFormat.h"

namespace {

std::unique_ptr<TUndo> NewUndoSigla()
{
    return std::make_unique<TUndoSigla>();
}

const bool UndoSiglaRegistered = (TUndo::RegisterReader(TUndo::ciUndoSigla, &NewUndoSigla), true);

}  // namespace

QByteArray TUndoSigla::FormatToString(TDateiFormat& Format)
{
    (void)UndoSiglaRegistered;
    return Format.SiglaToString();
}

std::unique_ptr<TUndo> TUndoSigla::Apply(TDateiBasic& D, bool, TUpdateInfo&)
{
    TDatei& document = UndoDocument(D);
    TDateiFormat& format = *document.Format;
    const QByteArray current = FormatToString(format);
    const QByteArray old = ApplyDelta(current, Diff);
    // The arguments are swapped against the change being undone, so the inverse's delta leads from
    // the old text back to the current one.
    auto inverse = std::make_unique<TUndoSigla>(current, old);
    format.Sigla.clear();
    format.SiglaFromString(old, true);
    document.OnFormatChange();
    return inverse;
}

bool TUndoSigla::Merge(TDateiBasic& D, TUndo& AU)
{
    const auto* A = dynamic_cast<const TUndoSigla*>(&AU);
    // The document must already show A's change, since both deltas are unwound from its current
    // text.
    return A != nullptr && MergeDelta(UndoDocument(D), *A);
}
