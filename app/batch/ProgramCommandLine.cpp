/*
 * Runs the program's parameter list under the interaction that suits it. A list without a switch
 * runs with what is already installed; a switch first gets the batch interaction, VRNA choice and
 * shell, and errors shown during the run can turn exit code 0 into 1.
 */
#include "app/batch/ProgramCommandLine.h"

#include "app/batch/TBatchInteraction.h"
#include "app/batch/TBatchShell.h"
#include "app/batch/TBatchVRNAChoices.h"
#include "app/batch/TProgramBatchDocuments.h"
#include "dialogs/import/TDialogVRNAChoices.h"
#include "document/seams/TDateiShell.h"
#include "editor/popups/TQtInteraction.h"
#include "platform/TAppContext.h"

#include <cstdio>

TCommandLineOutcome ProcessProgramCommandLine(TMainForm& form, const QStringList& params)
{
    TProgramBatchDocuments documents(form);
    if (SwitchLetter(params) == 0)
        return TCommandLine(documents).Run(params);
    auto interaction = std::make_unique<TBatchInteraction>();
    const TBatchInteraction* heard = interaction.get();
    TAppContext::Current().SetUI(std::move(interaction));
    TVRNAChoices::Install(std::make_unique<TBatchVRNAChoices>());
    SetDateiShell(std::make_unique<TBatchShell>());
    TCommandLineOutcome outcome = TCommandLine(documents).Run(params);
    // SetUI took ownership, so heard may dangle after the run; comparing addresses comes before
    // any read through it.
    const bool stillHeard = &TAppContext::Current().UI() == heard;  // else it is gone
    if (stillHeard && heard->ErrorCount() > 0 && outcome.ExitCode == 0) {
        std::fprintf(stderr, "lectiora: the run ends with the error reported above\n");
        outcome.ExitCode = 1;
    }
    // Tested after the correction above: "-O" with a counted error now has exit code 1 and closes.
    if (!outcome.ClosesProgram()) {
        InstallQtInteraction();
        TVRNAChoices::Install(std::make_unique<TDialogVRNAChoices>());
        SetDateiShell(std::make_unique<TWindowedShell>());
    }
    return outcome;
}
