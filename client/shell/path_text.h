// File paths inside texts shown by labels and message boxes. A wrapping label
// breaks a word that does not fit anywhere, so a long path would be cut in the
// middle of a name; marked by this helper it breaks only after a "/".
#pragma once

#include <QString>

namespace kalvoro {

// Every path of the text (a run of non-blank characters that begins with "/",
// at the start or after a blank or a quote) gets an invisible break
// opportunity after each "/" and invisible joiners between the characters of
// its names. What the text shows and says is unchanged.
QString PathsWrapAtSlashes(const QString& text);

// The text without the marks of PathsWrapAtSlashes: what it reads as.
QString WithoutPathMarks(QString text);

}  // namespace kalvoro
