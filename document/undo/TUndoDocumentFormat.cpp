/*
 * Undoes and redoes format changes from a text delta, plus the full texts of parts that a change
 * removes. Prepare1 runs before a change, keeping the old text and spooling the parts about to go;
 * Prepare2 runs after it, forming the delta and, on request, passing the change on to associated
 * documents. Apply brackets its own rewrite of the format with the same pair on a fresh inverse
 * record, then refills the recreated parts from the spool.
 */
#include "document/undo/TUndoDocumentFormat.h"

#include "core/files/TypedStream.h"
#include "document/TDatei.h"
#include "document/undo/TDocUndoStream.h"
#include "document/undo/TDocUndos.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/store/TUndoSteps.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// The flags of a whole format: formats, templates and the part settings.
constexpr uint16_t WholeFormat = 7;
constexpr int32_t UndoDocumentFormatCopyBlock = 1 << 20;           // bytes per block when spooling part texts
constexpr int32_t MaxSavedParts = 2 * TDateiFormat::MaxParts;

std::unique_ptr<TUndo> NewUndoDocumentFormat()
{
    return std::make_unique<TUndoDocumentFormat>();
}

// Runs during static initialisation: the comma expression registers the factory for its side
// effect and yields true for the constant.
const bool UndoDocumentFormatRegistered = (TUndo::RegisterReader(TUndo::ciUndoDocumentFormat, &NewUndoDocumentFormat), true);

// Little-endian on every machine, because WriteToStream copies the spool's bytes out raw and
// ReadFromStream takes these lengths back as stream integers.
QByteArray Int32Bytes(int32_t value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian<int32_t>(value, bytes.data());
    return bytes;
}

// Bytes [from, to] of a part, a block at a time.
template <class Fn>
void ForEachBlock(TDCFile& part, int32_t from, int32_t to, Fn fn)
{
    // Both ends are inclusive: from 0 to 1048576 gives the block 0 to 1048575 and then the single
    // byte 1048576.
    for (int32_t p = from; p <= to; p += UndoDocumentFormatCopyBlock)
        fn(part.GetAnsiString(p, std::min(to, p + UndoDocumentFormatCopyBlock - 1)));
}

}  // namespace

// As the Format part's reader reads them: the text split into items at
// "\", each key before its first "=", compared exactly; the last valid
// value counts. A key text inside another item's value is no item.
void PartCountsOfFormat(const QByteArray& Format, int32_t& nApp, int32_t& nNot)
{
    // For "nApparatus=2\nNotes=x\nApparatus=3" nApp ends as 3, while nNot keeps the caller's value
    // because "x" is no number.
    for (const QByteArray& item : Format.split('\\')) {
        const qsizetype eq = item.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = item.left(eq);
        bool ok = false;
        const int32_t value = item.mid(eq + 1).toInt(&ok);
        if (!ok)
            continue;
        if (key == "nApparatus")
            nApp = value;
        else if (key == "nNotes")
            nNot = value;
    }
}

TUndoDocumentFormat::TAssociates& TUndoDocumentFormat::OpenCombFiles()
{
    // Handed out by reference, so assigning to the result installs a provider; until then the
    // empty list leaves Propagate nothing to do.
    static TAssociates associates = [](TDatei&) { return std::vector<TDatei*>(); };
    return associates;
}

TUndoDocumentFormat::TUndoDocumentFormat()
{
    (void)UndoDocumentFormatRegistered;
}

// Defined here, where TDocUndoStream is a complete type; the header only declares it, and deleting
// FAN needs the definition.
TUndoDocumentFormat::~TUndoDocumentFormat() = default;

QByteArray TUndoDocumentFormat::FormatToString(TDateiFormat& Format)
{
    return Format.AsString(WholeFormat);
}

void TUndoDocumentFormat::Prepare1(TDateiFormat& OldFormat, int32_t nApp, int32_t nNot)
{
    TUndoAnsiStrFormat::Prepare1(OldFormat);
    // With nApp 2 and four apparatus parts, parts 3 and 4 are saved. Apparatus must precede notes,
    // as RestoreParts reads the spool back in that order.
    if (nApp > 0)
        for (int32_t k = nApp + 1; k <= OldFormat.nApp(); ++k)
            SavePart(*OldFormat.AppFile(k));
    if (nNot > 0)
        for (int32_t k = nNot + 1; k <= OldFormat.nNot(); ++k)
            SavePart(*OldFormat.NotFile(k));
}

void TUndoDocumentFormat::SavePart(TDCFile& part)
{
    if (!FAN)
        FAN = std::make_unique<TDocUndoStream>();
    // PosLast is the last position, not a length, so n + 1 bytes follow the stored n.
    const int32_t n = part.PosLast();
    FAN->Append(Int32Bytes(n));
    ForEachBlock(part, 0, n, [this](const QByteArray& block) { FAN->Append(block); });
    ++nAN;
}

void TUndoDocumentFormat::Prepare2(TDateiFormat& NewFormat, bool Propagate)
{
    // The delta comes first, from FrmO and the new text. FrmO must then last through the
    // propagation, which rebuilds the old format from it.
    TUndoAnsiStrFormat::Prepare2(NewFormat);
    auto* document = dynamic_cast<TDatei*>(NewFormat.D);
    // The parameter hides the method of the same name, hence this->.
    if (Propagate && document != nullptr && NewFormat.HasAssocOption(aoPropagateChanges))
        this->Propagate(*document, NewFormat);
    FrmO.clear();
}

// Each associated document takes the change over as far as its own format
// agreed with the old one, as a step of its own. A failure ends the
// propagation quietly; the documents done keep their change and step.
void TUndoDocumentFormat::Propagate(TDatei& D, TDateiFormat& NewFormat)
{
    try {
        TDateiFormat old(&D, false);
        old.FromString(FrmO, 0, false);
        for (TDatei* other : OpenCombFiles()(D)) {
            if (other == &D || other == nullptr || !other->Format || !other->HasUndos())
                continue;
            auto record = std::make_unique<TUndoDocumentFormat>();
            // Saves no part texts, and the matching Prepare2 passes false, so the change does not
            // travel on from the associated document.
            record->Prepare1(*other->Format, -1, -1);
            other->Format->TransferChanges(old, NewFormat);
            other->OnFormatChange();
            other->IsDirty = true;
            record->Prepare2(*other->Format, false);
            other->AddUndo(std::move(record));
            other->SetUndo(TUndoSteps::DocumentFormat, false);
        }
    } catch (...) {
    }
}

std::unique_ptr<TUndo> TUndoDocumentFormat::Apply(TDateiBasic& D, bool, TUpdateInfo&)
{
    TDatei& document = UndoDocument(D);
    TDateiFormat& format = *document.Format;
    const QByteArray current = FormatToString(format);
    // Diff fits only the text as the change left it. A run outside that text raises here, before
    // the format or the inverse has been touched.
    const QByteArray old = ApplyDelta(current, Diff);
    // The present counts serve as defaults, so a count the old text does not name removes and
    // restores no parts of that kind.
    int32_t oldApp = format.nApp();
    int32_t oldNot = format.nNot();
    PartCountsOfFormat(old, oldApp, oldNot);
    auto inverse = std::make_unique<TUndoDocumentFormat>();
    // Must come before FromString, while the parts beyond the old counts still exist and their
    // texts can be spooled for the opposite direction.
    inverse->Prepare1(format, oldApp, oldNot);
    const int32_t apparatusBefore = format.nApp();
    const int32_t notesBefore = format.nNot();
    format.ParaVorl.clear();
    format.FontVorl.clear();
    format.MargVorl.clear();
    format.FromString(old, 2, false);
    inverse->Prepare2(format, true);
    // The counts from before the rewrite mark where the new parts begin: going from 2 to 4
    // apparatus parts refills 3 and 4.
    RestoreParts(document, apparatusBefore, notesBefore);
    document.OnFormatChange();
    return inverse;
}

// The saved texts belong to the parts that the return to the old format
// has just made again: apparatus parts first, then notes parts.
void TUndoDocumentFormat::RestoreParts(TDatei& D, int32_t oldApp, int32_t oldNot)
{
    if (!FAN || nAN <= 0)
        return;
    TDateiFormat& format = *D.Format;
    std::vector<TDCFile*> parts;
    for (int32_t k = oldApp + 1; k <= format.nApp(); ++k)
        parts.push_back(format.AppFile(k));
    for (int32_t k = oldNot + 1; k <= format.nNot(); ++k)
        parts.push_back(format.NotFile(k));
    int64_t pos = 0;
    for (TDCFile* part : parts) {
        // When the spool ends early, the remaining parts stay as the format made them.
        if (pos + 4 > FAN->size())
            break;
        const int32_t n = qFromLittleEndian<int32_t>(FAN->ReadAt(pos, 4).constData());
        pos += 4;
        // With n = 5 the length takes bytes 0 to 3, the text bytes 4 to 9, and the next entry
        // begins at 10.
        if (n < 0 || pos + n + 1 > FAN->size())
            throw EStreamReadError();
        part->Rewrite();
        // Appends the first n bytes only; the byte for position n is stepped over below.
        for (int64_t p = pos; p < pos + n; p += UndoDocumentFormatCopyBlock)
            part->Append(FAN->ReadAt(p, std::min<int64_t>(UndoDocumentFormatCopyBlock, pos + n - p)));
        pos += int64_t(n) + 1;
        if (part->WndOpen)
            part->OpenWindow();
    }
}

bool TUndoDocumentFormat::Merge(TDateiBasic& D, TUndo& AU)
{
    auto* A = dynamic_cast<TUndoDocumentFormat*>(&AU);
    // Saved texts belong to one particular change of the part counts, which a combined delta would
    // no longer describe.
    if (A == nullptr || nAN > 0 || A->nAN > 0)
        return false;
    return MergeDelta(UndoDocument(D), *A);
}

void TUndoDocumentFormat::ReadFromStream(QIODevice& S)
{
    TUndoAnsiStrFormat::ReadFromStream(S);
    nAN = StreamReadInteger(S);
    if (nAN < 0 || nAN > MaxSavedParts)
        throw EStreamReadError();
    if (nAN == 0)
        return;
    if (!FAN)
        FAN = std::make_unique<TDocUndoStream>();
    FAN->Clear();
    for (int32_t k = 0; k < nAN; ++k) {
        const int32_t n = StreamReadInteger(S);
        // Checked before anything is copied, so a damaged length cannot start a long read.
        if (n < 0 || S.bytesAvailable() < int64_t(n) + 1)
            throw EStreamReadError();
        FAN->Append(Int32Bytes(n));
        for (int64_t left = int64_t(n) + 1; left > 0;) {
            const QByteArray block = S.read(std::min<int64_t>(left, UndoDocumentFormatCopyBlock));
            if (block.isEmpty())
                throw EStreamReadError();
            FAN->Append(block);
            left -= block.size();
        }
    }
}

void TUndoDocumentFormat::WriteToStream(QIODevice& S) const
{
    TUndoAnsiStrFormat::WriteToStream(S);
    StreamWriteInteger(S, nAN);
    if (!FAN)
        return;
    // The spool already has the payload's layout of length and n + 1 bytes per part, so it goes
    // out unparsed.
    for (int64_t p = 0; p < FAN->size(); p += UndoDocumentFormatCopyBlock) {
        const QByteArray block = FAN->ReadAt(p, std::min<int64_t>(UndoDocumentFormatCopyBlock, FAN->size() - p));
        if (S.write(block) != block.size())
            throw EStreamWriteError();
    }
}
