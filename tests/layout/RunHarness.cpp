/*
 * Reads the content of a virtual part through the shaping engine's reader, run by run, and renders
 * the runs as short strings that a test can compare. The constructor builds what lasts: part,
 * format and device context. Read calls Begin, which drops the old runs and makes fresh settings
 * and a new reader, and then loops over ReadOn. ReadOn works on the settings and reader that Begin
 * left, so Read has to come first.
 */
#include "RunHarness.h"

#include "LineDump.h"

#include "core/format/TFontList.h"
#include "platform/fonts/TFontStore.h"
#include "support/TestSupport.h"

#include <QFile>
#include <cmath>

namespace {

// Bounds the loop in Read, so that content which never reports a line end cannot keep a test
// running.
constexpr int32_t MaxRuns = 200;

QString Visible(const QString& s)
{
    QString out;
    for (const QChar ch : s)
        out += ch.unicode() == 0 ? QStringLiteral("\\0") : QString(ch);
    return out;
}

}  // namespace

TRunHarness::TRunHarness(const QByteArray& content)
{
    UseProjectFonts();
    FPart = TDCFile::CreateVirtual(nullptr, content.constData());
    TLayoutFixture::SetPlainFormat(Para());
    FDC = std::make_unique<TDeviceContext>(FTarget, FContext.Context().Global<TFontStore>());
    SetUpLogicalUnits(*FDC);
    FStart.PosLastSchr = -1;
    FStart.PosBerSchr = -1;
}

TRunHarness::~TRunHarness()
{
    FRuns.clear();
}

void TRunHarness::UseFont(const QString& name, int32_t size)
{
    Para().Schrift.NID = int16_t(FontList().GetID(name));
    Para().Schrift.Size = size;
}

void TRunHarness::Begin(int32_t modus, uint32_t flags, int32_t start)
{
    FRuns.clear();
    FLS = TCommonLineSettings();
    FLS.DC = FDC.get();
    FLS.Format = &FFormat;
    FLS.AnsichtModus = uint8_t(modus);
    FLS.DefAbsatz = FDefAbsatz;
    FLS.Abs = FDefAbsatz;
    // A negative position means that no stored format applies at start; the default paragraph
    // copied just above then stays in force.
    const int32_t tag = FPart->Pos2PosAbsatzFormat(start);
    if (tag >= 0)
        FPart->GetAbsatz(tag, FLS.Abs);
    FLS.AbsTl = &FLS.Abs.A[0];
    FLS.AbsatzVorher = true;
    FLS.Flags = flags;
    FLS.TextEnde = FPart->PosLast() - 5;
    FReader = std::make_unique<TDCFileX>(FLS, *FPart);
    FReader->SetAP(start);
    FLS.F = FReader.get();
}

TRun& TRunHarness::ReadOn()
{
    if (FRuns.empty() || FRuns.back()->Abgeschlossen()) {
        TChangingParameters cp = FStart;
        if (!FRuns.empty()) {
            // The next run takes up the reading state where the last one closed. Absatz goes back
            // to 0 because Read stops at the first run whose state has it set, and a carried value
            // would end the line one run later.
            cp = FRuns.back()->Mitte().ChangingParameters();
            cp.LastRun = FRuns.back().get();
            cp.Absatz = 0;
        }
        auto run = std::make_unique<TRun>(FLS, cp);
        run->Previous = FRuns.empty() ? nullptr : FRuns.back().get();
        run->SetFirst(FRuns.empty());
        FRuns.push_back(std::move(run));
    }
    FRuns.back()->Weiterversuchen();
    return *FRuns.back();
}

std::vector<std::unique_ptr<TRun>>& TRunHarness::Read(int32_t modus, uint32_t flags, int32_t start)
{
    Begin(modus, flags, start);
    while (int32_t(FRuns.size()) < MaxRuns) {
        if (FReader->AP() > FLS.TextEnde && FReader->PushChars().isEmpty())
            break;
        const TRun& run = ReadOn();
        if (run.Mitte().ChangingParameters().Absatz != 0)
            break;
    }
    return FRuns;
}

TChangingParameters TRunHarness::Last() const
{
    return FRuns.empty() ? FStart : FRuns.back()->Mitte().ChangingParameters();
}

QString TRunHarness::Describe(const TRun& run)
{
    QString out;
    switch (run.Typus) {
    case TRunTypus::rt_Text: out = QStringLiteral("T:"); break;
    case TRunTypus::rt_Sonderzeichen: out = QStringLiteral("S%1:").arg(run.SonderZeichenTyp()); break;
    case TRunTypus::rt_OLE: out = QStringLiteral("O"); break;
    case TRunTypus::rt_Field: out = QStringLiteral("F"); break;
    }
    if (run.Typus == TRunTypus::rt_Text || run.Typus == TRunTypus::rt_Sonderzeichen)
        out += Visible(run.Mitte().Text().S());
    // With a middle form "ab" and an end form "ab-" a text run shows as "T:ab|ab-".
    if (run.Ende() != nullptr && run.Ende()->Text().S() != run.Mitte().Text().S())
        out += "|" + Visible(run.Ende()->Text().S());
    return out;
}

QString TRunHarness::Dump() const
{
    QStringList parts;
    for (const auto& run : FRuns)
        parts << Describe(*run);
    return parts.join(' ');
}
