// Desktop entries as browsers are started from them: the main group's keys only, the Exec line
// split by the Desktop Entry rules into an argument list, and the file's URL where the entry
// wants a URL.
#include "platform/DesktopEntry.h"
#include "platform/BrowserLaunch.h"
#include "support/RowNames.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using platform::DesktopEntry;

namespace {

// The path holds a space, a double quote, shell syntax and Japanese characters. A launcher that
// went through a shell, or split the path again after filling it in, would break it.
const QString kPreviewedFile = QStringLiteral("/tmp/site dir/a\"b $(x) 日本.html");

// Fully encoded, a space becomes %20 and the Japanese characters become percent-encoded UTF-8, so
// the URL differs clearly from the path.
QString previewedFileUrl()
{
    return QUrl::fromLocalFile(kPreviewedFile).toString(QUrl::FullyEncoded);
}

// One Exec value and the argument list it must give; an empty list means that nothing is started.
struct DesktopExecRow
{
    const char *name;
    QString exec;
    QStringList expected; // "URL" and "PATH" stand for the file's
};

// Replaces inside words too, so "--url=URL" gets the encoded URL after the equals sign. The loop
// takes each word by value because replace changes it in place.
QStringList withFileFilledIn(const QStringList &expected)
{
    QStringList out;
    for (QString word : expected)
        out.append(word.replace(QStringLiteral("URL"), previewedFileUrl())
                       .replace(QStringLiteral("PATH"), kPreviewedFile));
    return out;
}

class DesktopExecLines : public ::testing::TestWithParam<DesktopExecRow>
{
};

TEST_P(DesktopExecLines, BecomeTheArgumentList)
{
    // Name, Icon and the entry's own path are the same for each row; the codes %c, %i and %k are
    // filled from them.
    const QString text =
        QStringLiteral("[Desktop Entry]\nName=Browser\nIcon=web\nExec=") + GetParam().exec + u'\n';
    const auto entry = DesktopEntry::fromText(text, QStringLiteral("/apps/b.desktop"));
    // The entry must parse even for the rows with an empty or badly quoted Exec. Those show their
    // failure as an empty argument list, not as a missing entry.
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->argumentsForFile(kPreviewedFile), withFileFilledIn(GetParam().expected));
}

// Backslashes are doubled for C++, so "b\\s--x" is b\s--x in the entry. There \s stands for a
// space, and since it is decoded before the line is split, it separates two words. The code %i
// gives two arguments, the option and the icon name.
const DesktopExecRow desktopExecRows[] = {
    {"url code", "browser %u", {"browser", "URL"}},
    {"url list code", "browser --new %U", {"browser", "--new", "URL"}},
    {"path code", "viewer %f", {"viewer", "PATH"}},
    {"no code appends the url", "browser --private", {"browser", "--private", "URL"}},
    {"quoted program with spaces", "\"/opt/my browser/run\" %u", {"/opt/my browser/run", "URL"}},
    {"escapes inside quotes", "sh -c \"echo \\\"\\$1\\\"\" %u", {"sh", "-c", "echo \"$1\"", "URL"}},
    {"icon name and entry codes",
     "b %i --class %c --from %k %u",
     {"b", "--icon", "web", "--class", "Browser", "--from", "/apps/b.desktop", "URL"}},
    {"deprecated codes are dropped", "b %d %D %n %N %v %m %u", {"b", "URL"}},
    {"percent sign", "b --zoom=100%% %u", {"b", "--zoom=100%", "URL"}},
    {"code inside a word", "b --url=%u", {"b", "--url=URL"}},
    {"string escapes of the value", "b\\s--x %u", {"b", "--x", "URL"}},
    {"broken quoting starts nothing", "b \"%u", {}},
    {"empty line starts nothing", "", {}},
};
INSTANTIATE_TEST_SUITE_P(Rows, DesktopExecLines, ::testing::ValuesIn(desktopExecRows),
                         vxtest::RowNameField());

TEST(DesktopEntries, OnlyTheMainGroupCountsNotItsActions)
{
    // The action group has its own Name and Exec after the main ones; a parser that ignored group
    // headers would end up with the private window.
    const auto entry = DesktopEntry::fromText(
        "[Desktop Entry]\nName=Web\nExec=epiphany %U\nActions=private;\n\n"
        "[Desktop Action private]\nName=New Private Window\nExec=epiphany --private %U\n",
        QString());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), "Web");
    EXPECT_EQ(entry->argumentsForFile(kPreviewedFile),
              QStringList({"epiphany", previewedFileUrl()}));
    // Without a main group there is no entry at all, even though an Exec line is present.
    EXPECT_FALSE(DesktopEntry::fromText("[Desktop Action x]\nExec=b\n", QString()));
}

TEST(DesktopEntries, NameIsTheUsersLanguageWhereTheEntryHasIt)
{
    // A default-constructed QLocale is a copy of the current default. It is put back before the
    // first assertion, so a failure cannot leave German set for later tests. The name is thus
    // checked after the switch back and has to be chosen during parsing; de_DE must match the key
    // Name[de].
    const QLocale before;
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    const auto entry = DesktopEntry::fromText(
        "[Desktop Entry]\nName=Web Browser\nName[de]=Webbrowser\nName[fr]=Navigateur\nExec=b\n",
        QString());
    QLocale::setDefault(before);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name(), "Webbrowser");
}

TEST(BrowserLaunch, AnExecutableGetsTheUrlAndADesktopEntryItsExecLine)
{
    QTemporaryDir folder;
    const QString program = folder.filePath(QStringLiteral("record"));
    QFile script(program);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n");
    script.close();
    // The execute permission makes this file count as a program; notes.txt below gets none and is
    // refused.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(platform::BrowserLaunch::commandFor(program, kPreviewedFile),
              QStringList({program, previewedFileUrl()}));
    EXPECT_TRUE(platform::BrowserLaunch::isBrowserApplication(program));
    EXPECT_EQ(platform::BrowserLaunch::displayName(program), "record");

    // The entry file is not made executable: its content says what to run.
    const QString entryPath = folder.filePath(QStringLiteral("web.desktop"));
    QFile entry(entryPath);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    // The program path is quoted in the Exec line so that it stays one argument whatever the
    // temporary folder is called.
    entry.write("[Desktop Entry]\nType=Application\nName=Recorder\nExec=\"" + program.toUtf8() +
                "\" --new-tab %u\n");
    entry.close();
    EXPECT_EQ(platform::BrowserLaunch::commandFor(entryPath, kPreviewedFile),
              QStringList({program, "--new-tab", previewedFileUrl()}));
    EXPECT_EQ(platform::BrowserLaunch::displayName(entryPath), "Recorder");

    const QString plain = folder.filePath(QStringLiteral("notes.txt"));
    QFile text(plain);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    EXPECT_TRUE(platform::BrowserLaunch::commandFor(plain, kPreviewedFile).isEmpty());
    EXPECT_FALSE(platform::BrowserLaunch::isBrowserApplication(plain));
    // openFile takes the file first and the application second, the reverse of commandFor. An
    // application that does not exist must give false.
    EXPECT_FALSE(platform::BrowserLaunch::openFile(kPreviewedFile, folder.filePath("missing")));
}

} // namespace
