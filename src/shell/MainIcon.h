#pragma once
class TIcon;

// The program's icon for the notification area: a power sign, a blue ring around a green bar,
// 16 x 16 in 16 colours, drawn here rather than loaded from a file.
void LoadMainIcon(TIcon* icon);
