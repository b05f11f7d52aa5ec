// The Index dialog's settings string: writing the controls and records,
// and reading them back.
#include "dialogs/index/TIndexDlg.h"

#include "core/GeneralProcs.h"
#include "core/format/FormatFields.h"
#include "core/markup/EditEscapedText.h"
#include "core/markup/MarkupConversion.h"
#include "dialogs/inputs/TZKSpinEdit.h"
#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "editor/TQRXUnicodeEdit.h"
#include "reference/TFrameSorting.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Turns the dialog's controls and part records into one string of entries, each a short key with
// its value closed by "|", and back again. SaveToString joins layout, checked templates, sorting,
// one entry per document and formatting. LoadFromString cuts the string at each "|" and lets
// ReadEntry choose the control or record by key. While document entries are read, FReadDoc counts
// them and FAppSet and FNotSet note which parts had a record, so that EndDocumentEntry and
// SpreadDocumentSettings can fill the gaps from the record or document before.
constexpr char EditBar = '\x1c';
constexpr int32_t StandardTemplateId = -2;

// The flag brings its own closing "|", so callers must not count on adding one.
QByteArray SettingFlag(bool on)
{
    return on ? QByteArrayLiteral("+|") : QByteArrayLiteral("-|");
}

QByteArray Num(int32_t n)
{
    return QByteArray::number(n);
}

// An edit's text in escaped notation as 8-bit marked-up text; "|" would end
// the entry, so it travels as byte 1C.
QByteArray EditSetting(const QLineEdit* edit)
{
    QByteArray t = StrToMarkup(GetEditEscapedText(const_cast<QLineEdit*>(edit), false, false), false);
    t.replace('|', EditBar);
    return t;
}

// Undoes EditSetting in reverse order: the bar comes back first, then the markup becomes text
// again.
void SetEditSetting(QLineEdit* edit, const QByteArray& value)
{
    QByteArray t = value;
    t.replace(EditBar, '|');
    SetEditEscapedText(edit, MarkupToStr(t, false));
}

// The whole trimmed value must be a number: " 12 " gives 12, while "12x", an empty value or one
// too large for an int gives the fallback.
int32_t SettingInt(const QByteArray& value, int32_t fallback)
{
    bool ok = false;
    const int32_t n = value.trimmed().toInt(&ok);
    return ok ? n : fallback;
}

// An id without a button leaves the group's selection as it is.
void CheckButton(QButtonGroup* group, int id)
{
    if (QAbstractButton* button = group->button(id))
        button->setChecked(true);
}

// The value of the entry that starts at "at": up to the next "|".
QByteArray IndexEntryAt(const QByteArray& s, qsizetype at, qsizetype& end)
{
    // An entry without a closing "|" runs to the end of the string. In "LB1|LL0" the call at 0
    // gives "LB1" with end 3; the caller goes on at 4 and gets "LL0" with end 7, and 8 then ends
    // its loop.
    end = s.indexOf('|', at);
    if (end < 0)
        end = s.size();
    return s.mid(at, end - at);
}

// Copies a record's settings to another part. HasNotes belongs to the target part and is kept; AN
// and ActPos are reset rather than taken over from the source.
void CopyTeilSettings(TIndexTeil& to, const TIndexTeil& from)
{
    const uint8_t hasNotes = to.HasNotes;
    to = from;
    to.HasNotes = hasNotes;
    to.AN = nullptr;
    to.ActPos = 0;
}

}  // namespace

QByteArray TIndexDlg::LayoutPart(bool Extern) const
{
    int32_t skipTabs = -1;
    if (!SESkipTabs->Value(skipTabs))
        skipTabs = -1;
    // Each key here needs its counterpart in ReadEntry. Free text must not bring a bare "|" into
    // the string, so it goes through EditSetting, EncodeSettingValue or StrField. The flag after
    // "L1" is followed by a second "|"; the empty entry this makes is skipped on reading.
    return "LB" + Num(RGPagesChapters->checkedId() == 1 ? 1 : 0) + "|" + "LL" + Num(std::max(RGLines->checkedId(), 0))
        + "|" + "LR" + SettingFlag(BRepeat->isChecked()) + "LI" + EditSetting(EIndent) + "|" + "LF"
        + EditSetting(EAfterLemma) + "|" + "LS" + EditSetting(ESeparator) + "|" + "LA" + EditSetting(EToApparatus)
        + "|" + "L-" + SettingFlag(BBuildRanges->isChecked()) + "L1" + SettingFlag(BStatistics->isChecked()) + "|"
        + "LT" + Num(skipTabs) + "|" + "AL" + Num(CBAlphabet->currentIndex()) + "|" + "QB" + Num(KWICBefore()) + "|"
        + "QA" + Num(KWICFromStart()) + "|" + "QL" + SettingFlag(BKWICLemma->isChecked()) + "QW"
        + SettingFlag(BKWICEntireWords->isChecked()) + "FL" + EncodeSettingValue(FLemmaFile) + "|" + "FR"
        + EncodeSettingValue(FRegExFile) + "|" + "OM" + Num(CBOutputMode->currentIndex()) + "|" + "OR"
        + StrField(ECustomReference->text()) + "|" + "OS" + StrField(ENotesEntrySeparator->text()) + "|";
}

QByteArray TIndexDlg::DocumentEntry(const TIndexDocRecords& R) const
{
    // Escaping is done twice: each record by itself, so that its bars do not end it inside the
    // block, then the whole block, so that the bars between the records do not end the "D:" entry.
    // ReadEntry removes the outer layer and FillDocumentEntry the inner one. The order of the
    // records matters, since they carry no number.
    QByteArray block = "T" + EscapeFormatStr(R.Txt.ToString(), true) + "|";
    for (const TIndexTeil& t : R.Apps)
        block += "A" + EscapeFormatStr(t.ToString(), true) + "|";
    for (const TIndexTeil& t : R.Nots)
        block += "N" + EscapeFormatStr(t.ToString(), true) + "|";
    return "D:" + EscapeFormatStr(block, true);
}

QByteArray TIndexDlg::TemplateRef(const QComboBox* Box, bool Extern) const
{
    const int32_t id = Box->currentData().toInt();
    // Inside the document the id is enough: template 7 is written as "7". For use elsewhere the
    // name is written after "_", except for the standard template, which keeps its number -2 in
    // both forms.
    if (!Extern || id == StandardTemplateId)
        return Num(id);
    return "_" + StrField(Box->currentText());
}

QByteArray TIndexDlg::FormattingPart(bool Extern) const
{
    QByteArray s;
    // A box without a selection writes no entry, so loading such a string leaves that box as it
    // is.
    if (CBFVEntries->currentIndex() >= 0)
        s += "EPE" + TemplateRef(CBFVEntries, Extern) + "|";
    if (CBFVNewLetter->currentIndex() >= 0)
        s += "EPL" + TemplateRef(CBFVNewLetter, Extern) + "|";
    // The hierarchy level travels as a letter: the third box, i = 2, is written as "EPHC" followed
    // by its template.
    for (size_t i = 0; i < CBFVEntriesHierarchy.size(); ++i)
        if (CBFVEntriesHierarchy[i]->currentIndex() >= 0)
            s += "EPH" + QByteArray(1, char('A' + i)) + TemplateRef(CBFVEntriesHierarchy[i], Extern) + "|";
    return s + "EFG" + SettingFlag(BGrabFormats->isChecked()) + "EU" + SettingFlag(BUpdateWithReferences->isChecked());
}

QByteArray TIndexDlg::SaveToString(bool Extern) const
{
    QByteArray s = LayoutPart(Extern);
    // The mode is repeated in each template entry, as "P+" or "P-"; with neither button checked it
    // is written as "-".
    const char mode = RBInclude->isChecked() ? '+' : '-';
    for (int i = 0; i < LBTemplates->count(); ++i)
        if (LBTemplates->item(i)->checkState() == Qt::Checked)
            s += "P" + QByteArray(1, mode) + StrField(LBTemplates->item(i)->text()) + "|";
    // The sorting part is joined without a separator, so it has to close its own last entry, or
    // the entry after it would be read as its tail.
    s += FRSorting->SaveToString();
    for (const TIndexDocRecords& r : FBuild.Docs)
        s += DocumentEntry(r) + "|";
    return s + FormattingPart(Extern);
}

// ---- reading ----

void TIndexDlg::ReadTemplateRef(QComboBox* Box, const QByteArray& Value)
{
    // -3 stands for "no such template", because -2 is already the standard template.
    int32_t id = -3;
    if (Value.startsWith('_')) {
        const QString name = ReadStrField(QByteArrayView(Value).sliced(1));
        // Names are looked up in the dialog's own document; without a document or format the name
        // selects nothing.
        if (Datei != nullptr && Datei->Format)
            id = Datei->Format->ParaVorlageToID(name);
        // Any negative result counts as not found, so that it cannot match the standard template's
        // -2 by chance.
        if (id < 0)
            id = -3;  // names no template here: selects nothing
    } else {
        id = SettingInt(Value, -3);
    }
    // When the box has no such template its earlier selection stays.
    const int index = Box->findData(id);
    if (index >= 0)
        Box->setCurrentIndex(index);
}

// One entry of the settings string; false when it ends the reading (the
// older whole-string document list).
bool TIndexDlg::ReadEntry(const QByteArray& Key, const QByteArray& Value, const QByteArray& Rest)
{
    // Key is the entry's first three characters and Value all but its first, so the two overlap.
    // For "EPE7" they are "EPE" and "PE7", and value3 gives "7"; for "LT5" they are "LT5" and
    // "T5", and value2 gives "5". A two-letter key may thus carry a character of the value, which
    // is why startsWith is used. Only the key is put in upper case.
    const QByteArray key = Key.toUpper();
    auto value2 = [&] { return Value.mid(1); };  // after a two-letter key
    auto value3 = [&] { return Value.mid(2); };  // after a three-letter key
    if (key.startsWith("EPE")) {
        ReadTemplateRef(CBFVEntries, value3());
    } else if (key.startsWith("EPL")) {
        ReadTemplateRef(CBFVNewLetter, value3());
    } else if (key.startsWith("EPH")) {
        // For "EPHC7" Value is "PHC7": its third character C gives level 2, and the template
        // follows from position 3. A missing letter gives -1, and levels outside 0 to 3 have no
        // box.
        const int level = Value.size() > 2 ? QChar::toUpper(char16_t(uchar(Value[2]))) - 'A' : -1;
        if (level >= 0 && level < 4)
            ReadTemplateRef(CBFVEntriesHierarchy[size_t(level)], Value.mid(3));
    } else if (key.startsWith("EFG")) {
        BGrabFormats->setChecked(IsOnFlagA(value3()));
    } else if (key.startsWith("EU")) {
        BUpdateWithReferences->setChecked(IsOnFlagA(value2()));
    } else if (key.startsWith("DT")) {
        // The older list is separated by commas and takes up the rest of the string, so the loop
        // over "|" entries must stop after it.
        ReadOldDocuments(Rest);
        return false;
    } else if (key.startsWith("D:")) {
        ReadDocumentEntry(ReadFormatField(QByteArrayView(value2())));
    } else if (key.startsWith("LB")) {
        CheckButton(RGPagesChapters, SettingInt(value2(), 0) == 1 ? 1 : 0);
    } else if (key.startsWith("LL")) {
        // Clamped to the ids of the three buttons, so a stored 7 checks button 2.
        CheckButton(RGLines, std::clamp(SettingInt(value2(), 0), 0, 2));
    } else if (key.startsWith("LR")) {
        BRepeat->setChecked(IsOnFlagA(value2()));
    } else if (key.startsWith("LI")) {
        SetEditSetting(EIndent, value2());
    } else if (key.startsWith("LF")) {
        SetEditSetting(EAfterLemma, value2());
    } else if (key.startsWith("LS")) {
        SetEditSetting(ESeparator, value2());
    } else if (key.startsWith("LA")) {
        SetEditSetting(EToApparatus, value2());
    } else if (key.startsWith("L-")) {
        BBuildRanges->setChecked(IsOnFlagA(value2()));
    } else if (key.startsWith("L1")) {
        BStatistics->setChecked(IsOnFlagA(value2()));
    } else if (key.startsWith("LT")) {
        // -1, the mark for no value, is let through; larger numbers are limited to 1000.
        SESkipTabs->SetValue(std::clamp(SettingInt(value2(), -1), -1, 1000));
    } else if (key.startsWith("AL")) {
        CBAlphabet->setCurrentIndex(std::clamp(SettingInt(value2(), 0), 0, 2));
    } else if (key.startsWith("QB")) {
        EKWICBefore->setText(QString::number(SettingInt(value2(), 20)));
    } else if (key.startsWith("QA")) {
        EKWICFromStart->setText(QString::number(SettingInt(value2(), 30)));
    } else if (key.startsWith("QL")) {
        BKWICLemma->setChecked(IsOnFlagA(value2()));
    } else if (key.startsWith("QW")) {
        BKWICEntireWords->setChecked(IsOnFlagA(value2()));
    } else if (key.startsWith("QE")) {
        // LayoutPart writes the mode as "OM" instead. A "QE" that is on selects mode 2; one that
        // is off leaves the mode LoadFromString has set.
        if (IsOnFlagA(value2()))
            CBOutputMode->setCurrentIndex(2);
    } else if (key.startsWith("FL")) {
        FLemmaFile = DecodeSettingValue(value2());
    } else if (key.startsWith("FR")) {
        FRegExFile = DecodeSettingValue(value2());
    } else if (key.startsWith("OM")) {
        CBOutputMode->setCurrentIndex(std::clamp(SettingInt(value2(), 0), 0, 2));
    } else if (key.startsWith("OR")) {
        ECustomReference->setText(ReadStrField(QByteArrayView(value2())));
    } else if (key.startsWith("OS")) {
        ENotesEntrySeparator->setText(ReadStrField(QByteArrayView(value2())));
    } else if (key.startsWith("P") && !Value.isEmpty()) {
        if (Value[0] == '+')
            RBInclude->setChecked(true);
        else if (Value[0] == '-')
            RBExclude->setChecked(true);
        const QString name = ReadStrField(QByteArrayView(Value).sliced(1));
        // A name missing from the list is ignored. Items are only checked here, so a caller that
        // wants exactly the stored set must call UncheckTemplates first.
        const QList<QListWidgetItem*> found = LBTemplates->findItems(name, Qt::MatchExactly);
        if (!found.isEmpty())
            found.front()->setCheckState(Qt::Checked);
    }
    // An unknown key is passed over without an error and reading goes on.
    return true;
}

void TIndexDlg::ReadDocumentEntry(const QByteArray& Value)
{
    // The document before is completed first, while the last element of FAppSet and FNotSet still
    // belongs to it.
    EndDocumentEntry();
    const int32_t doc = FReadDoc++;
    // Entries beyond the group's documents are counted but not stored; EndDocumentEntry then finds
    // the index out of range and returns.
    if (doc >= int32_t(FBuild.Docs.size()))
        return;
    FillDocumentEntry(FBuild.Docs[size_t(doc)], Value);
}

void TIndexDlg::FillDocumentEntry(TIndexDocRecords& R, const QByteArray& Block)
{
    // One row of flags per document, all false at first; a flag turns true when the part's record
    // is read. EndDocumentEntry looks at the last row, so the rows must have the sizes of this
    // document's part lists.
    FAppSet.emplace_back(R.Apps.size(), false);
    FNotSet.emplace_back(R.Nots.size(), false);
    FReadApp = FReadNot = 0;
    qsizetype at = 0;
    while (at < Block.size()) {
        qsizetype end = 0;
        const QByteArray entry = IndexEntryAt(Block, at, end);
        at = end + 1;
        if (entry.isEmpty())
            continue;
        const QByteArray record = ReadFormatField(QByteArrayView(entry).sliced(1));
        switch (QChar::toUpper(char16_t(uchar(entry[0])))) {
        case 'T': R.Txt.FromString(record); break;
        case 'A':
            // Records are matched to the parts by order alone. Surplus ones, left from a document
            // with more parts, are dropped while the counter still moves on.
            if (FReadApp < R.Apps.size()) {
                R.Apps[FReadApp].FromString(record);
                FAppSet.back()[FReadApp] = true;
            }
            ++FReadApp;
            break;
        case 'N':
            if (FReadNot < R.Nots.size()) {
                R.Nots[FReadNot].FromString(record);
                FNotSet.back()[FReadNot] = true;
            }
            ++FReadNot;
            break;
        default: break;
        }
    }
}

// The parts of the document read last that got no entry take the settings
// of the record before them.
void TIndexDlg::EndDocumentEntry()
{
    // FReadDoc is already one past the document read last. Before the first document this gives -1
    // and nothing is done.
    const int32_t doc = FReadDoc - 1;
    if (doc < 0 || doc >= int32_t(FBuild.Docs.size()) || FAppSet.empty())
        return;
    TIndexDocRecords& r = FBuild.Docs[size_t(doc)];
    // The chain runs from the text record through Apps to Nots, and a part just filled serves the
    // next one. With three Apps and records for two, the third copies the second; a first note
    // without a record copies the last of Apps, or Txt when there are none.
    const TIndexTeil* before = &r.Txt;
    for (size_t i = 0; i < r.Apps.size(); ++i) {
        if (!FAppSet.back()[i])
            CopyTeilSettings(r.Apps[i], *before);
        before = &r.Apps[i];
    }
    for (size_t i = 0; i < r.Nots.size(); ++i) {
        if (!FNotSet.back()[i])
            CopyTeilSettings(r.Nots[i], *before);
        before = &r.Nots[i];
    }
}

// Each document after those read takes the settings of the one before it.
void TIndexDlg::SpreadDocumentSettings()
{
    // Starts at 1 at the earliest, so that d - 1 is valid. Going upwards, each document is
    // complete before the next one copies from it.
    for (size_t d = size_t(std::max(FReadDoc, 1)); d < FBuild.Docs.size(); ++d) {
        const TIndexDocRecords& prev = FBuild.Docs[d - 1];
        TIndexDocRecords& r = FBuild.Docs[d];
        CopyTeilSettings(r.Txt, prev.Txt);
        // A part beyond the previous document's count takes that document's last one: with two
        // before and four here, the sources are 0, 1, 1, 1. If the previous document has none,
        // these records stay as they are.
        for (size_t i = 0; i < r.Apps.size() && !prev.Apps.empty(); ++i)
            CopyTeilSettings(r.Apps[i], prev.Apps[std::min(i, prev.Apps.size() - 1)]);
        for (size_t i = 0; i < r.Nots.size() && !prev.Nots.empty(); ++i)
            CopyTeilSettings(r.Nots[i], prev.Nots[std::min(i, prev.Nots.size() - 1)]);
    }
}

// The older form: the rest of the string lists the records, separated by
// commas; "DT" starts the next document with its text record.
void TIndexDlg::ReadOldDocuments(const QByteArray& Rest)
{
    TIndexDocRecords* r = nullptr;
    for (const QByteArray& item : Rest.split(',')) {
        if (item.toUpper().startsWith("DT")) {
            EndDocumentEntry();
            const int32_t doc = FReadDoc++;
            // For a document beyond the group r becomes null, and the items after it are skipped
            // instead of landing in the document before.
            r = doc < int32_t(FBuild.Docs.size()) ? &FBuild.Docs[size_t(doc)] : nullptr;
            if (r == nullptr)
                continue;
            FAppSet.emplace_back(r->Apps.size(), false);
            FNotSet.emplace_back(r->Nots.size(), false);
            FReadApp = FReadNot = 0;
            r->Txt.FromString(item.mid(2));
        } else if (r != nullptr && !item.isEmpty()) {
            const char kind = char(QChar::toUpper(char16_t(uchar(item[0]))));
            if (kind == 'A' && FReadApp < r->Apps.size()) {
                r->Apps[FReadApp].FromString(item.mid(1));
                FAppSet.back()[FReadApp++] = true;
            } else if (kind == 'N' && FReadNot < r->Nots.size()) {
                r->Nots[FReadNot].FromString(item.mid(1));
                FNotSet.back()[FReadNot++] = true;
            }
        }
    }
}

void TIndexDlg::LoadFromString(const QByteArray& S)
{
    // The former value is put back at the end instead of false, so that a call made during another
    // change does not end that change early.
    const bool was = InChange;
    InChange = true;
    // The mode starts from 0 because a string may carry no output mode at all, or only a "QE" that
    // is off.
    CBOutputMode->setCurrentIndex(0);
    // The sorting frame gets the whole string and picks out its own entries; an empty string
    // leaves the sorting as it is.
    if (!S.isEmpty())
        FRSorting->LoadFromString(S);
    FReadDoc = 0;
    FAppSet.clear();
    FNotSet.clear();
    qsizetype at = 0;
    while (at < S.size()) {
        qsizetype end = 0;
        const QByteArray entry = IndexEntryAt(S, at, end);
        // Starts at the entry itself, not after it, since ReadOldDocuments needs the leading "DT"
        // to open the first document.
        const QByteArray rest = S.mid(at);
        at = end + 1;
        if (entry.size() < 1)
            continue;
        const QByteArray key = entry.left(3);
        if (!ReadEntry(key, entry.mid(1), rest))
            break;
    }
    // The last document has no later entry that would complete it, so it is done here, before its
    // settings can be spread.
    EndDocumentEntry();
    // With no document entry or a single one, the documents after it keep their own records; from
    // two on, the rest follow the last one read.
    if (FReadDoc >= 2)
        SpreadDocumentSettings();
    FAppSet.clear();
    FNotSet.clear();
    InChange = was;
    // Run after InChange is restored, to bring the controls in line with the loaded values;
    // SelectNode then shows the records just read for the node selected in the tree.
    CBChaptersClick();
    CBOutputModeChange();
    SelectNode(SelectedNode());
}

int32_t TIndexDlg::StoredTemplateId(const QByteArray& S, const QByteArray& Key)
{
    qsizetype at = 0;
    while (at < S.size()) {
        qsizetype end = 0;
        const QByteArray entry = IndexEntryAt(S, at, end);
        at = end + 1;
        // Only the entry is put in upper case, so Key must already be. An entry that names its
        // template after "_" is passed over and the search goes on; the first one with a number
        // decides, and an unreadable number gives -1.
        if (entry.toUpper().startsWith(Key) && !entry.mid(Key.size()).startsWith('_'))
            return SettingInt(entry.mid(Key.size()), -1);
    }
    return -1;
}

void TIndexDlg::SelectTemplate(QComboBox* Box, int32_t Id)
{
    std::vector<QComboBox*> boxes{CBFVEntries, CBFVNewLetter};
    boxes.insert(boxes.end(), CBFVEntriesHierarchy.begin(), CBFVEntriesHierarchy.end());
    // The template ids are remembered, not the positions, since refilling the boxes can move a
    // template to another row.
    std::vector<QVariant> chosen;
    for (QComboBox* box : boxes)
        chosen.push_back(box->currentIndex() >= 0 ? box->currentData() : QVariant());
    FillTemplateBoxes();
    // A box that had no selection is left as the refill made it; one whose template is gone gets
    // index -1 and shows none.
    for (size_t i = 0; i < boxes.size(); ++i)
        if (chosen[i].isValid())
            boxes[i]->setCurrentIndex(boxes[i]->findData(chosen[i]));
    // Done last, so that Id wins over the choice just restored in Box. An id without a template
    // clears the selection.
    Box->setCurrentIndex(Box->findData(Id));
}
