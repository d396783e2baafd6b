// JavaScript macros chosen from the Macro menu: they drive the same object model as the bus,
// keep their properties from one run to the next, show their errors in an alert and stop at
// Ctrl+period.
#include "app/Vx5DocumentController.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "document/Vx5TextStorage.h"
#include "platform/PropertyList.h"
#include "platform/Vx5SupportFolder.h"
#include "platform/text/TextStorage.h"
#include "scripting/Vx5ScriptMenus.h"
#include "scripting/Vx5ScriptRunner.h"
#include "scripting/Vx5ScriptingBus.h"
#include "support/EditorFixture.h"
#include "support/MenuDriving.h"
#include "support/MessageLog.h"
#include "support/OtherPrograms.h"
#include "support/RowNames.h"
#include "views/Vx5ContextMenuScripts.h"
#include "views/Vx5TextView.h"
#include "windows/Vx6TabbedWindow.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <unistd.h>
#include <utility>

namespace {
// Runs macros from end to end: a test writes a script and a property list naming it, rebuilds the
// menu and triggers the item, then checks stored properties, alerts, documents or files. Scripts
// report back mainly through their properties object, which is kept as JSON on disk after a
// successful run. Entries built here describe items, groups and separators of the menu. Scripts
// and lists must be written before the menu is built, and SetUp removes those of earlier tests.
// Two tests also put the editor on the session bus, so that a child process or a bus client can
// call it.
QVariantList entry(const QString &title, const QVariant &script, const QString &key = {},
                   uint mask = 0)
{
    // The list is positional: title, key, modifier mask, script. A list in the script's place
    // makes the entry a group, and an empty title with an empty script makes a separator.
    return {title, key, mask, script};
}

// Keeps the scripts folder and the two menu lists under the test's control, and offers helpers to
// write them, choose an item and read back what a script stored.
class ScriptMacros : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        Vx5SupportFolder::create();
        // Scripts and lists left by an earlier test would otherwise show up in the menu or be
        // taken for the user's own copies when seeding.
        QDir(Vx5ScriptMenus::scriptsFolderPath()).removeRecursively();
        QFile::remove(Vx5ScriptMenus::listPath(false));
        QFile::remove(Vx5ScriptMenus::listPath(true));
    }

    void writeScript(const QString &name, const QByteArray &source)
    {
        // SetUp removed the folder, so it is made again on first use. The file is closed when the
        // function returns, which puts its contents on disk before the script is run.
        QDir().mkpath(Vx5ScriptMenus::scriptsFolderPath());
        QFile file(QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
    }

    void writeExecutable(const QString &name, const QByteArray &source)
    {
        writeScript(name, source);
        // The owner's execute permission lets the file be started as a program of its own, so its
        // "#!" line picks the interpreter.
        QFile::setPermissions(QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(name),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void writeMacroList(const QVariantList &list)
    {
        // listPath(false) is the Macro menu's list; listPath(true) is the one for the text view's
        // context menu.
        ASSERT_TRUE(platform::PropertyList::writeFile(Vx5ScriptMenus::listPath(false), list,
                                                      platform::PropertyListFormat::Xml));
    }

    // The Macro menu of the document's window, rebuilt from the list as the script window does.
    QMenu *macroMenu(Vx5Document *document)
    {
        QMenuBar *bar = document->window()->menuBar();
        Vx5ScriptMenus::updateMacroMenu(bar);
        for (QAction *top : bar->actions()) {
            // The menu is found by its tag and not by its title, which may carry a mnemonic marker
            // or be translated.
            if (top->data().toInt() == menutag::macro::menu)
                return top->menu();
        }
        return nullptr;
    }

    // Chooses the item reached through these titles, as a click does.
    bool choose(Vx5Document *document, const QStringList &titles)
    {
        QMenu *menu = macroMenu(document);
        QAction *item = nullptr;
        for (const QString &title : titles) {
            if (!menu)
                return false;
            // The menu isn't really opened, so the signal is emitted by hand for code that fills
            // or refreshes a menu just before it shows.
            emit menu->aboutToShow();
            item = nullptr;
            for (QAction *each : menu->actions()) {
                if (each->text() == title)
                    item = each;
            }
            if (!item)
                return false;
            // Goes down one level for the next title. A script item has no submenu, so a further
            // title after it ends in the null check above.
            menu = item->menu();
        }
        // Triggering a disabled action does nothing, so this is reported as a failure to choose.
        if (!item->isEnabled())
            return false;
        // The tests look at results straight after choose(), so they rely on trigger() returning
        // only once the script has ended.
        item->trigger();
        return true;
    }

    QJsonObject storedProperties(const QString &script)
    {
        QFile file(Vx5ScriptRunner::propertiesPathFor(
            QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(script)));
        // A missing file gives an empty object, so a script that stored nothing and one that has
        // not run look the same here.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
};

TEST_F(ScriptMacros, AMacroLoadsSelectsReplacesAndSavesThroughTheObjectModel)
{
    // The text is written as Shift JIS by iconv, not by the editor, so the expected bytes don't
    // depend on the code under test.
    const QString original = QStringLiteral("日本語のテキスト\n日本語はここ\n");
    const QString file = makeFile(QStringLiteral("sjis.txt"),
                                  otherprograms::convertedWithIconv(original, "SHIFT_JIS"));
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    // The script works on the document it loads, not on the front one, which merely lends its
    // window's menu. Setting selectedrange to loc 1, len 3 selects the first three characters, and
    // the other answers go into properties for the checks below.
    writeScript(QStringLiteral("Replace.js"), QStringLiteral(R"JS(
var doc = application.load({path: "%1", encoding: "Shift_JIS"});
doc.selectedrange = {loc: 1, len: 3};
properties.selected = doc.selectedtext.text;
properties.encoding = doc.encoding;
properties.lineendings = doc.lineendings;
properties.replaced = doc.replaceAll({findString: "日本語", replacedString: "英語", selectAll: true});
properties.found = doc.findAll({findString: "英語", selectAll: true});
doc.save();
)JS")
                                                  .arg(file)
                                                  .toUtf8());
    writeMacroList({QVariant(entry(QStringLiteral("Replace"), QStringLiteral("Replace.js")))});
    ASSERT_TRUE(choose(front, {QStringLiteral("Replace")}));

    EXPECT_TRUE(alertTitles().isEmpty()) << qPrintable(alertMessages().join(QLatin1Char('\n')));
    const QJsonObject stored = storedProperties(QStringLiteral("Replace.js"));
    EXPECT_EQ(stored.value(QStringLiteral("selected")).toString(), QStringLiteral("日本語"));
    EXPECT_EQ(stored.value(QStringLiteral("encoding")).toString(),
              QStringLiteral("Japanese (Shift JIS)"));
    EXPECT_EQ(stored.value(QStringLiteral("lineendings")).toString(), QStringLiteral("LF"));
    EXPECT_EQ(stored.value(QStringLiteral("replaced")).toInt(), 2);
    // Records in text order, counted from 1 as scripts count.
    const QJsonArray found = stored.value(QStringLiteral("found")).toArray();
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).toObject(), (QJsonObject{{"loc", 1}, {"len", 2}}));
    // After the replacement the first line has 7 characters and a line feed, 8 units in all, so
    // the second match starts at unit 9. Before it, the line was one character longer.
    EXPECT_EQ(found.at(1).toObject(), (QJsonObject{{"loc", 9}, {"len", 2}}));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Comparing raw bytes shows that saving kept both the Shift JIS encoding and the LF line
    // endings.
    EXPECT_EQ(written.readAll(), otherprograms::convertedWithIconv(
                                     QStringLiteral("英語のテキスト\n英語はここ\n"), "SHIFT_JIS"));
}

TEST_F(ScriptMacros, ASeededMacroCountsItsRunsInItsProperties)
{
    // Puts the ready-made scripts in place together with the menu list, so this test writes
    // neither itself.
    Vx5ScriptMenus::initScriptMenus();
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    const QString script =
        QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(QStringLiteral("Count Runs.js"));
    QFile seeded(script);
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
    const QByteArray source = seeded.readAll();
    seeded.close();

    // The second run must find the 1 stored by the first to arrive at 2. A count kept in memory by
    // one run alone would stay at 1.
    ASSERT_TRUE(choose(front, {QStringLiteral("Count Runs")}));
    ASSERT_TRUE(choose(front, {QStringLiteral("Count Runs")}));
    EXPECT_EQ(
        storedProperties(QStringLiteral("Count Runs.js")).value(QStringLiteral("runs")).toInt(), 2);
    EXPECT_EQ(front->shortMessage(), QStringLiteral("Runs: 2"));
    ASSERT_TRUE(seeded.open(QIODevice::ReadOnly));
    EXPECT_EQ(seeded.readAll(), source); // the script itself is never rewritten
}

TEST_F(ScriptMacros, AnErrorShowsItsNumberMessageAndLine)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    // The property is set before the throw, so finding nothing stored afterwards shows that
    // properties are written at the end of a successful run and not as they are set. The throw is
    // on the second line, hence "location:2" in the alert.
    writeScript(QStringLiteral("Fail.js"),
                "properties.touched = true;\nvar e = new Error('boom'); e.number = 42; throw e;\n");
    writeScript(QStringLiteral("Compare.js"), "application.compare({});\n");
    writeMacroList({entry(QStringLiteral("Fail"), QStringLiteral("Fail.js")),
                    entry(QStringLiteral("Compare"), QStringLiteral("Compare.js"))});
    ASSERT_TRUE(choose(front, {QStringLiteral("Fail")}));
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().at(0), QStringLiteral("Error: boom (Err No. 42)"));
    EXPECT_EQ(alertMessages().at(0),
              QStringLiteral("boom\nApplication:Fail.js  location:2 length:0"));
    EXPECT_TRUE(
        storedProperties(QStringLiteral("Fail.js")).isEmpty()); // a failed run stores nothing

    ASSERT_TRUE(choose(front, {QStringLiteral("Compare")}));
    ASSERT_EQ(alertTitles().size(), 2);
    // An error raised by a command carries no number of its own as e.number does above, and is
    // shown with number 1.
    EXPECT_EQ(alertTitles().at(1),
              QStringLiteral("Error: VelloxX:AppleScript Error:Comparo X has not been installed. "
                             "(Err No. 1)"));
    EXPECT_TRUE(alertMessages().at(1).startsWith(
        QStringLiteral("VelloxX:AppleScript Error:Comparo X has not been installed.")));
}

TEST_F(ScriptMacros, CtrlPeriodStopsARunawayScriptWithoutAnAlert)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    writeScript(QStringLiteral("Loop.js"), "while (true) {}\n");
    writeMacroList({QVariant(entry(QStringLiteral("Loop"), QStringLiteral("Loop.js")))});
    // The key is pressed once the script runs, on the GUI thread that keeps handling events.
    QTimer presser;
    // The timer has to be set up before choose(), which doesn't return while the script loops.
    // Polling isScriptRunning() keeps the key from being pressed too early, and stopping the timer
    // first keeps it from being pressed twice.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        if (Vx5ScriptRunner::isScriptRunning()) {
            presser.stop();
            QTest::keyClick(front->window(), Qt::Key_Period, Qt::ControlModifier);
        }
    });
    presser.start(10);
    // The script has no end of its own, so returning from this call already shows that the key
    // press stopped it.
    ASSERT_TRUE(choose(front, {QStringLiteral("Loop")}));
    EXPECT_FALSE(Vx5ScriptRunner::isScriptRunning());
    EXPECT_TRUE(alertTitles().isEmpty());
}

TEST_F(ScriptMacros, TheListOnDiskDecidesWhichScriptRuns)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    writeScript(QStringLiteral("Deep.js"), "properties.ran = 'deep';\n");
    writeScript(QStringLiteral("After.js"), "properties.ran = 'after';\n");
    // The leading separator puts Deep at position 1 of its group, so an index that skipped
    // separators would run the wrong entry or none.
    const QVariantList inner{entry(QString(), QString()),
                             entry(QStringLiteral("Deep"), QStringLiteral("Deep.js"))};
    // A single entry inside braces is wrapped in QVariant, since the braces could otherwise be
    // taken as a copy of the entry instead of a list holding it.
    writeMacroList({entry(QStringLiteral("Outer"),
                          QVariantList{QVariant(entry(QStringLiteral("Inner"), inner))}),
                    entry(QString(), QString()),
                    entry(QStringLiteral("After"), QStringLiteral("After.js"), QStringLiteral("K"),
                          0x180000)});
    ASSERT_TRUE(
        choose(front, {QStringLiteral("Outer"), QStringLiteral("Inner"), QStringLiteral("Deep")}));
    EXPECT_EQ(storedProperties(QStringLiteral("Deep.js")).value(QStringLiteral("ran")).toString(),
              QStringLiteral("deep"));
    ASSERT_TRUE(choose(front, {QStringLiteral("After")})); // the separator counts as a position
    EXPECT_EQ(storedProperties(QStringLiteral("After.js")).value(QStringLiteral("ran")).toString(),
              QStringLiteral("after"));

    QMenu *menu = macroMenu(front);
    ASSERT_TRUE(menu);
    const QList<QAction *> items = menu->actions();
    // Position 2 is After: Outer is 0 and the separator 1. Its key "K" and mask 0x180000 from the
    // list come out as this shortcut.
    EXPECT_EQ(items.at(2)->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_K));
    EXPECT_EQ(items.last()->text(), QStringLiteral("Show Script Window"));
    EXPECT_EQ(items.last()->data().toInt(), menutag::macro::showScriptWindow);

    // A path gives one position for each level, so {0, 0} stops at Inner while {0, 0, 1} would be
    // Deep. The list has positions 0 to 2, which leaves 7 outside.
    EXPECT_FALSE(Vx5ScriptMenus::runEntry({7}, false));    // leaves the list
    EXPECT_FALSE(Vx5ScriptMenus::runEntry({0, 0}, false)); // ends on a group
    // The script is really written, beside the scripts folder, so the refusal below can't be put
    // down to a file that doesn't exist.
    writeScript(QStringLiteral("../outside.js"), "properties.ran = true;\n");
    writeMacroList({QVariant(entry(QStringLiteral("Escape"), QStringLiteral("../outside.js")))});
    EXPECT_FALSE(Vx5ScriptMenus::runEntry({0}, false));
}
TEST_F(ScriptMacros, AnExecutableRunsWithoutAShellAndMayCallTheEditorBack)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    // The process id in the name keeps test runs at the same time apart, and away from an editor
    // the user has open.
    Vx5SingleInstance editor(QStringLiteral("org.vellox.VelloxXMacroTest%1").arg(getpid()));
    ASSERT_TRUE(editor.becomePrimary());
    // Installed after becomePrimary() succeeded, so the bus name is already held when the
    // scripting objects are offered under it.
    Vx5ScriptingBus::install(&editor);
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    const QString answer = temporaryFolder() + QStringLiteral("/answer.txt");
    // The program learns the bus name from VELLOX_X_SERVICE and derives the object path by turning
    // dots into slashes after a leading one: org.vellox.Name becomes /org/vellox/Name. Its call is
    // answered by this very process, which therefore has to go on handling events while it waits
    // for the program to end.
    writeExecutable(QStringLiteral("callback.sh"),
                    QStringLiteral("#!/bin/sh\n"
                                   "gdbus call --session --dest \"$VELLOX_X_SERVICE\" "
                                   "--object-path \"/$(echo \"$VELLOX_X_SERVICE\" | tr . /)\" "
                                   "--method org.vellox.VelloxX.Application.GetVetrixVersion "
                                   "\"{}\" > '%1'\n")
                        .arg(answer)
                        .toUtf8());
    // Of the two lines on standard error, the first becomes the message, and the exit status 3
    // becomes the error number. A program gives no line to point at, so the location is 0.
    writeExecutable(QStringLiteral("fail.sh"),
                    "#!/bin/sh\necho 'no such thing' >&2\necho more >&2\nexit 3\n");
    writeMacroList({entry(QStringLiteral("Call Back"), QStringLiteral("callback.sh")),
                    entry(QStringLiteral("Fail"), QStringLiteral("fail.sh"))});

    ASSERT_TRUE(choose(front, {QStringLiteral("Call Back")}));
    QFile written(answer);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("0.0"));
    EXPECT_TRUE(alertTitles().isEmpty());

    ASSERT_TRUE(choose(front, {QStringLiteral("Fail")}));
    ASSERT_EQ(alertTitles().size(), 1);
    EXPECT_EQ(alertTitles().at(0), QStringLiteral("no such thing (Err No. 3)"));
    EXPECT_EQ(alertMessages().at(0),
              QStringLiteral("no such thing\nApplication:fail.sh  location:0 length:0"));
}
// One assignment to selectedrange, with the error and the selection expected after it.
struct ScriptSelectionRow
{
    const char *name;
    const char *record; // a JavaScript object literal
    const char *error;  // the thrown message, "" for none
    int loc;            // the selection read back
    int len;
};

// Joins the macro helpers with a row parameter. WithParamInterface is used because ScriptMacros
// already brings the test base class.
class ScriptSelection : public ScriptMacros,
                        public ::testing::WithParamInterface<ScriptSelectionRow>
{
};

TEST_P(ScriptSelection, FollowsTheSameConventionsAsTheBus)
{
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    const QString file = makeFile(QStringLiteral("digits.txt"), "0123456789");
    // A known selection of loc 2, len 1 is set before the row's record. It differs from what the
    // accepted rows select, so reading it back shows that the assignment changed nothing. Both
    // values go into one arg() call, so a percent sign in the path isn't taken for a placeholder.
    writeScript(QStringLiteral("Select.js"),
                QStringLiteral("var doc = application.load({path: \"%1\"});\n"
                               "doc.selectedrange = {loc: 2, len: 1};\n"
                               "try { doc.selectedrange = %2; properties.error = \"\"; }\n"
                               "catch (e) { properties.error = e.message; }\n"
                               "properties.selected = doc.selectedrange;\n")
                    .arg(file, QString::fromUtf8(GetParam().record))
                    .toUtf8());
    writeMacroList({QVariant(entry(QStringLiteral("Select"), QStringLiteral("Select.js")))});
    ASSERT_TRUE(choose(front, {QStringLiteral("Select")}));
    const QJsonObject stored = storedProperties(QStringLiteral("Select.js"));
    EXPECT_EQ(stored.value(QStringLiteral("error")).toString(),
              QString::fromUtf8(GetParam().error));
    const QJsonObject selected = stored.value(QStringLiteral("selected")).toObject();
    EXPECT_EQ(selected.value(QStringLiteral("loc")).toInt(), GetParam().loc);
    EXPECT_EQ(selected.value(QStringLiteral("len")).toInt(), GetParam().len);
}

const char kInvalid[] = "VelloxX:AppleScript Error:The values of selected range are invalid.";

// The refused rows keep 2, 1 and report an error. The record without loc also keeps 2, 1 but
// silently, since an incomplete record is ignored and not treated as a bad range.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptSelection,
    ::testing::Values(ScriptSelectionRow{"first five", "{loc: 1, len: 5}", "", 1, 5},
                      ScriptSelectionRow{"caret at the end", "{loc: 11, len: 0}", "", 11, 0},
                      ScriptSelectionRow{"one past the end", "{loc: 11, len: 1}", kInvalid, 2, 1},
                      ScriptSelectionRow{"loc zero", "{loc: 0, len: 1}", kInvalid, 2, 1},
                      ScriptSelectionRow{"no loc is ignored", "{len: 4}", "", 2, 1}),
    vxtest::RowNameField());
TEST_F(ScriptMacros, TheTextViewsContextMenuEndsWithTheContextScripts)
{
    // Registers the code that adds scripts to a text view's menu, so it has to come before
    // defaultMenu() builds one.
    Vx5ScriptMenus::installContextMenuScripts();
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    // The script finds its document as the first of the ordered documents, since it isn't handed
    // the view that was clicked.
    writeScript(QStringLiteral("Shout.js"),
                "var doc = application.orderedDocuments[0];\n"
                "doc.selectedtext = doc.selectedtext.text.toUpperCase();\n");
    ASSERT_TRUE(platform::PropertyList::writeFile(
        Vx5ScriptMenus::listPath(true),
        QVariantList{QVariant(entry(QStringLiteral("Shout"), QStringLiteral("Shout.js")))},
        platform::PropertyListFormat::Xml));
    front->textStorage()->replaceCharacters(platform::Range{0, 0}, QStringLiteral("quiet words"));
    // Selects "quiet", the first 5 of 11 characters; the rest must stay in lower case.
    front->setSelectedRange(platform::Range{0, 5}, false, false);

    Vx5TextView *view = front->focusTextView();
    ASSERT_TRUE(view);
    // The test owns the menu, so its actions, shout among them, are valid for as long as this
    // pointer holds it.
    std::unique_ptr<QMenu> menu(view->defaultMenu());
    QAction *shout = nullptr;
    for (QAction *item : menu->actions()) {
        if (item->text() == QStringLiteral("Shout"))
            shout = item;
    }
    ASSERT_TRUE(shout);
    EXPECT_EQ(menu->actions().last(), shout); // after the view's own items
    shout->trigger();
    EXPECT_EQ(front->textStorage()->string(), QStringLiteral("QUIET words"));
    // The adder is shared by the text views of the process, so it is taken out again to leave
    // later tests with plain menus.
    Vx5ContextMenuScripts::setAdder(nullptr);
}
TEST_F(ScriptMacros, SeedingTrashesAnOlderCopyBeforeReplacingItAndKeepsANewerOne)
{
    const QString script =
        QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(QStringLiteral("Count Runs.js"));
    const QString edited =
        QDir(Vx5ScriptMenus::scriptsFolderPath()).filePath(QStringLiteral("Word Count.js"));
    // Both names belong to scripts that seeding would write itself, so it has to decide between
    // its own copy and the one found here.
    writeScript(QStringLiteral("Count Runs.js"), "// an old copy of the user's\n");
    writeScript(QStringLiteral("Word Count.js"), "// edited by the user since\n");
    QFile old(script);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    // The file times make the decision: one copy is dated far in the past, the other a year ahead,
    // so neither depends on when the seeded originals were made. They are set after writing,
    // because writing would renew them.
    ASSERT_TRUE(old.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)),
                                QFileDevice::FileModificationTime));
    old.close();
    QFile newer(edited);
    ASSERT_TRUE(newer.open(QIODevice::ReadWrite));
    ASSERT_TRUE(newer.setFileTime(QDateTime::currentDateTime().addYears(1),
                                  QFileDevice::FileModificationTime));
    newer.close();

    // The log has to exist before seeding starts, or the messages looked for below would be
    // missed.
    const vxtest::MessageLog log;
    Vx5ScriptMenus::initScriptMenus();
    EXPECT_TRUE(log.contains(QStringLiteral("Count Runs.js is updated...")))
        << qPrintable(log.messages().join(QLatin1Char('\n')));
    EXPECT_FALSE(log.contains(QStringLiteral("Word Count.js is updated...")));
    QFile replaced(script);
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_TRUE(replaced.readAll().contains("properties.runs"));
    // The trash folder follows XDG_DATA_HOME and falls back to ~/.local/share when that variable
    // isn't set.
    QFile trashed(
        qEnvironmentVariable("XDG_DATA_HOME", QDir::homePath() + QStringLiteral("/.local/share")) +
        QStringLiteral("/Trash/files/Count Runs.js"));
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    // The user's text must be found in the trash unchanged, so replacing an older copy loses
    // nothing.
    EXPECT_EQ(trashed.readAll(), QByteArray("// an old copy of the user's\n"));
    QFile kept(edited);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("// edited by the user since\n"));
}
// A script's item of the Macro menu is chosen by DoMenu as by a click, whatever its title.
TEST_F(ScriptMacros, DoMenuChoosesAScriptItem)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus";
    const QString name = QStringLiteral("org.vellox.VelloxXDoMenuTest%1").arg(getpid());
    Vx5SingleInstance editor(name);
    ASSERT_TRUE(editor.becomePrimary());
    Vx5ScriptingBus::install(&editor);
    Vx5Document *front = openInActiveWindow();
    ASSERT_TRUE(front);
    // The "|| 0" covers the first run, when runs isn't defined yet. Each script keeps its own
    // count, so the count tells which item was chosen and how often.
    writeScript(QStringLiteral("Tom.js"), "properties.runs = (properties.runs || 0) + 1;\n");
    writeScript(QStringLiteral("Count.js"), "properties.runs = (properties.runs || 0) + 1;\n");
    // Qt reads a single "&" in an item's text as a mnemonic marker, so the first title checks that
    // DoMenu still finds it as the user wrote it.
    writeMacroList({QVariant(entry(QStringLiteral("Tom & Jerry"), QStringLiteral("Tom.js"))),
                    QVariant(entry(QStringLiteral("Count Runs"), QStringLiteral("Count.js")))});
    // This test doesn't go through choose(), so the menu must be built from the new list before
    // DoMenu looks for an item.
    ASSERT_TRUE(macroMenu(front));

    // The caller gets a connection of its own, so that it appears on the bus as a client apart
    // from the editor.
    QDBusConnection client =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("domenu-client"));
    for (const auto &[title, script] :
         {std::pair{"Tom & Jerry", "Tom.js"}, std::pair{"Count Runs", "Count.js"}}) {
        SCOPED_TRACE(title);
        QDBusMessage call = QDBusMessage::createMethodCall(
            name, editor.objectPath(), QStringLiteral("org.vellox.VelloxX.Application"),
            QStringLiteral("DoMenu"));
        call << QVariantMap{{QStringLiteral("item"), QString::fromUtf8(title)}};
        // The editor that answers runs in this same thread. A blocking call would keep it from
        // handling the request, so the call is asynchronous and the test waits with eventually(),
        // for at most the 20 seconds of the call's timeout.
        QDBusPendingCallWatcher watcher(client.asyncCall(call, 20000));
        ASSERT_TRUE(eventually([&] { return watcher.isFinished(); }));
        ASSERT_FALSE(watcher.isError()) << qPrintable(watcher.error().message());
        const QVariantList answer = qdbus_cast<QVariantList>(watcher.reply().arguments().value(0));
        ASSERT_EQ(answer.size(), 1);
        QVariant chosen = answer.first();
        // Elements of a variant list can arrive still wrapped in a QDBusVariant, which has to be
        // opened before comparing with a plain bool.
        if (chosen.userType() == qMetaTypeId<QDBusVariant>())
            chosen = chosen.value<QDBusVariant>().variant();
        EXPECT_EQ(chosen, QVariant(true));
        // Exactly 1 shows that the right script ran, and that one DoMenu call didn't trigger its
        // item twice.
        EXPECT_EQ(storedProperties(QString::fromUtf8(script)).value(QStringLiteral("runs")).toInt(),
                  1);
    }
    // Named connections are kept by Qt for the whole process, so this one is closed by name.
    QDBusConnection::disconnectFromBus(QStringLiteral("domenu-client"));
}
} // namespace
