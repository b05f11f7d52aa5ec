#pragma once

// Lets the made-up page mark of a document's text read the pages its page
// layout stored in the document's page-break state: page i + 1 starts after
// the end of page i, numbered as stored. Installed at the windowed start.
void InstallStoredPageBreaks();
