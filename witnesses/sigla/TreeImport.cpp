#include "witnesses/sigla/TreeImport.h"

#include "core/numbers/NumberFormatting.h"
#include "core/text/LegacyCodePage.h"
#include "core/text/TTextFile.h"
#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <memory>

namespace {

// ---- reading the file ----

// NEXUS commands end at ";" outside comments and quoted names.
QStringList TreeNexusCommands(const QString& text)
{
    QStringList commands;
    QString command;
    int32_t comment = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'[' && !quoted)
            ++comment;
        else if (c == u']' && !quoted && comment > 0)
            --comment;
        else if (c == u'\'' && comment == 0)
            quoted = !quoted;
        if (c == u';' && comment == 0 && !quoted) {
            commands << command;
            command.clear();
        } else {
            command += c;
        }
    }
    if (!command.trimmed().isEmpty())
        commands << command;
    return commands;
}

void TreeReadTranslate(const QString& remainder, TTreeSource& source)
{
    for (const QString& piece : remainder.split(u',')) {
        const QString entry = piece.trimmed();
        const qsizetype blank = entry.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString key = blank < 0 ? entry : entry.left(blank);
        QString name = blank < 0 ? QString() : entry.mid(blank).trimmed();
        while (name.endsWith(u'.'))
            name.chop(1);
        if (!key.isEmpty() && !name.isEmpty())
            source.Translate.emplace_back(key, name);
    }
}

void TreeReadNexus(const QString& rest, TTreeSource& source)
{
    QString block;
    for (const QString& command : TreeNexusCommands(rest)) {
        const QString trimmed = command.trimmed();
        const qsizetype blank = trimmed.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString word = (blank < 0 ? trimmed : trimmed.left(blank)).toUpper();
        const QString remainder = blank < 0 ? QString() : trimmed.mid(blank);
        if (word == u"BEGIN") {
            block = remainder.trimmed().toUpper();
        } else if (word == u"END") {
            block.clear();
        } else if (block == u"TREES" && word == u"TRANSLATE") {
            TreeReadTranslate(remainder, source);
        } else if (block == u"TREES" && word == u"TREE") {
            const qsizetype equals = remainder.indexOf(u'=');
            const QString tree = equals < 0 ? remainder.trimmed() : remainder.mid(equals + 1).trimmed();
            if (!tree.isEmpty()) {
                source.Tree = tree;
                return;
            }
        }
    }
}

// ---- walking the tree ----

using TTranslation = std::vector<std::pair<QString, QString>>;

// A witness named by a number of the translation table becomes the one
// witness its name holds.
TMs TreeTranslated(const TMs& ms, const TTranslation& table)
{
    if (ms.Attr > 1)
        return ms;
    const QString key = QString::number(ms.Ms);
    for (const auto& [k, name] : table)
        if (k == key) {
            TMs named;
            if (ParseMs(ToLegacyCodePage(name), named))
                return named;
            return ms;
        }
    return ms;
}

struct TTreeGroup {
    size_t FirstLeaf;     // leaves from here on are the group's
    qsizetype RuleStart;  // its share of the rule text starts here
};

// The walk over one outermost group. Leaves are kept once, in order: the
// groups open at a time are nested, so each one's leaves are the tail of
// the list from where it opened, and a leaf costs the same however deep.
class TTreeWalk {
public:
    TTreeWalk(TDateiFormat& format, const TTranslation& table, int32_t first)
        : FFormat(format), FTable(table), FFirst(first)
    {
    }

    // The walk of the text; the number of characters it left out.
    int32_t Walk(const QString& tree);
    int32_t Created() const { return FCreated; }

private:
    void Open();
    void Close();
    void FinishLeaf();
    void CreateSiglum(const std::vector<TMs>& mss, qsizetype ruleStart);
    static qsizetype SkipComment(const QString& tree, qsizetype i);
    qsizetype TakeQuoted(const QString& tree, qsizetype i);

    TDateiFormat& FFormat;
    const TTranslation& FTable;
    int32_t FFirst;
    int32_t FCreated = 0;
    std::vector<TTreeGroup> FOpen;
    std::vector<TMs> FLeaves;
    QByteArray FRules;
    QString FLabel;
};

int32_t TTreeWalk::Walk(const QString& tree)
{
    int32_t ignored = 0;
    bool started = false;   // the first "(" was seen
    bool ended = false;     // the first outermost group is closed
    bool afterEnd = false;  // past the ";" that ends the tree
    for (qsizetype i = 0; i < tree.size(); ++i) {
        const QChar c = tree[i];
        if (c == u'[') {
            i = SkipComment(tree, i);
            continue;
        }
        if (!started && c != u'(') {
            ignored += c.isSpace() ? 0 : 1;
            continue;
        }
        if (ended) {
            // The root's own label and branch length belong to the tree;
            // further groups and anything after the ";" are left out.
            if (c == u';' && !afterEnd)
                afterEnd = true;
            else if (!c.isSpace() && (afterEnd || c == u'(' || c == u')' || c == u','))
                ++ignored;
            continue;
        }
        started = true;
        if (c == u'\'') {
            i = TakeQuoted(tree, i);
        } else if (c == u'(') {
            Open();
        } else if (c == u',') {
            FinishLeaf();
            FLabel.clear();
        } else if (c == u')') {
            Close();
            ended = FOpen.empty();
        } else {
            FLabel += c;
        }
    }
    return ignored;
}

void TTreeWalk::Open()
{
    FRules += '(';
    FOpen.push_back({FLeaves.size(), FRules.size()});
    FLabel.clear();
}

void TTreeWalk::Close()
{
    FinishLeaf();
    const TTreeGroup group = FOpen.back();
    std::vector<TMs> mss;
    for (size_t k = group.FirstLeaf; k < FLeaves.size(); ++k)
        if (!std::any_of(mss.begin(), mss.end(), [&](const TMs& m) { return SameMs(m, FLeaves[k]); }))
            mss.push_back(FLeaves[k]);
    while (FRules.endsWith(','))
        FRules.chop(1);
    FRules += FOpen.size() == 1 ? ">50%" : ">=50%";
    if (!mss.empty() && FFormat.nSigla() < TreeSiglaLimit)
        CreateSiglum(mss, group.RuleStart);
    FRules += "),";
    FOpen.pop_back();
    FLabel.clear();
}

// A leaf counts only when its label names exactly one witness.
void TTreeWalk::FinishLeaf()
{
    QString label = FLabel;
    if (const qsizetype colon = label.indexOf(u':'); colon >= 0)
        label.truncate(colon);
    if (label.trimmed().isEmpty() || FOpen.empty())
        return;
    std::vector<TMs> found;
    if (ParseMsList(ToLegacyCodePage(label), found) != 1)
        return;
    const TMs ms = TreeTranslated(found.front(), FTable);
    FLeaves.push_back(ms);
    FRules += MsToText(ms).toLatin1() + ',';
}

void TTreeWalk::CreateSiglum(const std::vector<TMs>& mss, qsizetype ruleStart)
{
    FFormat.NeuesSiglum(FFirst);
    TSiglum& sig = FFormat.Sigla[size_t(FFirst - 1)];
    sig.Txt = QString::number(FOpen.size() - 1);
    sig.Mss = mss;
    const QByteArray rules = FRules.mid(ruleStart);
    sig.Rules = rules.contains('(') ? rules : QByteArray();
    ++FCreated;
}

// Comments nest; one left open runs to the end of the text.
qsizetype TTreeWalk::SkipComment(const QString& tree, qsizetype i)
{
    int32_t depth = 0;
    for (; i < tree.size(); ++i) {
        if (tree[i] == u'[')
            ++depth;
        else if (tree[i] == u']' && --depth == 0)
            return i;
    }
    return tree.size();
}

// A quoted label is taken whole; "''" inside stands for one quote.
qsizetype TTreeWalk::TakeQuoted(const QString& tree, qsizetype i)
{
    for (++i; i < tree.size(); ++i) {
        if (tree[i] != u'\'') {
            FLabel += tree[i];
        } else if (i + 1 < tree.size() && tree[i + 1] == u'\'') {
            FLabel += u'\'';
            ++i;
        } else {
            return i;
        }
    }
    return i;
}

// The names come from the level each new siglum holds as its text for now.
void NameTreeSigla(TDateiFormat& format, int32_t first, int32_t created)
{
    if (created == 0)
        return;
    format.Sigla[size_t(first - 1)].Txt = QStringLiteral("S");
    std::vector<int32_t> counters;
    for (int32_t i = first + 1; i < first + created; ++i) {
        TSiglum& sig = format.Sigla[size_t(i - 1)];
        const int32_t d = sig.Txt.toInt();
        if (d < int32_t(counters.size()))
            ++counters[size_t(d)];
        counters.resize(size_t(d) + 1, 0);
        QString name = FormatNumber(counters.size() > 1 ? counters[1] + 1 : 1, NumberStyle::AlphaLower) + u' ';
        for (int32_t k = 2; k <= d; ++k)
            name += QString::number(counters[size_t(k)] + 1);
        sig.Txt = name;
    }
}

}  // namespace

TTreeSource ReadTreeSource(const QString& fileText)
{
    TTreeSource source;
    const qsizetype lineEnd = fileText.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    const QString firstLine = lineEnd < 0 ? fileText : fileText.left(lineEnd);
    const QString rest = lineEnd < 0 ? QString() : fileText.mid(lineEnd);
    if (firstLine.trimmed() == u"#NEXUS") {
        QString commands = rest;
        commands.replace(u'\r', u' ').replace(u'\n', u' ');
        TreeReadNexus(commands, source);
    } else {
        source.Tree = firstLine.trimmed() + QString(rest).remove(u'\r').remove(u'\n');
    }
    return source;
}

TTreeSource ReadTreeFile(const QString& fileName)
{
    std::unique_ptr<TTextFile> file = TTextFile::Create(fileName);
    QStringList lines;
    file->ReadLines(lines);
    return ReadTreeSource(lines.join(u'\n'));
}

TTreeImportResult ImportTree(TDateiFormat& format, const TTreeSource& source)
{
    TTreeImportResult result;
    result.First = format.nSigla() + 1;
    TTreeWalk walk(format, source.Translate, result.First);
    result.Ignored = walk.Walk(source.Tree);
    result.Created = walk.Created();
    NameTreeSigla(format, result.First, result.Created);
    return result;
}
