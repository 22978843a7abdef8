#pragma once

// The window names its faces as "ＭＳ Ｐゴシック", "ＭＳ ゴシック" and "ＭＳ 明朝". Where
// those are not installed, they map onto installed Japanese faces of the same
// kind (proportional Gothic, fixed Gothic, Mincho), so no text shows as boxes.
void InstallFontSubstitutes();
