// Orders names the way people count: digit runs compare by their value, so "file2" comes
// before "file10" and "x007y" equals "x7y". Runs of any length compare exactly.
#pragma once

#include <QStringView>

// -1 ascending, 0 the same, 1 descending.
int compareNumerically(QStringView left, QStringView right);
// The same on both strings upper-cased.
int compareNumericallyIngoringCase(QStringView left, QStringView right);
