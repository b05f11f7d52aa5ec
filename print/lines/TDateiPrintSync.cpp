// The synchronisation value of a main-text line: how far the text has come
// in points where parallel documents meet (paragraphs, chapters or "s"
// commands), the fraction being the way to the next point.
#include "print/pages/TDateiPrint.h"

#include "core/markup/MarkupEscapes.h"
#include "document/text/maintext/TTxtFile.h"
#include "print/pages/TPageGroup.h"

#include <algorithm>

namespace {

constexpr int32_t ByParagraphs = 1;
constexpr int32_t ByChapters = 2;
constexpr int32_t ByCommands = 3;
// "s+" starts a new count at the next multiple.
constexpr int32_t CountBlock = 100000;
constexpr double PrintSyncStep = 1e-10;

// The next "s" or "s+" command after Q; Raise tells which.
int32_t NextSyncCommand(TDCFile& F, int32_t Q, bool& Raise)
{
    for (int32_t at = F.Search(Q + 1, "{Q\\"); at >= 0; at = F.Search(at + 3, "{Q\\")) {
        const int32_t closing = F.Search(at + 3, "\\Q}");
        if (closing < 0)
            return -1;
        const QByteArray plain = MarkupCodesToPlainA(F.GetAnsiString(at + 3, closing - 1), false);
        const qsizetype colon = plain.indexOf(':');
        const QByteArray name = colon < 0 ? plain : plain.left(colon);
        if (name == "s" || name == "s+") {
            Raise = name == "s+";
            return at;
        }
    }
    return -1;
}

}  // namespace

void TDateiPrint::UpdateSyncValue()
{
    TTxtlSt& S = TxtlSt[0];
    const int32_t X = CatTxtFile->TextFilePos1(L0.StB.ActPos);
    if (S.NextSync < X)
        SeekNextSync(S, X);
    TDCFile* source = CatTxtFile->GetTextFile(L0.StB.ActPos);
    const int32_t E = source != nullptr ? source->PosLast() : CatTxtFile->PosLast();
    double v = 0;
    if (L0.StB.ActPos < CatTxtFile->PosLast() - 6) {
        if (S.LastSync == S.NextSync) {
            v = S.nSyncs + 1;
        } else {
            v = double(X - S.LastSync - 1) / double(S.NextSync - S.LastSync) + S.nSyncs;
            if (nZeile >= 2 && TxtlSt[1].SyncWert >= v)
                v = TxtlSt[1].SyncWert + PrintSyncStep;
        }
    } else {
        v = double(E - 7 - S.LastSync) / double(std::max(1, E - 6 - S.LastSync)) + S.nSyncs;
    }
    S.SyncWert = v;
}

// Counts the points passed up to the first one at or after X; false when
// the text has none left.
bool TDateiPrint::SeekNextSync(TTxtlSt& S, int32_t X)
{
    TDCFile* source = CatTxtFile->GetTextFile(L0.StB.ActPos);
    if (source == nullptr)
        source = CatTxtFile;
    const int32_t E = source->PosLast();
    const int32_t mode = Owner != nullptr ? Owner->FileSync() : 0;
    int32_t Q = S.NextSync;
    S.LastSync = S.NextSync;
    for (bool first = true;; first = false) {
        int32_t next = -1;
        bool raise = false;
        // Chapters and commands are sought from the text start at first;
        // after that every point must lie beyond the one before.
        const int32_t from = first && mode != ByParagraphs && Q <= 1 ? 0 : Q;
        if (mode == ByParagraphs)
            next = source->ThisAbsatz(Q) + 2;
        else if (mode == ByChapters)
            next = source->Search(from == 0 ? 0 : from + 1, "{C");
        else if (mode == ByCommands)
            next = NextSyncCommand(*source, from == 0 ? -1 : from, raise);
        if (next < 0 || (next <= Q && !(first && from == 0)) || next >= E) {
            ++S.nSyncs;
            S.LastSync = S.NextSync;
            S.NextSync = E;
            return false;
        }
        if (raise)
            S.nSyncs = (S.nSyncs / CountBlock + 1) * CountBlock;
        Q = next;
        ++S.nSyncs;
        S.LastSync = S.NextSync;
        S.NextSync = Q;
        if (Q >= X || ((mode == ByParagraphs || mode == ByChapters) && Q >= E - 5))
            return true;
    }
}
