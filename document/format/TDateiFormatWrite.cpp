/*
 * Turns a format into a sequence of keyed items. TFormatWriter walks through the format group by
 * group and hands each item to a TItemSink, which either appends it to a TFormatAsString or writes
 * it to the settings store. WriteItems chooses the sink by whether it gets a target and settles
 * the version before anything is written. AsString and WriteToMainFile build on that path, while
 * ComparableState runs the writer directly.
 */
#include "document/format/TDateiFormat.h"

#include "core/format/FormatFields.h"
#include "core/GeneralProcs.h"
#include "core/markup/MarkupConversion.h"
#include "core/files/PathText.h"
#include "core/files/TQRXIniFile.h"
#include "document/format/TBiblioBasic.h"
#include "document/format/TDateiFormatOwner.h"
#include "document/format/TFormatAsString.h"
#include "document/container/TQRXMainFile.h"
#include "document/format/templates/TemplateKeys.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"

// Writing the Format part. The items follow in one fixed order; which of
// them are written depends on the write flags and on the target, a
// TFormatAsString or the settings store.

namespace {

constexpr uint16_t PartsAndPage = 3;   // both bits: the parts and the page group
constexpr uint16_t Links = 4;          // links and bibliographies
constexpr uint16_t OwnPath = 8;        // the document's own path
constexpr qsizetype MaxLongMarkup = 3070;  // bytes of a margin separator or chapter text
constexpr qsizetype MaxQuoted = 255;   // characters of a quoted value in the store
const char* const DateiFormatWriteStoreSection = "Standard";

QByteArray Number(int32_t n)
{
    return QByteArray::number(n);
}

// The form for the Format part, where "|" separates fields; StoreMarkup below passes false
// instead.
QByteArray Markup(const QString& s)
{
    return StrToMarkup(s, true);
}

// The store's form of a text: marked up, as the defaults reader decodes
// it, so "^", "{" and the like come back; its values hold no "|" fields,
// so the bar needs no escape.
QString StoreMarkup(const QString& s)
{
    return QString::fromUtf8(StrToMarkup(s, false));
}

// Marked-up text of at most MaxLongMarkup bytes, cut after a whole element.
QByteArray LongMarkup(const QString& s)
{
    // The buffer starts out full of zero bytes, and n is the length in use, so without the
    // truncate the unused rest would end up in the item.
    QByteArray buffer(MaxLongMarkup + 1, '\0');
    const int32_t n = StrToMarkupBuf(s, buffer.data(), int32_t(buffer.size()), true);
    buffer.truncate(n);
    return buffer;
}

// One target of the items.
class TItemSink {
public:
    virtual ~TItemSink() = default;
    // Decides which groups the writer leaves out: items that belong to a single document go only
    // to a sink that returns false here.
    virtual bool IsStore() const = 0;
    virtual void Int(const char* key, int32_t value) = 0;
    virtual void Text(const QByteArray& key, const QByteArray& value) = 0;
    // A quoted item: its form for the Format part, and the form the store
    // keeps between two "@".
    virtual void Quoted(const char* key, const QByteArray& value, const QString& plain) = 0;
    // A template key: prefix, the template's position in its store, rest.
    virtual void Template(const QByteArray& prefix, int32_t position, const QString& name, int32_t id,
                          const QByteArray& value) = 0;
};

// Appends, so the order of the calls is the order in the text, and a key given twice appears
// twice. It keeps only a reference; the TFormatAsString must outlive it.
class TStringSink : public TItemSink {
public:
    explicit TStringSink(TFormatAsString& T) : FT(T) {}
    bool IsStore() const override { return false; }
    void Int(const char* key, int32_t value) override { FT.Add(key, Number(value)); }
    void Text(const QByteArray& key, const QByteArray& value) override { FT.Add(key, value); }
    void Quoted(const char* key, const QByteArray& value, const QString&) override { FT.Add(key, value); }
    void Template(const QByteArray& prefix, int32_t, const QString& name, int32_t id,
                  const QByteArray& value) override
    {
        FT.Add(TemplateKeys::Key(prefix, name, id), value);
    }

private:
    TFormatAsString& FT;
};

// Writes by key into one section. It has no list of its own, so items left from an earlier write
// stay unless the section is erased first, as WriteItems does.
class TStoreSink : public TItemSink {
public:
    bool IsStore() const override { return true; }
    void Int(const char* key, int32_t value) override { Settings().WriteInteger(DateiFormatWriteStoreSection, key, value); }
    void Text(const QByteArray& key, const QByteArray& value) override
    {
        Settings().WriteString(DateiFormatWriteStoreSection, QString::fromUtf8(key), QString::fromUtf8(value));
    }
    void Quoted(const char* key, const QByteArray&, const QString& stored) override
    {
        // The cut comes before the two "@" are added, so a stored value has at most 257
        // characters.
        Settings().WriteString(DateiFormatWriteStoreSection, key, '@' + stored.left(MaxQuoted) + '@');
    }
    void Template(const QByteArray& prefix, int32_t position, const QString& name, int32_t id,
                  const QByteArray& value) override
    {
        // The position goes straight behind the prefix, so the second paragraph template is
        // written with the prefix "User2", whereas the Format part uses plain "User".
        Text(TemplateKeys::Key(prefix + Number(position), name, id), value);
    }
};

// Lives for a single Write call. The format and the sink are held by reference, the path as a
// copy.
class TFormatWriter {
public:
    TFormatWriter(TDateiFormat& F, TItemSink& sink, uint16_t Flg, const QString& containerPath)
        : F(F), Out(sink), Flg(Flg), FPath(containerPath)
    {
    }

    void Write()
    {
        Versions();
        PageGroup();
        DocumentPlace();
        Parts();
        Templates();
        Numbering();
        Behaviour();
        Associations();
        DocumentData();
        Unknown();
    }

private:
    // Compares with both bits rather than testing for one: flags of 1 or 2 alone give false, 3 and
    // 7 give true.
    bool P() const { return (Flg & PartsAndPage) == PartsAndPage; }
    bool D() const { return !Out.IsStore(); }
    bool HasLinks() const { return D() && (Flg & Links); }

    void Versions()
    {
        Out.Int("Version", int32_t(F.Version));
        Out.Int("SaveAsVersion", int32_t(F.SavedVersion()));
        Out.Int("MinVersion", int32_t(F.MinVersion()));
        // The path is that of the container being written, which need not be the path the format
        // itself knows. Only the Format part gets it encoded.
        if (Flg & OwnPath)
            Out.Quoted("FilePath", EncodeSettingValue(FPath), FPath);
    }

    void PageGroup()
    {
        if (!P())
            return;
        Out.Int("Rendering", F.Rendering);
        Out.Int("Mirror", F.Mirror);
        Out.Int("Header", F.Headline);
        Out.Int("PageTop", F.PageTop);
        Out.Int("PageBottom", F.PageBottom);
        Out.Int("Footer", F.Footline);
        Out.Text("Guidelines", F.Guidelines.ToString());
        Out.Text("PageFormat", F.PageFormat.ToStr());
        Out.Text("ApparatusCommands", F.AppComm.ToString());
        Out.Int("Compatibility", int32_t(F.Compatibility.F));
        // An empty index leaves no item at all, unlike the numbers around it, which are written
        // even when they are 0.
        if (!F.Index.isEmpty())
            Out.Text("Index", F.Index);
        Out.Text("NotesOrder", F.NotesOrder);
        Out.Int("NotesSpacing", F.Spacing);
        Out.Int("LastPageSpacing", F.LastPageSpacing);
        Out.Int("MaxNotesSpacing", F.MaxAddSpacing);
        Out.Int("SpaceBeforeText", F.Int0);
        Out.Int("SpaceTextNotes", F.Int1);
        Out.Int("SpaceNoteNote", F.Int2);
        // Both forms are worked out for either target, and the sink picks the one it needs.
        Out.Quoted("AdditionalPunctuation", Markup(F.InterpunktPlus), StoreMarkup(F.InterpunktPlus));
        Out.Quoted("NotPunctuation", Markup(F.InterpunktMinus), StoreMarkup(F.InterpunktMinus));
        Out.Int("UseOldCodes", F.UseOldCodes);
        Out.Int("QuotationMarks", F.QuotationMarks);
        Out.Int("LangPunctuation", F.PunctLang);
        Out.Int("MaxApparatusSpacing", F.maxApparatAbstand);
        Out.Int("PDFBookmarks", F.PDFBookmarks);
    }

    void DocumentPlace()
    {
        if (D())
            Out.Int("WordOffset", F.WordOffset);
        // The link items need the Links flag and a Format part as target; the store gets none of
        // them, whatever the flags say.
        if (HasLinks()) {
            Out.Int("DocCrossRefs", F.UpdateTextRef);
            if (!F.DocRefFiles.isEmpty())
                Out.Text("ReferencedDocs", TDateiFormat::FileListToString(F.DocRefFiles, FPath));
        }
    }

    QByteArray Para(TDCFile& part)
    {
        // The result starts with the number of the template the part is based on, so a BasedOn of
        // 5 gives "!5|" followed by the paragraph format. Templates() builds its values the same
        // way.
        QByteArray text;
        part.Ab.ToString(&F, nullptr, 0, text, true, false);
        return '!' + Number(part.BasedOn) + '|' + text;
    }

    static QByteArray Sect(const TDCFile& part)
    {
        QByteArray text;
        part.Abschnitt.ToString(nullptr, text);
        return text;
    }

    void Parts()
    {
        // These two are written under any flags, so even a text made with flags of 0 carries the
        // main text's formats.
        Out.Text("Text", Para(*F.TxtFile));
        Out.Text("TextSect", Sect(*F.TxtFile));
        if (P()) {
            Out.Text("TextWindow", F.TxtFile->SettingsToString());
            Out.Text("Header&Footer", Para(*F.HdlFile()));
            Out.Text("Header&FooterWnd", F.HdlFile()->SettingsToString());
        }
        // The count must agree with the items that follow it. Without the page group it is 0 and
        // the loop does not run; with it, two notes give nNotes=2 and then Notes1, NotSect1,
        // NotSet1 up to NotSet2.
        Out.Int("nNotes", P() ? F.nNot() : 0);
        for (int32_t n = 1; P() && n <= F.nNot(); ++n) {
            TNotFile& part = *F.NotFile(n);
            Out.Text("Notes" + Number(n), Para(part));
            Out.Text("NotSect" + Number(n), Sect(part));
            Out.Text("NotSet" + Number(n), part.SettingsToString());
        }
        Out.Int("nApparatus", P() ? F.nApp() : 0);
        for (int32_t n = 1; P() && n <= F.nApp(); ++n) {
            TAppFile& part = *F.AppFile(n);
            Out.Text("Apparatus" + Number(n), Para(part));
            Out.Text("AppSect" + Number(n), Sect(part));
            Out.Text("AppSet" + Number(n), part.SettingsToString());
        }
    }

    void Templates()
    {
        // Positions start at 1 and begin again for each kind of template. They follow the order of
        // the list, so in the store they change when a template is moved or removed.
        int32_t position = 0;
        for (TParaVorl& vorl : F.ParaVorl) {
            QByteArray text;
            vorl.A.ToString(&F, nullptr, 0, text, true, false);
            Out.Template("User", ++position, vorl.Name, vorl.ID, '!' + Number(vorl.BasedOn) + '|' + text);
        }
        position = 0;
        for (const TFontVorl& vorl : F.FontVorl) {
            QByteArray text;
            vorl.S.ToString(&F, nullptr, 0, text);
            Out.Template("FontUser", ++position, vorl.Name, vorl.ID, '!' + Number(vorl.BasedOn) + '|' + text);
        }
        position = 0;
        for (const TMargVorl& vorl : F.MargVorl) {
            QByteArray text;
            vorl.M.ToString(&F, nullptr, 0, text);
            Out.Template("MarginUser", ++position, vorl.Name, vorl.ID, '!' + Number(vorl.BasedOn) + '|' + text);
        }
        Out.Text("TemplateSpacing", TParaVorlAbst::ListToString(F.ParaVorlAbst));
    }

    void Numbering()
    {
        if (!P())
            return;
        Out.Text("LineNumbers", F.LineNumbers.ToString());
        Out.Quoted("MarginSep", LongMarkup(F.MrgTrennung), StoreMarkup(F.MrgTrennung));
        Out.Int("MarginCtrl", F.ShiftMargins);
        Out.Quoted("AfterChapter", LongMarkup(F.KapitelBeistrich), StoreMarkup(F.KapitelBeistrich));
        Out.Text("PageNr", F.PageNr.ToString(&F));
        Out.Text("Hyphenation", F.Silbentrennung.ToString());
        // Bookmarks and the stored hyphenation parts refer to one document's text, so they stay
        // out of the store.
        if (D()) {
            Out.Text("Bookmarks", F.Lesezeichen.ToString());
            Out.Text("HyphenateParts", F.PrevHyphStore);
        }
    }

    void Behaviour()
    {
        if (!P())
            return;
        Out.Int("NavigationMode", F.NavigationMode);
        Out.Int("SecuritySigla", F.SiglaSecurity);
        Out.Quoted("MssExc", Markup(F.SiglumMinus), StoreMarkup(F.SiglumMinus));
        // This value is already held as bytes and goes into the Format part without any markup;
        // only the store needs it as a QString.
        Out.Quoted("MssExcFont", F.SiglumMinusFont, QString::fromUtf8(F.SiglumMinusFont));
        Out.Int("MssPresentWant", F.SiglumWantPresent);
        Out.Int("NotesSigla", F.SiglaAcceptInNotes);
        Out.Int("HTMLChapter", F.HTMLWriteChapter);
        Out.Int("HTMLCite", F.HTMLChapterAndLine);
        Out.Int("CleanupFootnoteNumbers", F.CleanFootnotes);
        Out.Int("HierarchicalNoteLines", F.LineHierarchy);
        Out.Int("LineRangeMinDigits", F.minDigits);
        Out.Int("OpenCombFiles", F.OpenCombFiles);
        Out.Int("FloatingHeader", F.FloatingHeader);
        Out.Int("CombineFiles", F.FileCombination);
        Out.Int("SyncFiles", F.FileSync);
        Out.Int("SyncStrictness", F.FileSyncStrictness);
        Out.Int("FloatDirection", F.FloatDirection);
    }

    void Associations()
    {
        if (!P())
            return;
        // The table of keys governs what is written: an option bit without a row in it leaves no
        // trace in the output.
        for (const auto& [key, option] : TDateiFormat::AssocOptionKeys)
            Out.Int(key, F.HasAssocOption(option));
        Out.Int("NoIndividualFormats", F.RestrictedFormatting);
        Out.Int("AdjustToWindow", F.AdjustToWindow);
    }

    void DocumentData()
    {
        if (!P() || !D())
            return;
        Out.Int("SiglaExist", F.SiglaVorhanden);
        Out.Int("MaxDropCap", F.maxDropCapLines);
        Out.Text("SecondaryDocs", TDateiFormat::FileListToString(F.CombinationFiles, QString()));
        // Flags of 3 end here; flags of 7 go on to the bibliographies and the values asked of the
        // owner.
        if (!(Flg & Links))
            return;
        // The store form can stay empty, because the check at the top has already turned the store
        // away.
        if (!F.FBiblio.empty())
            Out.Quoted("Bibliography", Bibliographies(), QString());
        if (F.FBiblioPool)
            Out.Quoted("BiblioItems", EscapeFormatStr(F.FBiblioPool->ToString(), false), QString());
        DocumentValues();
    }

    QByteArray Bibliographies() const
    {
        QByteArray value;
        // Escaped twice: each bibliography on its own, so that a bar inside it is not taken for
        // the one put in front, and then the list as a whole. A reader has to undo the outer
        // escape, split at the bars and only then undo the inner one.
        for (const auto& biblio : F.FBiblio)
            value += '|' + EscapeFormatStr(biblio->ToString(), true);
        return EscapeFormatStr(value, false);
    }

    void DocumentValues()
    {
        // A format without an owner has none of these values and is written without them.
        if (F.D == nullptr)
            return;
        // A negative result means there is nothing to write, while 0 is a value and is written.
        if (const int32_t changed = F.D->GetTextChanged(); changed >= 0)
            Out.Int("TextChanged", changed);
        const std::vector<int32_t> pages = F.D->GetConsolidated();
        // The master's path is written only along with pages. Pages 3, 7 and 9 become "3|7|9",
        // with no bar in front.
        if (!pages.empty()) {
            const QString master = F.D->GetConsolidateMaster();
            Out.Quoted("Master", EncodeSettingValue(master), master);
            QByteArray text;
            for (const int32_t n : pages)
                text += (text.isEmpty() ? "" : "|") + Number(n);
            Out.Text("Consolidated", text);
        }
        if (F.D->GetIsAutoBackup())
            Out.Int("IsAutoSaved", 1);
    }

    void Unknown()
    {
        // Keys and values alternate, separated by backslashes. From a\1\b\2\c come a=1 and b=2;
        // the c has no partner and is dropped. An empty text splits into one empty piece and so
        // writes nothing.
        const QList<QByteArray> parts = F.UnknownFormats.split('\\');
        for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
            Out.Text(parts[i], parts[i + 1]);
    }

    TDateiFormat& F;
    TItemSink& Out;
    uint16_t Flg;
    QString FPath;
};

}  // namespace

// A version of 0 or above the current one is written as the current
// version; a document saved for an older version says so.
void TDateiFormat::AdjustWrittenVersion()
{
    // This changes the format itself, not just the output. If CurrentVersion were 50, a saved
    // version of 40 would give 40; with no saved version, 60 would become 50 and 45 would stay.
    if (SavedVersion() != 0 && SavedVersion() < CurrentVersion)
        Version = SavedVersion();
    else if (Version == 0 || Version > CurrentVersion)
        Version = CurrentVersion;
}

QString TDateiFormat::ContainerPath() const
{
    // The owner's path takes precedence; PathName serves only a format without an owner.
    return D != nullptr ? D->DocumentPath() : PathName;
}

void TDateiFormat::WriteTo(TFormatAsString* T, uint16_t Flg, const QString&)
{
    // The description is not used here. Only WriteToMainFile writes it, as a part of its own.
    WriteItems(T, Flg, ContainerPath());
}

void TDateiFormat::WriteItems(TFormatAsString* T, uint16_t Flg, const QString& containerPath)
{
    // Has to come before the writer runs, since Version is the first item it reads.
    AdjustWrittenVersion();
    if (T != nullptr) {
        TStringSink sink(*T);
        TFormatWriter(*this, sink, Flg, containerPath).Write();
        return;
    }
    // Erasing first removes the keys of templates that have since been deleted or moved; writing
    // alone would only replace keys that occur again.
    Settings().EraseSection(DateiFormatWriteStoreSection);
    TStoreSink sink;
    TFormatWriter(*this, sink, Flg, containerPath).Write();
}

// All flags are set, 3 + 4 + 8 = 15, so a change of path alters the result too.
// AdjustWrittenVersion is not called, which leaves Version untouched by a mere comparison. The
// zero bytes keep the item text, the version and the fonts apart.
QByteArray TDateiFormat::ComparableState()
{
    TFormatAsString T;
    TStringSink sink(T);
    TFormatWriter(*this, sink, PartsAndPage | Links | OwnPath, ContainerPath()).Write();
    return T.S + '\0' + QByteArray::number(Version) + '\0' + Fonts().toUtf8();
}

QByteArray TDateiFormat::AsString(uint16_t Flg, const QString& Beschreibung)
{
    TFormatAsString T;
    // The target is never null here, so this cannot touch the store, but it may adjust Version
    // like any other write.
    WriteTo(&T, Flg, Beschreibung);
    return T.S;
}

void TDateiFormat::WriteToMainFile(TQRXMainFile& F, uint16_t Flg, const QString& Beschreibung)
{
    // A virtual file gets the FilePath item even if the caller did not ask for it.
    if (F.IsVirtual())
        Flg |= OwnPath;
    TFormatAsString T;
    // Uses the path of the file being written instead of ContainerPath(), so FilePath and the
    // referenced documents are worked out for that file.
    WriteItems(&T, Flg, F.PathName());
    F.WritePart("Format", T.S);
    F.WritePart("Description", EscapeFormatStr(Beschreibung.toUtf8(), false));
}
