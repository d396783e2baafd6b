// The variables a page header or footer text may hold, in the order the insert menus offer
// them.
#pragma once

#include <array>

namespace pageview {

inline constexpr std::array<const char *, 16> kHeaderVariables = {
    "%page",  "%total",  "%date",    "%time",      "%name",  "%path",    "%user",     "%mdate",
    "%mtime", "%author", "%company", "%copyright", "%title", "%subject", "%keywords", "%comment"};

} // namespace pageview
