#include "MakeupHarness.h"

#include "core/GeneralProcs.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/TLineLayout.h"
#include "print/pages/PageDriver.h"
#include "print/pages/TDateiPrint.h"
#include "print/pagestate/TAppNotL.h"
#include "print/pagestate/TTeil.h"
#include "print/pagestate/TTeilFile.h"
#include "text/TFakeLineLayout.h"

namespace {

// The fake line breaker of the document tests, at a line height that
// makes entries take room beside the main text.
class TEntryLineLayout : public TFakeLineLayout {
public:
    TEntryLineLayout() : TFakeLineLayout(TMakeupGroup::EntryWidth) {}
    TLineHeight NextLine(TDCFile& F, TTextStatus& S) override
    {
        TLineHeight h = TFakeLineLayout::NextLine(F, S);
        return {h.H > 0 ? TMakeupGroup::EntryHeight : 0, 0};
    }
};

QString PartName(const TTeil& T, bool Apparatus)
{
    return QString(Apparatus ? "A" : "N") + QString::number(T.AN()->Nr);
}

}  // namespace

void TRecordingPageDrawer::DrawPage(TDateiPrint& D, int32_t, int32_t ActSeite, int32_t Page2Offset)
{
    int32_t nr = 0;
    for (size_t i = 0; i < Docs.size(); ++i)
        if (Docs[i] == &D)
            nr = int32_t(i) + 1;
    Calls << QString("d%1 s%2 o%3").arg(nr).arg(ActSeite).arg(Page2Offset);
}

TMakeupGroup::TMakeupGroup(TDatei* Master, int32_t PageLines)
{
    TLineLayout::Install(std::make_unique<TEntryLineLayout>());
    FOuts = std::make_unique<TPrintOuts>(Master);
    for (int32_t i = 1; i <= FOuts->nPO(); ++i) {
        TDateiFormat& F = *P(i).Datei()->Format;
        F.PageBottom = F.PageTop + PageLines * LineHeight / 1000;
        FMeasures.push_back(std::make_unique<TFakeMainLineMeasure>(LineWidth, LineHeight));
        P(i).LineMeasure = FMeasures.back().get();
        Drawer.Docs.push_back(&P(i));
    }
    FOuts->SetPageDrawer(&Drawer);
}

TMakeupGroup::~TMakeupGroup() = default;

std::unique_ptr<TPrintOuts> TMakeupGroupMaker::Make(TDatei* Master)
{
    TLineLayout::Install(std::make_unique<TEntryLineLayout>());
    auto outs = std::make_unique<TPrintOuts>(Master);
    for (int32_t i = 1; i <= outs->nPO(); ++i) {
        TDateiFormat& F = *outs->PO(i).Datei()->Format;
        F.PageBottom = F.PageTop + FPageLines * TMakeupGroup::LineHeight / 1000;
        FMeasures.push_back(
            std::make_unique<TFakeMainLineMeasure>(TMakeupGroup::LineWidth, TMakeupGroup::LineHeight));
        outs->PO(i).LineMeasure = FMeasures.back().get();
    }
    return outs;
}

int32_t TMakeupGroup::LayOutAll(int32_t Limit)
{
    Pages.clear();
    Records.clear();
    for (int32_t p = 1; p <= Limit && FOuts->GetPage(p, false); ++p) {
        Pages << DumpPage();
        Records.push_back(Record());
    }
    return int32_t(Pages.size());
}

TMakeupGroup::TPageRecord TMakeupGroup::Record()
{
    TDateiPrint& p = P(1);
    TPageRecord r;
    r.Page = FOuts->nSeite();
    r.Number = p.L0.nPageNr1;
    r.StA = p.StAActPos();
    r.StB = p.StBActPos();
    const TSpBlockInfo& block = p.TxtSpBlock[0];
    for (int32_t l = 1; l <= block.nZ(); ++l)
        r.Lines.push_back({block.Z(l).A, block.Z(l).nPZ, block.Z(l).nKZ});
    r.SplitsAllowed = p.UnvollstErwuenscht;
    if (p.TlApp.empty())
        return r;
    const TTeil& T = *p.TlApp[0];
    const TAppNotL& S = T.L0[0];
    r.BlockSplit = S.Unvollst;
    if (!S.ExistsOnPage())
        return r;
    const int32_t from = S.StA.ActPos;
    const int32_t to = S.StB.ActPos;
    const std::vector<TApparatusMap>& map = T.Fl->ApparatusMap;
    for (size_t k = 0; k < map.size(); ++k) {
        const TApparatusMap& e = map[k];
        if (e.A1 >= to || e.A2 < from)
            continue;
        TEntryOnPage entry;
        entry.Source = e.E1;
        entry.Starts = e.A1 >= from;
        entry.Continues = e.A2 >= to;
        const int32_t after = std::max(from, k > 0 ? map[k - 1].A2 + 1 : from);
        if (entry.Starts && e.A1 > after)
            entry.Reference = T.Fl->GetAnsiString(after, e.A1 - 1);
        r.Entries.push_back(entry);
    }
    return r;
}

int32_t TStatusShell::PagesCalculated() const
{
    int32_t n = 0;
    for (const QString& s : Status)
        n += s.startsWith(QStringLiteral("Calculating Page")) ? 1 : 0;
    return n;
}

TStatusShell& UseStatusShell()
{
    auto shell = std::make_unique<TStatusShell>();
    TStatusShell& ref = *shell;
    SetDateiShell(std::move(shell));
    return ref;
}

QString TMakeupGroup::DumpPage()
{
    QStringList docs;
    for (int32_t i = 1; i <= FOuts->nPO(); ++i) {
        TDateiPrint& p = P(i);
        QString s = QString("p%1 d%2 %3 \"%4\" [%5,%6) side%7:")
                        .arg(FOuts->nSeite())
                        .arg(i)
                        .arg(p.L0.nPageNr1)
                        .arg(p.FormattedPagenumber())
                        .arg(p.StAActPos())
                        .arg(p.StBActPos())
                        .arg(FOuts->nPOtoSeite(i));
        const TSpBlockInfo& block = p.TxtSpBlock[0];
        for (int32_t l = 1; l <= block.nZ(); ++l)
            s += QString(" %1/%2/%3").arg(block.Z(l).A).arg(block.Z(l).nPZ).arg(block.Z(l).nKZ);
        s += " | " + TextDump(p);
        for (const auto& T : p.TlNot)
            if (T->Fl->PosLast() > 6)
                s += " | " + PartName(*T, false) + " " + TeilDump(*T);
        for (const auto& T : p.TlApp)
            if (T->Fl->PosLast() > 6)
                s += " | " + PartName(*T, true) + " " + TeilDump(*T);
        docs << s;
    }
    return docs.join("\n");
}

TDatei* OpenNamed(TDocumentTest& T, const QString& Name, const QList<std::pair<QByteArray, QByteArray>>& Parts,
                  const QStringList& Others)
{
    auto parts = Parts;
    const QString path = T.Docs() + u'/' + Name + QStringLiteral(".qrx");
    for (auto& part : parts) {
        if (part.first != "Format")
            continue;
        part.second += "\\FilePath=" + EncodeSettingValue(path);
        if (!Others.isEmpty()) {
            QStringList paths;
            for (const QString& other : Others)
                paths << T.Docs() + u'/' + other + QStringLiteral(".qrx");
            part.second += "\\SecondaryDocs=" + TDateiFormat::FileListToString(paths, QString());
        }
    }
    const QByteArray bytes = TextContainer(parts);
    return TDatei::CreateVirtual(bytes.constData(), int32_t(bytes.size()));
}
