/*
 * Opens a fourteen-word main text with the given apparatus entries and, on request, a second
 * apparatus part for the sources. The helpers beside it write single entries, list witnesses, and
 * install a file dialog with prepared answers or an Esc press at a chosen moment.
 */
#include "MatrixFixture.h"

#include "document/TDatei.h"
#include "document/format/TDateiFormat.h"
#include "document/text/entries/TAppFile.h"
#include "text/TFakeLineLayout.h"

namespace {

constexpr char FourSigla[] = "N|I1|TA|l0|S0|H0|P100|M1|N|I2|TB|l0|S0|H0|P100|M2|"
                             "N|I3|TC|l0|S0|H0|P100|M3|N|I4|TD|l0|S0|H0|P100|M4";

}  // namespace

TMatrixDoc::TMatrixDoc(const QByteArray& apparatus, const QByteArray& sigla, const QByteArray& sources)
{
    InstallFakeLineLayout(40);
    QList<std::pair<QByteArray, QByteArray>> parts{
        {"Fonts", "|1|Gentium|"},
        {"Format", sources.isEmpty() ? "\\Version=100400\\nNotes=1\\nApparatus=1"
                                     : "\\Version=100400\\nNotes=1\\nApparatus=2"},
        {"Sigla", sigla.isEmpty() ? QByteArray(FourSigla) : sigla},
        {"Text", "a b c d e f g h i j k l m n\r\n"},
        {"HeaderFooter", "\r\n\r\n\r\n{S\\\\S}\r\n"},
        {"Notes1", ""},
        {"Apparatus1", apparatus},
    };
    // Sources change three things that have to agree: the apparatus count in Format, this extra
    // part, and the SetMssListe call, which needs the opened document.
    if (!sources.isEmpty())
        parts.append({"Apparatus2", sources});
    FD = TDatei::Open(FTest.Write("edition.qrx", TextContainer(parts)), nullptr, true);
    if (!sources.isEmpty())
        FD->Format->AppFile(2)->SetMssListe(1);
}

TAppFile& TMatrixDoc::App()
{
    return *FD->Format->AppFile(1);
}

QByteArray MatrixEntry(int32_t W, const QByteArray& text, int32_t W2)
{
    QByteArray range = QByteArray::number(W);
    // MatrixEntry(2, "x A", 4) gets the range "2-4"; the default W2 of -1, or a W2 equal to W,
    // gives just "2".
    if (W2 > W)
        range += '-' + QByteArray::number(W2);
    return "{W\xC2\x81" + range + "\\x\\W} " + text + "\r\n";
}

std::vector<TBlockMs> MatrixWitnesses(std::vector<uint32_t> numbers)
{
    std::vector<TBlockMs> mss;
    for (uint32_t n : numbers) {
        TBlockMs ms;
        ms.Ms = n;
        ms.Attr = 1;
        mss.push_back(ms);
    }
    return mss;
}

QString TExportFileShell::SaveFileDialog(TOpenDialogRequest& R)
{
    // The request is recorded before the answer is chosen, so a cancelled dialog is counted too.
    FRequests.push_back(R);
    return FAnswers.isEmpty() ? QString() : FAnswers.takeFirst();
}

TExportFileShell& UseExportFileShell()
{
    auto shell = std::make_unique<TExportFileShell>();
    // The reference is taken before ownership moves to SetDateiShell, and must not be used once
    // another shell replaces this one.
    TExportFileShell& ref = *shell;
    SetDateiShell(std::move(shell));
    return ref;
}

TCountedEscape& UseCountedEscape(int32_t at)
{
    // A new check starts counting at zero, so looks made before this call do not count towards at.
    auto check = std::make_unique<TCountedEscape>(at);
    TCountedEscape& ref = *check;
    SetCurrentEscapeCheck(std::move(check));
    return ref;
}
