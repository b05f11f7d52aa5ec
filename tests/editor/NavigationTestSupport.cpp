/*
 * Stands in for what a text window hands on to the rest of the editor: calls add lines to a string
 * list and leave the text as it is. TSeamsScope puts a TRecordingSeams in place and removes it at
 * its end. The seams and the objects they make write to one list, which the caller owns and must
 * keep alive longer than both. The text helpers read a part byte by byte, so tests can find
 * positions by content.
 */
#include "NavigationTestSupport.h"

#include "document/text/part/TDCFile.h"
#include "editor/intext/TTextObjectClass.h"
#include "editor/window/TDChild.h"

namespace {

class TRecordingObjectClass : public TTextObjectClass {
public:
    std::unique_ptr<TTextObject> Get(TDCFile&, int32_t, int32_t) const override { return nullptr; }
    bool Test(TDCFile&, int32_t, int32_t) const override { return false; }
    std::unique_ptr<TTextObject> Create(TDCFile*, int32_t) const override { return nullptr; }
};

class TRecordingObject : public TTextObject {
public:
    TRecordingObject(QStringList& log, bool takes) : TTextObject(nullptr, -1), FLog(log), FTakes(takes) {}
    const TTextObjectClass& Class() const override
    {
        static const TRecordingObjectClass cls;
        return cls;
    }
    bool Click(Qt::KeyboardModifiers) override { FLog << "object click"; return FTakes; }
    bool DblClick() override { FLog << "object dblclick"; return true; }
    bool Popup(TDChild&, QPoint P) override
    {
        FLog << QStringLiteral("object menu %1,%2").arg(P.x()).arg(P.y());
        return true;
    }

private:
    QStringList& FLog;
    bool FTakes;
};

}  // namespace

void TRecordingSeams::DeleteSelection(TDChild& W, bool)
{
    int32_t n = 0, m = 0;
    W.CaretMarkToNM(n, m);
    FLog << QStringLiteral("delete %1..%2").arg(n).arg(m);
}

int32_t TRecordingSeams::ObjectClass(TDCFile&, int32_t N, int32_t M)
{
    // Both ranges include their ends, so touching is enough: with an object at 5..8, a query for
    // 8..10 gives 1 and one for 9..10 gives 0.
    return ObjectN >= 0 && N <= ObjectM && M >= ObjectN ? 1 : 0;
}

std::unique_ptr<TTextObject> TRecordingSeams::Object(TDCFile& F, int32_t N, int32_t M)
{
    if (ObjectClass(F, N, M) == 0)
        return nullptr;
    return std::make_unique<TRecordingObject>(FLog, ObjectTakesClicks);
}

TSeamsScope::TSeamsScope(QStringList& log)
{
    auto seams = std::make_unique<TRecordingSeams>(log);
    // Taken before the move, which empties the local pointer.
    FSeams = seams.get();
    TDChildSeams::Install(std::move(seams));
}

TSeamsScope::~TSeamsScope()
{
    TDChildSeams::Install(nullptr);
}

QByteArray ThreeParagraphs()
{
    return "Alpha beta{I\\note\\I} gamma\r\n"
           "Delta{ 1\\fn\\ } eps\x1Dilon {W1\\zeta\\W} eta\r\n"
           "Theta\tiota kappa\r\n";
}

QByteArray Bytes(TDCFile& F)
{
    QByteArray all;
    for (int32_t i = 0; i < F.PosLast(); ++i)
        all += char(F.GetChar(i));
    return all;
}

int32_t At(TDCFile& F, const QByteArray& s, int n)
{
    const QByteArray all = Bytes(F);
    int32_t at = -1;
    // n counts from 0, and each search starts one byte after the last hit, so overlapping
    // occurrences count too.
    for (int k = 0; k <= n; ++k)
        at = int32_t(all.indexOf(s, at + 1));
    return at;
}
