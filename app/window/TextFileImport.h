#pragma once

#include <QString>

class Platform;
class TableImport;

// Text files of columns (CSV, TSV: TwoColumnText) into both sheets through
// TableImport, as one step of the history: a file named on the command line
// or dropped on the window, or one chosen from a sheet's menu (「CSV を読み
// 込む…」). The data file and 読出 are not touched. A file that cannot be
// read throws as 読出 does, for the window's error box; one with a
// character CP932 cannot hold is refused, changing nothing, with the
// message a paste gives.
//   "a.csv" = "体重,身長\r\n61.2,170\r\n" → X {"61.2"} 体重, Y {"170"} 身長
//   "b.csv" holding "😀" (UTF-8) → "貼り付けられません。Shift_JIS で表せない文字があります: U+1F600"
class TextFileImport
{
public:
    // decimalMark: the window's, read whenever a file is read.
    TextFileImport(Platform &platform, TableImport &tables, const char &decimalMark);

    // The open dialog, then Load of the file chosen; a cancel does nothing.
    void Choose();
    void Load(const QString &fileName);

    // The last file whose columns reached the sheets, empty before one has:
    // 計算 must not write its report over it.
    const QString &lastLoaded() const { return lastLoaded_; }

private:
    Platform &platform_;
    TableImport &tables_;
    const char &decimalMark_;
    QString lastLoaded_;
};
