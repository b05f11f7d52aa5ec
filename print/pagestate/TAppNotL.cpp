/*
 * Writes and reads the state of one part on a page as a plain run of fields, with no tags or
 * version between them. The two methods mirror each other: a field added, dropped or moved in one
 * needs the same change in the other, or everything after it is read from the wrong bytes.
 */
#include "print/pagestate/TAppNotL.h"

#include "core/files/TypedStream.h"

void TAppNotL::WriteToStream(QIODevice& s) const
{
    for (int32_t v : {SPos, FlPos, SectA})
        StreamWriteInteger(s, v);
    StA.WriteToStream(s);
    StB.WriteToStream(s);
    StreamWriteBoolean(s, LstAbs);
    StreamWriteBoolean(s, Unvollst);
    for (int32_t v : {nApparatusMap, BeforeChapter1, BeforeChapter2})
        StreamWriteInteger(s, v);
    StreamWriteBoolean(s, BeforeChapterAtPageStart);
    for (int32_t v : {AfterChapter1, AfterChapter2, BeforeLineNr1, BeforeLineNr2, BeforePage1, BeforePage2,
                      BeforeNotes1, BeforeNotes2})
        StreamWriteInteger(s, v);
    StreamWriteBoolean(s, KapitelDrucken);
    StreamWriteBoolean(s, PrintAllChapters);
    lKapitel.WriteToStream(s);
    SpBlock.WriteToStream(s);
}

// Fields are overwritten as they are read, so a stream that ends early leaves this object partly
// new and partly old.
void TAppNotL::ReadFromStream(QIODevice& s)
{
    for (int32_t* v : {&SPos, &FlPos, &SectA})
        *v = StreamReadInteger(s);
    StA.ReadFromStream(s);
    StB.ReadFromStream(s);
    LstAbs = StreamReadBoolean(s);
    Unvollst = StreamReadBoolean(s);
    for (int32_t* v : {&nApparatusMap, &BeforeChapter1, &BeforeChapter2})
        *v = StreamReadInteger(s);
    BeforeChapterAtPageStart = StreamReadBoolean(s);
    for (int32_t* v : {&AfterChapter1, &AfterChapter2, &BeforeLineNr1, &BeforeLineNr2, &BeforePage1, &BeforePage2,
                       &BeforeNotes1, &BeforeNotes2})
        *v = StreamReadInteger(s);
    KapitelDrucken = StreamReadBoolean(s);
    PrintAllChapters = StreamReadBoolean(s);
    lKapitel.ReadFromStream(s);
    SpBlock.ReadFromStream(s);
}
