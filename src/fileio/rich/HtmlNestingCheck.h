// How deep the elements of an HTML text nest, counted on the raw text before any parser sees
// it, so a hostile file cannot drive a parser's recursion.
#pragma once

#include <QStringView>

namespace HtmlNestingCheck {

// The deepest nesting of elements that are closed explicitly. Empty (void) elements and those
// a following sibling closes implicitly (p, li, td …) do not count; neither do comments,
// declarations and the contents of script and style elements.
int deepestNesting(QStringView html, int stopAbove);

} // namespace HtmlNestingCheck
