#pragma once

#include <QString>

// What the reader chose of how the results are shown: the results window
// keeps these (and remembers them), ttest --plot takes them as options.
// The difference is X − Y, as t is, unless swapped; its interval is
// Student's (pooled variance) or Welch's, at the estimates' confidence.
struct PictureChoices
{
    enum class Interval { Student, Welch };
    enum class Words { Japanese, English };

    bool swapped = false; // Y − X
    Interval interval = Interval::Student;
    Words words = Words::Japanese;
    QString axisTitle; // the value axis's, empty for none

    bool operator==(const PictureChoices &) const = default;
};
