/*
 * Loads a lemma list into a temporary database and answers which lemma belongs to a word. Load
 * reads the file line by line through AddLine, which also tracks the shortest stem. Lookup tries
 * the whole word first and then ever shorter stems, each by one indexed search.
 */
#include "reference/index/TLemmaTable.h"

#include "core/text/TTextFile.h"
#include "platform/Errors.h"

#include <algorithm>

namespace {

const QString LemmaTableName = QStringLiteral("t");
const QString LemmaFormField = QStringLiteral("form");

}  // namespace

std::unique_ptr<TLemmaTable> TLemmaTable::Load(const QString& FileName)
{
    if (FileName.isEmpty())
        return nullptr;
    std::unique_ptr<TLemmaTable> table(new TLemmaTable);
    try {
        std::unique_ptr<TTextFile> file = TTextFile::Create(FileName);
        table->FDatabase = TTempDatabase::Create();
        // The field order is fixed by its users: Append fills "count" itself and takes form and
        // lemma after it, and Find reads the lemma as column 2.
        table->FDatabase->CreateTable(LemmaTableName,
                                      {{QStringLiteral("count"), TTempDatabase::TFieldType::AutoInc},
                                       {LemmaFormField, TTempDatabase::TFieldType::Text},
                                       {QStringLiteral("lemma"), TTempDatabase::TFieldType::Text}},
                                      {LemmaFormField});
        while (!file->Eof())
            table->AddLine(file->ReadLine());
    } catch (const EQrxError&) {
        // No list, no lemmatising: the index is built without it, as the
        // user asked for nothing that a message could mend.
        return nullptr;
    }
    return table;
}

TLemmaTable::~TLemmaTable() = default;

QString TLemmaTable::DatabaseFile() const
{
    return FDatabase ? FDatabase->FileName() : QString();
}

QString TLemmaTable::CleanSide(const QString& S)
{
    QString s = S;
    // The direction marks go first, so blanks hidden behind them reach the ends and are trimmed
    // too.
    s.remove(QChar(0x200E));
    s.remove(QChar(0x200F));
    // Blanks only: a TAB inside a side would have ended it already.
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from] == u' ')
        ++from;
    while (to > from && s[to - 1] == u' ')
        --to;
    return s.mid(from, to - from);
}

void TLemmaTable::AddLine(const QString& Line)
{
    // Only the first TAB divides the line; without one the whole line is the form and its own
    // lemma.
    const qsizetype tab = Line.indexOf(u'\t');
    const QString form = CleanSide(tab < 0 ? Line : Line.left(tab));
    if (form.isEmpty())
        return;
    QString lemma = tab < 0 ? QString() : CleanSide(Line.mid(tab + 1));
    if (lemma.isEmpty())
        lemma = form;
    FDatabase->Append(LemmaTableName, {form.toUtf8(), lemma.toUtf8()});
    // The star is not counted: "run*" gives 3. A lone "*" gives 0, but Lookup never tries a stem
    // of length zero.
    if (form.endsWith(u'*'))
        FMinLemmaLen = std::min(FMinLemmaLen, int32_t(form.size() - 1));
}

std::optional<QString> TLemmaTable::Find(const QString& Form)
{
    std::optional<QVariantList> row = FDatabase->FindKey(LemmaTableName, LemmaFormField, Form.toUtf8());
    if (!row || row->size() < 3)
        return std::nullopt;
    return QString::fromUtf8(row->at(2).toByteArray());
}

std::optional<QString> TLemmaTable::Lookup(const QString& Word, int32_t MinLen)
{
    if (std::optional<QString> whole = Find(Word))
        return whole;
    // With "running" and MinLen 3 this tries "running*", "runnin*" and so on down to "run*", so
    // the longest stem wins. Without stems in the list MinLemmaLen exceeds every word, and passing
    // it as MinLen skips the loop.
    for (qsizetype i = Word.size(); i >= MinLen && i > 0; --i)
        if (std::optional<QString> stem = Find(Word.left(i) + u'*'))
            return stem;
    return std::nullopt;
}
