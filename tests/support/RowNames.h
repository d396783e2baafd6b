// Readable names for the rows of parametrized suites, so a failing row and `ctest -N` say which
// case it is instead of printing the row's bytes.
#pragma once

#include <gtest/gtest.h>

#include <QString>

#include <string>
#include <string_view>

namespace vxtest {

// `text` as a test name: letters and digits kept, every other run of characters one '_'.
inline std::string testName(std::string_view text)
{
    std::string name;
    bool pendingSeparator = false;
    for (const char c : text) {
        const bool keep =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!keep) {
            pendingSeparator = !name.empty();
            continue;
        }
        if (pendingSeparator)
            name += '_';
        pendingSeparator = false;
        name += c;
    }
    return name.empty() ? std::string("row") : name;
}

inline std::string testName(const char *text)
{
    return testName(std::string_view(text));
}

inline std::string testName(const QString &text)
{
    return testName(text.toStdString());
}

// The generator for rows that carry a `name` or a `label` member.
struct RowNameField
{
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row> &info) const
    {
        if constexpr (requires { info.param.name; })
            return testName(info.param.name);
        else
            return testName(info.param.label);
    }
};

} // namespace vxtest
