// Turning the LF line endings of text inside the editor into the ones a file is saved with.
#pragma once

#include <QString>

// Every paragraph separator (LF, CR, CR LF counted once, U+2029) becomes CR for code 1, CR LF
// for code 2 and LF for any other code. U+2028 is not a separator and stays.
QString ConvertUnicodeLFToOther(const QString &text, int lineEndingCode);
