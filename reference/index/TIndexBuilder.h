#pragma once

#include <memory>

class TIndexBuildFields;
class TPrintOutsBasic;

// The index builder: collects the entries of the group laid out by PO under
// the settings of Ind, sorts them and writes them through Ind.OutFile. Until
// the program installs the real one, the default says that building is not
// available and writes nothing.
class TIndexBuilder {
public:
    virtual ~TIndexBuilder() = default;
    virtual void MakeIndex(TPrintOutsBasic* PO, TIndexBuildFields& Ind);

    static TIndexBuilder& Current();
    static void Install(std::unique_ptr<TIndexBuilder> builder);
};

// One build with the copies already in Ind: records prepared, sorting and
// alphabet set, lemma and regular-expression lists loaded, the page-break
// needs told to every document of the group, the builder run, and the lemma
// table dropped afterwards also when the build fails. Nothing without a
// writer.
void RunIndexBuild(TIndexBuildFields& Ind);
