// What the RTF reader makes of its collecting destinations: fonts, colours,
// fields, annotations, index entries and the style sheet.
#include "convert/rtf/TRtfReader.h"

#include "convert/rtf/RtfFieldInstruction.h"
#include "convert/rtf/SymbolFontCharacters.h"
#include "core/format/TFontVorl.h"
#include "core/format/TParaVorl.h"
#include "core/TPreferences.h"
#include "core/markup/MarkupEscapes.h"
#include "core/text/Utf8.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "document/text/references/TFieldServices.h"

namespace {

constexpr int32_t RtfHyperlinkTypeID = 6;
// Passed as the parent for a new paragraph template whose base style is not among the styles
// recorded from the RTF.
constexpr int32_t RtfMainTextFormatID = -256;
constexpr char32_t RtfObjectReplacement = 0xFFFC;

// Takes text that still carries markup codes, drops the codes, and only then decodes the UTF-8
// bytes and trims the ends, so that names can be compared and stored as plain text.
QString RtfPlainName(const QByteArray& markup)
{
    return QString::fromUtf8(MarkupCodesToPlainA(markup, false)).trimmed();
}

}  // namespace

// The font a style-sheet group and "\plain" start from.
void TRtfReader::ApplyStyleFont(TSchrift& s)
{
    // A whole-document read takes the RTF's default font. If the font table has no entry for that
    // number, the font passed in stays as it is, because the return below applies either way.
    if (FWhole && FDeff >= 0) {
        if (const TRtfFontTable::TEntry* entry = FFonts.Find(FDeff)) {
            s.SchriftSetFontName(QString::fromUtf8(entry->Name));
            s.Charset = entry->Charset;
            s.CorrectCharset();
        }
        return;
    }
    const TSchrift& main = FFormat.TxtFile->Ab.A[0].Schrift;
    s.NID = main.NID;
    s.Charset = main.Charset;
}

// In the font table the number opens an entry; elsewhere it selects one for the current level. An
// unknown number keeps the level's font name and charset but clears SymbolFont, and the code page
// is worked out again from the charset the level still holds.
void TRtfReader::SelectFont(int32_t number)
{
    TRtfEbene& L = Top();
    if (L.Dest == rtf_Fonttable) {
        FFonts.Add(number);
        return;
    }
    const TRtfFontTable::TEntry* entry = FFonts.Find(number);
    if (entry != nullptr) {
        L.Schrift.SchriftSetFontName(QString::fromUtf8(entry->Name));
        L.Schrift.Charset = entry->Charset;
    }
    L.SymbolFont = entry != nullptr && entry->Name.compare("Symbol", Qt::CaseInsensitive) == 0;
    RecomputeCodePage();
}

// Follows the same split as SelectFont: in the font table the charset belongs to the entry being
// defined, elsewhere to the current level, whose code page must then follow it.
void TRtfReader::SetCharset(int32_t charset)
{
    TRtfEbene& L = Top();
    if (L.Dest == rtf_Fonttable) {
        FFonts.SetCharset(charset);
        return;
    }
    L.Schrift.Charset = charset;
    RecomputeCodePage();
}

// The code page follows the charset the RTF names; the font's own charset
// may differ and is corrected after.
void TRtfReader::RecomputeCodePage()
{
    TRtfEbene& L = Top();
    // This must come before CorrectCharset, which may change the charset the code page is derived
    // from. A charset that is not set gives -1.
    L.CodePage = L.Schrift.Charset == FormatAlgebra::NotSetInt ? -1 : RtfCodePages::CharsetToCodePage(L.Schrift.Charset);
    L.Schrift.CorrectCharset();
    SetFontChange();
}

// A colour number either opens an annotation, when it is one of the two marker colours and stands
// in main text, or sets the font colour. With RTFUseColors off, the marker colours are treated
// like the others.
void TRtfReader::ColourWord(int32_t n)
{
    TRtfEbene& L = Top();
    // Once a marker has opened an annotation, further colour words on this level are ignored, so
    // the annotation is not opened a second time or recoloured.
    if (L.Annot != TAnnot::an_None)
        return;
    const bool useColors = Preferences().RTFUseColors;
    if (useColors && L.Dest == rtf_Text && n > 0 && n == FColors.RedMarker()) {
        L.Annot = TAnnot::an_Chapter;
        WriteStructural("{C\\");
        return;
    }
    if (useColors && L.Dest == rtf_Text && n > 0 && n == FColors.GreenMarker()) {
        L.Annot = TAnnot::an_Command;
        WriteStructural("{Q\\");
        return;
    }
    int32_t color = 0;
    if (n >= 1 && n < FColors.Count() && FColors.ColorOf(n, color)) {
        L.Schrift.Color = color;
        SetFontChange();
    }
}

// Runs on the collected instruction text and writes what the field stands for. FFieldHandled tells
// whether that replaces the field's result: it is set first, and the branches that want the result
// text read clear it again.
void TRtfReader::EvaluateField()
{
    const TRtfFieldInstruction instruction(FFieldInst);
    TRtfEbene& L = Top();
    // The output must go where the field itself stands, so the level takes the destination of the
    // nearest enclosing level that is not rtf_Field; nested fields are passed over. The signed
    // index matters: with one level on the stack it starts at -1 and the loop does not run, where
    // an unsigned one would wrap.
    for (qsizetype i = qsizetype(FStack.size()) - 2; i >= 0; --i) {
        if (FStack[size_t(i)].Dest != rtf_Field) {
            L.Dest = FStack[size_t(i)].Dest;
            break;
        }
    }
    FFieldHandled = true;
    const QByteArray name = instruction.Name().toUpper();
    if (name.isEmpty()) {
        FFieldHandled = false;
    } else if (name == "SYMBOL") {
        WriteSymbol(instruction);
    } else if (name == "DATE" || name == "PAGE") {
        // The date and page codes are written only when the field stands in a header destination.
        if (IsRtfHeaderDest(L.Dest))
            WriteStructural(name == "DATE" ? "{N8\\ \\N}" : "{N5\\ \\N}");
    } else if (name == "HYPERLINK") {
        WriteHyperlink(instruction);
    } else {
        WriteCodePoint(RtfObjectReplacement);
        FFieldHandled = false;
    }
}

// Word writes symbol codes in decimal or, for private-use characters, in
// hexadecimal; any other code stands as an object replacement character,
// and the reading goes on.
void TRtfReader::WriteSymbol(const TRtfFieldInstruction& instruction)
{
    const std::optional<char32_t> code = TRtfFieldInstruction::SymbolCode(instruction.Argument());
    if (!code) {
        WriteCodePoint(RtfObjectReplacement);
        return;
    }
    // This is a reference into the current level, so a font or size switch changes the level's
    // font and not just this one character. The local symbolFont, in contrast, decides the mapping
    // of this character alone.
    TSchrift& font = Top().Schrift;
    bool symbolFont = Top().SymbolFont;
    // A font named in the instruction overrides the level's font, so whether the code needs the
    // Symbol mapping is decided afresh from that name.
    if (const std::optional<QByteArray> name = instruction.Switch('f')) {
        const QString fontName = RtfPlainName(TRtfFieldInstruction::Unquoted(*name));
        symbolFont = fontName.compare(QLatin1String("Symbol"), Qt::CaseInsensitive) == 0;
        font.SchriftSetFontName(fontName);
        font.CorrectCharset();
        SetFontChange();
    }
    if (const std::optional<QByteArray> size = instruction.Switch('s')) {
        bool ok = false;
        const int32_t points = TRtfFieldInstruction::Unquoted(*size).toInt(&ok);
        // Size is held in tenths of a point, so 12 becomes 120. The upper bound keeps the product
        // at 999990 or less, well within int32_t; text that is no number, or is out of range,
        // leaves the size alone.
        if (ok && points > 0 && points < 100000) {
            font.Size = points * 10;
            SetFontChange();
        }
    }
    WriteCodePoint(symbolFont ? SymbolFontCharacters::ToUnicode(*code) : *code);
}

// The link's result text follows as its content; a target the link field
// does not take leaves the result as plain text.
void TRtfReader::WriteHyperlink(const TRtfFieldInstruction& instruction)
{
    const std::optional<QByteArray> quoted = instruction.QuotedArgument();
    if (!quoted)
        return;
    QByteArray target = MarkupCodesToPlainA(*quoted, false);
    // Backslashes are doubled inside a field instruction, so each pair is reduced to one: a\\b
    // becomes a\b. The markup codes have to be gone first, since they contain backslashes
    // themselves.
    target.replace("\\\\", "\\");
    QString description;
    if (const std::optional<QByteArray> tip = instruction.Switch('o'))
        description = RtfPlainName(TRtfFieldInstruction::Unquoted(*tip));
    // Cleared before the link is tried, so the result text is read whether NewFieldMarkup accepts
    // the target or refuses it.
    FFieldHandled = false;
    QByteArray opening;
    QByteArray closing;
    const QStringList params{QString::fromUtf8(target), description};
    if (!TFieldServices::Current().NewFieldMarkup(ReceivingPart(Top().Dest), RtfHyperlinkTypeID, params, opening,
                                                  closing))
        return;
    WriteStructural(opening);
    // The result stands in a later group beside the instruction's, both inside the field group.
    // The closing markup is therefore left with the parent level, as closing here would end the
    // link before its text.
    if (Depth() >= 2)
        Parent().Close = closing;
}

// The program's own annotations: "CH" a chapter heading in the main text,
// "IM" and "OM" the texts of the inner and outer margin.
void TRtfReader::Annotation()
{
    const QByteArray id = MarkupCodesToPlainA(FAtnId, false).trimmed();
    TRtfEbene& L = Top();
    // Without an enclosing level the annotation counts as standing in main text.
    const TDest parent = Depth() >= 2 ? Parent().Dest : rtf_Text;
    if (id == "CH" && parent == rtf_Text) {
        L.Dest = rtf_Text;
        L.Annot = TAnnot::an_Chpt;
        WriteStructural("{C\\");
        L.Schrift.SetFontStyle(TSchrift::fsHidden, true);
        SetFontChange();
    } else if (id == "IM" || id == "OM") {
        const bool inner = id == "IM";
        // The margin text is written to the destination the annotation interrupts, in the font of
        // the paragraph format's entry 1 for the inner margin or 2 for the outer.
        L.Dest = parent;
        L.Annot = inner ? TAnnot::an_IMrg : TAnnot::an_OMrg;
        WriteStructural(inner ? "{I\\" : "{O\\");
        L.Schrift = L.Absatz.A[inner ? 1 : 2].Schrift;
        SetFontChange();
    }
}

// Ends one style-sheet entry. The name is the text before the first semicolon, so "heading 1;"
// gives "heading 1". The style's number is reset afterwards so that it does not carry over to the
// next entry.
void TRtfReader::StyleNameComplete()
{
    const QString name = RtfPlainName(FStyleName.left(FStyleName.indexOf(';')));
    FStyleName.clear();
    TRtfEbene& L = Top();
    if (L.FontVorlage > 0 && FStyleDefined >= 0) {
        FontStyleComplete(name);
        L.FontVorlage = 0;
    } else {
        ParaStyleComplete(name);
        L.ParaVorlage = 0;
    }
    FStyleDefined = -1;
}

// Turns a finished paragraph style into a base format or a template. Names with a fixed role are
// stored or applied directly and return early; the others are matched by name to a template of the
// document, or create one, and are recorded for LinkTemplates.
void TRtfReader::ParaStyleComplete(const QString& name)
{
    TRtfEbene& L = Top();
    L.Absatz.A[0].Schrift = L.Schrift;
    // The style's settings are laid over a copy of the main text format, so the document's own
    // format changes only in the branch for "Normal" in a whole-document read.
    TAbsatz format = FFormat.TxtFile->Ab;
    format.Modify(L.Absatz, true, false);
    if (name.compare(QLatin1String("Normal"), Qt::CaseInsensitive) == 0) {
        FNormal = format;
        if (FWhole)
            FFormat.TxtFile->Ab.Modify(L.Absatz, true, false);
        return;
    }
    // This test comes after "Normal" on purpose, as that style may carry number 0; any other style
    // without a number could not be referred to and is dropped.
    if (L.ParaVorlage == 0)
        return;
    if (name.compare(QLatin1String("header"), Qt::CaseInsensitive) == 0) {
        if (FWhole && FFormat.HdlFile() != nullptr)
            FFormat.HdlFile()->Ab.Modify(L.Absatz, true, false);
        return;
    }
    if (name.compare(QLatin1String("footnote text"), Qt::CaseInsensitive) == 0) {
        FFootnoteBase = format;
        return;
    }
    if (name.compare(QLatin1String("endnote text"), Qt::CaseInsensitive) == 0) {
        FEndnoteBase = format;
        return;
    }
    int32_t id = FFormat.ParaVorlageToID(name);
    bool created = false;
    // The lookup gives -2 when the document has no template of this name. An existing one is
    // reused and recorded with New false, which keeps LinkTemplates from relinking or deleting it.
    if (id == -2) {
        const int32_t nr = FFormat.NeueParaVorlage(name, L.ParaVorlage, 0, format, false);
        if (nr <= 0)
            return;  // refused: the text keeps its direct formatting
        id = FFormat.ParaVorlageNrToID(nr);
        created = true;
    }
    if (id <= 0)
        return;
    TNeuVorlage record;
    record.WID = L.ParaVorlage;
    record.QRXID = id;
    record.WBasedOn = L.BasedOn;
    record.New = created;
    record.Ab = L.Absatz;
    FParaStyles.push_back(record);
}

// Works like ParaStyleComplete for character styles. The two note reference styles are kept only
// by number and get no template.
void TRtfReader::FontStyleComplete(const QString& name)
{
    TRtfEbene& L = Top();
    if (name.compare(QLatin1String("footnote reference"), Qt::CaseInsensitive) == 0) {
        FFootnoteRefStyle = FStyleDefined;
        return;
    }
    if (name.compare(QLatin1String("endnote reference"), Qt::CaseInsensitive) == 0) {
        FEndnoteRefStyle = FStyleDefined;
        return;
    }
    if (name.compare(QLatin1String("Default Paragraph Font"), Qt::CaseInsensitive) == 0)
        return;
    // LibreOffice's style of a note's own number or sign inside the note.
    if (name.compare(QLatin1String("Footnote Characters"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("Endnote Characters"), Qt::CaseInsensitive) == 0)
        FNoteSignStyles.push_back(FStyleDefined);
    int32_t id = FFormat.FontVorlageToID(name);
    bool created = false;
    // For character styles "not found" is -3, not the -2 of the paragraph lookup.
    if (id == -3) {
        const int32_t nr = FFormat.NeueFontVorlage(name, L.FontVorlage, 0, L.Schrift, false);
        if (nr <= 0)
            return;
        id = FFormat.FontVorlageNrToID(nr);
        created = true;
    }
    if (id <= 0)
        return;
    TNeuVorlage record;
    record.WID = L.FontVorlage;
    record.QRXID = id;
    record.WBasedOn = L.BasedOn;
    record.New = created;
    record.Sch = L.Schrift;
    FFontStyles.push_back(record);
}

// New templates follow the RTF's "based on" links. A template nobody used
// goes again, unless a used one is based on it.
void TRtfReader::LinkTemplates()
{
    // Passes Used up the "based on" chain until a round changes nothing. With A, B based on A, and
    // C based on B stored in that order and only C used, round one marks B, round two marks A, and
    // round three ends it. Limiting the rounds to the number of styles is enough for the longest
    // chain, and styles based on each other in a circle end too.
    const auto markParentsUsed = [](std::vector<TNeuVorlage>& styles) {
        for (size_t round = 0; round < styles.size(); ++round) {
            bool changed = false;
            for (const TNeuVorlage& v : styles) {
                if (!v.Used || v.WBasedOn <= 0)
                    continue;
                for (TNeuVorlage& parent : styles)
                    if (parent.WID == v.WBasedOn && !parent.Used)
                        parent.Used = changed = true;
            }
            if (!changed)
                break;
        }
    };
    markParentsUsed(FParaStyles);
    markParentsUsed(FFontStyles);
    // Linking waits until the styles are all recorded, since a style may be based on one defined
    // after it. Each new, used template is read back and stored again under its own ID with the
    // parent's ID; an unrecorded parent falls back to the main text format here and to 0 for
    // character styles.
    for (const TNeuVorlage& v : FParaStyles) {
        if (!v.New || v.WBasedOn <= 0 || !v.Used)
            continue;
        const TNeuVorlage* parent = FindParaStyle(v.WBasedOn);
        TParaVorl vorl;
        if (FFormat.GetParaVorlage(v.QRXID, &vorl))
            FFormat.NeueParaVorlage(vorl.Name, v.QRXID, parent != nullptr ? parent->QRXID : RtfMainTextFormatID,
                                    vorl.A, true);
    }
    for (const TNeuVorlage& v : FFontStyles) {
        if (!v.New || v.WBasedOn <= 0 || !v.Used)
            continue;
        const TNeuVorlage* parent = FindFontStyle(v.WBasedOn);
        TFontVorl vorl;
        if (FFormat.GetFontVorlage(v.QRXID, &vorl))
            FFormat.NeueFontVorlage(vorl.Name, v.QRXID, parent != nullptr ? parent->QRXID : 0, vorl.S, true);
    }
    // Deletion relies on the marking above, which keeps an unused base alive while a used style
    // depends on it. Templates the document already had are not New and stay, used or not.
    for (const TNeuVorlage& v : FParaStyles)
        if (v.New && !v.Used)
            FFormat.DelParaVorlage(v.QRXID);
    for (const TNeuVorlage& v : FFontStyles)
        if (v.New && !v.Used)
            FFormat.DelFontVorlage(v.QRXID);
}
