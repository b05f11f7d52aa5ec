/*
 * Stands in for the witness-text rebuilder in tests: it logs the calls made to it and builds a
 * simple version of the reading from the main text and the apparatus. The installer puts its
 * makers in place, and each sink they create reports to the one state the installer owns, which
 * also holds the refusals and failures a test asks for. GetVariant, TakeText, TakeSpaceBefore and
 * AppendText all pass their text through Write, where the sink kind decides whether it goes out as
 * plain text at once or is collected as markup. File sinks reach the disk only through Complete.
 */
#include "FakeVariantManager.h"

#include "core/text/PlainText.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/part/TDateiBasic.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"

#include <QFile>
#include <QStringEncoder>

namespace {

QByteArray Flag(bool on) { return on ? "1" : "0"; }

QByteArray Num(int32_t n) { return QByteArray::number(n); }

QByteArray KindName(TVariantManager::TFileKind kind)
{
    switch (kind) {
    case TVariantManager::TFileKind::Document: return "Document";
    case TVariantManager::TFileKind::UnicodeText: return "UnicodeText";
    case TVariantManager::TFileKind::AnsiText: return "AnsiText";
    }
    return "?";
}

QByteArray Plain(const QByteArray& markup) { return MarkupToPlain(markup, mpSeparatorAsSpace); }

TTxtFile& MainText(TDateiBasic& D)
{
    auto* text = dynamic_cast<TTxtFile*>(D.TxtFile());
    if (!text)
        throw EQrxError("the fake rebuilder needs a document with a main text");
    return *text;
}

// The last byte of word W's own text: a word ends at its delimiter or at
// the LF of its paragraph's CR LF.
int32_t WordEnd(TTxtFile& text, int32_t WP2)
{
    // WP2 is the last byte of the word's delimiter. With CR at 40 and LF at 41 the word ends at
    // 39; with a space at 40 it also ends at 39.
    return text.GetChar(WP2) == '\n' && text.GetChar(WP2 - 1) == '\r' ? WP2 - 2 : WP2 - 1;
}

// Cuts the first occurrence of a keyword out of the reading's markup.
bool CutKeyword(QByteArray& markup, const QString& keyword)
{
    if (keyword.trimmed().isEmpty())
        return false;
    // Blanks around the keyword are dropped for the match but stay in the reading, so the caller
    // trims afterwards.
    const QByteArray k = keyword.trimmed().toUtf8();
    const qsizetype at = markup.indexOf(k);
    if (at < 0)
        return false;
    markup.remove(at, k.size());
    return true;
}

}  // namespace

TFakeVariantManager::TFakeVariantManager(TFakeVariantState& State, TDateiBasic& D, TSinkKind Kind)
    : FState(State), FD(D), FKind(Kind)
{
}

TFakeVariantManager::~TFakeVariantManager()
{
    // Also logged when Complete threw, because FCompleted is set only after a full write. Logging
    // here means the state must outlive the sink.
    if (FKind == TSinkKind::File && !FCompleted)
        Log("Discarded");
    Log("Destroyed");
}

void TFakeVariantManager::Log(const QByteArray& line) { FState.Log.push_back(line); }

void TFakeVariantManager::Write(const QByteArray& markup)
{
    // A string sink converts each piece as it arrives; the others keep the markup, which file
    // sinks convert as a whole in Complete if their kind needs it.
    if (FKind == TSinkKind::String && FOut)
        *FOut += Plain(markup);
    else
        FCollected += markup;
}

void TFakeVariantManager::WriteWords(int32_t W1, int32_t W2)
{
    // An empty range is normal: GetVariant asks for NextTextWord..W1-1 even when the entry starts
    // at the next word.
    if (W2 < W1)
        return;
    TTxtFile& text = MainText(FD);
    int32_t a1 = 0, a2 = 0;
    text.Wort2Pos(W1, W2, a1, a2);
    // Separators inside the range are kept, but the one after W2 is left to WriteSpaceBefore.
    const int32_t last = WordEnd(text, a2);
    if (last >= a1)
        Write(text.GetAnsiString(a1, last));
}

void TFakeVariantManager::WriteSpaceBefore(int32_t W)
{
    // Word 0 has nothing before it. In a span of 3..5 only the separators before 4 and 5 are
    // written, so the reading gets none at its edges.
    if (W <= 0 || (FInSpan && (W <= FSpanW1 || W > FSpanW2)))
        return;
    TTxtFile& text = MainText(FD);
    int32_t p1 = 0, p2 = 0, q1 = 0, q2 = 0;
    text.Wort2Pos(W - 1, p1, p2);
    text.Wort2Pos(W, q1, q2);
    const int32_t from = WordEnd(text, p2) + 1;
    if (from < q1)
        Write(text.GetAnsiString(from, q1 - 1));
}

bool TFakeVariantManager::GetVariant(TAppFile& App, int32_t W, int32_t& NextTextWord, int32_t ET, int32_t T1,
                                     int32_t T2, int32_t K1, int32_t K2, bool NotPositive)
{
    QByteArray reading = T2 >= T1 ? App.GetAnsiString(T1, T2) : QByteArray();
    const QByteArray shown = Plain(reading).trimmed();
    QByteArray line = "GetVariant W=" + Num(W) + " Next=" + Num(NextTextWord) + " ET=" + Num(ET) + " T="
                      + Num(T1) + ".." + Num(T2) + " K=" + (K1 < 0 ? QByteArray("none") : Num(K1) + ".." + Num(K2))
                      + " NP=" + Flag(NotPositive) + " \"" + shown + "\" -> ";

    // An empty reading is refused only if it has no K range and NotPositive is off. A refusal
    // writes nothing and leaves NextTextWord and FCommAdd as they were.
    const bool emptyFirst = !NotPositive && K1 < 0 && shown.isEmpty();
    if (emptyFirst || FState.RefuseTexts.count(shown) || FState.RefusePositions.count(T1)) {
        Log(line + "0");
        return false;
    }
    Log(line + "1");

    TAppEintrag entry;
    App.ReadEintrag(ET, entry, nullptr);
    const TFormatAppComm* comm = nullptr;
    if (auto* format = dynamic_cast<TDateiFormat*>(FD.DateiFormat()))
        comm = &format->AppComm;
    // Without a document format no keyword is recognised and the reading is used as it stands. The
    // cuts work on the same string in turn, so one reading can carry several keywords.
    const bool om = comm && CutKeyword(reading, comm->om);
    FCommAdd = comm && CutKeyword(reading, comm->add);
    const bool praem = comm && CutKeyword(reading, comm->praem);
    reading = reading.trimmed();
    const bool ownText = !om && !Plain(reading).trimmed().isEmpty();

    if (FCommAdd) {
        WriteWords(NextTextWord, entry.W2);
        if (ownText)
            Write(" " + reading);
    } else {
        // With NextTextWord 0 and the reading "diuisa" for word 3 of "Gallia est omnis divisa in",
        // this writes "Gallia est omnis", then the separator and "diuisa". After the separator
        // before word 4, NextTextWord becomes 4.
        WriteWords(NextTextWord, entry.W1 - 1);
        // If an earlier entry already went past W1, neither the words nor the separator before
        // them are written again.
        if (NextTextWord <= entry.W1)
            WriteSpaceBefore(entry.W1);
        if (ownText)
            Write(reading);
        if (praem)
            Write(" ");
        if (praem)
            WriteWords(entry.W1, entry.W2);
    }
    // For a plain omission the separator before the lemma is already out; a second one would leave
    // two spaces where the word was.
    if (ownText || praem)
        WriteSpaceBefore(entry.W2 + 1);
    NextTextWord = entry.W2 + 1;
    return true;
}

void TFakeVariantManager::TakeText(int32_t W1, int32_t W2, bool InVariant)
{
    // InVariant is only logged and has no effect on the text written.
    Log("TakeText " + Num(W1) + " " + Num(W2) + " " + Flag(InVariant));
    WriteWords(W1, W2);
}

void TFakeVariantManager::TakeSpaceBefore(int32_t W, bool InVariant)
{
    Log("TakeSpaceBefore " + Num(W) + " " + Flag(InVariant));
    WriteSpaceBefore(W);
}

void TFakeVariantManager::AppendText(const QByteArray& S)
{
    Log("AppendText \"" + S + "\"");
    Write(S);
}

void TFakeVariantManager::SetReadingSpan(int32_t W1, int32_t W2)
{
    Log("SetReadingSpan " + Num(W1) + " " + Num(W2));
    // Nothing clears the span again, so it limits separators for the rest of the sink's life or
    // until another span replaces it.
    FInSpan = true;
    FSpanW1 = W1;
    FSpanW2 = W2;
}

// Only a markup sink hands out its text here; the other kinds return an empty array.
QByteArray TFakeVariantManager::Txt() const { return FKind == TSinkKind::Markup ? FCollected : QByteArray(); }

void TFakeVariantManager::Complete()
{
    Log("Complete");
    // For string and markup sinks the call is only logged, as is a repeated call after a
    // successful write.
    if (FKind != TSinkKind::File || FCompleted)
        return;
    if (FState.FailComplete)
        throw EFileError("cannot write " + FFileName.toStdString(), 28);
    QByteArray bytes;
    switch (FFileKind) {
    case TFileKind::Document: bytes = FCollected; break;
    case TFileKind::UnicodeText: {
        QStringEncoder toUtf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
        bytes = toUtf16(QString::fromUtf8(Plain(FCollected)));
        break;
    }
    case TFileKind::AnsiText: {
        QStringEncoder toLatin1(QStringConverter::Latin1);
        bytes = toLatin1(QString::fromUtf8(Plain(FCollected)));
        break;
    }
    }
    QFile out(FFileName);
    // A short write counts as a failure, just like a file that cannot be opened.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size())
        throw EFileError("cannot write " + FFileName.toStdString(), 5);
    FCompleted = true;
}

// The installer -----------------------------------------------------------

TFakeVariantInstaller::TFakeVariantInstaller() : FState(std::make_unique<TFakeVariantState>())
{
    // The makers capture the plain pointer; the state sits on the heap, so its address holds as
    // long as the installer lives.
    TFakeVariantState* state = FState.get();
    TVariantManager::TMakers makers;
    makers.String = [state](TDateiBasic& D, QByteArray& Out) -> std::unique_ptr<TVariantManager> {
        state->Log.push_back("CreateString");
        auto sink = std::make_unique<TFakeVariantManager>(*state, D, TFakeVariantManager::TSinkKind::String);
        // The sink keeps the address of the caller's string, which must therefore outlive it.
        sink->FOut = &Out;
        return sink;
    };
    makers.Markup = [state](TDateiBasic& D, TDCFile&) -> std::unique_ptr<TVariantManager> {
        state->Log.push_back("CreateMarkup");
        return std::make_unique<TFakeVariantManager>(*state, D, TFakeVariantManager::TSinkKind::Markup);
    };
    makers.File = [state](TDateiBasic& D, const QString& FileName,
                          TVariantManager::TFileKind Kind) -> std::unique_ptr<TVariantManager> {
        state->Log.push_back("CreateFile " + KindName(Kind) + " " + FileName.toUtf8());
        // The call is logged before the throw, but no sink exists yet, so no "Destroyed" line
        // follows.
        if (state->FailCreate)
            throw EFileError("cannot create " + FileName.toStdString(), 13);
        auto sink = std::make_unique<TFakeVariantManager>(*state, D, TFakeVariantManager::TSinkKind::File);
        sink->FFileName = FileName;
        sink->FFileKind = Kind;
        return sink;
    };
    FPrevious = TVariantManager::Install(std::move(makers));
}

// Runs before FState is freed, so the makers that point to it are replaced first. Nested
// installers must end in reverse order to restore the right makers.
TFakeVariantInstaller::~TFakeVariantInstaller() { TVariantManager::Install(std::move(FPrevious)); }

std::vector<QByteArray> TFakeVariantInstaller::Calls(const QByteArray& Prefix) const
{
    std::vector<QByteArray> lines;
    // Matching lines keep their call order; the prefix "Create" finds the lines of the three
    // makers.
    for (const QByteArray& line : FState->Log)
        if (line.startsWith(Prefix))
            lines.push_back(line);
    return lines;
}

QByteArray TFakeVariantInstaller::LogText() const
{
    QByteArray text;
    for (const QByteArray& line : FState->Log) {
        if (!text.isEmpty())
            text += '\n';
        text += line;
    }
    return text;
}
