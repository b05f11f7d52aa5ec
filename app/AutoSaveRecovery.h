#pragma once

// Reopens the AutoSave copies a crashed run left, as listed by path in the
// settings section "AutoRecover": an existing copy opens as a document with
// its windows (a copy that does not open is skipped without a word); a
// missing one is reported and its entry removed.
void RestoreAutoSaveCopies();
