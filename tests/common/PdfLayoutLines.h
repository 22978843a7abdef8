#pragma once

#include <QString>
#include <QStringList>

// The lines of `pdftotext -layout` output without the trailing blanks and page
// ends it adds. A listing's leading empty line is not there: pdftotext starts
// at the first text.
inline QStringList PdfLayoutLines(QString pdftotextOutput)
{
    QStringList lines;
    for (QString line : pdftotextOutput.remove(QLatin1Char('\f')).split(QLatin1Char('\n'))) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
        lines << line;
    }
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    return lines;
}
