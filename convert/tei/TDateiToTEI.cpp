/*
 * Drives the TEI export of one document: Run writes the frame of elements and leaves the running
 * text to a part writer. ExportTEIFile builds the exporter, runs it and turns errors into
 * messages. While Run is active the exporter answers as the current TTEIServices, so that fields
 * get their ids and surfaces from here. Surfaces and raw tags gathered on the way are dealt with
 * after the text: elements still open are closed, then the facsimile part is written. Finish and
 * Keep come last, and a cancelled run reaches neither.
 */
#include "convert/tei/TDateiToTEI.h"

#include "convert/tei/TTEIEntryCursor.h"
#include "convert/tei/TTEIPartWriter.h"
#include "convert/tei/TTEIServices.h"
#include "convert/tei/TeiRawTag.h"
#include "core/TPreferences.h"
#include "core/files/TXMLFile.h"
#include "core/format/FormatAlgebra.h"
#include "core/tables/TLanguageArray.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <QFileInfo>
#include <algorithm>
#include <climits>

namespace {

constexpr uint8_t TeiRankText = 1;
constexpr uint8_t TeiRankBody = 2;

// The exporter as the fields see it while it runs.
class TRunningTEIServices : public TTEIServices {
public:
    TRunningTEIServices(TDateiToTEI& exporter, TTEIServices& previous) : FExporter(exporter), FPrevious(previous) {}

    QString AddSurface(const QString& FN, const TPolygonArray* Zone) override { return FExporter.AddSurface(FN, Zone); }
    QByteArray WideToSgml(const QString& S) override { return TeiAttributeText(S); }
    QByteArray GetUniqueID() override { return FExporter.GetUniqueID(); }
    QByteArray MsToWit(const TMs& Ms) override { return FExporter.MsToWit(Ms); }
    QString ExportFileName() override { return FExporter.Filename(); }
    QByteArray ImportDocument() override { return FPrevious.ImportDocument(); }
    QString ImportAddress() override { return FPrevious.ImportAddress(); }

private:
    TDateiToTEI& FExporter;
    TTEIServices& FPrevious;  // owned by the guard below
};

// Installs the exporter's services for one run and puts the previous ones
// back however the run ends.
class TTEIServicesGuard {
public:
    explicit TTEIServicesGuard(TDateiToTEI& exporter)
    {
        // The wrapper keeps a reference to the previous services, so it is built while they are
        // still current. Install then hands over their ownership, and FPrevious keeps them alive
        // for as long as the wrapper may forward to them.
        auto running = std::make_unique<TRunningTEIServices>(exporter, TTEIServices::Current());
        FPrevious = TTEIServices::Install(std::move(running));
    }
    ~TTEIServicesGuard() { TTEIServices::Install(std::move(FPrevious)); }
    TTEIServicesGuard(const TTEIServicesGuard&) = delete;
    TTEIServicesGuard& operator=(const TTEIServicesGuard&) = delete;

private:
    std::unique_ptr<TTEIServices> FPrevious;
};

}  // namespace

// The order of the base classes matters: the output file is set up first, and only then does
// TVMXML receive its writer.
TDateiToTEI::TDateiToTEI(TDatei& ADatei, uint32_t ADocType, const QString& AFileName)
    : TTEIOutputFile(AFileName), TVMXML(ADatei, Writer()), FFileName(AFileName), DocType(ADocType)
{
    // A TEI file is the edition's data: its characters stay what the
    // document holds (the ano teleia, the Catalan "l·l").
    FPrefs.KeepMiddleDot = true;
    // An app's reading is the witness's text of the whole span: a witness
    // that omits the lemma omits its marks too.
    FWholeSpan = true;
}

TDateiToTEI::~TDateiToTEI() = default;

bool TDateiToTEI::Run()
{
    TTEIServicesGuard services(*this);
    WriteProlog();
    WriteHeader();
    PrepareBody();
    PD = TAppContext::Current().UI().OpenProgress(LoadStr(11), LoadStr(75), true);
    TTxtFile& text = *D.Format->TxtFile;
    const int32_t langId = text.Ab.A[0].Schrift.Lang;
    const QString lang = langId == FormatAlgebra::NotSetInt
                             ? QString()
                             : QString::fromLatin1(TLanguageArray::GetISO639Locale(langId));
    Fl.ATag("text xml:space=\"preserve\"", XmlTag::Opening, TeiRankText, lang);
    // A TEI file holds its text even when the edition has none yet.
    Fl.ATag("body", XmlTag::Opening | XmlTag::CanEmpty, TeiRankBody);
    if (Preferences().XMLApparatus == 0)
        WriteInitialWitnesses();
    WritePart(text, 1, 0, true, text.PosLast() - 4);
    if (!Cancelled) {
        // What raw tags and XML notes left open ends with the text.
        for (; !RawOpen.empty(); RawOpen.pop_back())
            Fl.ATag(RawOpen.back(), XmlTag::Closing, 4);
        // No last word can lie beyond this limit, so it covers the spans that reach to the end of
        // the text or past it.
        CloseXmlSpans(INT32_MAX);
        Fl.ATag("body", XmlTag::Closing, TeiRankBody);
        Fl.ATag("text", XmlTag::Closing, TeiRankText);
        // Has to follow the text, since AddSurface fills Surfaces while the text is being written.
        WriteFacsimile();
        Fl.ATag("TEI", XmlTag::Closing, 0);
    }
    PD.reset();
    if (Cancelled)
        return false;
    Finish();
    if (DocType != 2 && WantsCssFile())
        WriteCssFile();
    // Comes after the last step that can fail: an exception before it leaves the file unkept, and
    // it is removed.
    Keep();
    return true;
}

QByteArray TDateiToTEI::GetUniqueID()
{
    return "ID" + QByteArray::number(++nUniqueID);
}

QByteArray TDateiToTEI::MsToWit(const TMs& Ms) const
{
    return TeiWitnessId(Ms);
}

// A surface gets an id of its own only when it is asked for without a zone. If the first request
// names a zone, that zone gets ID1 and the surface stays without an id; a later request for the
// whole surface gives it ID2, and repeated requests return the same ids.
QString TDateiToTEI::AddSurface(const QString& FN, const TPolygonArray* Zone)
{
    auto surface = std::find_if(Surfaces.begin(), Surfaces.end(), [&](const TSurface& s) { return s.FN == FN; });
    if (surface == Surfaces.end()) {
        Surfaces.push_back({FN, QByteArray(), {}});
        // push_back may move the vector's storage, so the iterator is taken anew.
        surface = Surfaces.end() - 1;
    }
    if (Zone == nullptr) {
        if (surface->ID.isEmpty())
            surface->ID = GetUniqueID();
        return QString::fromLatin1(surface->ID);
    }
    for (const TZone& zone : surface->Zones)
        if (SamePolygons(zone.Polygons, *Zone))
            return QString::fromLatin1(zone.ID);
    const QByteArray id = GetUniqueID();
    surface->Zones.push_back({id, CopyPolygons(*Zone)});
    return QString::fromLatin1(id);
}

void TDateiToTEI::OutTxt(TDCFile& F, int32_t A1, int32_t A2, bool InVariant)
{
    // A2 is exclusive here but WritePart's end is inclusive: 10 and 15 write positions 10 to 14.
    // An empty or reversed range writes nothing.
    if (A2 > A1)
        WritePart(F, A1, InVariant ? ReadingMode : 0, false, A2 - 1);
}

void TDateiToTEI::WritePart(TDCFile& F, int32_t A, uint32_t Mode, bool MainPass, int32_t B)
{
    TTEIPartWriter(*this, F, A, Mode, MainPass, B).Run();
}

QByteArray TDateiToTEI::WordId(int32_t n, bool Start) const
{
    if (Start)
        return "w" + QByteArray::number(n) + 's';
    const auto mark = FootnoteIDs.find(n);
    if (mark == FootnoteIDs.end())
        return "w" + QByteArray::number(n);
    return mark->second;
}

void TDateiToTEI::WriteRawTag(const QByteArray& Text, uint8_t State)
{
    QByteArray element, name;
    if (State == XmlTag::Closing) {
        name = Text.trimmed();
        const auto open = std::find(RawOpen.rbegin(), RawOpen.rend(), name);
        if (open != RawOpen.rend()) {
            // The search ran from the innermost element outwards, and this converts the reverse
            // iterator to the same element: with p, hi, p open, a closing p removes the last one.
            RawOpen.erase(std::next(open).base());
            Fl.ATag(name, XmlTag::Closing, 4);
            return;
        }
    } else if (ParseTeiRawTag(Text, element, name)) {
        Fl.ATag(element, State, State == XmlTag::Empty ? 32 : 4);
        // Only the name is kept, because a closing tag is looked up by its name alone.
        if (State == XmlTag::Opening)
            RawOpen.push_back(name);
        return;
    }
    // Reached by a tag that does not parse and by a closing tag with no open partner. It is
    // written as visible text in its original brackets, and the count feeds the warning in
    // ExportTEIFile.
    ++FRejectedRawTags;
    const QByteArray shown = State == XmlTag::Closing ? "</" + Text + '>'
                             : State == XmlTag::Empty ? '<' + Text + "/>"
                                                      : '<' + Text + '>';
    Fl.AppendWProcess(QString::fromUtf8(shown));
}

bool TDateiToTEI::AskAbort()
{
    return ResMessageBox(77, 75, MsgBox::YesNo | MsgBox::IconQuestion) == MsgBox::IdYes;
}

bool ExportTEIFile(TDatei& D, const QString& FN, int32_t DocType)
{
    // Declared outside the try block because the exporter is gone by the time the warning is
    // shown. A cancelled run returns false without a message from here; rejected tags only warn,
    // and the export still counts as done.
    int32_t rejected = 0;
    try {
        TDateiToTEI exporter(D, uint32_t(DocType), FN);
        if (!exporter.Run())
            return false;
        rejected = exporter.RejectedRawTags();
    } catch (const std::exception&) {
        ResFmtMessageBox(435, 434, {FN}, MsgBox::IconError);
        return false;
    }
    if (rejected > 0)
        ResFmtMessageBox(438, 434, {QString::number(rejected)}, MsgBox::IconWarning);
    return true;
}
