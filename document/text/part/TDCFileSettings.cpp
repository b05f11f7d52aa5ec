/*
 * Writes the settings of a part as one byte string, reads them back, and copies or merges them
 * between parts. SettingsToString and ParamToSettings are the two halves of one format: the writer
 * joins the items, while the reader is given a single item, beginning at its key, and changes at
 * most one setting per call. A new setting needs its key in both halves, and a line in
 * ModifySettings and TransferSettingsChanges unless it is to stay with its own part.
 */
#include "core/format/FontText.h"
#include "core/format/FormatAlgebra.h"
#include "core/format/FormatFields.h"
#include "core/GeneralProcs.h"
#include "core/numbers/NumberParsing.h"
#include "core/formatpart/StringArgument.h"
#include "core/TDateiFormatBasic.h"
#include "document/text/part/PartSettings.h"
#include "document/text/part/TDCFile.h"

#include <array>
#include <utility>

// The settings of a part that are not text, as "|" + key + value items.
// Values are read leniently: a malformed number is its leading digits, 0
// when there are none; keys nobody knows are skipped.

namespace {

constexpr uint32_t ModeTwoVersion = 20200;       // before it mode 1 meant today's 2
constexpr uint32_t ModeShiftVersion = 50500;     // before it the modes above 3 were one lower

// Texts are read by the version of the text itself, not of the format being
// read: a format of an old file also reads the current defaults of a part,
// whose texts taken as old ones would be damaged.
QString StringArgument(uint32_t Vers, QByteArrayView value)
{
    return GetStringArgument(Vers, value);
}

int32_t Number(QByteArrayView value)
{
    // A view need not end with a NUL, and the parser gets a bare pointer: without the copy it
    // could read on into whatever follows the value.
    const QByteArray text = value.toByteArray();  // NUL-terminated
    return PAnsiCharToInt(text.constData());
}

// Keeps the low eight bits of the number, so 300 is read as 44.
uint8_t Byte(QByteArrayView value)
{
    return uint8_t(Number(value));
}

bool Bool(QByteArrayView value)
{
    return ParamToBool(value.toByteArray());
}

QByteArray ParamBool(const QByteArray& key, bool b)
{
    return ParamByte(key, b ? 1 : 0);
}

// Both tests can hold for an old version, but never for the same mode: with version 20000, 1
// becomes 2 and stays there, and 4 becomes 5. With version 50000 only the second holds, so 1 stays
// 1 and 4 becomes 5.
uint8_t UpgradedChapterAndLine(uint8_t mode, uint32_t Vers)
{
    if (Vers < ModeTwoVersion && mode == 1)
        mode = 2;
    if (Vers < ModeShiftVersion && mode > 3)
        ++mode;
    return mode;
}

}  // namespace

QByteArray TDCFile::SettingsToString()
{
    TDateiFormatBasic* format = GetDateiFormat();
    // The keys must match the cases in ParamToSettings, which skips an unmatched key without a
    // message, so a key renamed on one side alone loses its setting.
    return ParamByte("N", ChapterAndLine) + ParamText("SS", Sequens) + ParamText("ST", BisZeichen) +
           ParamText("SC", NachQuerverweis) + ParamText("SRP", CrossRefStrPage) +
           ParamText("SRL", CrossRefStrLine) + ParamByte("2", NumberNextLine) +
           ParamSchrift("FI", FIndices, format, nullptr, 0) + ParamByte("FN", IndicesNrTyp) +
           ParamByte("_", SpaceZwischenSigla) + ParamInt("LL", Linie.L) + ParamInt("LR", Linie.R) +
           ParamInt("LD", Linie.Abst) + ParamInt("LW", Linie.Breite) + ParamInt("WL", rectWnd.Left) +
           ParamInt("WT", rectWnd.Top) + ParamInt("WR", rectWnd.Right) + ParamInt("WB", rectWnd.Bottom) +
           ParamBool("WO", WndOpen) + ParamInt("WH", HScroll) + ParamBool("WP", ShowAbsatzmarken) +
           ParamInt("WZ", WndZoom) + ParamByte("WM", AnsichtModus) + ParamBool("W#", ReadOnly);
}

// A setting without an item keeps the value it had, so defaults must be in place before the first
// call. The value starts right after the key bytes matched: "LW12" matches L, then W, and sets
// Linie.Breite to 12.
void TDCFile::ParamToSettings(TDateiFormatBasic* Frm, uint32_t Vers, QByteArrayView P)
{
    switch (SettingKeyAt(P, 0)) {
    // The member holds today's mode from here on and is written back unconverted. Vers must
    // therefore be the version that wrote the string: a mode 4 saved today but read as version
    // 50000 would become 5.
    case 'N': ChapterAndLine = UpgradedChapterAndLine(Byte(P.sliced(1)), Vers); break;
    case '2': NumberNextLine = Byte(P.sliced(1)); break;
    case '_': SpaceZwischenSigla = Byte(P.sliced(1)); break;
    case 'S':
        switch (SettingKeyAt(P, 1)) {
        case 'S': Sequens = StringArgument(Vers, P.sliced(2)); break;
        case 'T': BisZeichen = StringArgument(Vers, P.sliced(2)); break;
        case 'C': NachQuerverweis = StringArgument(Vers, P.sliced(2)); break;
        case 'R':
            if (SettingKeyAt(P, 2) == 'P')
                CrossRefStrPage = StringArgument(Vers, P.sliced(3));
            else if (SettingKeyAt(P, 2) == 'L')
                CrossRefStrLine = StringArgument(Vers, P.sliced(3));
            break;
        default: break;
        }
        break;
    case 'F':
        if (SettingKeyAt(P, 1) == 'I')
            Str2Schrift(Vers, P.sliced(2), Frm, FIndices);
        else if (SettingKeyAt(P, 1) == 'N')
            IndicesNrTyp = Byte(P.sliced(2));
        break;
    case 'L':
        switch (SettingKeyAt(P, 1)) {
        case 'L': Linie.L = Number(P.sliced(2)); break;
        case 'R': Linie.R = Number(P.sliced(2)); break;
        case 'D': Linie.Abst = Number(P.sliced(2)); break;
        case 'W': Linie.Breite = Number(P.sliced(2)); break;
        default: break;
        }
        break;
    case 'W':
        switch (SettingKeyAt(P, 1)) {
        case 'L': rectWnd.Left = Number(P.sliced(2)); break;
        case 'T': rectWnd.Top = Number(P.sliced(2)); break;
        case 'R': rectWnd.Right = Number(P.sliced(2)); break;
        case 'B': rectWnd.Bottom = Number(P.sliced(2)); break;
        case 'O': WndOpen = Bool(P.sliced(2)); break;
        case 'H': HScroll = Number(P.sliced(2)); break;
        case 'P': ShowAbsatzmarken = Bool(P.sliced(2)); break;
        case 'Z': WndZoom = Number(P.sliced(2)); break;
        case 'M': AnsichtModus = Byte(P.sliced(2)); break;
        case '#': ReadOnly = Bool(P.sliced(2)); break;
        default: break;
        }
        break;
    default: break;
    }
}

// The window's position, scroll, zoom and view mode, the paragraph marks and ReadOnly keep the
// values of this part, and Ab is not copied either.
void TDCFile::ModifySettings(TDCFile& AF)
{
    FootnoteStyle = AF.FootnoteStyle;
    FIndices = AF.FIndices;
    IndicesNrTyp = AF.IndicesNrTyp;
    ChapterAndLine = AF.ChapterAndLine;
    NumberNextLine = AF.NumberNextLine;
    Sequens = AF.Sequens;
    BisZeichen = AF.BisZeichen;
    NachQuerverweis = AF.NachQuerverweis;
    CrossRefStrPage = AF.CrossRefStrPage;
    CrossRefStrLine = AF.CrossRefStrLine;
    SpaceZwischenSigla = AF.SpaceZwischenSigla;
    Linie = AF.Linie;
}

// The window's geometry and view belong to this part alone and are not merged.
void TDCFile::TransferSettingsChanges(TDCFile& OAF, TDCFile& NAF, bool /*ForceAll*/)
{
    FormatAlgebra::TakeChange(ChapterAndLine, OAF.ChapterAndLine, NAF.ChapterAndLine);
    FormatAlgebra::TakeChange(Sequens, OAF.Sequens, NAF.Sequens);
    FormatAlgebra::TakeChange(BisZeichen, OAF.BisZeichen, NAF.BisZeichen);
    FormatAlgebra::TakeChange(NachQuerverweis, OAF.NachQuerverweis, NAF.NachQuerverweis);
    FormatAlgebra::TakeChange(CrossRefStrPage, OAF.CrossRefStrPage, NAF.CrossRefStrPage);
    FormatAlgebra::TakeChange(CrossRefStrLine, OAF.CrossRefStrLine, NAF.CrossRefStrLine);
    FormatAlgebra::TakeChange(NumberNextLine, OAF.NumberNextLine, NAF.NumberNextLine);
    FIndices.TransferChanges(OAF.FIndices, NAF.FIndices, OAF.FIndices);
    FormatAlgebra::TakeChange(IndicesNrTyp, OAF.IndicesNrTyp, NAF.IndicesNrTyp);
    FormatAlgebra::TakeChange(SpaceZwischenSigla, OAF.SpaceZwischenSigla, NAF.SpaceZwischenSigla);
    Linie.TransferChanges(OAF.Linie, NAF.Linie);
}

// Merges Ab as well, which TransferSettingsChanges leaves alone when it is called by itself.
void TDCFile::TransferChanges(TDCFile& OAF, TDCFile& NAF, bool ForceAll)
{
    Ab.TransferChanges(OAF.Ab, NAF.Ab, OAF.Ab);
    TransferSettingsChanges(OAF, NAF, ForceAll);
}
