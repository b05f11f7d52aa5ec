#pragma once

class TMainForm;

// The Find menu's own items: the find window ("Find...", "Replace...") and
// the steps back and forward through the location history, which the menu
// enables as the history allows; and what the find window asks of the main
// window (the search limit, the find history).
void WireFindActions(TMainForm& form);
