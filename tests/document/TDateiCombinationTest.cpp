#include "document/TDatei.h"

#include "DocumentTestSupport.h"
#include "core/GeneralProcs.h"
#include "document/TDateien.h"
#include "document/seams/TPOManagerBasic.h"
#include "document/TRecentFiles.h"
#include "document/format/TDateiFormat.h"
#include "document/text/maintext/TTxtFile.h"
#include "platform/TAppContext.h"
#include "platform/TUserInteraction.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QObject>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Tracks which document is in front: opening windows or bringing a
// document to the front puts it there.
class TFrontShell : public TDateiShell {
public:
    void OpenWindows(TDatei& D) override
    {
        FCalls << QStringLiteral("open ") + D.Caption();
        FFront = &D;
    }
    void BringToFront(TDatei& D) override
    {
        FCalls << QStringLiteral("front ") + D.Caption();
        FFront = &D;
    }
    TDatei* ActiveDocument() override { return FFront; }
    void DateiAbmelden(TDatei& D) override
    {
        if (FFront == &D)
            FFront = nullptr;
    }
    QString OpenDialog(const TOpenDialogRequest& R) override
    {
        FDialogs << R.Title;
        return FPick;
    }

    QStringList FCalls;
    QStringList FDialogs;
    QString FPick;
    TDatei* FFront = nullptr;
};

TFrontShell& UseFrontShell()
{
    auto shell = std::make_unique<TFrontShell>();
    TFrontShell& ref = *shell;
    SetDateiShell(std::move(shell));
    return ref;
}

class TRecordingPOManager : public TPOManagerBasic {
public:
    void DeletePO(TDatei* D) override { FDeleted << D->Caption(); }
    QStringList FDeleted;
};

// A document whose format lists comb as its combined documents, with the
// main text given.
QByteArray CombDoc(const QStringList& comb, const QByteArray& settings = QByteArray(),
                   const QByteArray& text = "Gallia est omnis divisa in partes tres.")
{
    auto parts = GoldenParts();
    parts[1].second += settings;
    if (!comb.isEmpty())
        parts[1].second += "\\SecondaryDocs=" + TDateiFormat::FileListToString(comb, QString());
    parts[3].second = text + "{S\\\\S}\r\n";
    return TextContainer(parts);
}

QString WriteIn(TDocumentTest& t, const QString& folder, const QString& name, const QByteArray& bytes)
{
    QDir().mkpath(t.Docs() + u'/' + folder);
    return t.Write(folder + u'/' + name, bytes);
}

QStringList Captions(const std::vector<TDatei*>& DD)
{
    QStringList captions;
    for (const TDatei* D : DD)
        captions << D->Caption();
    return captions;
}

QStringList Loaded()
{
    return Captions(Dateien().GetAll());
}

}  // namespace

// The list is stored relative to the master, one entry as a Windows-made
// path; both combined documents live in other folders.
TEST(TDateiCombination, MasterAndCombinedDocumentsFindEachOther)
{
    TDocumentTest t;
    const QString master = WriteIn(t, "ed", "Master.qrx", CombDoc({"../vol2/Vol2.qrx", "..\\vol3\\Vol3.qrx"}));
    const QString vol2 = WriteIn(t, "vol2", "Vol2.qrx", CombDoc({}));
    const QString vol3 = WriteIn(t, "vol3", "Vol3.qrx", CombDoc({}));
    const QString other = WriteIn(t, "vol3", "Other.qrx", CombDoc({}));
    TDatei* M = TDatei::Open(master, nullptr, false);
    TDatei* V2 = TDatei::Open(vol2, nullptr, false);
    TDatei* V3 = TDatei::Open(vol3, nullptr, false);
    TDatei* O = TDatei::Open(other, nullptr, false);

    struct {
        const char* name;
        TDatei* D;
        int32_t printsAs;
    } cases[] = {{"the master itself", M, 0}, {"first listed", V2, 1}, {"second listed", V3, 2}, {"not listed", O, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(M->PrintsAsCombFile(c.D), c.printsAs);
    }
    EXPECT_EQ(V2->GetMaster(), M);
    EXPECT_EQ(V3->GetMaster(), M);
    EXPECT_EQ(M->GetMaster(), M);
    EXPECT_EQ(O->GetMaster(), O);
    EXPECT_EQ(V3->NrInCombFiles(), 2);

    std::vector<TDatei*> DD;
    M->GetOpenCombFiles(DD, true, true);
    EXPECT_EQ(Captions(DD), QStringList({"Master", "Vol2", "Vol3"}));
    M->GetOpenCombFiles(DD, false, false);  // none of them shown
    EXPECT_TRUE(DD.empty());
}

// Linux names differ by case: the list's "Doc.qrx" is not "doc.qrx".
TEST(TDateiCombination, NamesDifferingInCaseAreDifferentDocuments)
{
    TDocumentTest t;
    TDatei* M = TDatei::Open(t.Write("Master.qrx", CombDoc({"Doc.qrx"})), nullptr, false);
    TDatei* upper = TDatei::Open(t.Write("Doc.qrx", CombDoc({})), nullptr, false);
    TDatei* lower = TDatei::Open(t.Write("doc.qrx", CombDoc({})), nullptr, false);
    EXPECT_EQ(M->PrintsAsCombFile(upper), 1);
    EXPECT_EQ(M->PrintsAsCombFile(lower), -1);
    EXPECT_EQ(lower->GetMaster(), lower);
}

// The combined documents open with windows before the master's own
// windows, stay out of the recent-files list and leave the master in front.
TEST(TDateiCombination, OpeningTheMasterOpensItsCombinedDocuments)
{
    TDocumentTest t;
    TFrontShell& shell = UseFrontShell();
    const QString master = WriteIn(t, "ed", "Master.qrx", CombDoc({"../vol/Vol2.qrx", "../vol/Vol3.qrx"}, "\\OpenCombFiles=1"));
    WriteIn(t, "vol", "Vol2.qrx", CombDoc({}));
    WriteIn(t, "vol", "Vol3.qrx", CombDoc({}));

    TDatei* M = Dateien().Get(master, true, nullptr);
    EXPECT_EQ(Loaded(), QStringList({"Master", "Vol2", "Vol3"}));
    for (TDatei* D : Dateien().GetAll())
        EXPECT_TRUE(D->Auf) << D->Caption().toStdString();
    EXPECT_EQ(shell.FFront, M);
    EXPECT_EQ(shell.FCalls, QStringList({"open Vol2", "open Vol3", "open Master"}));
    EXPECT_EQ(TAppContext::Current().Global<TRecentFiles>().Items(), QStringList({master}));
    EXPECT_EQ(Dateien().CombMarker(), nullptr);
}

// Opening A opens B, whose list names A again: the marker keeps B from
// opening its list, and each is its own master.
TEST(TDateiCombination, ListsNamingEachOtherDoNotRecurse)
{
    TDocumentTest t;
    UseFrontShell();
    const QString a = t.Write("A.qrx", CombDoc({"B.qrx"}, "\\OpenCombFiles=1"));
    t.Write("B.qrx", CombDoc({"A.qrx"}, "\\OpenCombFiles=1"));
    TDatei* A = Dateien().Get(a, true, nullptr);
    ASSERT_EQ(Loaded(), QStringList({"A", "B"}));
    TDatei* B = Dateien().Datei(1);
    EXPECT_TRUE(B->Auf);
    EXPECT_EQ(A->GetMaster(), A);
    EXPECT_EQ(B->GetMaster(), B);

    // Closing either closes the other once, without looping.
    t.UI().FAnswers.clear();
    EXPECT_TRUE(A->M_Close(false));
    EXPECT_EQ(Dateien().Count(), 0);
}

// A received document must not hang the program through its list: a FIFO,
// a folder and a missing file all count as missing documents.
TEST(TDateiCombination, OnlyRegularFilesAreOpened)
{
    TDocumentTest t;
    const QString fifo = t.Docs() + QStringLiteral("/pipe.qrx");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QDir().mkpath(t.Docs() + QStringLiteral("/folder.qrx"));
    TDatei* M = TDatei::Open(t.Write("Master.qrx", CombDoc({"pipe.qrx", "folder.qrx", "gone.qrx", "/dev/zero"})),
                             nullptr, false);

    Dateien().GatherComplaints();
    M->M_OpenCombFiles(false, nullptr);
    EXPECT_EQ(Dateien().Count(), 1);
    EXPECT_EQ(Dateien().Missing(), QStringList({"pipe.qrx", "folder.qrx", "gone.qrx", "/dev/zero"}));
    Dateien().ClearComplaints();

    // With windows each is offered for locating; declined, nothing opens.
    UseFrontShell();
    t.UI().FAnswers = {MsgBox::IdNo, MsgBox::IdNo, MsgBox::IdNo, MsgBox::IdNo};
    M->M_OpenCombFiles(true, nullptr);
    EXPECT_EQ(Dateien().Count(), 1);
    EXPECT_EQ(t.UI().FBoxes.size(), 4u);
}

// Each combined document asks its own question; a Cancel there keeps only
// that document open, and the master closes as its own answer says.
TEST(TDateiCombination, ClosingTheMasterClosesItsShownCombinedDocuments)
{
    struct {
        const char* name;
        int32_t masterAnswer;
        QStringList left;
    } cases[] = {
        {"master answers No", MsgBox::IdNo, {"Vol2"}},
        {"master answers Cancel", MsgBox::IdCancel, {"Master", "Vol2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TDocumentTest t;
        UseFrontShell();
        const QString master = t.Write("Master.qrx", CombDoc({"Vol2.qrx", "Vol3.qrx"}, "\\OpenCombFiles=1"));
        t.Write("Vol2.qrx", CombDoc({}));
        t.Write("Vol3.qrx", CombDoc({}));
        TDatei* M = Dateien().Get(master, true, nullptr);
        for (TDatei* D : Dateien().GetAll())
            D->IsDirty = true;
        t.UI().FAnswers = {MsgBox::IdCancel, MsgBox::IdNo, c.masterAnswer};
        EXPECT_EQ(M->M_Close(false), c.masterAnswer == MsgBox::IdNo);
        EXPECT_EQ(Loaded(), c.left);
        ASSERT_EQ(t.UI().FBoxes.size(), 3u);
        EXPECT_TRUE(t.UI().FBoxes[0].text.contains(QStringLiteral("Vol2.qrx")));
        EXPECT_TRUE(t.UI().FBoxes[1].text.contains(QStringLiteral("Vol3.qrx")));
        EXPECT_TRUE(t.UI().FBoxes[2].text.contains(QStringLiteral("Master.qrx")));
        for (TDatei* D : Dateien().GetAll())
            D->IsDirty = false;
    }
}

TEST(TDateiCombination, CombinationGroupAndActiveMaster)
{
    TDocumentTest t;
    TFrontShell& shell = UseFrontShell();
    const QString master = t.Write("Master.qrx", CombDoc({"Vol2.qrx", "Vol3.qrx"}, "\\OpenCombFiles=1"));
    t.Write("Vol2.qrx", CombDoc({}));
    t.Write("Vol3.qrx", CombDoc({}));
    TDatei* lone = Dateien().Get(t.Write("Lone.qrx", CombDoc({})), true, nullptr);
    TDatei* M = Dateien().Get(master, true, nullptr);
    TDatei* V3 = Dateien().DateiFromPath(t.Docs() + QStringLiteral("/Vol3.qrx"));
    ASSERT_NE(V3, nullptr);

    std::vector<TDatei*> group;
    V3->GetCombGroup(group);
    EXPECT_EQ(Captions(group), QStringList({"Master", "Vol2", "Vol3"}));
    lone->GetCombGroup(group);
    EXPECT_EQ(Captions(group), QStringList({"Lone"}));

    shell.FFront = V3;
    EXPECT_EQ(Dateien().ActiveMaster(), M);
    shell.FFront = lone;
    EXPECT_EQ(Dateien().ActiveMaster(), lone);
    shell.FFront = nullptr;
    EXPECT_EQ(Dateien().ActiveMaster(), nullptr);
}

// Paragraph synchronisation: the caret on "X" in one document brings the
// others to their own "X", though the paragraphs before differ in length.
TEST(TDateiCombination, CombinedDocumentsFollowAMove)
{
    for (const char* fileSync : {"0", "1"}) {
        SCOPED_TRACE(fileSync);
        TDocumentTest t;
        UseFrontShell();
        const QByteArray settings = "\\OpenCombFiles=1\\SyncFiles=" + QByteArray(fileSync);
        const QString master = t.Write("Master.qrx", CombDoc({"Vol2.qrx", "Vol3.qrx"}, settings, "a b c d\r\nX y"));
        t.Write("Vol2.qrx", CombDoc({}, QByteArray(), "p\r\nX q"));
        t.Write("Vol3.qrx", CombDoc({}, QByteArray(), "m n\r\nX o"));
        TDatei* lone = Dateien().Get(t.Write("Lone.qrx", CombDoc({}, QByteArray(), "X")), true, nullptr);
        Dateien().Get(master, true, nullptr);
        const auto wordOfX = [](TDatei* D) {
            TTxtFile& text = *D->Format->TxtFile;
            return text.Pos2Wort(text.Search(1, "X"));
        };

        TDatei* V2 = Dateien().Datei(2);
        ASSERT_EQ(V2->Caption(), "Vol2");
        Dateien().SyncDoc(V2, wordOfX(V2));
        for (TDatei* D : Dateien().GetAll()) {
            SCOPED_TRACE(D->Caption().toStdString());
            const bool follows = fileSync[0] == '1' && D != V2 && D != lone;
            EXPECT_EQ(D->ActSynchron1, follows ? wordOfX(D) : -1);
        }
    }
}

TEST(TDateien, SetPrintPrevWndReachesTheDocument)
{
    TDocumentTest t;
    TDatei* D = TDatei::Open(t.Write("Doc.qrx", CombDoc({})), nullptr, false);
    QObject preview;
    Dateien().SetPrintPrevWnd(D, &preview);
    EXPECT_EQ(D->PrintPrevWnd, &preview);
    Dateien().SetPrintPrevWnd(D, nullptr);
    EXPECT_EQ(D->PrintPrevWnd, nullptr);
}

// A master's page layout is made again when a document of its list comes
// in, and only then; a document held in memory never counts.
TEST(TDateien, RegisteringACombinedDocumentDropsTheMastersLayout)
{
    TDocumentTest t;
    auto manager = std::make_unique<TRecordingPOManager>();
    TRecordingPOManager& po = *manager;
    TPOManagerBasic::Install(std::move(manager));
    TDatei::Open(t.Write("Master.qrx", CombDoc({"Vol2.qrx"})), nullptr, false);
    TDatei::Open(t.Write("Other.qrx", CombDoc({})), nullptr, false);
    const QString vol2 = t.Docs() + QStringLiteral("/Vol2.qrx");
    const QByteArray inMemory = CombDoc({}, "\\FilePath=" + EncodeSettingValue(vol2));
    TDatei* V = TDatei::CreateVirtual(inMemory.constData(), int32_t(inMemory.size()));
    EXPECT_EQ(V->PathName(), vol2);
    EXPECT_TRUE(po.FDeleted.isEmpty());
    TDatei::Open(t.Write("Vol2.qrx", CombDoc({})), nullptr, false);
    EXPECT_EQ(po.FDeleted, QStringList({"Master"}));
}
