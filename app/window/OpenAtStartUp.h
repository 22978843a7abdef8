#pragma once

#include <QString>

class TForm1;

// ttest FILE: loads the data file into the shown window once it is on the
// screen (so that a box it brings shows over it), as 読出 loads it once its dialog has chosen the
// name, or a two-column text file (.csv, .tsv) into both sheets (TForm1::OpenFile). A failure shows
// the default error box over the window, which keeps its start-up state.
//   "/tmp/a.dat" holding "A" "1" "5" "B" "0" → X "A" {"5"}, Y "B" header row alone
//   "/tmp/a.csv" holding "体重,身長" "61,170"  → X 体重 {"61"}, Y 身長 {"170"}
//   "/tmp/missing.dat"                       → error box "ファイルが見つかりません."
void OpenAtStartUp(TForm1 &window, const QString &fileName);
