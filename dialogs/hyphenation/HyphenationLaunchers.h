#pragma once

class TDChild;
class TPrevWnd;

// Edit > Hyphenation... (command 41042): manual hyphenation in a document
// window from its caret, or over the pages of the print preview. Modal;
// the dialog is freed when it closes.
void ExecuteChildHyphDlg(TDChild& W);
void ExecutePrevHyphenationDlg(TPrevWnd& P);
