#pragma once
#include "classlib/MbcsUtils.h"
#include "textview/TvStringList.h"

// Cuts every line longer than `width` bytes into rows: a row holds `width` bytes, or one less when
// a double-byte character would straddle the edge (it moves whole to the next row); only the last
// row of a line keeps the line's line-break bytes. A width below 2 cuts nothing, since no row could
// then be sure to hold a whole character. The list is rebuilt in one update bracket.
void FoldingLines(TTvStringList& lines, int width, const TLeadBytes& leadBytes);

// Joins rows back into lines: a row that ends in CR or LF closes its line, the rows without them
// join the rows after them, and a last run without line-break bytes becomes one last line. Empties
// the list first (one notification when it held lines), then rebuilds it in one update bracket.
void UnFoldingLines(TTvStringList& lines);
