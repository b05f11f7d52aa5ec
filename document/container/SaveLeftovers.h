#pragma once

#include <QString>

// A save writes its temporary file beside the document and holds a lock on
// it until the file has taken the document's name. A save
// that was killed leaves the file behind; the next save into that folder
// removes such leftovers: temporary files of this program (named exactly as
// it names them, regular files of this user, empty or begun as a text
// container, if only with its first bytes) that no
// running save holds and that have not changed for a while (a save takes
// its lock right after it creates the file, so a file that young may be
// one whose lock is still to come). A second name of the document being
// saved (a backup link a killed save left) goes too: its lock is the
// saver's own. Temporary files of instances no longer running go whatever
// they hold and however young they are (DeleteLeftoverTempFiles).
void RemoveSaveLeftovers(const QString& folder, const QString& document);
