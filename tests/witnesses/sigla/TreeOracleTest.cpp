// The tree import against outside judges: random trees written by
// DendroPy, their clades read by Biopython (Bio.Phylo).
#include "witnesses/sigla/TreeImport.h"

#include "core/witnesses/WitnessLists.h"
#include "document/format/TDateiFormat.h"
#include "support/TTestContext.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <set>

namespace {

// The script names its files with three digits, as the test does when it opens them, so both
// formats must change together if the count goes beyond 1000.
constexpr int32_t OracleTrees = 200;

// Writes the trees and prints, per tree, its clades of two or more leaves
// as sorted leaf lists joined by ";".
constexpr const char* OracleScript = R"PY(
import random, sys, dendropy
from Bio import Phylo
folder, count = sys.argv[1], int(sys.argv[2])
rng = random.Random(132)
for i in range(count):
    leaves = rng.sample(range(1, 31), rng.randint(2, 30))
    taxa = dendropy.TaxonNamespace([str(n) for n in leaves])
    tree = dendropy.model.birthdeath.uniform_pure_birth_tree(taxa, rng=rng)
    path = "%s/tree%03d.tre" % (folder, i)
    tree.write(path=path, schema="newick")
    parsed = Phylo.read(path, "newick")
    clades = set()
    for clade in parsed.find_clades():
        names = sorted(int(t.name) for t in clade.get_terminals())
        if len(names) >= 2:
            clades.add(",".join(str(n) for n in names))
    print(";".join(sorted(clades)))
)PY";

// Gives the witness numbers of each imported siglum in the form the script prints, such as
// "2,10,17". Only the number of a witness is used, and being a set, the result says nothing about
// the order of the sigla or about repeated ones.
std::set<QString> ImportedClades(const QString& path)
{
    TTestContext context;
    TDateiFormat format(nullptr, false);
    ImportTree(format, ReadTreeFile(path));
    std::set<QString> clades;
    for (const TSiglum& sig : format.Sigla) {
        std::vector<uint32_t> numbers;
        for (const TMs& ms : sig.Mss)
            numbers.push_back(ms.Ms);
        // Sorted as numbers, like the script's int keys, so that 2 comes before 10; the lists are
        // compared as text and another order would make equal clades differ.
        std::sort(numbers.begin(), numbers.end());
        QStringList text;
        for (const uint32_t n : numbers)
            text << QString::number(n);
        clades.insert(text.join(u','));
    }
    return clades;
}

}  // namespace

TEST(TreeImportOracle, CladesOfRandomTreesAreTheSigla)
{
    QTemporaryDir dir;
    QProcess python;
    // After -c and the script, the folder arrives as sys.argv[1] and the count as sys.argv[2].
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(OracleScript), dir.path(), QString::number(OracleTrees)});
    // False if the interpreter cannot be started or runs longer than two minutes; both fail the
    // test. An import error in the script ends it with a nonzero code instead and leads to the
    // skip below.
    ASSERT_TRUE(python.waitForFinished(120000));
    if (python.exitCode() != 0)
        GTEST_SKIP() << "python3-dendropy and python3-biopython are needed: "
                     << python.readAllStandardError().toStdString();
    // The last line end would leave an empty string behind. No tree's own line is empty, since
    // with at least two leaves the root is always a clade.
    const QStringList answers = QString::fromUtf8(python.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Must stop the test on a mismatch, as the loop indexes answers up to OracleTrees.
    ASSERT_EQ(answers.size(), OracleTrees);
    for (int32_t i = 0; i < OracleTrees; ++i) {
        SCOPED_TRACE(i);
        // Tree 7 is tree007.tre.
        const QString path = dir.filePath(QStringLiteral("tree%1.tre").arg(i, 3, 10, QLatin1Char('0')));
        // The script sorts its clades as text, not by number; comparing them as sets makes that
        // order irrelevant.
        const QStringList expected = answers[i].split(u';');
        EXPECT_EQ(ImportedClades(path), std::set<QString>(expected.begin(), expected.end()))
            << ReadAll(path).toStdString();
    }
}
