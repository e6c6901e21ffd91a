#pragma once
#include "classlib/MbcsUtils.h"
#include "textview/TvStringList.h"

// Cuts every line longer than `width` bytes into rows: a row holds `width` bytes, or one less when
// a double-byte character would straddle the edge (it moves whole to the next row); only the last
// row of a line keeps the line's line-break bytes. At width 1 every single byte is a row of its
// own, and the rest of a line from its first double-byte character on stays one row; a width below
// 1 cuts nothing. The list is rebuilt in one update bracket, and a failure leaves it as it was.
void FoldingLines(TTvStringList& lines, int width, const TLeadBytes& leadBytes);

// Joins rows back into lines: a row that ends in CR or LF closes its line, the rows without them
// join the rows after them, and a last run without line-break bytes becomes one last line. Empties
// the list first (one notification when it held lines), then rebuilds it in one update bracket; a
// failure before the list is emptied leaves it as it was.
void UnFoldingLines(TTvStringList& lines);
