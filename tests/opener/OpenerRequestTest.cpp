// How the opener reads its command line: the tab switch, relative paths, unusual names.
#include "OpenerRequest.h"
#include "support/RowNames.h"

#include <gtest/gtest.h>

namespace {
// One command line without the program's name, and the requests it should give, in the same order.
struct SwitchCase
{
    QList<QByteArray> arguments;
    QList<OpenerRequest> requests;
};

OpenerRequest request(const char *path, bool useTab)
{
    return {QString::fromUtf8(path), useTab};
}
} // namespace

class OpenerSwitch : public ::testing::TestWithParam<SwitchCase>
{
};

TEST_P(OpenerSwitch, FilesAfterTheSwitchOpenAsTabs)
{
    // Relative names in the cases are expected below /work, the folder passed here.
    EXPECT_EQ(openerRequests(GetParam().arguments, QStringLiteral("/work")), GetParam().requests);
}

// A switch gives no request itself and turns tabs on for what follows: "a.txt -t b.txt c.txt"
// gives three requests, the last two as tabs. "-tx" works like "-t", and a second "-t" neither
// turns tabs off again nor counts as a file. A lone "-", "t" and the capital "-T" are file names,
// so they become /work/-, /work/t and /work/-T.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenerSwitch,
    ::testing::Values(SwitchCase{{"a.txt", "-t", "b.txt", "c.txt"},
                                 {request("/work/a.txt", false), request("/work/b.txt", true),
                                  request("/work/c.txt", true)}},
                      SwitchCase{{"-tx", "/a.txt"}, {request("/a.txt", true)}},
                      SwitchCase{{"-t"}, {}}, SwitchCase{{}, {}},
                      SwitchCase{{"-", "t", "-T"},
                                 {request("/work/-", false), request("/work/t", false),
                                  request("/work/-T", false)}},
                      SwitchCase{{"/x.txt", "-t", "-t", "/y.txt"},
                                 {request("/x.txt", false), request("/y.txt", true)}}),
    [](const ::testing::TestParamInfo<SwitchCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs each to
        // be unique, while the arguments hold dots, slashes and dashes.
        return vxtest::testName(info.param.arguments.join(' ').toStdString());
    });

TEST(OpenerRequest, AbsolutePathsArriveUnchanged)
{
    // The last one shows that absolute paths are not tidied: the double slash and the ".." stay.
    const QList<QByteArray> unusual = {"/tmp/quo\"te.txt", "/tmp/back\\slash.txt",
                                       "/tmp/line\nfeed.txt", "/tmp/a//b/../c.txt"};
    const QList<OpenerRequest> requests = openerRequests(unusual, QStringLiteral("/work"));
    ASSERT_EQ(requests.size(), unusual.size());
    for (int i = 0; i < requests.size(); ++i)
        EXPECT_EQ(requests.at(i).path, QString::fromUtf8(unusual.at(i)));
}

TEST(OpenerRequest, RelativePathsAreMadeAbsoluteAgainstTheFolder)
{
    const QList<OpenerRequest> requests =
        openerRequests({"a.txt", "sub/b.txt", "../c.txt", "./d\\e.txt"}, QStringLiteral("/w/f"));
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests.at(0).path, QStringLiteral("/w/f/a.txt"));
    EXPECT_EQ(requests.at(1).path, QStringLiteral("/w/f/sub/b.txt"));
    // Relative paths are tidied while being joined: "../c.txt" in /w/f climbs to /w/c.txt, and
    // "./" disappears in the next one. The backslash there is part of the name, not a separator.
    EXPECT_EQ(requests.at(2).path, QStringLiteral("/w/c.txt"));
    EXPECT_EQ(requests.at(3).path, QStringLiteral("/w/f/d\\e.txt"));
}

TEST(OpenerRequest, AnEmptyArgumentStaysEmptyAndANonUtf8OneIsMarked)
{
    // The byte ff cannot occur in UTF-8, whereas c3 a9 is the encoding of é. The empty argument
    // must not turn into the folder /w, and it still counts as valid text.
    const QList<OpenerRequest> requests =
        openerRequests({"", "/bad\xff.txt", "/caf\xc3\xa9.txt"}, QStringLiteral("/w"));
    ASSERT_EQ(requests.size(), 3);
    EXPECT_TRUE(requests.at(0).path.isEmpty());
    EXPECT_TRUE(requests.at(0).validText);
    EXPECT_FALSE(requests.at(1).validText);
    EXPECT_TRUE(requests.at(2).validText);
    EXPECT_EQ(requests.at(2).path, QStringLiteral("/caf\u00e9.txt"));
}
