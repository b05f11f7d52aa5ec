// The entry part's identity and settings: keys, their order in the part
// settings string, upgrades of old settings and the transfer of changes.
#include "document/text/entries/TAppNotFile.h"
#include "document/text/part/PartSettings.h"

#include "core/GeneralProcs.h"
#include "core/format/FontText.h"
#include "core/format/FormatAlgebra.h"
#include "core/formatpart/StringArgument.h"
#include "core/markup/MarkupConversion.h"
#include "core/numbers/NumberParsing.h"
#include "resources/StringTable.h"

namespace {

// Turns the settings of an entry part into one string of items, each a "|" followed by a key and
// its value, and reads them back item by item. ParamToSettings offers an item to the kind's own
// reader, then to the entry readers, then to the plain part; what remains is mostly kept as raw
// bytes and written out again on saving. The version number passed along decides which old
// settings are upgraded, either while an item is read or afterwards in ApplySettings. Two further
// paths move settings between parts: ModifySettings takes over another part's values, while
// TransferSettingsChanges passes on only the difference between an old and a new state.
constexpr uint32_t NachFussnoteFixedUpTo = 90000;  // up to it the text after a footnote number was ")"
// Below this version the line number font is copied to the footnote font as well; see
// ReadFontSetting.
constexpr uint32_t SharedFootnoteFontBefore = 30202;
constexpr uint32_t NumberNextLineClearsBefore = 80500;
// Equal to the constant above on purpose of the tests in ApplySettings: one asks for versions
// below it, the other for exactly this version, so at most one of the two upgrades applies.
constexpr uint32_t NumberNextLineSetAt = 80500;
constexpr uint32_t EndLineFontBefore = 80502;

bool OneOf(char c, const char* letters)
{
    // The loop ends at the terminator before comparing it, so a c of '\0' is never found.
    for (; *letters != '\0'; ++letters)
        if (c == *letters)
            return true;
    return false;
}

// The keys the plain part reads itself.
bool IsPlainPartKey(QByteArrayView P)
{
    // Asked only after the own and entry readers have refused the item. The letters overlap with
    // theirs: "SE" or "LB" never get here, while "ST" or "LR" are refused there and belong to the
    // plain part.
    const char second = SettingKeyAt(P, 1);
    switch (SettingKeyAt(P, 0)) {
    case 'N':
    case '2':
    case '_': return true;
    case 'S': return OneOf(second, "STC") || (second == 'R' && OneOf(SettingKeyAt(P, 2), "PL"));
    case 'F': return OneOf(second, "IN");
    case 'L': return OneOf(second, "LRDW");
    case 'W': return OneOf(second, "LTRBOHPZM#");
    default: return false;
    }
}

int32_t AppNotFileNumber(QByteArrayView value)
{
    // The value is a view into a longer item and need not end in a NUL; the copy gives the number
    // parser an end to stop at.
    const QByteArray text = value.toByteArray();  // NUL-terminated
    return PAnsiCharToInt(text.constData());
}

bool IsRangedChapterMode(uint8_t mode)
{
    return mode == 4 || mode == 5 || mode == 6;
}

// The table name travels as a settings value inside marked-up text, so
// that neither "|" nor "\" of a path ends the item.
QByteArray TransLitText(const QString& name)
{
    // Encoding comes first and the markup escapes second, so TransLitName has to undo them in the
    // opposite order.
    return TAppNotFile::MarkedUpParam("RT", QString::fromUtf8(EncodeSettingValue(name)));
}

QString TransLitName(QByteArrayView value)
{
    return DecodeSettingValue(MarkupToStr(value.toByteArray(), true).toUtf8());
}

}  // namespace

QString TAppNotFile::IDStr() const
{
    // A kind without a letter shows its number alone; with letter 'A' and Nr 3 the result is "A3".
    const char letter = IDChar();
    return (letter == '\0' ? QString() : QString(QChar(letter))) + QString::number(Nr);
}

QString TAppNotFile::Caption() const
{
    // A part with a title gives "A3: title"; one without falls back to a resource string followed
    // by the number.
    if (!Bezeichnung.isEmpty())
        return IDStr() + QStringLiteral(": ") + Bezeichnung;
    return LoadStr(IDChar() == 'A' ? 3 : 2) + QLatin1Char(' ') + QString::number(Nr);
}

bool TAppNotFile::PageZitat() const
{
    // The mode is turned into its digit to look it up in the list: modes 2, 3, 5, 6 and 7 qualify,
    // mode 4 does not, and without page lines none does.
    return GetUsePageLines() && OneOf(char('0' + ChapterAndLine), "23567");
}

QByteArray TAppNotFile::MyDirtyReference()
{
    return QByteArray("\xE2\x80\xA1");  // U+2021
}

int32_t TAppNotFile::Int1() const
{
    // MinAbstVor is a lower bound: a format value of 4 with a minimum of 6 gives 6, a format value
    // of 9 stays 9.
    return std::max(Events().FormatInt1(), MinAbstVor);
}

int32_t TAppNotFile::Int2() const
{
    return std::max(Events().FormatInt2(), MinAbstVor);
}

// ---- settings ----

// The part's texts are marked-up text already (their markup and escapes
// go into every entry as they stand): they are written as they are, with
// "|" escaped and the other characters beyond ASCII as hexadecimal escapes,
// the form these settings have always had. Converting them as plain text
// would escape their markup once more with every save. Characters beyond
// the 16 bits an escape holds stay UTF-8.
QByteArray TAppNotFile::MarkedUpParam(const QByteArray& key, const QString& s)
{
    // With key "E" the text "a|ä" becomes "|Ea^'^00e4;". Only the first "|" starts an item.
    QByteArray out = '|' + key;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u == u'|') {
            out += "^'";
        } else if (u < 0x80) {
            // This includes "^" and "\", so escapes and commands already in the text pass through
            // unchanged.
            out += char(u);
        } else if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            // Both halves must be converted together, as one half alone has no valid UTF-8 form;
            // the extra step of i then skips the second half. An unpaired half falls through to
            // the hexadecimal escape.
            out += s.mid(i, 2).toUtf8();
            ++i;
        } else {
            // Padding keeps the escape at four digits, so U+00E4 is written as 00e4 rather than
            // e4.
            out += '^' + QByteArray::number(u, 16).rightJustified(4, '0') + ';';
        }
    }
    return out;
}

QByteArray TAppNotFile::SettingsToString()
{
    TDateiFormatBasic* format = GetDateiFormat();
    // Each key written here needs its case in the readers. A key that ParamToSettings does not
    // recognize would land in FKeptSettings and then be written twice, once from its field and
    // once as a kept item. "FL" stands before "FF" because reading an old "FL" also sets the
    // footnote font, which a following "FF" must be able to replace.
    QByteArray text = TDocumentDCFile::SettingsToString() + ParamText("C", Bezeichnung) +
                      ParamByte("O", FootnoteStyle) + ParamByte("0", RestartFootnotes) +
                      MarkedUpParam("]", CharKlammer) + MarkedUpParam(")", NachFussnote) + MarkedUpParam("E", EintraegeEnde) +
                      MarkedUpParam("SE", EintraegeTrennung) + MarkedUpParam("SL", EintragZeilenTrennung) +
                      MarkedUpParam("SN", EintragNachZeilenNr) + MarkedUpParam("T", AppVerbindungsZeichen) +
                      TransLitText(TransLitFile) + ParamByte("AP", PrintAs) +
                      ParamByte("AM", GetProcessParagraphs()) + ParamByte("Q", GetLineBreakAtChapter()) +
                      ParamByte("(", SpaceVorKlammer) + ParamByte("G", GetUseTextFont()) +
                      ParamByte("J", GetDontEmbedLemma()) + ParamByte("P", GetBreakOnNextPage()) +
                      ParamByte("H", GetHeader()) + ParamInt("LB", MinAbstVor) + ParamByte("LF", AbstandFixed) +
                      ParamByte("LS", DontFloat) + ParamByte("1", GetRefStartLineWord2()) +
                      ParamByte(">", GetRefLargerFirst()) + ParamByte("B", AppNotFlag(afUsePageLines)) +
                      ParamByte("I", PageInitialChapter) + ParamInt("DF", DefaultFlag) +
                      ParamInt("DR", DefaultFlagRaster) + ParamSchrift("FW", FLemma, format, nullptr, 0) +
                      ParamSchrift("FL", FLineNrs, format, nullptr, 0) +
                      ParamSchrift("FE", FEndLine, format, nullptr, 0) +
                      ParamSchrift("FF", FFootnotes, format, nullptr, 0) +
                      ParamSchrift("FR", FFootnotesRef, format, nullptr, 0) + OwnSettingsToString();
    // Kept items are stored without their "|", which is put back here, so they survive loading and
    // saving in the order they were read.
    for (const QByteArray& item : FKeptSettings)
        text += '|' + item;
    return text;
}

QByteArray TAppNotFile::OwnSettingsToString()
{
    // A kind that overrides ReadOwnSetting must write the same keys here: an item claimed there is
    // not kept, and would be lost with the next save.
    return QByteArray();
}

// The kind reads its own keys first; keys nobody has a field for are kept
// as read, except the "D" and "R" keys of other letters, which are dropped.
void TAppNotFile::ParamToSettings(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P)
{
    if (P.isEmpty())
        return;
    // The order matters through the short circuit: a reader that returns true ends the search, so
    // a kind can claim a key that the entry readers would otherwise take.
    if (!ReadOwnSetting(Vers, P) && !ReadEntrySetting(Frm, Vers, P)) {
        const char first = SettingKeyAt(P, 0);
        if (IsPlainPartKey(P))
            TDocumentDCFile::ParamToSettings(Frm, Vers, P);
        else if (first != 'D' && first != 'R')
            FKeptSettings.push_back(P.toByteArray());
    }
    // This runs after every item that is not empty, so it also overrides a ")" item just read,
    // wherever that stands in the string. Version 90000 still gets the fixed text; 90001 keeps
    // what it read.
    if (Vers <= NachFussnoteFixedUpTo)
        NachFussnote = QStringLiteral(")");
}

bool TAppNotFile::ReadOwnSetting(uint32_t, QByteArrayView)
{
    return false;
}

bool TAppNotFile::ReadEntrySetting(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P)
{
    // Returning false means "not mine" and hands the item on; it must therefore happen before any
    // field is changed.
    const char first = SettingKeyAt(P, 0);
    const char second = SettingKeyAt(P, 1);
    // keyLength is the number of key letters to skip: for "LB12", number(2) parses "12". The item
    // must hold at least that many characters, which the letter tests before each call ensure.
    const auto number = [&P](qsizetype keyLength) { return AppNotFileNumber(P.sliced(keyLength)); };
    // Only the low eight bits remain, so 256 would be read as 0.
    const auto byte = [&number](qsizetype keyLength) { return uint8_t(number(keyLength)); };
    switch (first) {
    case '(': SpaceVorKlammer = byte(1); return true;
    case '0': RestartFootnotes = byte(1); return true;
    case '1': SetRefStartLineWord2(byte(1)); return true;
    case '>': SetRefLargerFirst(byte(1)); return true;
    case 'B': SetAppNotFlag(afUsePageLines, byte(1)); return true;
    case 'G': SetUseTextFont(byte(1)); return true;
    case 'H': SetHeader(byte(1)); return true;
    case 'J': SetDontEmbedLemma(byte(1)); return true;
    case 'P': SetBreakOnNextPage(byte(1)); return true;
    case 'Q': SetLineBreakAtChapter(byte(1)); return true;
    case 'I': PageInitialChapter = byte(1); return true;
    case 'O': FootnoteStyle = byte(1); return true;
    case 'A':
        if (second == 'M')
            SetProcessParagraphs(byte(2));
        else if (second == 'P')
            PrintAs = byte(2);
        else
            return false;
        return true;
    case 'D':
        if (second == 'F')
            DefaultFlag = uint16_t(number(2));
        else if (second == 'R')
            DefaultFlagRaster = uint16_t(number(2));
        else
            return false;
        return true;
    // "LL", "LR", "LD" and "LW" are refused here so that the plain part gets them.
    case 'L':
        if (second == 'B')
            MinAbstVor = number(2);
        else if (second == 'F')
            AbstandFixed = byte(2);
        else if (second == 'S')
            DontFloat = byte(2);
        else
            return false;
        return true;
    case 'R':
        if (second != 'T')
            return false;
        TransLitFile = TransLitName(P.sliced(2));
        return true;
    // "FI" and "FN" are no entry fonts; the refusal passes them on to the plain part.
    case 'F': return ReadFontSetting(Frm, Vers, P);
    default: return ReadStringSetting(Vers, P);
    }
}

bool TAppNotFile::ReadFontSetting(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P)
{
    // An item may be just "F"; without the limit, slicing two characters off it would go out of
    // range.
    const QByteArrayView value = P.sliced(std::min<qsizetype>(2, P.size()));
    switch (SettingKeyAt(P, 1)) {
    case 'W': Str2Schrift(Vers, value, Frm, FLemma); return true;
    case 'E': Str2Schrift(Vers, value, Frm, FEndLine); return true;
    case 'F': Str2Schrift(Vers, value, Frm, FFootnotes); return true;
    case 'R': Str2Schrift(Vers, value, Frm, FFootnotesRef); return true;
    case 'L':
        Str2Schrift(Vers, value, Frm, FLineNrs);
        // Applies up to version 30201. It overwrites an "FF" font read earlier, but not one that
        // follows.
        if (Vers < SharedFootnoteFontBefore)
            FFootnotes = FLineNrs;
        return true;
    default: return false;
    }
}

bool TAppNotFile::ReadStringSetting(uint32_t Vers, QByteArrayView P)
{
    const auto text = [&P, Vers](qsizetype keyLength) { return GetStringArgument(Vers, P.sliced(keyLength)); };
    switch (SettingKeyAt(P, 0)) {
    case ')': NachFussnote = text(1); return true;
    case ']': CharKlammer = text(1); return true;
    case 'C': Bezeichnung = text(1); return true;
    case 'E': EintraegeEnde = text(1); return true;
    case 'T': AppVerbindungsZeichen = text(1); return true;
    // Other second letters, such as in "ST", are refused for the plain part to read.
    case 'S':
        switch (SettingKeyAt(P, 1)) {
        case 'E': EintraegeTrennung = text(2); return true;
        case 'L': EintragZeilenTrennung = text(2); return true;
        case 'N': EintragNachZeilenNr = text(2); return true;
        default: return false;
        }
    default: return false;
    }
}

void TAppNotFile::ApplySettings(uint32_t Vers)
{
    // The upgrades depend on several fields together, such as NumberNextLine with Sequens, so they
    // cannot be made while single items are still being read.
    if (Vers < NumberNextLineClearsBefore && NumberNextLine != 0)
        Sequens.clear();
    if (Vers == NumberNextLineSetAt && !Sequens.isEmpty() && IsRangedChapterMode(ChapterAndLine))
        NumberNextLine = 1;
    // Also covers version 80500, so this can apply together with the step above. The end line font
    // is replaced even if the string held an "FE" item.
    if (Vers < EndLineFontBefore && IsRangedChapterMode(ChapterAndLine))
        FEndLine = FLineNrs;
    // The base comes last and so works with the upgraded values.
    TDocumentDCFile::ApplySettings(Vers);
}

// A new reading replaces what the last one kept: settings are always read
// as a whole.
void TAppNotFile::UndefineSettings()
{
    TDocumentDCFile::UndefineSettings();
    // Only the fonts are reset in this loop; numbers and texts here keep their values until an
    // item replaces them.
    for (TSchrift* font : {&FLemma, &FLineNrs, &FEndLine, &FFootnotes, &FFootnotesRef})
        font->Undefine();
    // ParamToSettings only appends to this list, so without clearing it a second reading would
    // double every kept item.
    FKeptSettings.clear();
}

void TAppNotFile::ModifySettings(TDCFile& AF)
{
    // The base part is taken over from any kind of part; the fields below need another entry part.
    // Unlike TransferSettingsChanges, nothing is compared first, so this part's own values are
    // replaced.
    TDocumentDCFile::ModifySettings(AF);
    const auto* other = dynamic_cast<const TAppNotFile*>(&AF);
    if (other == nullptr)
        return;
    MinAbstVor = other->MinAbstVor;
    FLemma = other->FLemma;
    FLineNrs = other->FLineNrs;
    FEndLine = other->FEndLine;
    FFootnotes = other->FFootnotes;
    FFootnotesRef = other->FFootnotesRef;
    SpaceVorKlammer = other->SpaceVorKlammer;
    RestartFootnotes = other->RestartFootnotes;
    for (const TAppNotFlagBit bit : {afUseTextFont, afDontEmbedLemma, afBreakOnNextPage, afHeader,
                                     afRefStartLineWord2, afRefLargerFirst, afUsePageLines, afProcessParagraphs,
                                     afLineBreakAtChapter})
        SetAppNotFlag(bit, other->AppNotFlag(bit));
    PageInitialChapter = other->PageInitialChapter;
    AbstandFixed = other->AbstandFixed;
    DontFloat = other->DontFloat;
    PrintAs = other->PrintAs;
    DefaultFlag = other->DefaultFlag;
    DefaultFlagRaster = other->DefaultFlagRaster;
    CharKlammer = other->CharKlammer;
    NachFussnote = other->NachFussnote;
    EintraegeEnde = other->EintraegeEnde;
    EintraegeTrennung = other->EintraegeTrennung;
    EintragZeilenTrennung = other->EintragZeilenTrennung;
    EintragNachZeilenNr = other->EintragNachZeilenNr;
    AppVerbindungsZeichen = other->AppVerbindungsZeichen;
    TransLitFile = other->TransLitFile;
    Bezeichnung = other->Bezeichnung;
    // The same key can mean different things to different kinds, so kept items and own settings
    // pass only between parts with the same letter.
    if (other->IDChar() == IDChar()) {
        FKeptSettings = other->FKeptSettings;
        CopyOwnSettings(*other);
    }
}

// Every setting that still equals the old one takes the new one: what this
// part changed on its own stays.
void TAppNotFile::TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll)
{
    using FormatAlgebra::TakeChange;
    TDocumentDCFile::TransferSettingsChanges(OAF, NAF, ForceAll);
    auto* o = dynamic_cast<TAppNotFile*>(&OAF);
    auto* n = dynamic_cast<TAppNotFile*>(&NAF);
    if (o == nullptr || n == nullptr)
        return;
    // These identify or present the single part, so they move only on request. Even then the
    // comparison with the old value holds: a header setting changed here stays.
    if (ForceAll) {
        TakeChange(Bezeichnung, o->Bezeichnung, n->Bezeichnung);
        TakeChange(PrintAs, o->PrintAs, n->PrintAs);
        TakeChange(FootnoteStyle, o->FootnoteStyle, n->FootnoteStyle);
        if (GetHeader() == o->GetHeader())
            SetHeader(n->GetHeader());
    }
    FLemma.TransferChanges(o->FLemma, n->FLemma, o->FLemma);
    FLineNrs.TransferChanges(o->FLineNrs, n->FLineNrs, o->FLineNrs);
    FEndLine.TransferChanges(o->FEndLine, n->FEndLine, o->FEndLine);
    FFootnotes.TransferChanges(o->FFootnotes, n->FFootnotes, o->FFootnotes);
    FFootnotesRef.TransferChanges(o->FFootnotesRef, n->FFootnotesRef, o->FFootnotesRef);
    TakeChange(MinAbstVor, o->MinAbstVor, n->MinAbstVor);
    TakeChange(SpaceVorKlammer, o->SpaceVorKlammer, n->SpaceVorKlammer);
    TakeChange(RestartFootnotes, o->RestartFootnotes, n->RestartFootnotes);
    TakeChange(PageInitialChapter, o->PageInitialChapter, n->PageInitialChapter);
    TakeChange(AbstandFixed, o->AbstandFixed, n->AbstandFixed);
    TakeChange(DontFloat, o->DontFloat, n->DontFloat);
    // The two values move as a pair. If only one of them still equals the old state, both stay, so
    // that a flag is never combined with a raster from another state.
    if (DefaultFlag == o->DefaultFlag && DefaultFlagRaster == o->DefaultFlagRaster) {
        DefaultFlag = n->DefaultFlag;
        DefaultFlagRaster = n->DefaultFlagRaster;
    }
    TakeChange(CharKlammer, o->CharKlammer, n->CharKlammer);
    TakeChange(NachFussnote, o->NachFussnote, n->NachFussnote);
    TakeChange(EintraegeEnde, o->EintraegeEnde, n->EintraegeEnde);
    TakeChange(EintraegeTrennung, o->EintraegeTrennung, n->EintraegeTrennung);
    TakeChange(EintragZeilenTrennung, o->EintragZeilenTrennung, n->EintragZeilenTrennung);
    TakeChange(EintragNachZeilenNr, o->EintragNachZeilenNr, n->EintragNachZeilenNr);
    TakeChange(AppVerbindungsZeichen, o->AppVerbindungsZeichen, n->AppVerbindungsZeichen);
    TakeChange(TransLitFile, o->TransLitFile, n->TransLitFile);
    // With an old value of 0 and a new one of 1, a flag that is 0 here becomes 1. If old is 1 and
    // new is 0, a flag already 0 here stays as it is. afHeader is absent because it moves only
    // with ForceAll, above.
    for (const TAppNotFlagBit bit : {afUseTextFont, afDontEmbedLemma, afBreakOnNextPage, afRefStartLineWord2,
                                     afRefLargerFirst, afUsePageLines, afProcessParagraphs, afLineBreakAtChapter})
        if (AppNotFlag(bit) == o->AppNotFlag(bit))
            SetAppNotFlag(bit, n->AppNotFlag(bit));
}
