/*
 * Holds the layout state of one part and moves its current state, L0[0], to and from page records.
 * A record is read into locals first and then taken over as a whole, and with Exec the page text
 * is cut back to match it. AssignRecorded does the same from a part that has already read the
 * record.
 */
#include "print/pagestate/TTeil.h"

#include "core/files/TypedStream.h"
#include "document/text/entries/TAppFile.h"

#include <QIODevice>
#include <QtEndian>

TTeil::TTeil(TAppNotFile* AAN, bool InMemory) : Fl(TTeilFile::Create(AAN, InMemory))
{
    // Each block starts with its working line only; the saved state is a
    // copy of the current one.
    L0.resize(2);
    L0[1] = L0[0];
    auto* app = dynamic_cast<TAppFile*>(AAN);
    FHasMssList = app != nullptr && app->GetMssListe() != 0;
}

TTeil::~TTeil()
{
    Fl->Delete();
}

void TTeil::ResizeL0(int32_t n)
{
    L0.resize(size_t(std::max(n, 0)));
}

void TTeil::FreeSpBlock()
{
    // Entry 0 is left out because it is the current state. The freed blocks lose their working
    // line too and must be resized or assigned before a line of them is used.
    for (size_t i = 1; i < L0.size() && i <= size_t(std::max(nZeilen, 0)); ++i)
        L0[i].SpBlock.ResizeSpB(-1);
}

void TTeil::WriteToStream(QIODevice& s, bool AsRead, bool Standalone) const
{
    StreamWriteInteger(s, AsRead ? RecordedLength : PageTextLength());
    StreamWriteInteger(s, PrintHoehe[0]);
    StreamWriteInteger(s, PrintHoehe[1]);
    StreamWriteInteger(s, ZPos);
    StreamWriteInteger(s, Page2Zeile);
    // The part's lines are numbered from it when its page is drawn again.
    StreamWriteInteger(s, PZeile1[0]);
    StreamWriteInteger(s, PZeile1[1]);
    L0[0].WriteToStream(s);
    Fl->ApparatusMap.WriteToStream(s, Standalone);
}

void TTeil::ReadFromStream(QIODevice& s, bool Exec)
{
    const int32_t length = StreamReadInteger(s);
    std::array<int32_t, 2> printHoehe;
    printHoehe[0] = StreamReadInteger(s);
    printHoehe[1] = StreamReadInteger(s);
    const int32_t zPos = StreamReadInteger(s);
    const int32_t page2Zeile = StreamReadInteger(s);
    std::array<int32_t, 2> pZeile1;
    pZeile1[0] = StreamReadInteger(s);
    pZeile1[1] = StreamReadInteger(s);
    TAppNotL state;
    state.ReadFromStream(s);
    TPageTextMap map;
    // The record may name entries of the part's store, so the local map has to hold that store
    // before it reads.
    map.ShareStoreWith(Fl->ApparatusMap);
    map.ReadFromStream(s, MaxStreamMap);
    // A length below 1 would make CutPageText start before position 0. Checking here, before the
    // first assignment, keeps the part unchanged on a throw.
    if (length < 1 || (Exec && length > PageTextLength()))
        throw EStreamReadError();

    RecordedLength = length;
    PrintHoehe = printHoehe;
    ZPos = zPos;
    Page2Zeile = page2Zeile;
    PZeile1 = pZeile1;
    if (L0.empty())
        L0.resize(1);
    L0[0] = std::move(state);
    Fl->ApparatusMap = std::move(map);
    if (Exec)
        CutPageText(length);
}

// R must hold at least one state. Unlike ReadFromStream this does not refuse a length beyond the
// page text, it just cuts nothing, so CanCutTo has to be asked first.
void TTeil::AssignRecorded(const TTeil& R, bool Exec)
{
    RecordedLength = R.RecordedLength;
    PrintHoehe = R.PrintHoehe;
    ZPos = R.ZPos;
    Page2Zeile = R.Page2Zeile;
    PZeile1 = R.PZeile1;
    if (L0.empty())
        L0.resize(1);
    L0[0] = R.L0[0];
    Fl->ApparatusMap = R.Fl->ApparatusMap;
    if (Exec)
        CutPageText(R.RecordedLength);
}

// Deletes the content from length on, keeping the closing framing.
void TTeil::CutPageText(int32_t length)
{
    const int32_t end = PageTextLength();
    if (length < end)
        Fl->Insert(length - 1, end, "");
}
