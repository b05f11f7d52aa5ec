#include "convert/teiimport/TDMTEI.h"

#include "convert/css/CssAbsatz.h"
#include "convert/css/CssSchrift.h"
#include "convert/css/EntryFlagWords.h"
#include "convert/tei/TTEIServices.h"
#include "convert/teiimport/TTEIFieldReader.h"
#include "convert/teiimport/TeiDirection.h"
#include "convert/xml/ImportedText.h"
#include "core/GeneralProcs.h"
#include "core/TPreferences.h"
#include "core/format/TAbsatz.h"
#include "core/format/TParaVorl.h"
#include "core/format/TSchrift.h"
#include "core/markup/MarkupConversion.h"
#include "core/tables/TLanguageArray.h"
#include "core/tables/UniqueIds.h"
#include "core/tables/WritingDirection.h"
#include "core/witnesses/WitnessLists.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/objects/TImportElement.h"
#include "document/objects/TQRXObjects.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/part/ParagraphDirection.h"
#include "document/text/markup/TQRXObjRef.h"
#include "document/text/store/TLongChangeRun.h"
#include "platform/Errors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QUrl>
#include <QFileInfo>
#include <exception>
#include <stdexcept>

namespace tei_import_detail {

constexpr char PlaceholderStart = 0x1E;
// libxml2 leaves the length of one text node unbounded when it parses from
// memory; no paragraph of an edition comes near this.
constexpr qsizetype MaxTextNodeChars = 10000000;
constexpr char PlaceholderEnd = 0x1F;
constexpr int32_t PartFramingTrail = 3;  // bytes after a part's last paragraph
// libxml2 bounds the nesting of elements already; corpora inside corpora
// deeper than this are no collection anyone makes.
constexpr int32_t MaxCorpusDepth = 16;

// The services the fields' TEI readers ask during an import: the file being
// read, so that a graphic link finds its facsimile zone.
class TTEIImportServices : public TProgramTEIServices {
public:
    TTEIImportServices(QByteArray document, QString address)
        : FDocument(std::move(document)), FAddress(std::move(address))
    {
    }
    QByteArray ImportDocument() override { return FDocument; }
    QString ImportAddress() override { return FAddress; }
    void UnreadableZone(const QString& id) override
    {
        if (!FUnreadableZones.contains(id))
            FUnreadableZones << id;
    }
    const QStringList& UnreadableZones() const { return FUnreadableZones; }

private:
    QByteArray FDocument;
    QString FAddress;
    QStringList FUnreadableZones;
};

// Installs the import's services for one run and puts the earlier ones back.
class TTEIServicesScope {
public:
    explicit TTEIServicesScope(std::unique_ptr<TTEIServices> services)
        : FPrevious(TTEIServices::Install(std::move(services)))
    {
    }
    ~TTEIServicesScope() { TTEIServices::Install(std::move(FPrevious)); }

private:
    std::unique_ptr<TTEIServices> FPrevious;
};

// Word monitoring off while the text is converted, on again however it ends.
class TWordMonitorPause {
public:
    explicit TWordMonitorPause(TTxtFile& txt) : FTxt(txt) { FTxt.SetMonitorWords(false); }
    ~TWordMonitorPause() { FTxt.SetMonitorWords(true); }

private:
    TTxtFile& FTxt;
};

QStringList LoadImportTags()
{
    QStringList tags;
    const QString name = Preferences().XMLFileImportTags;
    if (name.isEmpty())
        return tags;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return tags;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString tag = QString::fromUtf8(line).trimmed();
        if (!tag.isEmpty())
            tags << tag;
    }
    return tags;
}

QString WithoutHash(QString value)
{
    if (value.size() > 1 && value.startsWith(u'#'))
        value.remove(0, 1);
    return value;
}

QByteArray Placeholder(const QString& reference)
{
    return PlaceholderStart + StrToMarkup(reference, false) + PlaceholderEnd;
}

bool IsParagraphElement(xmlNodePtr node)
{
    return XmlDom::IsElement(node, "p") || XmlDom::IsElement(node, "l") || XmlDom::IsElement(node, "head") ||
           XmlDom::IsElement(node, "ab");
}

// Our notes carry a "mentioned", also inside their paragraphs, which heads
// their entry.
bool HasMentioned(xmlNodePtr node)
{
    for (xmlNodePtr child = XmlDom::FirstChildElement(node); child; child = XmlDom::NextSiblingElement(child))
        if (XmlDom::IsElement(child, "mentioned") || HasMentioned(child))
            return true;
    return false;
}

// A picture named by the file is read only from the file's own folder tree:
// an absolute path, an address or a way out with ".." would let a crafted
// file pull any local file, or a remote one, into the document.
bool PathStaysInside(const QString& url, const QString& teiFile)
{
    const QString path = url.trimmed();
    if (path.isEmpty())
        return true;
    const QUrl asUrl(path);
    if ((asUrl.isValid() && asUrl.scheme().size() > 1) || QDir::isAbsolutePath(path) || path.startsWith(u'\\'))
        return false;
    const QString folder = QFileInfo(teiFile).absoluteDir().canonicalPath();
    if (folder.isEmpty())
        return false;
    QString target = QDir::cleanPath(folder + u'/' + QString(path).replace(u'\\', u'/'));
    const QFileInfo info(target);
    if (info.exists())
        target = info.canonicalFilePath();
    return target.startsWith(folder + u'/');
}

bool PicturesStayInside(const TImportElement& element, const QString& teiFile)
{
    for (const QString& key : {QStringLiteral("url"), QStringLiteral("src"), QStringLiteral("href")})
        if (element.Attributes.contains(key) && !PathStaysInside(element.Attribute(key), teiFile))
            return false;
    for (const TImportElement& child : element.Children)
        if (!PicturesStayInside(child, teiFile))
            return false;
    return true;
}

// The program writes a cross reference with the words of its flags as its
// "rend", nothing else; its text is the reference the program computed.
bool IsOwnCrossReference(xmlNodePtr ref)
{
    const QString rend = XmlDom::Attribute(ref, "rend");
    if (rend.isEmpty())
        return false;
    auto words = [](const QString& value) {
        QStringList list = value.split(u' ', Qt::SkipEmptyParts);
        list.sort();
        return list;
    };
    const uint16_t flags = XmlToEntryFlags(rend, true);
    return words(rend) == words(QString::fromLatin1(EntryFlagsToXml(flags, true)));
}

}  // namespace tei_import_detail

bool TDMTEI::Import(const QString& AXMLFileName, TDatei& ADatei)
{
    if (!QFileInfo::exists(AXMLFileName) || !Dom.ParseFile(AXMLFileName)) {
        FReport.Refusal = Dom.Error();
        return false;
    }
    Datei = &ADatei;
    Frm = ADatei.Format.get();
    XMLFileName = AXMLFileName;
    IdWords.clear();
    IndexSpans.clear();
    ImportTags = tei_import_detail::LoadImportTags();
    // The program names witnesses "M" + number; the ids of other programs
    // are names, not numbers cut from them.
    FWitPrefix = QStringLiteral("M");
    FSourceTitle.clear();
    FOwnExport = false;
    FWitnessIds.clear();
    FSiglumIds.clear();
    FLastWitnessNr = 0;
    FNumberedWitnesses.clear();
    FProgramWitnessList = false;
    FChangeIds.clear();
    FPendingWitnessMarks.clear();
    FWitnessListParts.clear();
    Method.clear();
    bool converted = false;
    {
        QFile file(AXMLFileName);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        using tei_import_detail::TTEIImportServices;
        auto importServices = std::make_unique<TTEIImportServices>(bytes, AXMLFileName);
        const TTEIImportServices& reading = *importServices;
        tei_import_detail::TTEIServicesScope services(std::move(importServices));
        EntryHints = std::make_unique<TTEIEntryHints>();
        try {
            converted = false;
            xmlNodePtr root = Dom.DocumentElement();
            if (XmlDom::IsElement(root, "TEI") || XmlDom::IsElement(root, "teiCorpus")) {
                ScanWitnessNumbers(root);
                ReadWitnessLists(root);
                CollectEntryEndPoints(root);
                FLineStarts.clear();
                FStandOffs.clear();
                converted = ConvertTEIDocument(root, 0);
                for (xmlNodePtr standOff : FStandOffs)
                    if (converted)
                        StandOff(standOff);
                if (converted)
                    WriteWitnessListStarts();
                if (!converted)
                    FReport.Refusal = QStringLiteral("it holds no text element");
            } else {
                FReport.Refusal = QStringLiteral("its document element is no TEI element");
            }
            KeepSourceTitle();
            ADatei.RestoreChangeWordQueue({});
            QElapsedTimer placeholders;
            placeholders.start();
            for (int32_t i = 0; i < Frm->DCFileCount(); ++i)
                if (TDCFile* part = Frm->DCFile(i))
                    ResolveTEIPlaceholders(*part);
            FReport.PlaceholderSeconds = double(placeholders.nsecsElapsed()) / 1e9;
        } catch (const ESilentAbort&) {
            converted = false;  // the user stopped it: nothing more to say
        } catch (const std::exception& e) {
            converted = false;
            FReport.Refusal = QString::fromUtf8(e.what());
        }
        EntryHints.reset();
        FReport.UnreadableZones = reading.UnreadableZones();
    }
    Dom.Free();
    return converted;
}

// A corpus holds its own header and then its texts, each a TEI document
// (or a corpus) of its own; their texts follow one another.
bool TDMTEI::ConvertTEIDocument(xmlNodePtr root, int32_t depth)
{
    if (depth > tei_import_detail::MaxCorpusDepth)
        throw std::length_error("the corpora of the TEI file nest too deep");
    bool converted = false;
    for (xmlNodePtr child = XmlDom::FirstChildElement(root); child; child = XmlDom::NextSiblingElement(child)) {
        if (XmlDom::IsElement(child, "teiHeader")) {
            ReadTEIHeader(XmlDom::FirstChildElement(child));
        } else if (XmlDom::IsElement(child, "text")) {
            ConvertText(child);
            converted = true;
        } else if (XmlDom::IsElement(child, "TEI") || XmlDom::IsElement(child, "teiCorpus")) {
            converted = ConvertTEIDocument(child, depth + 1) || converted;
        } else if (XmlDom::IsElement(child, "standOff")) {
            FStandOffs.push_back(child);
        }
    }
    return converted;
}

// After the texts: entries kept apart from them that name their places.
void TDMTEI::StandOff(xmlNodePtr standOff)
{
    TTxtFile& txt = *Frm->TxtFile;
    const tei_import_detail::TWordMonitorPause pause(txt);
    const TLongChangeRun longRun;
    int32_t pos = FTextEnd;
    ConvertAtMark(txt, pos, [&](TTarget& T) { StandOffApparatus(standOff, T); });
}

// The source's title becomes the document's description, which the export
// writes as its title; the title the program wrote for a file of its own
// is that file's name and says nothing.
void TDMTEI::KeepSourceTitle()
{
    if (!FSourceTitle.isEmpty() && Datei->Beschreibung.isEmpty() &&
        FSourceTitle != QFileInfo(XMLFileName).completeBaseName())
        Datei->Beschreibung = FSourceTitle;
}

void TDMTEI::ConvertText(xmlNodePtr text)
{
    TTxtFile& txt = *Frm->TxtFile;
    const tei_import_detail::TWordMonitorPause pause(txt);
    // The conversion writes each part front to back at one place, so a
    // long list of pending changes costs it little, while each fold of them
    // into the part's file rewrites the whole part.
    const TLongChangeRun longRun;
    // Before the final section mark of the new document.
    int32_t pos = txt.PosLast() - 11;
    ConvertContainer(text, txt, pos);
    FTextEnd = pos;
}

void TDMTEI::ConvertContainer(xmlNodePtr node, TDCFile& F, int32_t& pos)
{
    ConvertAtMark(F, pos, [&](TTarget& T) { ConvertTEIChildren(node, T); });
}

// The mark keeps pos in step with what the conversion inserts before it.
void TDMTEI::ConvertAtMark(TDCFile& F, int32_t& pos, const std::function<void(TTarget&)>& convert)
{
    F.SetMark(pos);
    TTarget T{&F, &pos, 0};
    try {
        convert(T);
    } catch (...) {
        F.ReleaseMark(pos);
        throw;
    }
    F.ReleaseMark(pos);
}

void TDMTEI::ConvertTEIChildren(xmlNodePtr node, TTarget& T)
{
    for (xmlNodePtr child = XmlDom::FirstChild(node); child; child = XmlDom::NextSibling(child)) {
        SeparateWordElements(child, T);
        ConvertTEINode(child, T);
    }
}

void TDMTEI::ConvertTEINode(xmlNodePtr node, TTarget& T)
{
    switch (XmlDom::NodeType(node)) {
    case XmlDom::ElementNode: {
        // An element's language holds inside it only: the next sibling is
        // in its parent's language again.
        const int32_t outer = T.Lang;
        const QString lang = XmlDom::Attribute(node, "xml:lang");
        if (!lang.isEmpty())
            T.Lang = TLanguageArray::FromISO639(lang.toUtf8());
        ConvertElement(node, XmlDom::Name(node), T);
        T.Lang = outer;
        break;
    }
    case XmlDom::TextNode:
        ConvertTextNode(node, T);
        break;
    default:
        break;
    }
}

void TDMTEI::ConvertElement(xmlNodePtr node, const QString& name, TTarget& T)
{
    if (!ImportTags.contains(name) && (FlowBlock(node, name, T) || EditorialSign(node, name, T)))
        return;
    if (ApparatusElement(node, name, T))
        return;
    if (name == u"hi")
        FontSpan(node, T);
    else if (name == u"p" || name == u"l" || name == u"head")
        Paragraph(node, T);
    else if (name == u"note") {
        if (IsMainText(T))
            Note(node, T);
        else
            ++FReport.DroppedNotes;
    } else if (name == u"mentioned") {
        if (dynamic_cast<TAppNotFile*>(T.F) != nullptr)
            Mentioned(node, T);
    } else if (name == u"anchor")
        Anchor(node, T);
    else if (name == u"emph") {
        InsertTEIMarkup(T, "{C\\");
        ConvertTEIChildren(node, T);
        InsertTEIMarkup(T, "\\C}");
    } else if (name == u"ref")
        Reference(node, T);
    else if (name == u"milestone")
        FieldElement(node, T);
    else if (name == u"index")
        IndexEntry(node, T);
    else if (name == u"pc") {
        const QString type = XmlDom::Attribute(node, "type");
        if (type == u"stop.abbr")
            InsertTEIMarkup(T, "^*");
        else if (type == u"stop.abse")
            InsertTEIMarkup(T, "^*.");
        else
            ConvertTEIChildren(node, T);
    } else if (ObjectElement(node, T)) {
    } else if (name == u"figure") {
        InsertTEIMarkup(T, StrToMarkup(QString(QChar(0xFFFC)), false));
    } else if (name == u"lb") {
        // A break inside a word breaks no word: the word stays whole. One
        // that opens a paragraph (every line of an inscription starts with
        // its break) begins the paragraph's first line, which needs no
        // break; the program's own files write one only for an empty line.
        const bool opensParagraph = !FOwnExport && !ParagraphHasText(T);
        if (XmlDom::Attribute(node, "break") != u"no" && !opensParagraph) {
            DropTrailingBlank(node, T);
            InsertTEIMarkup(T, XmlDom::Attribute(node, "rend") == u"hyphen" ? QByteArray("^-\r") : QByteArray("\r"));
        }
        LineStart(node, T);
    } else if (!name.isEmpty() && ImportTags.contains(name)) {
        const QByteArray tag = StrToMarkup(name, false);
        InsertTEIMarkup(T, "{Q\\t:" + tag + "\\Q}");
        ConvertTEIChildren(node, T);
        InsertTEIMarkup(T, "{Q\\t:/" + tag + "\\Q}");
    } else
        ConvertTEIChildren(node, T);
}

void TDMTEI::ConvertTextNode(xmlNodePtr node, TTarget& T)
{
    QString s = XmlDom::CharacterData(node);
    if (s.size() > tei_import_detail::MaxTextNodeChars)
        throw std::length_error("a text node of the TEI file is too long");
    // The program's own files keep every blank they wrote.
    if (XmlDom::PreservesSpace(node))
        ConvertPreservedText(node, s, T);
    else
        ConvertFlowText(node, s, T);
}

void TDMTEI::InsertTEIMarkup(TTarget& T, const QByteArray& markup)
{
    if (markup.isEmpty())
        return;
    T.F->Insert(*T.Pos - 1, *T.Pos, markup.constData());
}

// In an apparatus part a plain number names a witness. The file's own
// text is no witness reference: its digits stand each in a siglum area
// that names no siglum, which ends a witness block, so that no output
// reads them as witnesses. Nor are the words of an "app" keywords: a word
// that reads as one ("cc om.") has its first character in such an area,
// unless it is all its reading says. Only the witness references of "wit" are
// written as plain numbers (or siglum areas that name a siglum). A file
// of the program's own keeps its convention: its notes and witness
// details hold the numbers as it wrote them. The entry separator in the
// words of an "app" is text too: a permitted break after it tells it from
// the separators between readings. (An entry written as a note holds the
// entry's own separators.)
void TDMTEI::InsertVisibleText(TTarget& T, const QByteArray& markup, xmlNodePtr text)
{
    if (!IsApparatus(T)) {
        InsertTEIMarkup(T, markup);
        return;
    }
    const bool digitsAsText =
        !InSiglumRef && (!OwnConvention() || (!FWritingEntryNotes && !FWritingWitnessDetail));
    QByteArray visible = markup;
    if (FEntryApp != nullptr && digitsAsText) {
        const QStringList keywords = Frm->AppComm.ReadingKeywords();
        if (!SaysOnlyAKeyword(text, keywords))
            visible = ImportedText::KeywordsAsText(visible, keywords);
    }
    if (digitsAsText)
        visible = ImportedText::DigitsAsSigla(visible);
    const QByteArray separator = Frm->AppComm.SeparatorQRX().trimmed();
    if (FEntryApp != nullptr && !separator.isEmpty())
        visible.replace(separator, separator + "^!");
    InsertTEIMarkup(T, visible);
}

// A reading whose whole text is one keyword ("om.") is the edition's way
// of writing what the keyword says.
bool TDMTEI::SaysOnlyAKeyword(xmlNodePtr text, const QStringList& keywords)
{
    xmlNodePtr reading = text != nullptr ? XmlDom::Ancestor(text, "rdg") : nullptr;
    return reading != nullptr && keywords.contains(XmlDom::TextContent(reading).simplified());
}

bool TDMTEI::IsMainText(const TTarget& T) const
{
    return T.F == Frm->TxtFile.get();
}

bool TDMTEI::IsApparatus(const TTarget& T) const
{
    return dynamic_cast<TAppFile*>(T.F) != nullptr;
}

int32_t TDMTEI::WordAt(const TTarget& T) const
{
    return Frm->TxtFile->Pos2Wort(*T.Pos);
}

// --- formats ---

void TDMTEI::FontSpan(xmlNodePtr node, TTarget& T)
{
    TSchrift S;
    S.Undefine();
    CssToSchrift(XmlDom::Attribute(node, "rend"), S);
    if (T.Lang != 0)
        S.Lang = T.Lang;
    QString name = tei_import_detail::WithoutHash(XmlDom::Attribute(node, "rendition"));
    if (name.startsWith(QLatin1String("rf-")))
        name.remove(0, 3);
    name = UnderscoreToSpace(name);
    int32_t id = -1;
    if (!name.isEmpty()) {
        id = Frm->FontVorlageToID(name);
        if (id < 0) {
            const int32_t nr = Frm->NeueFontVorlage(name, 0, 0, T.F->Ab.A[0].Schrift, false);
            id = nr > 0 ? Frm->FontVorlageNrToID(nr) : -1;
        }
    }
    QByteArray letters;
    S.ToString(Frm, nullptr, id, letters);
    InsertTEIMarkup(T, "{F" + letters + '\\');
    ConvertTEIChildren(node, T);
    InsertTEIMarkup(T, "\\F}");
}

void TDMTEI::Paragraph(xmlNodePtr node, TTarget& T)
{
    EndOpenParagraph(node, T);
    const QString rend = XmlDom::Attribute(node, "rend");
    // A stated direction wins; else the language or the letters decide,
    // and such a document is shaped without asking first.
    const bool rightToLeft = !rend.contains(QLatin1String("direction")) && TeiParagraphIsRightToLeft(node);
    if (rightToLeft)
        Frm->Rendering = std::max<uint8_t>(Frm->Rendering, 1);
    ConvertTEIChildren(node, T);
    DropTrailingBlank(node, T);
    TAbsatz A;
    A.Undefine();
    CssToAbsatzTeil(rend, A.A[0], true);
    if (rightToLeft) {
        A.A[0].Schrift.SetFontStyle(TSchrift::fsRTL, true);
        // Alignments are of the page's sides: a right-to-left paragraph
        // ends its short last line at the right.
        const char align = A.A[0].Align != 0 ? A.A[0].Align : T.F->Ab.A[0].Align;
        if (RightToLeftAlign(align) != align)
            A.A[0].Align = RightToLeftAlign(align);
    }
    if (T.Lang != 0)
        A.A[0].Schrift.Lang = T.Lang;
    const QString rendition = tei_import_detail::WithoutHash(XmlDom::Attribute(node, "rendition"));
    const TAbsatz* ref = nullptr;
    TParaVorl vorlage;
    int32_t id = -1;
    if (rendition.startsWith(QLatin1String("rd-"))) {
        ref = &T.F->Ab;
    } else if (rendition.startsWith(QLatin1String("rp-"))) {
        const QString name = UnderscoreToSpace(rendition.mid(3));
        id = Frm->ParaVorlageToID(name);
        if (id < 1) {
            const int32_t nr = Frm->NeueParaVorlage(name, 0, 0, T.F->Ab, false);
            id = nr > 0 ? Frm->ParaVorlageNrToID(nr) : -1;
        }
        if (id > 0 && Frm->GetParaVorlage(id, &vorlage))
            ref = &vorlage.A;
    }
    QByteArray letters;
    A.ToString(Frm, ref, id, letters, false, false);
    if (!letters.isEmpty())
        InsertTEIMarkup(T, "{P\\" + letters + "\\P}");
    InsertTEIMarkup(T, "\r\n");
}

// --- apparatus ---

// The words of anchors met already stand in the head as numbers, so that
// the entry is found at its place among the part's entries; the others wait
// for the end of the import.
QByteArray TDMTEI::TEIEntryHead() const
{
    QByteArray head = "{W" + TDCFile::FlagToStr(uint32_t(EntryFlag >= 0 ? EntryFlag : 5));
    const std::optional<int32_t> first = FromRef.isEmpty() ? std::optional<int32_t>(W1) : AnchorWord(FromRef, false);
    head += first ? QByteArray::number(*first) : tei_import_detail::Placeholder(FromRef);
    const std::optional<int32_t> last = first && !ToRef.isEmpty() ? AnchorWord(ToRef, true) : std::nullopt;
    if (last) {
        if (*last > *first)
            head += '-' + QByteArray::number(*last);
    } else if (!ToRef.isEmpty()) {
        head += '-' + tei_import_detail::Placeholder(ToRef);
    } else if (W2 > W1) {
        head += '-' + QByteArray::number(W2);
    }
    return head + "\\\\W}";
}

void TDMTEI::Mentioned(xmlNodePtr node, TTarget& T)
{
    const QString rend = XmlDom::Attribute(node, "rend");
    EntryFlag = rend.isEmpty() ? -1 : XmlToEntryFlags(rend, false);
    InsertTEIMarkup(T, TEIEntryHead());
}

// --- notes, anchors, references ---

void TDMTEI::Note(xmlNodePtr node, TTarget& T)
{
    const QString place = XmlDom::Attribute(node, "place");
    if (place == u"left" || place == u"right") {
        const char letter = place == u"left" ? 'I' : 'O';
        InsertTEIMarkup(T, QByteArray("{") + letter + '\\');
        ConvertTEIChildren(node, T);
        InsertTEIMarkup(T, QByteArray("\\") + letter + '}');
        return;
    }
    const QString type = XmlDom::Attribute(node, "type");
    TAppNotFile* part = type.isEmpty() ? nullptr : Frm->AppNotFromNr(type, true);
    // A note that names no part of ours (a plain footnote of another
    // program) would be lost: it becomes an entry of the first notes part.
    const bool homeless = part == nullptr;
    if (homeless) {
        part = Frm->AppNotFromNr('N', 1, true);
    } else if (auto* notes = dynamic_cast<TNotFile*>(part)) {
        const QString subtype = XmlDom::Attribute(node, "subtype");
        if (subtype == u"indexentry")
            notes->Purpose = 2;
        else if (subtype == u"graphlinks")
            notes->Purpose = 3;
    }
    // A "mentioned" inside the note heads its entry on the note's word.
    W1 = WordAt(T);
    W2 = -1;
    // Our notes follow their footnote mark, a word of its own; another
    // program's note follows the word it annotates, the last one before it
    // (a note after the text's end, or at a paragraph's start, has no word
    // of its own there). A note with neither a number nor a "mentioned" to
    // head it would be free text no export or print shows: it becomes an
    // entry at its place. An anchor the note points to is its place.
    std::optional<int32_t> entryWord;
    if (!XmlDom::Attribute(node, "n").isEmpty())
        entryWord = homeless ? LastWordBefore(T) : W1 - 1;
    else if (homeless)
        entryWord = LastWordBefore(T);
    else if (!tei_import_detail::HasMentioned(node))
        entryWord = W1;
    if (entryWord) {
        const QString target = XmlDom::Attribute(node, "target").section(u' ', 0, 0, QString::SectionSkipEmpty);
        const auto anchor = IdWords.constFind(tei_import_detail::WithoutHash(target.trimmed()));
        if (anchor != IdWords.constEnd())
            entryWord = *anchor;
    }
    ConvertNoteContent(node, *part, W1, entryWord, homeless);
}

// Another program's second note on the same words is a note of its own:
// its entry follows the entries already on them.
int32_t TDMTEI::NoteEntryAfter(TAppNotFile& part, int32_t existingTag, int32_t W, bool CRLF, uint16_t flags)
{
    TAppEintrag existing;
    TAppEintrag e;
    int32_t next = part.Search(existingTag + 2, "{W");
    if (part.ReadEintrag(existingTag, existing, nullptr))
        while (next >= 0 && part.ReadEintrag(next, e, nullptr) && e.W1 == existing.W1 && e.W2 == existing.W2)
            next = part.Search(next + 2, "{W");
    const int32_t at = next >= 0 ? part.AbsatzBeginn(next) : part.PosLast() - tei_import_detail::PartFramingTrail;
    const int32_t after = part.InsNewReference(at, W, W, CRLF, flags);
    return CRLF ? after - 2 : after;
}

// Where the text of a note on word W goes: a new entry, or the end of the
// entry on that word, which our note continues; apart, another program's
// note, an entry of its own after it.
int32_t TDMTEI::NoteEntry(TAppNotFile& part, int32_t W, bool CRLF, uint16_t flag, bool apart, int32_t W2)
{
    int32_t at = EntryHints->NewReference(part, W, std::max(W, W2), CRLF, flag);
    if (at >= 0)
        return at;
    if (apart)
        return NoteEntryAfter(part, -at, W, CRLF, flag);
    at = part.ThisAbsatz(-at);
    const QByteArray separator = Frm->AppComm.SeparatorQRX();
    part.Insert(at - 1, at, separator.constData());
    return at + int32_t(separator.size());
}

void TDMTEI::ConvertNoteContent(xmlNodePtr node, TAppNotFile& part, int32_t W, std::optional<int32_t> entryWord,
                                bool apart)
{
    FromRef = XmlDom::Attribute(node, "target");
    ToRef = XmlDom::Attribute(node, "targetEnd");
    const bool paras = tei_import_detail::IsParagraphElement(XmlDom::FirstChildElement(node));
    if (entryWord) {
        Datei->RestoreChangeWordQueue({});
        const QString rend = XmlDom::Attribute(node, "rend");
        EntryFlag = rend.isEmpty() ? -1 : XmlToEntryFlags(rend, false);
        int32_t at = NoteEntry(part, *entryWord, !paras, uint16_t(EntryFlag >= 0 ? EntryFlag : 0), apart);
        const int32_t start = at;
        ConvertContainer(node, part, at);
        NoteDirection(node, part, at, paras);
        if (!ToRef.isEmpty()) {
            const int32_t tag = part.SearchBack(start, "{W");
            const int32_t backslash = tag >= 0 ? part.Search(tag, "\\") : -1;
            if (backslash >= 0)
                part.Insert(backslash - 1, backslash, ('-' + tei_import_detail::Placeholder(ToRef)).constData());
        }
        return;
    }
    int32_t at = EntryHints->SynchronizePos(part, W);
    if (part.AbsatzBeginn(at) != at) {
        // Behind every entry the position ends the part's last paragraph:
        // the note starts a paragraph of its own after it.
        part.Insert(at - 1, at, "\r\n");
        at += 2;
    } else if (!paras) {
        part.Insert(at - 1, at, "\r\n");
    }
    ConvertContainer(node, part, at);
    NoteDirection(node, part, at, paras);
}

// A note's paragraph takes its direction by the rule of notes; paragraphs
// inside it have taken theirs already.
void TDMTEI::NoteDirection(xmlNodePtr note, TDCFile& part, int32_t at, bool paras)
{
    if (!paras && TeiNoteIsRightToLeft(note))
        MakeParagraphRightToLeft(part, at);
}

void TDMTEI::Anchor(xmlNodePtr node, TTarget& T)
{
    const QString id = XmlDom::Attribute(node, "xml:id");
    const auto span = IndexSpans.constFind(id);
    if (!id.isEmpty() && span != IndexSpans.constEnd() && !span->Path.isEmpty()) {
        QByteArray command = "{Q\\i";
        if (span->Index > 0)
            command += QByteArray::number(span->Index);
        InsertTEIMarkup(T, command + 'e' + StrToMarkup(span->Path, false) + "\\Q}");
        return;
    }
    if (!IsMainText(T))
        return;
    const QString type = XmlDom::Attribute(node, "type");
    TAppNotFile* part = type.isEmpty() ? nullptr : Frm->AppNotFromNr(type, false);
    if (part != nullptr) {
        auto idOf = [](const QString& value) -> int64_t {
            if (!value.startsWith(QLatin1String("fn")) || value.size() < 3)
                return -1;
            try {
                return LettersToId(value.mid(2).toUtf8());
            } catch (const std::exception&) {
                return -1;
            }
        };
        xmlNodePtr ref = XmlDom::Ancestor(node, "ref");
        const QString refTarget = ref ? XmlDom::Attribute(ref, "target").trimmed() : QString();
        const int64_t refId = ref ? idOf(tei_import_detail::WithoutHash(refTarget)) : -1;
        if (ref && refTarget.startsWith(u'#') && refId >= 0) {
            InsertTEIMarkup(T, "{ R|D" + IdToLetters(refId) + "\\\\ }");
            Datei->RestoreChangeWordQueue({});
        } else {
            // The export names a mark by its number ("fn" + number); the
            // mark's own "D" item would name the note it refers to.
            int64_t number = idOf(id);
            if (number <= 0 || number > 1000000)
                number = 1;  // renumbered with the part's marks
            InsertTEIMarkup(T, "{ " + part->IDStr().toLatin1() + "|I" + QByteArray::number(number) + "\\\\ }");
        }
        // The mark is a word of its own: the note after it lies on the word before.
        if (!id.isEmpty())
            IdWords.insert(id, WordAt(T) - 1);
        return;
    }
    if (type == u"sync2")
        InsertTEIMarkup(T, "{Q\\s:\\Q}");
    else if (type == u"sync1")
        InsertTEIMarkup(T, "{Q\\s+:\\Q}");
    else if (type == u"syncv")
        InsertTEIMarkup(T, "{Q\\sv:\\Q}");
    else if (type == u"command")
        InsertTEIMarkup(T, "{Q\\" + StrToMarkup(XmlDom::Attribute(node, "n"), false) + "\\Q}");
    else if (!id.isEmpty()) {
        EntryEndPoint(node, id, T);
        IdWords.insert(id, WordAt(T));
    }
}

bool TDMTEI::FieldElement(xmlNodePtr node, TTarget& T)
{
    QByteArray opening;
    QByteArray closing;
    if (!TTEIFieldReader::Current().FieldMarkup(*T.F, XmlDom::StartTag(node), opening, closing))
        return false;
    InsertTEIMarkup(T, opening);
    ConvertTEIChildren(node, T);
    InsertTEIMarkup(T, closing);
    Frm->UpdateTextRef = true;
    return true;
}

void TDMTEI::Reference(xmlNodePtr node, TTarget& T)
{
    struct TClearQueue {
        TDatei& D;
        ~TClearQueue() { D.RestoreChangeWordQueue({}); }
    } clearQueue{*Datei};
    if (FieldElement(node, T))
        return;
    const QString type = XmlDom::Attribute(node, "type").trimmed();
    const QString target = XmlDom::Attribute(node, "target").trimmed();
    if (type == u"footnote") {
        ConvertTEIChildren(node, T);
        return;
    }
    if (type == u"footnotereference") {
        if (target.startsWith(QLatin1String("#fn"))) {
            int64_t id = -1;
            try {
                id = LettersToId(target.mid(3).toUtf8());
            } catch (const std::exception&) {
            }
            const int32_t low = int32_t(uint32_t(uint64_t(id)));
            if (low > 0)
                InsertTEIMarkup(T, "{ R2|D" + QByteArray::number(low) + "\\\\ }");
        }
        return;
    }
    // The export writes siglum references with a "#".
    const QString siglumTarget = tei_import_detail::WithoutHash(target);
    if (siglumTarget.startsWith(QLatin1String("sig"))) {
        bool ok = false;
        const int32_t id = siglumTarget.mid(3).toInt(&ok);
        if (ok && id > 0) {
            InsertTEIMarkup(T, "{V" + QByteArray::number(id) + '\\');
            InSiglumRef = true;
            try {
                ConvertTEIChildren(node, T);
            } catch (...) {
                InSiglumRef = false;
                throw;
            }
            InSiglumRef = false;
            InsertTEIMarkup(T, "\\V}");
            return;
        }
    }
    const QString first = target.section(u' ', 0, 0, QString::SectionSkipEmpty).trimmed();
    const QString second = target.section(u' ', 1, 1, QString::SectionSkipEmpty).trimmed();
    // Another program's link reads its words; only ours, whose text the
    // program computes anew, or one with no words becomes a cross reference.
    if (first.startsWith(u'#') && !tei_import_detail::IsOwnCrossReference(node) &&
        !XmlDom::TextContent(node).trimmed().isEmpty()) {
        ConvertTEIChildren(node, T);
        return;
    }
    if (first.startsWith(u'#')) {
        const QString rend = XmlDom::Attribute(node, "rend");
        const uint32_t flags = rend.isEmpty() ? 32 : XmlToEntryFlags(rend, true);
        QByteArray cross = "{R" + TDCFile::FlagToStr(flags) + tei_import_detail::Placeholder(first);
        if (!second.isEmpty() && second != first)
            cross += '-' + tei_import_detail::Placeholder(second);
        InsertTEIMarkup(T, cross + "\\\\R}");
        return;
    }
    QString id = XmlDom::Attribute(node, "xml:id").trimmed();
    if (!id.isEmpty()) {
        if (id.startsWith(QLatin1String("r-")))
            id.remove(0, 2);
        if (id.endsWith(QLatin1String("-e")))
            id.chop(2);
        if (!id.isEmpty())
            InsertTEIMarkup(T, "{Q\\r:" + StrToMarkup(id, false) + "\\Q}");
        return;
    }
    ConvertTEIChildren(node, T);
}

void TDMTEI::IndexEntry(xmlNodePtr node, TTarget& T)
{
    const QString name = XmlDom::Attribute(node, "indexName");
    int32_t index = 0;
    if (name.startsWith(u'i'))
        index = std::max(0, name.mid(1).toInt());
    QString path;
    for (xmlNodePtr level = node; level;) {
        xmlNodePtr term = XmlDom::FirstChildElement(level, "term");
        if (term == nullptr)
            break;
        path += u':' + XmlDom::TextContent(term);
        level = XmlDom::NextSiblingElement(term, "index");
    }
    if (path.size() > 1) {
        QByteArray command = "{Q\\i";
        if (index > 0)
            command += QByteArray::number(index);
        InsertTEIMarkup(T, command + StrToMarkup(path, false) + "\\Q}");
    }
    const QString spanTo = XmlDom::Attribute(node, "spanTo");
    if (!spanTo.isEmpty())
        IndexSpans.insert(spanTo, TIndexSpan{path, index});
}

bool TDMTEI::ObjectElement(xmlNodePtr node, TTarget& T)
{
    // Only a figure can be an object: building the element for every other
    // one would copy the whole subtree at each level. An element of another
    // vocabulary (an inclusion with its fallback text) is no picture: what
    // it holds is converted as text.
    if (!XmlDom::IsElement(node, "figure"))
        return false;
    TQRXObjects* objects = dynamic_cast<TQRXObjects*>(Datei->Objects());
    if (objects == nullptr)
        return false;
    const TImportElement element = XmlDom::ToImportElement(node);
    if (!tei_import_detail::PicturesStayInside(element, XMLFileName)) {
        ++FReport.RefusedPictures;
        InsertTEIMarkup(T, StrToMarkup(QString(QChar(0xFFFC)), false));
        return true;
    }
    TQRXObjRef ref;
    if (!objects->FromXML(element, XMLFileName, ref))
        return false;
    InsertTEIMarkup(T, "{L" + ObjRefToString(ref) + "\\x\\L}");
    return true;
}

bool ImportTEI(const QString& XMLFileName, TDatei& Datei, TTEIImportReport* report)
{
    TDMTEI reader;
    const bool ok = reader.Import(XMLFileName, Datei);
    if (report)
        *report = reader.Report();
    return ok;
}
