#include "convert/rtfwriter/TRtfWriter.h"

#include "convert/rtfwriter/RtfFormatWords.h"
#include "core/numbers/Units.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TDCFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QIODevice>
#include <algorithm>

namespace rtf_writer_detail {

// Ranges from this many positions on show the progress display.
constexpr int32_t ProgressFrom = 1001;
// Names are cut to the lengths the old readers kept.
constexpr int32_t FontNameBytes = 64;
constexpr int32_t TemplateNameBytes = 32;

TDateiFormat& FormatOf(TDCFile& F)
{
    auto* format = dynamic_cast<TDateiFormat*>(F.DateiFormat());
    if (format == nullptr)
        throw EQrxError("the part belongs to no document");
    return *format;
}

void WriteAll(QIODevice& out, const QByteArray& bytes)
{
    if (out.write(bytes) != bytes.size())
        throw EFileError("the RTF file could not be written: " + out.errorString().toStdString(), 0);
}

}  // namespace rtf_writer_detail

TRtfWriter::TRtfWriter(TDCFile& F, bool CanAbort)
    : FF(F), FFormat(rtf_writer_detail::FormatOf(F)), FCanAbort(CanAbort)
{
    // Only the document's own main text carries the entries as notes.
    auto* text = dynamic_cast<TTxtFile*>(&F);
    if (text != nullptr && text == FFormat.TxtFile.get())
        FText = text;
}

TRtfWriter::~TRtfWriter() = default;

bool TRtfWriter::Run(int32_t A, int32_t B, QIODevice& Out)
{
    using namespace rtf_writer_detail;
    if (A >= B)
        return false;
    FStartA = A;
    FEndB = B;
    FOut.Raw("{\\rtf1\\ansi");
    // The font and colour tables are known only when the text is written:
    // the body names fonts the document's list gets only then.
    const qsizetype tablesAt = FOut.Size();
    StyleSheet();
    Margins();
    if (FF.ThisAbsatz(A) >= 0)
        RtfFormatWords::ParagraphStart(FOut, FFormat, FF.Ab, nullptr, 0);
    PrepareEntryScans();
    if (B - A >= ProgressFrom)
        FProgress = TAppContext::Current().UI().OpenProgress(LoadStr(11), LoadStr(75), FCanAbort);
    // An exception still leaves a closed document behind in Out's place:
    // the caller deletes what failed.
    bool complete = false;
    try {
        complete = Body(FF, A, B, FText != nullptr);
    } catch (...) {
        FProgress.reset();
        throw;
    }
    FProgress.reset();
    FOut.Raw("}\r\n");
    QByteArray& bytes = FOut.Bytes();
    bytes.insert(tablesAt, FontTable() + FOut.ColourTable());
    WriteAll(Out, bytes);
    return complete && !FAborted;
}

// The document's font list: "|" + id + "|" + name, pair after pair.
QByteArray TRtfWriter::FontTable()
{
    TRtfOutput table;
    table.Raw("{\\fonttbl");
    const QStringList items = FFormat.Fonts().split(u'|');
    for (qsizetype i = 1; i + 1 < items.size(); i += 2) {
        bool ok = false;
        const int32_t id = items[i].toInt(&ok);
        if (!ok)
            continue;
        QString name = items[i + 1];
        name.replace(QChar(2), QChar(u' '));
        table.Raw("{\\f" + QByteArray::number(id) + ' ');
        table.Name(name, rtf_writer_detail::FontNameBytes);
        table.Raw(";}");
    }
    table.Raw("}\r\n");
    return table.Bytes();
}

void TRtfWriter::StyleSheet()
{
    using namespace rtf_writer_detail;
    FOut.Raw("{\\stylesheet");
    const auto nameAfterFormat = [this](const QString& name) {
        if (!FOut.Bytes().endsWith(' '))
            FOut.Raw(" ");
        FOut.Name(name, TemplateNameBytes);
        FOut.Raw(";}\r\n");
    };
    for (const TParaVorl& t : FFormat.ParaVorl) {
        FOut.Raw("{");
        RtfFormatWords::ParagraphStart(FOut, FFormat, t.A, nullptr, t.ID);
        nameAfterFormat(t.Name);
    }
    FOut.Raw("{\\*\\cs10000\\super \\additive footnote reference;}");
    // The style the paragraph starts name with "\\s0". Some readers (pandoc)
    // carry a character style's words on to the text until a paragraph
    // style follows it.
    FOut.Raw("{\\s0 Normal;}");
    for (const TFontVorl& t : FFormat.FontVorl) {
        FOut.Raw("{\\*");
        RtfFormatWords::Character(FOut, FFormat, t.S, nullptr, t.ID, -1);
        nameAfterFormat(t.Name);
    }
    FOut.Raw("}\r\n");
}

// The paper too: readers measure the bottom and right margins from the
// paper's edges, and theirs is not ours unless it is named.
void TRtfWriter::Margins()
{
    const int32_t width = FFormat.PageFormat.GetWidth();
    const int32_t height = FFormat.PageFormat.GetHeight();
    const TAbsatzTeil& main = FFormat.TxtFile->Ab.A[0];
    const int32_t left = main.VonRand == FormatAlgebra::NotSetInt ? 0 : main.VonRand;
    const int32_t blockWidth = main.Breite == FormatAlgebra::NotSetInt ? 0 : main.Breite;
    FOut.Word(rw_paperw, TmmToTwips(width));
    FOut.Word(rw_paperh, TmmToTwips(height));
    FOut.Word(rw_margt, TmmToTwips(FFormat.PageTop));
    FOut.Word(rw_margb, TmmToTwips(height - FFormat.PageBottom));
    FOut.Word(rw_margl, TmmToTwips(left));
    FOut.Word(rw_margr, std::max(0, TmmToTwips(width - (left + blockWidth))));
}

bool TRtfWriter::AbortConfirmed()
{
    if (!FProgress || !FCanAbort || !FProgress->Aborted())
        return false;
    if (ResMessageBox(77, 75, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes) {
        FAborted = true;
        return true;
    }
    FProgress->ClearAborted();
    return false;
}

bool ExportRTF(TDCFile& F, int32_t A, int32_t B, bool CanAbort, QIODevice& Out)
{
    if (A >= B)
        return false;
    TRtfWriter writer(F, CanAbort);
    return writer.Run(A, B, Out);
}
