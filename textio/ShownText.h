#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// What a widget draws or announces of a text, and the printer prints: laying
// out tens of millions of characters takes seconds, and beyond that Qt's text
// layout fails. So a text longer than ShownLength characters is shown as its
// first ShownLength characters followed by ShownTextMark, and only that much
// of it is converted; the data keep the whole text.
//   "12.5" → u"12.5"    200 MB of "1" → 4000 × u"1" + u"…"
constexpr qsizetype ShownLength = 4000;
constexpr char16_t ShownTextMark = u'…';

QString ShownText(QByteArrayView cp932);
QString ShownText(QStringView text);

// The first `count` characters of a CP932 text as FromCp932 gives them,
// converting no more than they take; whole tells whether that was all of it.
//   ("abc", 2) → u"ab", whole false    ("\x82\xA0", 2) → u"あ", whole true
QString FromCp932Start(QByteArrayView cp932, qsizetype count, bool &whole);
