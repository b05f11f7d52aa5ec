/*
 * Creates, numbers, resizes and deletes the part stores of a document format, and answers
 * questions about print order, savable versions and rendering. Construction makes the main text,
 * the header/footer and one part each of notes and apparatus; later changes of number run through
 * ResizeParts, which redirects references before it removes anything. Parts and templates name a
 * part by a negative identifier, the base of its kind minus its number, so a removal has to visit
 * all of them. The print order is a string of tags that is scanned afresh for each question.
 */
#include "document/format/TDateiFormat.h"

#include "core/tables/VersionText.h"
#include "document/format/TBiblioBasic.h"
#include "document/format/TDateiFormatOwner.h"
#include "document/format/templates/TFontTable.h"
#include "document/text/markup/PartMarkup.h"
#include "document/text/entries/TAppFile.h"
#include "document/text/maintext/THdlFile.h"
#include "document/text/entries/TNotFile.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/Errors.h"
#include "platform/TUserInteraction.h"
#include "platform/UniscribeLevel.h"
#include "resources/StringTable.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int32_t NotesBase = -1024;
constexpr int32_t ApparatusBase = -2048;
constexpr uint32_t NotesOrderVersion = 80500;  // from it new parts are listed for printing
constexpr uint32_t SavableVersions[] = {TDateiFormat::CurrentVersion, TDateiFormat::OldestSavableVersion};
constexpr uint8_t EndNotesMask = 28;             // PrintAs bits 2, 3 and 4

// The upper bound that both version setters enforce; the order of SavableVersions does not matter.
uint32_t HighestSavableVersion()
{
    uint32_t highest = 0;
    for (const uint32_t v : SavableVersions)
        highest = std::max(highest, v);
    return highest;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number after a part letter: an optional minus and digits; 0 when
// there are none. pos moves behind it.
int32_t TagNumber(const QByteArray& text, qsizetype& pos)
{
    bool negative = false;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    int64_t n = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // Calculated in 64 bits and capped at each digit, so a long run of digits ends at
        // INT32_MAX instead of overflowing, and the negated value still fits.
        n = std::min<int64_t>(n * 10 + (text[pos] - '0'), INT32_MAX);
        ++pos;
    }
    return int32_t(negative ? -n : n);
}

// The part number of a part identifier of the kind (-1024 notes, -2048
// apparatus); 0 when id is no identifier of that kind.
int32_t PartNumberOf(int32_t id, int32_t kindBase)
{
    // INT32_MIN has no positive counterpart in 32 bits, so it is refused before the negation.
    if (id >= 0 || id == INT32_MIN)
        return 0;
    // For -1027 and the notes base, 1027 has the bit 1024 set and leaves 3; with the apparatus
    // base the bit 2048 is missing and the answer is 0. This works because part numbers stay far
    // below 1024.
    const int32_t bit = -kindBase;
    return (-id & bit) != 0 ? (-id & ~bit) : 0;
}

// NewPart makes a part of the kind asked for.
template <class TPart>
std::unique_ptr<TPart> Downcast(std::unique_ptr<TDCFile> part)
{
    // The cast is unchecked: TPart must match the kind letter given to NewPart. Ownership passes
    // on without a gap.
    return std::unique_ptr<TPart>(static_cast<TPart*>(part.release()));
}

}  // namespace

TDateiFormat::TDateiFormat(TDateiFormatOwner* ADatei, bool AWithFiles)
    : D(ADatei), WithFiles(AWithFiles), FFontTable(std::make_unique<TFontTable>())
{
    InterpunktPlus = QStringLiteral("|");
    InterpunktMinus = QString::fromUtf16(u"^-\u0374\u0375\u0384\u1FBD\u1FBF\u200C");
    try {
        CreateParts();
    } catch (...) {
        FreeAllParts();  // no destructor runs: the stores made so far go here
        throw;
    }
}

TDateiFormat::~TDateiFormat()
{
    FreeAllParts();
}

void TDateiFormat::FreeAllParts()
{
    FreeParts(ANot, 0);
    FreeParts(AApp, 0);
    // The main text holds a plain pointer to the header/footer, so it is cleared before that part
    // goes. TxtFile is still null when construction failed at the first part.
    if (TxtFile)
        TxtFile->HdlFile = nullptr;
    FreePart(std::move(FHdlFile));
    FreePart(std::move(TxtFile));
}

// Parts ----------------------------------------------------------------------

std::unique_ptr<TDCFile> TDateiFormat::NewPart(char kind, int32_t nr)
{
    std::unique_ptr<TDCFile> part;
    switch (kind) {
    // Every letter other than T, H and N makes an apparatus part. Only the file-backed variants
    // get the initial text below.
    case 'T': part = WithFiles ? TTxtFile::CreatePhysical(D) : TTxtFile::CreateVirtual(D); break;
    case 'H': part = WithFiles ? THdlFile::CreatePhysical(D) : THdlFile::CreateVirtual(D); break;
    case 'N': part = WithFiles ? TNotFile::CreatePhysical(D, QString(), false, nr) : TNotFile::CreateVirtual(D, nr); break;
    default: part = WithFiles ? TAppFile::CreatePhysical(D, QString(), false, nr) : TAppFile::CreateVirtual(D, nr); break;
    }
    if (WithFiles) {
        // The 1 taken off is the closing zero of the literal, which must not get into the store.
        const int32_t result = part->Append(PartMarkup::EmptyPart, int32_t(sizeof PartMarkup::EmptyPart) - 1);
        // A negative result carries the error code; the part is freed first, since the throw would
        // otherwise leave its store behind.
        if (result < 0) {
            FreePart(std::move(part));
            throw EFileError("cannot write a part store", -result);
        }
    }
    return part;
}

void TDateiFormat::CreateParts()
{
    TxtFile = Downcast<TTxtFile>(NewPart('T', 0));
    FHdlFile = Downcast<THdlFile>(NewPart('H', 0));
    // The two parts know each other by plain pointers, while this object owns both.
    TxtFile->HdlFile = FHdlFile.get();
    FHdlFile->SetTxtFile(TxtFile.get());
    ANot.push_back(Downcast<TNotFile>(NewPart('N', 1)));
    AApp.push_back(Downcast<TAppFile>(NewPart('A', 1)));
    // Has to come after the apparatus part is added, or the notes would be told 0.
    TellNotesTheApparatusCount();
}

void TDateiFormat::TellNotesTheApparatusCount()
{
    // Each notes part keeps its own copy of the number, so this must follow every change to either
    // list.
    for (auto& part : ANot)
        part->SetApparatusCount(nApp());
}

void TDateiFormat::FreePart(std::unique_ptr<TDCFile> part)
{
    // The object itself is destroyed on return in every case; Delete is called only for a part
    // that is not virtual and has a path. Null is accepted, which cleaning up after a failed
    // construction relies on.
    if (part && !part->Virt() && !part->PathName().isEmpty())
        part->Delete();
}

template <class TPart>
void TDateiFormat::FreeParts(std::vector<std::unique_ptr<TPart>>& parts, size_t from)
{
    for (size_t i = from; i < parts.size(); ++i)
        FreePart(std::move(parts[i]));
    // The entries from there on are already null after the move. Without the minimum, a start
    // beyond the end would add null entries.
    parts.resize(std::min(from, parts.size()));
}

TDCFile* TDateiFormat::DCFile(int32_t i) const
{
    // With two apparatus parts and one notes part, 0 is the main text, 1 the header/footer, 2 and
    // 3 the apparatus and 4 the notes.
    if (i == 0)
        return TxtFile.get();
    if (i == 1)
        return FHdlFile.get();
    if (i >= 2 && i < nApp() + 2)
        return AApp[size_t(i - 2)].get();
    if (i >= nApp() + 2 && i < DCFileCount())
        return ANot[size_t(i - nApp() - 2)].get();
    return nullptr;
}

TAppNotFile* TDateiFormat::ANotApp(int32_t i) const
{
    // Here the notes come first: with one notes part and two apparatus parts, 1 is the notes and 2
    // and 3 the apparatus. An index for DCFile must not be used here.
    if (i >= 1 && i <= nNot())
        return ANot[size_t(i - 1)].get();
    if (i > nNot() && i <= nNotApp())
        return AApp[size_t(i - nNot() - 1)].get();
    return nullptr;
}

TAppFile* TDateiFormat::AppFile(int32_t i) const
{
    return i >= 1 && i <= nApp() ? AApp[size_t(i - 1)].get() : nullptr;
}

TNotFile* TDateiFormat::NotFile(int32_t i) const
{
    return i >= 1 && i <= nNot() ? ANot[size_t(i - 1)].get() : nullptr;
}

// Changing the number of parts -----------------------------------------------

void TDateiFormat::SetNNot(uint16_t N, bool FileAction)
{
    if (N < 1 || N > MaxParts)
        return;
    ResizeParts(ANot, 'N', NotesBase, N, FileAction);
    TellNotesTheApparatusCount();
}

void TDateiFormat::SetNApp(uint16_t N, bool FileAction)
{
    if (N < 1 || N > MaxParts)
        return;
    ResizeParts(AApp, 'A', ApparatusBase, N, FileAction);
    TellNotesTheApparatusCount();
}

// References to a removed part lead to what the removed part was based on.
void TDateiFormat::RedirectRemovedPart(TAppNotFile& removed, int32_t kindBase, int32_t N)
{
    // The base may be about to go as well. When four notes parts shrink to two and part 3 is based
    // on part 4, its base becomes 0, and so do the references to part 3.
    if (PartNumberOf(removed.BasedOn, kindBase) > N)
        removed.BasedOn = 0;
    const int32_t id = kindBase - removed.Nr;
    const int32_t target = removed.BasedOn;
    auto redirect = [&](int32_t& basedOn) {
        if (basedOn == id)
            basedOn = target;
    };
    redirect(TxtFile->BasedOn);
    redirect(FHdlFile->BasedOn);
    // Parts still waiting for removal are in these lists too, so a later one based on this part is
    // redirected before its own turn.
    for (auto& part : ANot)
        redirect(part->BasedOn);
    for (auto& part : AApp)
        redirect(part->BasedOn);
    for (TParaVorl& vorl : ParaVorl)
        redirect(vorl.BasedOn);
}

void TDateiFormat::AddedPartFrom(TAppNotFile& added, TAppNotFile* previous)
{
    // Copies the settings wholesale; the lines after it take back what belongs to a single part,
    // such as its name, scroll position and open window.
    if (previous != nullptr)
        added.AssignFrom(*previous);
    added.Bezeichnung.clear();
    added.rectWnd.Left = INT32_MIN;
    added.HScroll = 0;
    added.WndOpen = false;
    if (auto* app = dynamic_cast<TAppFile*>(&added)) {
        app->SetCriticus(0);
        app->SetMssListe(0);
    } else if (auto* notes = dynamic_cast<TNotFile*>(&added)) {
        notes->Purpose = 0;
    }
    // While a format text is being read, its own print order decides, so nothing is added then.
    // Otherwise a tag is appended only for versions above 80500, and only when the part is not
    // listed yet and PrintAs is not 1.
    if (!FReadingItems && Version > NotesOrderVersion && added.PrintAs != 1 && !AppNotIsPrinted(added))
        NotesOrder += added.IDStr().toLatin1();
}

// Removed parts are closed and their references redirected; added ones
// copy the settings of the part before them.
template <class TPart>
void TDateiFormat::ResizeParts(std::vector<std::unique_ptr<TPart>>& parts, char kind, int32_t kindBase, int32_t N,
                               bool FileAction)
{
    const auto C = int32_t(parts.size());
    for (int32_t i = N + 1; i <= C; ++i) {
        // The window is closed while its part still exists; a free-standing format has no document
        // to ask.
        if (FileAction && D != nullptr)
            D->ClosePartWindow(*parts[size_t(i - 1)]);
        // Runs for all parts to be removed before the first is destroyed, since it reads and
        // writes their fields.
        RedirectRemovedPart(*parts[size_t(i - 1)], kindBase, N);
    }
    if (N < C) {
        if (FileAction)
            FreeParts(parts, size_t(N));
        else
            parts.resize(size_t(N));
    }
    for (int32_t i = C + 1; i <= N; ++i) {
        parts.push_back(Downcast<TPart>(NewPart(kind, i)));
        // Numbers count from 1, so i - 2 is the index of the part before. Growing from 1 to 3,
        // part 2 copies part 1, and part 3 then copies part 2. There is always a part before, as
        // the number never falls below 1.
        AddedPartFrom(*parts.back(), parts[size_t(i - 2)].get());
    }
}

TAppNotFile* TDateiFormat::AppNotFromNr(char Typ, int32_t Nr, bool Force)
{
    if (Nr < 1 || (Typ != 'A' && Typ != 'N'))
        return nullptr;
    if (Typ == 'A') {
        // A number above MaxParts raises nothing, even with Force, and the lookup then gives
        // nullptr.
        if (Force && Nr > nApp() && Nr <= MaxParts)
            SetNApp(uint16_t(Nr));
        return AppFile(Nr);
    }
    if (Force && Nr > nNot() && Nr <= MaxParts)
        SetNNot(uint16_t(Nr));
    return NotFile(Nr);
}

TAppNotFile* TDateiFormat::AppNotFromNr(const QString& S, bool Force)
{
    if (S.isEmpty())
        return nullptr;
    // A first character outside ASCII becomes zero, which the other overload refuses as a kind.
    char typ = S[0].unicode() < 128 ? char(S[0].unicode()) : '\0';
    if (typ >= 'a' && typ <= 'z')
        typ = char(typ - 'a' + 'A');
    bool ok = false;
    const int32_t nr = S.mid(1).toInt(&ok);
    // The whole rest must be a number: "N2" works, while "N2x" turns into -1 and is refused.
    return AppNotFromNr(typ, ok ? nr : -1, Force);
}

// Print order ----------------------------------------------------------------

bool TDateiFormat::Anmerkung(uint16_t ONr, TAppNotFile*& AN, int32_t PrintAs) const
{
    AN = nullptr;
    int32_t count = 0;
    qsizetype pos = 0;
    while (pos < NotesOrder.size()) {
        const char letter = NotesOrder[pos++];
        if (letter != 'A' && letter != 'N')
            continue;
        const int32_t nr = TagNumber(NotesOrder, pos);
        TAppNotFile* part = letter == 'A' ? static_cast<TAppNotFile*>(AppFile(nr)) : NotFile(nr);
        // Tags of parts that do not exist or do not match the filter are not counted. In "N1A1N2"
        // with A1 filtered out, N2 is the second part.
        if (part == nullptr || (PrintAs >= 0 && (part->PrintAs & PrintAs) == 0))
            continue;
        AN = part;
        if (++count == ONr)
            return true;
    }
    // AN may still hold the last matching part at this point; only the answer tells that too few
    // were found. The overload below turns that into nullptr.
    return false;
}

TAppNotFile* TDateiFormat::Anmerkung(uint16_t ONr, int32_t PrintAs) const
{
    TAppNotFile* AN = nullptr;
    return Anmerkung(ONr, AN, PrintAs) ? AN : nullptr;
}

int32_t TDateiFormat::NAnmerkung(int32_t PrintAs) const
{
    TAppNotFile* AN = nullptr;
    int32_t n = 0;
    // Asks for one more part until none is left. The bound keeps n + 1 within the 16 bits of the
    // argument.
    while (n < UINT16_MAX && Anmerkung(uint16_t(n + 1), AN, PrintAs))
        ++n;
    return n;
}

bool TDateiFormat::AppNotIsPrinted(const TAppNotFile& AN) const
{
    const QByteArray tag = AN.IDStr().toLatin1();
    const qsizetype at = NotesOrder.indexOf(tag);
    if (at < 0)
        return false;
    const qsizetype after = at + tag.size();
    return after >= NotesOrder.size() || !IsDigit(NotesOrder[after]);
}

bool TDateiFormat::HasEndNotes() const
{
    for (int32_t i = 1; i <= nNotApp(); ++i)
        if (ANotApp(i)->PrintAs & EndNotesMask)
            return true;
    return false;
}

TAppFile* TDateiFormat::DefaultCriticalApp() const
{
    for (const auto& part : AApp)
        if (part->GetCriticus() != 0)
            return part.get();
    // No part is marked, so the first one serves; it exists as long as the format does.
    return AppFile(1);
}

TAppFile* TDateiFormat::DefaultWitnessApp() const
{
    for (const auto& part : AApp)
        if (part->GetMssListe() != 0)
            return part.get();
    return AppFile(1);
}

// Versions and rendering -----------------------------------------------------

void TDateiFormat::SetSavedVersion(uint32_t value)
{
    if (value <= HighestSavableVersion())
        FSavedVersion = value;
}

void TDateiFormat::SetMinVersion(uint32_t value)
{
    if (value <= HighestSavableVersion())
        FMinVersion = value;
}

bool TDateiFormat::RequestVersion(uint32_t V)
{
    // A document already saved in this version or a higher one needs no question.
    if (SavedVersion() >= V)
        return true;
    // Any answer but Yes leaves both versions as they were.
    if (ResFmtMessageBox(485, 484, {VersionToStr(int32_t(V))}, MsgBox::YesNo | MsgBox::IconWarning) !=
        MsgBox::IdYes)
        return false;
    SetMinVersion(V);
    SetSavedVersion(V);
    return true;
}

QByteArray TDateiFormat::SaveVersion(const QByteArray& Frm)
{
    // The item brings its own leading backslash, so the frame shows two of them after "Format".
    // With "x=1" for Frm, another backslash and "x=1" follow the version before the closing mark.
    QByteArray items = "\\Version=" + QByteArray::number(CurrentVersion);
    if (!Frm.isEmpty())
        items += '\\' + Frm;
    return "{Format\\" + items + "\\Format}\r\n";
}

uint8_t TDateiFormat::SystemRendering()
{
    return uint8_t(UniscribeLevel::Get());
}

// Only a level below what the document asks for (as far as shaping goes)
// is worth a warning.
void TDateiFormat::RenderingMessage() const
{
    // LocalRendering is never above Rendering, so it falls short only when the system offers less.
    // The minimum keeps a document that asks for more than Full from warning on a system that
    // reaches Full.
    if (LocalRendering() >= std::min<int32_t>(Rendering, UniscribeLevel::Full))
        return;
    ResMessageBox(LocalRendering() == 1 ? 337 : 228, 227, MsgBox::Ok | MsgBox::IconWarning);
}

void TDateiFormat::SetAssocOption(TEnumAssocOptions o, bool on)
{
    // The value of the option is the place of its bit: aoLines is 3 and so uses the mask 8. The
    // operators work in a wider type, hence the cast back to 16 bits.
    if (on)
        AssocOptions = TAssocOptions(AssocOptions | (1u << o));
    else
        AssocOptions = TAssocOptions(AssocOptions & ~(1u << o));
}
