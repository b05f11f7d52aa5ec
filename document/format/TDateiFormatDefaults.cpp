/*
 * Fills a format from the user's default format in the settings and brings values from older
 * versions up to date. ReadIni hands the format to a TDefaultsReader, which reads group by group
 * and writes straight into it, using built-in defaults where a value is missing or out of range.
 * The stored version is read first, because it decides how the later texts are decoded and parsed.
 * UpgradeFormat runs once everything is loaded and applies the conversions that version still
 * needs, among them merging the two print orders into one.
 */
#include "document/format/TDateiFormat.h"

#include "core/files/TQRXIniFile.h"
#include "core/format/FormatFields.h"
#include "core/markup/MarkupConversion.h"
#include "core/markup/MarkupEscapes.h"
#include "core/numbers/Units.h"
#include "core/tables/DefinitionTables.h"
#include "core/text/Cp1252Text.h"
#include "core/text/LegacyCodePage.h"
#include "core/text/WordChars.h"
#include "document/format/FormatDefaults.h"
#include "document/format/PartSettingsDefaults.h"
#include "document/format/templates/TemplateKeys.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "resources/StringTable.h"

#include <cstdlib>
#include <set>

// What the format takes from its defaults (the user's default format in
// the settings, else the built-in texts) and from older versions.

namespace {

constexpr int32_t OldCodesValue = 3;
constexpr int32_t DashesAndQuotesValue = 2;
constexpr uint32_t Utf8StoreVersion = 80000;      // below it stored texts are in the legacy code page
constexpr uint32_t SplitPunctuationVersion = 50400;  // up to it one punctuation set was stored
constexpr int32_t MalformedTemplatesText = 1200;
constexpr int32_t DocumentFormatCaption = 1148;
constexpr uint8_t NotPrinted = 1;
constexpr uint8_t FootnotesPlacement = 2;
constexpr uint8_t EndNotesPlacement = 16;

const QString DateiFormatDefaultsStoreSection = QStringLiteral("Standard");

// A run reports malformed template values of the default format once, not
// for every new document.
struct TMalformedDefaultsReported {
    bool Done = false;
};

// Removes at most one @ from each end, so inner ones and a second one at the same end survive: "@,
// @" becomes ", ". A lone "@" is used up by the first test and gives an empty value.
QByteArray WithoutAts(QByteArray value)
{
    if (value.endsWith('@'))
        value.chop(1);
    if (value.startsWith('@'))
        value.remove(0, 1);
    return value;
}

bool DateiFormatDefaultsIsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The tags of a print order ("N1A12" -> "N1", "A12"), each with its place.
struct TOrderTag {
    qsizetype at;
    qsizetype length;
};

// A tag starts at A or N and takes all digits that follow, so "N1A12" gives place 0 with length 2
// and place 2 with length 3. Other characters are stepped over, and a letter without digits still
// counts as a tag of length 1.
std::vector<TOrderTag> OrderTags(const QByteArray& order)
{
    std::vector<TOrderTag> tags;
    for (qsizetype i = 0; i < order.size();) {
        if (order[i] != 'A' && order[i] != 'N') {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        while (j < order.size() && DateiFormatDefaultsIsDigit(order[j]))
            ++j;
        tags.push_back({i, j - i});
        i = j;
    }
    return tags;
}

// A tag listed again later is dropped at its later places; comparing whole
// tags keeps N1 from being taken for the start of N12.
QByteArray WithoutRepeatedTags(const QByteArray& order)
{
    QByteArray out;
    std::set<QByteArray> seen;
    qsizetype copied = 0;
    for (const TOrderTag& tag : OrderTags(order)) {
        // Text between tags is carried over even when the tag after it is dropped: "N1,A1,N1"
        // becomes "N1,A1,". The variable copied marks the end of the last tag handled.
        out += order.mid(copied, tag.at - copied);
        const QByteArray text = order.mid(tag.at, tag.length);
        if (seen.insert(text).second)
            out += text;
        copied = tag.at + tag.length;
    }
    return out + order.mid(copied);
}

// An unset size has to be caught before the conversion, or its marker value would be taken for a
// real measure. Negative sizes count by their magnitude.
int32_t GrowthOf(int32_t deciPt)
{
    return deciPt != FormatAlgebra::NotSetInt ? DeciPtToTmm(std::abs(deciPt)) : 0;
}

}  // namespace

// Reads the user's default format from section "Standard" of the settings.
// Every value has its default; a value that cannot be read counts as
// missing, so the defaults never fail to load.
class TDefaultsReader {
public:
    explicit TDefaultsReader(TDateiFormat& F) : F(F) {}

    void Read(bool UserTemplates)
    {
        // The order of these calls matters. Str and the parsers depend on F.Version, Spaces
        // measures against the page edges set by Page, and PartFormats loops over the part counts
        // set by Parts.
        Versions();
        Parts();
        Punctuation();
        Page();
        Spaces();
        PartFormats();
        if (UserTemplates)
            Templates();
        Numbering();
        Behaviour();
        F.UpgradeFormat();
        // A default format stored by a newer program counts as the current version from here on.
        // The parsers above still received the stored number.
        if (F.Version > TDateiFormat::CurrentVersion)
            F.Version = TDateiFormat::CurrentVersion;
    }

private:
    int32_t Int(const char* name, int32_t def) { return Settings().ReadInteger(DateiFormatDefaultsStoreSection, name, def); }
    bool Bool(const char* name, bool def) { return Settings().ReadBool(DateiFormatDefaultsStoreSection, name, def); }

    // A text value as UTF-8; the default format of older versions kept its
    // texts in the legacy code page.
    QByteArray Str(const QString& name, const QByteArray& def)
    {
        // The default is passed through the legacy code page as well, so stored and default texts
        // leave this branch by the same conversion back to UTF-8.
        if (F.Version < Utf8StoreVersion)
            return FromLegacyCodePage(Settings().ReadAnsiString(DateiFormatDefaultsStoreSection, name, ToLegacyCodePage(QString::fromUtf8(def))))
                .toUtf8();
        return Settings().ReadString(DateiFormatDefaultsStoreSection, name, QString::fromUtf8(def)).toUtf8();
    }

    // Reads a text that may be enclosed in @ signs and holds markup. The signs are removed first,
    // then the markup is turned into plain text, and last the text is adapted to the stored
    // version.
    QString Quoted(const char* name, const QByteArray& def)
    {
        const QByteArray value = WithoutAts(Str(name, def));
        return UpgradeLegacyText(int32_t(F.Version), MarkupBufToStr(value.constData(), true));
    }

    void Versions()
    {
        F.SiglaVorhanden = false;
        F.maxDropCapLines = 0;
        F.UpdateTextRef = false;
        // A missing version counts as the current one, so settings without a default format go
        // through no old-version conversion.
        F.Version = uint32_t(Int("Version", int32_t(TDateiFormat::CurrentVersion)));
        F.SetSavedVersion(0);
        F.SetSavedVersion(uint32_t(Int("SaveAsVersion", 0)));
        F.SetMinVersion(TDateiFormat::OldestSavableVersion);
        F.Rendering = uint8_t(Int("Rendering", 0));
        F.Mirror = uint8_t(Int("Mirror", 1));
        // Kept in the reader because ReadPartSettings needs it later for each part.
        FEditMode = uint8_t(Int("EditMode", 0));
    }

    void Parts()
    {
        const int32_t nNotes = Int("nNotes", 1);
        const int32_t nApparatus = Int("nApparatus", 1);
        // A count outside 1 to MaxParts is ignored, and the format keeps the number of parts it
        // already has.
        if (nNotes >= 1 && nNotes <= TDateiFormat::MaxParts)
            F.SetNNot(uint16_t(nNotes));
        if (nApparatus >= 1 && nApparatus <= TDateiFormat::MaxParts)
            F.SetNApp(uint16_t(nApparatus));
        // The default order lists all notes parts and then all apparatus parts. It is built from
        // the counts now in force, so two notes parts and one apparatus give "N1N2A1".
        QByteArray order;
        for (int32_t n = 1; n <= F.nNot(); ++n)
            order += 'N' + QByteArray::number(n);
        for (int32_t n = 1; n <= F.nApp(); ++n)
            order += 'A' + QByteArray::number(n);
        F.NotesOrder = Str("NotesOrder", order);
        // Read only so that UpgradeFormat can append it to NotesOrder; it is empty afterwards.
        F.EndNotesOrder = Str("EndNotesOrder", QByteArray());
    }

    void Punctuation()
    {
        // Formats up to 50400 have a single stored set, from which LegacyPunctuation derives both
        // of today's.
        if (F.Version > SplitPunctuationVersion) {
            F.InterpunktPlus = Quoted("AdditionalPunctuation", StrToMarkup(DefaultInterpunktPlus.toString(), true));
            F.InterpunktMinus = Quoted("NotPunctuation", StrToMarkup(DefaultInterpunktMinus.toString(), true));
            F.UseOldCodes = Bool("UseOldCodes", false);
        } else {
            F.LegacyPunctuation(Str("TextPunctuation", QByteArray()));
        }
        F.QuotationMarks = uint8_t(Int("QuotationMarks", 1));
        F.PDFBookmarks = uint8_t(Int("PDFBookmarks", 3));
        F.PunctLang = Int("LangPunctuation", 0);
    }

    void Page()
    {
        using namespace FormatDefaults;
        // Asking with -1 makes a missing value fail the same test as an unusable one, so both end
        // at the built-in default. The page edges below use the same method.
        F.Headline = Int("Header", -1);
        if (F.Headline < 1)
            F.Headline = Headline;
        F.PageTop = Int("PageTop", -1);
        if (F.PageTop < 1)
            F.PageTop = PageTop;
        F.PageBottom = Int("PageBottom", -1);
        // The bottom edge must lie below the top edge and not beyond MaxPageBottom. The
        // replacement is the built-in edge, or one PageBottomAbovePageTop below the top if the
        // user's top edge is so low that the built-in one would be too close.
        if (F.PageTop >= F.PageBottom || F.PageBottom > MaxPageBottom)
            F.PageBottom = std::max(F.PageTop + PageBottomAbovePageTop, PageBottom);
        F.Footline = Int("Footer", -1);
        // Derived from the final PageBottom, so the bottom edge has to be settled before this
        // line.
        if (F.Footline < 1)
            F.Footline = F.PageBottom + FootlineBelowPageBottom;
        F.Guidelines.FromString(Str("Guidelines", Guidelines));
        F.PageFormat.FromStr(Str("PageFormat", FormatDefaults::PageFormat));
        // The built-in commands are read first, under the current version since they belong to
        // this program. The stored text is then read over them under its own version.
        F.AppComm.FromString(TDateiFormat::CurrentVersion, ApparatusCommands);
        F.AppComm.FromString(F.Version, Str("ApparatusCommands", QByteArray()));
        F.Compatibility.FromString(F.Version, Str("Compatibility", QByteArray()));
        F.Index = Str("Index", QByteArray());
    }

    // A space above half of the page body cannot be meant.
    void Spaces()
    {
        using namespace FormatDefaults;
        const int32_t half = (F.PageBottom - F.PageTop) / 2;
        // With a body from 2000 to 26000, half is 12000: a stored 12000 is accepted, 12001 gives
        // way to the default. A missing value arrives as -1 and is replaced too, whereas 0 is a
        // valid space.
        const auto space = [&](const char* name, int32_t def) {
            const int32_t value = Int(name, -1);
            return value < 0 || value > half ? def : value;
        };
        F.Int0 = space("SpaceBeforeText", SpaceBeforeText);
        F.Int1 = space("SpaceTextNotes", SpaceTextNotes);
        F.Int2 = space("SpaceNoteNote", SpaceNoteNote);
        F.maxApparatAbstand = Int("MaxApparatusSpacing", -1);
        if (F.maxApparatAbstand < 0)
            F.maxApparatAbstand = MaxApparatusSpacing;
        // An out-of-range value here is dropped without a substitute, so the format keeps what it
        // held before. The two settings below behave the same way.
        if (const int32_t v = Int("NotesSpacing", NotesSpacing); v >= 0 && v <= 2)
            F.Spacing = uint8_t(v);
        if (const int32_t v = Int("LastPageSpacing", 0); v >= 0 && v <= 2)
            F.LastPageSpacing = uint8_t(v);
        if (const int32_t v = Int("MaxNotesSpacing", MaxNotesSpacing); v >= 0 && v <= half)
            F.MaxAddSpacing = v;
    }

    void PartFormats()
    {
        using namespace FormatDefaults;
        TTxtFile& text = *F.TxtFile;
        F.ReadPartSettings(F.Version, Str("TextWindow", PartSettingsDefaults::Window), FEditMode, text,
                           PartSettingsDefaults::Window);
        // The main text's window ends up open whatever the stored window settings say.
        text.WndOpen = true;
        F.ParaTemplateFromString(F.Version, Str("Text", TDateiFormat::DefaultParagraphFormat()), text.BasedOn, text.Ab);
        text.Abschnitt.FromString(Str("TextSect", Section));
        THdlFile& hdl = *F.HdlFile();
        F.ReadPartSettings(F.Version, Str("Header&FooterWnd", PartSettingsDefaults::Window), FEditMode, hdl,
                           PartSettingsDefaults::Window);
        F.ParaTemplateFromString(F.Version, Str("Header&Footer", HeaderFooterPara), hdl.BasedOn, hdl.Ab);
        for (int32_t n = 1; n <= F.nNot(); ++n) {
            EntryPart(*F.NotFile(n), "Notes", "NotSet", "NotSect", n, NotesPara, PartSettingsDefaults::Notes);
            // Only notes parts are reset here; apparatus parts keep the value they have after
            // EntryPart.
            F.NotFile(n)->SpaceVorKlammer = 0;
        }
        for (int32_t n = 1; n <= F.nApp(); ++n)
            EntryPart(*F.AppFile(n), "Apparatus", "AppSet", "AppSect", n, ApparatusPara,
                      PartSettingsDefaults::Apparatus);
    }

    // The part number is appended to each key, so the second notes part reads "Notes2", "NotSet2"
    // and "NotSect2". The settings default is used twice: as the text when the key is missing, and
    // as the fallback handed to ReadPartSettings.
    void EntryPart(TDCFile& part, const char* paraKey, const char* settingsKey, const char* sectionKey, int32_t n,
                   const char* paraDefault, const char* settingsDefault)
    {
        const QString nr = QString::number(n);
        F.ParaTemplateFromString(F.Version, Str(paraKey + nr, paraDefault), part.BasedOn, part.Ab);
        F.ReadPartSettings(F.Version, Str(settingsKey + nr, settingsDefault), FEditMode, part, settingsDefault);
        part.Abschnitt.FromString(Str(sectionKey + nr, FormatDefaults::Section));
    }

    // The user's templates: "User", "FontUser" or "MarginUser" + number +
    // ":" + name + "," + ID. A value whose ID is no number is skipped and
    // reported, so one bad value never keeps documents from being made.
    void Templates()
    {
        const QStringList names = Settings().ReadSection(DateiFormatDefaultsStoreSection);
        QStringList malformed;
        // The prefixes are compared with the start of the name, so "FontUser1:..." does not match
        // "User" and no entry is defined twice. Every paragraph template is defined before the
        // first font template, and those before the margin templates.
        for (const char* prefix : {"User", "FontUser", "MarginUser"}) {
            for (const QString& name : names) {
                if (!name.startsWith(QLatin1String(prefix)))
                    continue;
                QString templateName;
                int32_t id = 0;
                switch (ParseTemplateName(name, templateName, id)) {
                case TNameKind::Skipped: continue;
                case TNameKind::Malformed: malformed << name; continue;
                case TNameKind::Template: break;
                }
                DefineTemplate(prefix, templateName, id, Str(name, QByteArray()));
            }
        }
        // Has to wait until all templates exist, because a template can be listed before the
        // parent it refers to.
        F.ResolvePendingParents();
        ReportMalformed(malformed);
    }

    enum class TNameKind { Template, Skipped, Malformed };

    // For "User1:Body,12" the rest after the colon is "Body,12", which gives the name "Body" and
    // ID 12. An ID such as "12x" is malformed and gets reported, while a missing colon or comma,
    // or an ID of 0 or less, is passed over silently.
    static TNameKind ParseTemplateName(const QString& name, QString& templateName, int32_t& id)
    {
        const qsizetype colon = name.indexOf(u':');
        if (colon < 0)
            return TNameKind::Skipped;
        const QByteArray rest = name.mid(colon + 1).toUtf8();
        const qsizetype comma = rest.indexOf(',');
        // Counted in UTF-8 bytes, so a name of one ASCII letter is skipped but a single umlaut,
        // which takes two bytes, passes.
        if (comma < 2)
            return TNameKind::Skipped;
        bool ok = false;
        id = rest.mid(comma + 1).toInt(&ok);
        if (!ok)
            return TNameKind::Malformed;
        if (id <= 0)
            return TNameKind::Skipped;
        templateName = TemplateKeys::DecodeName(QByteArrayView(rest).first(comma));
        return TNameKind::Template;
    }

    // A paragraph template passes its parent on directly. Font and margin templates are created
    // first and their parent link is queued for ResolvePendingParents. The number returned on
    // creation is 1-based, hence the nr - 1, and a result of 0 or less queues nothing.
    void DefineTemplate(const QByteArray& prefix, const QString& name, int32_t id, const QByteArray& value)
    {
        int32_t parent = 0;
        if (prefix == "User") {
            TAbsatz ab;
            F.ParaTemplateFromString(F.Version, value, parent, ab);
            F.NeueParaVorlage(name, id, parent, ab, true);
        } else if (prefix == "FontUser") {
            TSchrift s;
            F.FontTemplateFromString(F.Version, value, parent, s);
            if (const int32_t nr = F.NeueFontVorlage(name, id, parent, s, true); nr > 0 && parent > 0)
                F.FPendingFontParents.emplace_back(F.FontVorl[size_t(nr - 1)].ID, parent);
        } else {
            TMargin m;
            F.MargTemplateFromString(F.Version, value, parent, m);
            if (const int32_t nr = F.NeueMargVorlage(name, id, parent, m, true); nr > 0 && parent > 0)
                F.FPendingMargParents.emplace_back(F.MargVorl[size_t(nr - 1)].ID, parent);
        }
    }

    static void ReportMalformed(const QStringList& names)
    {
        if (names.isEmpty())
            return;
        // The flag lives in the application context and outlasts this reader. It is set only when
        // there is something to report, so a read without malformed names does not use up the one
        // message.
        bool& done = TAppContext::Current().Global<TMalformedDefaultsReported>().Done;
        if (done)
            return;
        done = true;
        ResFmtMessageBox(MalformedTemplatesText, DocumentFormatCaption, {names.join(u'\n')},
                         MsgBox::Ok | MsgBox::IconWarning);
    }

    void Numbering()
    {
        using namespace FormatDefaults;
        F.ParaVorlAbst = TParaVorlAbst::ListFromString(Str("TemplateSpacing", QByteArray()));
        F.SortParaVorlAbst();
        F.LineNumbers.FromString(F.Version, Str("LineNumbers", LineNumbers));
        F.MrgTrennung = Quoted("MarginSep", MarginSep);
        F.SiglumMinus = Quoted("MssExc", QByteArray());
        // Kept as bytes with only the @ signs removed; unlike its neighbours it is not converted
        // from markup.
        F.SiglumMinusFont = WithoutAts(Str("MssExcFont", QByteArray()));
        F.ShiftMargins = Bool("MarginCtrl", true);
        F.KapitelBeistrich = Quoted("AfterChapter", AfterChapter);
        // The built-in page number is read first under the current version, then the stored text,
        // or the same default again if none is stored, under the stored version.
        F.PageNr.FromString(TDateiFormat::CurrentVersion, PageNr, &F);
        F.PageNr.FromString(F.Version, Str("PageNr", PageNr), &F);
        F.Silbentrennung.FromString(Str("Hyphenation", Hyphenation));
    }

    void Behaviour()
    {
        F.OpenCombFiles = Bool("OpenCombFiles", true);
        F.FloatingHeader = Bool("FloatingHeader", false);
        F.CleanFootnotes = Bool("CleanupFootnoteNumbers", false);
        F.LineHierarchy = Bool("HierarchicalNoteLines", false);
        F.minDigits = Int("LineRangeMinDigits", 0);
        F.SiglaSecurity = uint8_t(Int("SecuritySigla", 0));
        F.SiglumWantPresent = uint8_t(Int("MssPresentWant", 0));
        F.SiglaAcceptInNotes = Bool("NotesSigla", false);
        F.HTMLWriteChapter = Bool("HTMLChapter", true);
        F.HTMLChapterAndLine = uint8_t(Int("HTMLCite", 3));
        // The default format brings no file list along, so entries left from earlier use of this
        // object are removed.
        F.CombinationFiles.clear();
        F.FileCombination = uint8_t(Int("CombineFiles", 0));
        F.FileSync = uint8_t(Int("SyncFiles", 0));
        // Cleared first, so the result depends only on the keys read below. Of these options, the
        // master, commands and paragraphs ones are on when their key is missing, and the others
        // are off.
        F.AssocOptions = 0;
        for (const auto& [key, option] : TDateiFormat::AssocOptionKeys) {
            const bool on = option == aoMaster || option == aoCommands || option == aoParagraphs;
            F.SetAssocOption(option, Bool(key, on));
        }
        F.FileSyncStrictness = uint8_t(Int("SyncStrictness", 1));
        F.FloatDirection = uint8_t(Int("FloatDirection", 0));
        F.RestrictedFormatting = Bool("NoIndividualFormats", false);
        F.AdjustToWindow = uint8_t(Int("AdjustToWindow", 0));
    }

    TDateiFormat& F;
    uint8_t FEditMode = 0;
};

// With UserTemplates false the template entries in the settings are not read at all; all other
// values still are.
void TDateiFormat::ReadIni(bool UserTemplates)
{
    TDefaultsReader(*this).Read(UserTemplates);
}

QByteArray TDateiFormat::DefaultParagraphFormat()
{
    static const QByteArray text = QByteArray(FormatDefaults::ParagraphPart) + FormatDefaults::InnerMarginPart +
                                   FormatDefaults::OuterMarginPart;
    return text;
}

// The notes and apparatus parts a print order names, in its order.
std::vector<TAppNotFile*> TDateiFormat::PartsNamedIn(const QByteArray& order)
{
    std::vector<TAppNotFile*> parts;
    // A tag for which AppNotFromNr finds no part is passed over, so the result can be shorter than
    // the order but holds no null pointers.
    for (const TOrderTag& tag : OrderTags(order))
        if (TAppNotFile* part = AppNotFromNr(QString::fromLatin1(order.mid(tag.at, tag.length)), false))
            parts.push_back(part);
    return parts;
}

// The conditions are nested so that an old format passes through each later step too, the oldest
// conversion first. Version 80300 skips UpgradeBelow80000 but takes everything after it; version
// 90150 only gets the redirecting setting. Version itself is not changed here.
void TDateiFormat::UpgradeFormat()
{
    if (Version < 90200) {
        if (Version < 90100) {
            if (Version < 80800) {
                if (Version < 80400) {
                    if (Version < 80000)
                        UpgradeBelow80000();
                    // End notes of those versions were never merged into paragraphs.
                    for (TAppNotFile* part : PartsNamedIn(NotesOrder))
                        if (part->PrintAs == 8 || part->PrintAs == 16)
                            part->SetProcessParagraphs(0);
                }
                MainTextTakesNotesSettings();
            }
            // Added in front of whatever set was loaded, including one derived by
            // LegacyPunctuation, so the punctuation must have been read before.
            InterpunktPlus.prepend(QChar(0x0085));
        }
        Compatibility.SetRedirecting0901(true);
    }
    // Runs for every version. End notes go behind the notes, and a part named in both keeps its
    // first place: "N1A1" and "N2N1" become "N1A1N2". The merge must come after UpgradeBelow80000,
    // which still needs the two orders apart to tell footnotes from end notes. Clearing the second
    // order keeps a repeated call from appending it again.
    NotesOrder = WithoutRepeatedTags(NotesOrder + EndNotesOrder);
    EndNotesOrder.clear();
    for (int32_t i = 1; i <= nNotApp(); ++i)
        if (TAppNotFile* part = ANotApp(i); !AppNotIsPrinted(*part))
            part->PrintAs = NotPrinted;
}

// Header and footer lines of those versions were measured to the text's
// baseline, not its top.
void TDateiFormat::UpgradeBelow80000()
{
    // Four fifths of the line height in the first header and footer paragraph. Multiplying before
    // dividing matters in integer arithmetic: 427 gives 341, while 80 / 100 on its own would be 0.
    // An unset line height adds nothing.
    const int32_t lineGrowth = GrowthOf(HdlFile()->Ab.A[0].Zeile) * 80 / 100;
    Headline += lineGrowth;
    Footline += lineGrowth;
    PageNr.Y += GrowthOf(PageNr.Schrift.Size);
    if (Version < 60502) {
        // Below 60502 the placement follows from the order in which a part is named. The end notes
        // loop runs second, so a part named in both orders ends up as an end note.
        for (TAppNotFile* part : PartsNamedIn(NotesOrder))
            part->PrintAs = FootnotesPlacement;
        for (TAppNotFile* part : PartsNamedIn(EndNotesOrder))
            part->PrintAs = EndNotesPlacement;
    }
    // Below 50405 the space before the bracket takes the value of the space between sigla. This
    // applies to apparatus parts only.
    if (Version < 50405)
        for (auto& part : AApp)
            part->SpaceVorKlammer = part->SpaceZwischenSigla;
}

// Line-number settings moved from the first notes part to the main text.
void TDateiFormat::MainTextTakesNotesSettings()
{
    TTxtFile& text = *TxtFile;
    const TNotFile& notes = *NotFile(1);
    text.ChapterAndLine = notes.ChapterAndLine;
    text.NumberNextLine = notes.NumberNextLine;
    text.Sequens = notes.Sequens;
    text.BisZeichen = notes.BisZeichen;
    text.NachQuerverweis = notes.NachQuerverweis;
    text.CrossRefStrPage = notes.CrossRefStrPage;
    text.CrossRefStrLine = notes.CrossRefStrLine;
    text.FIndices = notes.FIndices;
    text.IndicesNrTyp = notes.IndicesNrTyp;
    text.SpaceZwischenSigla = notes.SpaceZwischenSigla;
    // Not taken from the notes part: the main text's line gets width 0.
    text.Linie.Breite = 0;
}

// Older versions stored one set of punctuation characters among the first
// 256 code points; the two sets of today are derived from it.
void TDateiFormat::LegacyPunctuation(const QByteArray& value)
{
    // The stored codes are first reduced to plain characters, so the loop below can test each one
    // by simple lookup.
    const QString given = QString::fromUtf8(MarkupCodesToPlainA(value, false));
    InterpunktPlus.clear();
    InterpunktMinus.clear();
    // Only deviations from IsReferenceableChar are recorded. A referenceable character that is
    // given goes into the plus set, one that is neither referenceable nor given goes into the
    // minus set, and the other two cases need no entry. If no characters are given, the plus set
    // stays empty and the minus set receives every non-referenceable character from 32 to 255.
    for (char16_t c = 32; c <= 255; ++c) {
        const bool occurs = given.contains(QChar(c));
        if (IsReferenceableChar(c) && occurs)
            InterpunktPlus += QChar(c);
        else if (!IsReferenceableChar(c) && !occurs)
            InterpunktMinus += QChar(c);
    }
}

// Value 2 extends the minus set by dashes, quotation marks and similar signs beyond the 255 where
// LegacyPunctuation stops; value 3 switches to the old codes; other values change nothing. Since
// it appends, it has to run after the sets are filled, because LegacyPunctuation clears them.
void TDateiFormat::PunctuationNoUnicode(int32_t value)
{
    if (value == DashesAndQuotesValue)
        InterpunktMinus += QString::fromUtf16(
            u"\u2013\u2014\u2018\u2019\u201C\u201D\u201E\u2020\u2021\u2022\u2026\u2030\u2039\u203A");
    else if (value == OldCodesValue)
        UseOldCodes = true;
}
