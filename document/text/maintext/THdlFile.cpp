/*
 * Keeps the header/footer sections in step with those of the main text and answers word queries by
 * mapping a section here to the section of the same number there. The methods that add or delete
 * sections raise ManagingHeader meanwhile and swallow standard exceptions; CleanUp later restores
 * the section count first and the three paragraphs of each section second. Positions start at 1,
 * and Insert(N, M, text) replaces what lies strictly between N and M, so Insert(at - 1, at, text)
 * removes nothing and puts text in front of at.
 */
#include "document/text/maintext/THdlFile.h"

#include "document/text/part/TDateiBasic.h"
#include "document/text/markup/TMarkupWalker.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "resources/StringTable.h"

#include <exception>

std::unique_ptr<THdlFile> THdlFile::CreatePhysical(TDateiBasic* ADatei, const QString& AName)
{
    std::unique_ptr<THdlFile> part(new THdlFile(TPhysicalStore{}, AName, false));
    part->InitPhysical(ADatei);
    return part;
}

std::unique_ptr<THdlFile> THdlFile::CreateVirtual(TDateiBasic* ADatei, const char* PC)
{
    std::unique_ptr<THdlFile> part(new THdlFile(TVirtualStore{}));
    part->InitVirtual(ADatei, PC);
    return part;
}

QString THdlFile::Caption() const
{
    return LoadStr(4);
}

TTxtFile* THdlFile::MainText()
{
    // A part set through SetTxtFile wins over the document's own. The result is null without a
    // document or when its text has another type, so the methods that use it test for null first.
    if (FTxtFile != nullptr)
        return FTxtFile;
    return D != nullptr ? dynamic_cast<TTxtFile*>(D->TxtFile()) : nullptr;
}

TDCFile* THdlFile::TxtFile()
{
    return MainText();
}

// The last position of section N: before the next section, or the final
// paragraph end for the last one.
int32_t THdlFile::SectionEnd(int32_t N)
{
    const int32_t next = nAbschnitt2Pos(N + 1);
    return next >= 0 ? next - 1 : PosLast() - 4;
}

void THdlFile::NeuerAbschnitt(int32_t N)
{
    TManaging managing(Events());
    try {
        // Section N + 1 does not exist when N is the last one; the new section then goes directly
        // behind the final paragraph end.
        int32_t at = N <= 0 ? 1 : nAbschnitt2Pos(N + 1);
        if (at < 0)
            at = PosLast() - 3;
        Insert(at - 1, at, NewSection);
    } catch (const std::exception&) {
        // The clean-up repairs the structure later.
    }
}

void THdlFile::AppendSections(int32_t count)
{
    if (count <= 0)
        return;
    TManaging managing(Events());
    try {
        const int32_t at = PosLast() - 3;
        Insert(at - 1, at, QByteArray(NewSection).repeated(count).constData());
    } catch (const std::exception&) {
        // The clean-up repairs the structure later.
    }
}

void THdlFile::DelAbschnitt(int32_t N)
{
    TManaging managing(Events());
    try {
        const int32_t first = nAbschnitt2Pos(N);
        if (first < 0)
            return;
        int32_t last = SectionEnd(N);
        // The final paragraph end frames the text and stays.
        if (last >= PosLast() - 5)
            last = first > 1 ? PosLast() - 4 : PosLast() - 6;
        // With first = 101 and PosLast = 206, last is 202 and positions 99 to 200 go: the CR LF
        // that ended the section before and the contents of this one. The final CR LF at 201 and
        // 202 stays and now ends the section before.
        if (first > 1 && last == PosLast() - 4) {
            // The last section goes with the paragraph end before it.
            Insert(first - 3, last - 1, "");
            return;
        }
        // A sole section arrives here with last at PosLast - 6 and loses only its contents; if it
        // is already empty, last is below first and nothing happens.
        if (last >= first)
            Insert(first - 1, last + 1, "");
    } catch (const std::exception&) {
    }
}

void THdlFile::CopyPrevious(int32_t nAbschnitt)
{
    const int32_t source = nAbschnitt2Pos(nAbschnitt - 1);
    const int32_t target = nAbschnitt2Pos(nAbschnitt);
    if (nAbschnitt < 2 || source < 0 || target < 0)
        return;
    // A paragraph missing in either section is passed over; the first
    // section's first paragraph starts at 1.
    for (int32_t k = ParagraphsPerSection; k >= 1; --k) {
        // Both walks restart for each k, because replacing a paragraph moves what follows it. The
        // two section starts stay valid: source lies before target, and the edits begin at target
        // or later.
        int32_t from = source;
        int32_t to = target;
        for (int32_t i = 1; i < k && from > 0 && to > 0; ++i) {
            const int32_t fromBreak = Search(from, "\r\n");
            const int32_t toBreak = Search(to, "\r\n");
            from = fromBreak < 0 ? -1 : fromBreak + 2;
            to = toBreak < 0 ? -1 : toBreak + 2;
        }
        const int32_t fromEnd = from > 0 ? Search(from, "\r\n") : -1;
        const int32_t toEnd = to > 0 ? Search(to, "\r\n") : -1;
        if (fromEnd < 0 || toEnd < 0)
            continue;
        // Replaces up to toEnd - 1, so the target paragraph keeps its own CR LF.
        Insert(to - 1, toEnd, GetAnsiString(from, fromEnd - 1).constData());
    }
}

void THdlFile::DeleteText(int32_t N, int32_t M, int32_t Flags)
{
    if (M - 1 >= N && SearchUntil(N, M - 1, "\r\n") >= 0) {
        TAppContext::Current().UI().Beep();
        return;
    }
    TAbschnittFile::DeleteText(N, M, Flags);
}

void THdlFile::NotifyBeforeInsert(int32_t N, int32_t M, int32_t lPC, const char* PC)
{
    TAbschnittFile::NotifyBeforeInsert(N, M, lPC, PC);
    if (TTxtFile* main = MainText())
        main->PrintInvalid = 1;
}

int32_t THdlFile::GetPageRefWort(int32_t N)
{
    TTxtFile* main = MainText();
    if (main == nullptr)
        return 0;
    const int32_t start = main->nAbschnitt2Pos(Pos2nAbschnitt(N));
    return start < 0 ? 0 : main->Pos2Wort(start);
}

void THdlFile::GetSynchronize(int32_t N, int32_t, int32_t& W1, int32_t& W2)
{
    // All positions of one section yield the same word, the first of the main text's section, so
    // the second position plays no part.
    W1 = W2 = GetPageRefWort(N);
}

void THdlFile::CleanUp(int32_t Flags)
{
    TAbschnittFile::CleanUp(Flags);
    if (!CleanUpDue(20))
        return;
    MatchSectionCount();
    ThreeParagraphsEach();
}

// Missing sections are added at the end; surplus ones go from the second
// to last backwards, so that the last section stays.
void THdlFile::MatchSectionCount()
{
    TTxtFile* main = MainText();
    if (main == nullptr)
        return;
    const int32_t wanted = main->Pos2nAbschnitt(main->PosLast() - 4);
    // With 4 sections wanted and 2 present, sections are added after number 2 and then after
    // number 3.
    for (int32_t have = Pos2nAbschnitt(PosLast() - 4); have < wanted; ++have)
        NeuerAbschnitt(have);
    for (int32_t have = Pos2nAbschnitt(PosLast() - 4); have > wanted && have >= 2; --have) {
        const int32_t before = PosLast();
        DelAbschnitt(have - 1);
        // DelAbschnitt reports no failure; an unchanged length shows it, and without this stop the
        // loop would move on to an earlier section.
        if (PosLast() == before)
            break;
    }
}

void THdlFile::ThreeParagraphsEach()
{
    TManaging managing(Events());
    try {
        const int32_t sections = Pos2nAbschnitt(PosLast() - 4);
        for (int32_t k = 1; k <= sections; ++k) {
            const int32_t first = nAbschnitt2Pos(k);
            const int32_t tag = first < 0 ? -1 : Search(first, "{S\\");
            if (tag < 0)
                return;
            const int32_t tagParagraph = TMarkupWalker(*this).AbsatzBeginn(tag);
            int32_t ends = tagParagraph > first ? CountChars(first, tagParagraph - 1, "\n") : 0;
            for (; ends > ParagraphsPerSection; --ends) {
                // The third paragraph takes in the one after it.
                int32_t end = first - 2;
                // Starting at first - 2 makes the first pass search from first itself. After three
                // passes end is on the third CR LF, and removing it joins paragraphs three and
                // four; with five paragraphs this happens twice.
                for (int32_t i = 0; i < ParagraphsPerSection; ++i)
                    end = Search(end + 2, "\r\n");
                Insert(end - 1, end + 2, "");
            }
            // Runs only when nothing was removed above, so tag still marks the place where the
            // search found it.
            for (; ends < ParagraphsPerSection; ++ends)
                Insert(tag - 1, tag, "\r\n");
        }
    } catch (const std::exception&) {
    }
}
