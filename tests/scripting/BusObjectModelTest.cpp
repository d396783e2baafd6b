// Another program drives the editor over the session bus: lists the documents, loads a file in
// an encoding, reads and sets the selection and the text, finds and replaces, saves and closes.
#include "app/Vx5HandOverQueue.h"
#include "app/Vx5SingleInstance.h"
#include "document/Vx5Document.h"
#include "document/Vx5PrintJob.h"
#include "document/Vx5TextStorage.h"
#include "names/Vx5SettingsKeys.h"
#include "platform/Alert.h"
#include "platform/ModalDialog.h"
#include "platform/UndoManager.h"
#include "platform/UserDefaults.h"
#include "platform/text/TextStorage.h"
#include "scripting/Vx5ScriptingBus.h"
#include "support/EditorFixture.h"
#include "support/OtherPrograms.h"
#include "support/PdfPages.h"
#include "support/RowNames.h"
#include "windows/Vx6TabbedWindow.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <unistd.h>

namespace {
// application() and document() put these interface names into the calls they build. They must
// match what the editor exports, because a call to another interface would be answered with an
// error.
const QString kApplication = QStringLiteral("org.vellox.VelloxX.Application");
const QString kDocument = QStringLiteral("org.vellox.VelloxX.Document");
// A range the text cannot hold answers this error name together with the message below. The tests
// compare both whole, since a calling program may tell errors apart by either of them.
const QString kRangeError = QStringLiteral("org.vellox.VelloxX.Error.Range");
const QString kInvalidRange =
    QStringLiteral("VelloxX:AppleScript Error:The values of selected range are invalid.");

// Builds the record the bus uses for a selection or a match. loc counts from 1, so the first five
// characters are range(1, 5) where platform::Range says {0, 5}. The same record also counts
// paragraphs, for selectedparagraph. Both numbers are 64-bit, as FindAll's answers are expected to
// be.
QVariantMap range(qint64 loc, qint64 len)
{
    return {{QStringLiteral("loc"), loc}, {QStringLiteral("len"), len}};
}

// An a{sv} (or av) answer read back into plain values.
QVariant plain(const QVariant &value)
{
    // QtDBus leaves a container nested in a variant as an unread QDBusArgument, which neither
    // toMap() nor toList() can open. It is read out here by its wire type, and the function calls
    // itself on what it finds until no bus types are left.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const QDBusArgument argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::MapType) {
            QVariantMap map;
            argument >> map;
            // The values of an a{sv} map can hold further maps, lists or object paths, so each is
            // unwrapped in turn. That is what lets a test compare the whole map with range().
            for (auto it = map.begin(); it != map.end(); ++it)
                it.value() = plain(it.value());
            return map;
        }
        // asVariant() steps through the elements whatever their type. For av it gives a
        // QDBusVariant, for aa{sv} another QDBusArgument, and the recursive call handles both. A
        // QDBusArgument that is neither a map nor an array, such as a structure, falls through and
        // comes back unread.
        if (argument.currentType() == QDBusArgument::ArrayType) {
            QVariantList list;
            argument.beginArray();
            while (!argument.atEnd())
                list.append(plain(argument.asVariant()));
            argument.endArray();
            return list;
        }
    }
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return plain(value.value<QDBusVariant>().variant());
    // An object path becomes an ordinary string, so the document paths in an answer can be
    // compared and used directly as the target of the next call.
    if (value.userType() == qMetaTypeId<QDBusObjectPath>())
        return value.value<QDBusObjectPath>().path();
    return value;
}

// Runs the editor and its client in one process, on two connections: the editor under m_name, and
// the client on a connection of its own named "scripting-client". Requests therefore really travel
// over the bus. Since both sides share the process, the editor can only answer while an event loop
// runs, which call() provides.
class BusObjectModel : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        // Skipping in SetUp() passes over the test body, but TearDown() still runs. It therefore
        // has to cope with m_editor and m_client being null, which reset() does.
        if (!QDBusConnection::sessionBus().isConnected())
            GTEST_SKIP() << "no session bus";
        // The process id makes the bus name differ between test processes running at the same
        // time. With a shared name, the second one could not become primary.
        m_name = QStringLiteral("org.vellox.VelloxXScriptingTest%1").arg(getpid());
        m_editor = std::make_unique<Vx5SingleInstance>(m_name);
        // The scripting objects are installed only once this instance is primary. The client comes
        // last, when there is something for it to call.
        ASSERT_TRUE(m_editor->becomePrimary());
        Vx5ScriptingBus::install(m_editor.get());
        m_client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(
            QDBusConnection::SessionBus, QStringLiteral("scripting-client")));
    }

    void TearDown() override
    {
        // The client's handle goes first, because disconnectFromBus() closes the connection only
        // when no QDBusConnection object still refers to it. The name must be the one given to
        // connectToBus() in SetUp(), or the next test would get the old connection back. The
        // editor goes before the base fixture it was set up on.
        m_client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("scripting-client"));
        m_editor.reset();
        EditorFixture::TearDown();
    }

    // A call from another program, answered while the editor runs on.
    QDBusMessage call(const QString &path, const QString &interface, const QString &member,
                      const QVariantList &arguments)
    {
        // Sends the message asynchronously and runs a local event loop until the reply arrives. A
        // blocking call would stop the loop in which the editor has to answer, and would end in a
        // timeout. After 20000 ms without an answer the watcher finishes too, and the reply is
        // then an error message.
        QDBusMessage message = QDBusMessage::createMethodCall(m_name, path, interface, member);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(m_client->asyncCall(message, 20000));
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        // A call that has already finished needs no loop. Otherwise the finished signal connected
        // above is what ends it.
        if (!watcher.isFinished())
            loop.exec();
        return watcher.reply();
    }

    QDBusMessage application(const QString &member, const QVariantList &arguments = {})
    {
        return call(m_editor->objectPath(), kApplication, member, arguments);
    }

    // The path is the one Load or MakeDocument answered. Passing the path of a closed or unknown
    // document is allowed and gives an error reply, which some tests look for.
    QDBusMessage document(const QString &path, const QString &member,
                          const QVariantList &arguments = {})
    {
        return call(path, kDocument, member, arguments);
    }

    // The one value of an av answer; invalid for an empty answer or an error.
    static QVariant value(const QDBusMessage &reply)
    {
        // An error turns into an invalid QVariant, whose toString() is empty and whose toInt() is
        // 0. Tests that must tell an error from an empty answer check the type of the reply first.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        // The outer list is the av wrapper, so a command that answers a list gives a list inside
        // it. FindAll without a match answers a list holding an empty list, and what comes back
        // here is that empty list, not an invalid value.
        const QVariantList list = plain(reply.arguments().first()).toList();
        return list.isEmpty() ? QVariant() : list.first();
    }

    QVariant get(const QString &path, const QString &key)
    {
        return value(document(path, QStringLiteral("Get"), {key}));
    }

    // The value is wrapped in a QDBusVariant so that it is sent with the type v. Without the
    // wrapper QtDBus would send the bare inner type, a{sv} for a range or s for a string, and the
    // signature of the call would change with the value.
    QDBusMessage set(const QString &path, const QString &key, const QVariant &newValue)
    {
        return document(path, QStringLiteral("Set"),
                        {key, QVariant::fromValue(QDBusVariant(newValue))});
    }

    // Loads one file and gives the path of its document, or an empty string when the load failed,
    // so callers check for that before going on. It does not suit a list of files: the answer is
    // then a list, which toString() turns into an empty string.
    QString loadedPath(const QVariantMap &arguments)
    {
        return value(application(QStringLiteral("Load"), {arguments})).toString();
    }

    // The fixture owns both ends of the bus and rebuilds them for each test, so document paths
    // from one test mean nothing in the next.
    std::unique_ptr<Vx5SingleInstance> m_editor;
    std::unique_ptr<QDBusConnection> m_client;
    QString m_name;
};

TEST_F(BusObjectModel, LoadsAShiftJisFileSelectsReplacesAndSavesIt)
{
    const QString original = QStringLiteral("日本語のテキスト\n日本語はここ\n");
    // The bytes of the file, and those expected after the save, are made by iconv and not by the
    // editor. An error in the editor's own conversion therefore cannot cancel itself out between
    // loading and saving.
    const QByteArray bytes = otherprograms::convertedWithIconv(original, "SHIFT_JIS");
    ASSERT_FALSE(bytes.isEmpty()) << "iconv is needed";
    const QString file = makeFile(QStringLiteral("sjis.txt"), bytes);

    const QString path = loadedPath({{QStringLiteral("path"), file},
                                     {QStringLiteral("encoding"), QStringLiteral("Shift_JIS")}});
    ASSERT_TRUE(path.startsWith(m_editor->objectPath() + QStringLiteral("/documents/")))
        << qPrintable(path);
    // value() has already taken off the av wrapper, so value(0) is the first document of the list,
    // the front one.
    EXPECT_EQ(value(application(QStringLiteral("OrderedDocuments"))).toList().value(0).toString(),
              path);
    // Load takes the encoding by its charset name, while the property answers the name shown to
    // the user.
    EXPECT_EQ(get(path, QStringLiteral("encoding")).toString(),
              QStringLiteral("Japanese (Shift JIS)"));
    EXPECT_EQ(get(path, QStringLiteral("textStorage")).toMap().value(QStringLiteral("text")),
              original);

    // Positions are counted in characters of the decoded text and not in bytes of the file:
    // range(1, 3) is the first three characters.
    EXPECT_EQ(set(path, QStringLiteral("selectedrange"), range(1, 3)).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(get(path, QStringLiteral("selectedtext")).toMap().value(QStringLiteral("text")),
              QStringLiteral("日本語"));

    const QVariantMap replaceAll{{QStringLiteral("findString"), QStringLiteral("日本語")},
                                 {QStringLiteral("replacedString"), QStringLiteral("英語")},
                                 {QStringLiteral("selectAll"), true}};
    // The answer is the number of replacements: the word occurs once in each of the two lines.
    EXPECT_EQ(value(document(path, QStringLiteral("ReplaceAll"), {replaceAll})).toInt(), 2);
    const QString replaced = QStringLiteral("英語のテキスト\n英語はここ\n");
    EXPECT_EQ(get(path, QStringLiteral("textStorage")).toMap().value(QStringLiteral("text")),
              replaced);

    // With no arguments, Save writes back to the file the document was loaded from, in the
    // encoding it was loaded with. The comparison below is on raw bytes, so a save in another
    // encoding would show.
    const QDBusMessage saved = document(path, QStringLiteral("Save"), {QVariantMap()});
    EXPECT_EQ(saved.type(), QDBusMessage::ReplyMessage) << qPrintable(saved.errorMessage());
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), otherprograms::convertedWithIconv(replaced, "SHIFT_JIS"));
}

// The last part of a document's path is its serial number: a path ending in /documents/12 looks up
// 12. An ending that is not a number gives 0. The tests check the pointer for null before using
// it, as the document may have been closed.
Vx5Document *documentAt(const QString &path)
{
    return Vx5Document::documentForSerial(path.section(QLatin1Char('/'), -1).toULongLong());
}

// A new document at index n sits behind the window of the document listed at n - 1; at 0 it is
// the front window, the one with the keyboard.
TEST_F(BusObjectModel, MakeDocumentPlacesTheNewWindowAtItsIndex)
{
    const auto make = [this](int index) {
        return value(application(QStringLiteral("MakeDocument"), {index})).toString();
    };
    const auto ordered = [this] {
        QStringList paths;
        for (const QVariant &path : value(application(QStringLiteral("OrderedDocuments"))).toList())
            paths.append(path.toString());
        return paths;
    };
    // Each document made at index 0 goes in front of those already there, so the second one is
    // listed first.
    const QString a = make(0);
    const QString b = make(0);
    ASSERT_EQ(ordered(), (QStringList{b, a}));

    // Index 1 puts the window right behind the front one, between b and a. Index 9 is beyond the
    // three documents listed by then, and the window goes to the back instead of the call failing.
    const QString behindFront = make(1);
    EXPECT_EQ(ordered(), (QStringList{b, behindFront, a}));
    const QString pastTheEnd = make(9);
    EXPECT_EQ(ordered(), (QStringList{b, behindFront, a, pastTheEnd}));

    Vx5Document *made = documentAt(behindFront);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->window()->isVisible());
    // A document made over the bus starts out visible but unedited. Being placed behind the front
    // window, it must not become the main window, or the user's typing would end up in it.
    EXPECT_FALSE(made->isDocumentEdited());
    EXPECT_NE(Vx6TabbedWindow::mainWindow(), made->window());
}

TEST_F(BusObjectModel, FindAllAnswersRecordsInTextOrder)
{
    const QString file = makeFile(QStringLiteral("abc.txt"), "one two one three one\n");
    const QString path = loadedPath({{QStringLiteral("path"), file}});
    ASSERT_FALSE(path.isEmpty());
    // The search string is in capitals and the text is not, so the three matches also show that
    // FindAll ignores case unless told otherwise.
    const QVariantMap findAll{{QStringLiteral("findString"), QStringLiteral("ONE")},
                              {QStringLiteral("selectAll"), true}};
    const QDBusMessage reply = document(path, QStringLiteral("FindAll"), {findAll});
    // One element, a list of maps of 64-bit numbers.
    ASSERT_FALSE(reply.arguments().isEmpty());
    // plain() drops the types used on the wire, so the answer is opened by hand here to see its
    // signature. Programs in other languages depend on that signature, not just on the values.
    const QDBusArgument answer = reply.arguments().first().value<QDBusArgument>();
    answer.beginArray();
    ASSERT_FALSE(answer.atEnd());
    EXPECT_EQ(answer.asVariant()
                  .value<QDBusVariant>()
                  .variant()
                  .value<QDBusArgument>()
                  .currentSignature(),
              QStringLiteral("aa{sv}"));
    const QVariantList found = value(reply).toList();
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found.at(0).toMap().value(QStringLiteral("loc")).typeId(), QMetaType::LongLong);
    // In "one two one three one" the matches start at offsets 0, 8 and 18. Counted from 1 that is
    // 1, 9 and 19, each 3 long.
    EXPECT_EQ(found.at(0).toMap(), range(1, 3));
    EXPECT_EQ(found.at(1).toMap(), range(9, 3));
    EXPECT_EQ(found.at(2).toMap(), range(19, 3));

    const QVariantMap none{{QStringLiteral("findString"), QStringLiteral("four")},
                           {QStringLiteral("selectAll"), true}};
    const QDBusMessage empty = document(path, QStringLiteral("FindAll"), {none});
    // value() gives an empty list for an error as well, so the type of the reply has to be checked
    // first. Finding nothing is an ordinary answer and not an error.
    ASSERT_EQ(empty.type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(value(empty).toList(), QVariantList());
}

// One attempt to set the selection. The record is sent as it stands and counts from 1, while
// selected is the editor's own range and counts from 0. For a record that is refused or ignored,
// selected is the selection from before the set.
struct SelectionRow
{
    const char *name;
    QVariantMap record;
    bool fails;
    platform::Range selected; // after the set, on "0123456789"
};

class BusSelection : public BusObjectModel, public ::testing::WithParamInterface<SelectionRow>
{
};

TEST_P(BusSelection, FollowsTheRangeRecordConventions)
{
    const QString file = makeFile(QStringLiteral("digits.txt"), "0123456789");
    const QString path = loadedPath({{QStringLiteral("path"), file}});
    ASSERT_FALSE(path.isEmpty());
    // Every row starts from the one character at offset 1, a selection that neither a fresh
    // document nor a successful row has. A refused set can then be seen to have left the selection
    // as it was.
    ASSERT_EQ(set(path, QStringLiteral("selectedrange"), range(2, 1)).type(),
              QDBusMessage::ReplyMessage);
    const QDBusMessage reply = set(path, QStringLiteral("selectedrange"), GetParam().record);
    if (GetParam().fails) {
        EXPECT_EQ(reply.errorName(), kRangeError);
        EXPECT_EQ(reply.errorMessage(), kInvalidRange);
    } else {
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    }
    // The row holds the range counted from 0, so 1 is added to its location to get the record
    // expected on the bus: {10, 0} is read back as range(11, 0).
    const platform::Range expected = GetParam().selected;
    EXPECT_EQ(get(path, QStringLiteral("selectedrange")).toMap(),
              range(expected.location + 1, expected.length));
}

// The text has ten characters, so loc runs from 1 to 11, and 11 is a valid caret position only
// with length 0. Location 0 does not exist when counting from 1 and is an error. A record without
// loc is not an error: the set is answered normally and changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, BusSelection,
    ::testing::Values(
        SelectionRow{"first five", range(1, 5), false, {0, 5}},
        SelectionRow{"caret at the end", range(11, 0), false, {10, 0}},
        SelectionRow{"one past the end", range(11, 1), true, {1, 1}},
        SelectionRow{"loc zero", range(0, 1), true, {1, 1}},
        SelectionRow{"no loc is ignored", QVariantMap{{QStringLiteral("len"), 4}}, false, {1, 1}}),
    vxtest::RowNameField());

TEST_F(BusObjectModel, TextAndLineEndingsAreSetThroughTheDocument)
{
    const QString file = makeFile(QStringLiteral("lines.txt"), "alpha\nbeta\n");
    const QString path = loadedPath({{QStringLiteral("path"), file}});
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(get(path, QStringLiteral("lineendings")).toUInt(), 0x4C462020u);
    EXPECT_EQ(get(path, QStringLiteral("modified")), QVariant(false));
    // The line endings are set here by name but read as a number, so the two calls do not compare
    // the same kind of value.
    EXPECT_EQ(set(path, QStringLiteral("lineendings"), QStringLiteral("CRLF")).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(get(path, QStringLiteral("lineendings")).toUInt(), 0x43524C46u);
    EXPECT_EQ(set(path, QStringLiteral("textStorage"), QStringLiteral("gamma\n")).type(),
              QDBusMessage::ReplyMessage);
    // The length counts the text as held in memory, where a line break is one character even after
    // CRLF was chosen: "gamma" and its line break make 6.
    EXPECT_EQ(get(path, QStringLiteral("length")).toInt(), 6);
    EXPECT_TRUE(get(path, QStringLiteral("selectedparagraph")).isValid());
    EXPECT_EQ(get(path, QStringLiteral("modified")), QVariant(true));
    // Read only: a script cannot hide the edits.
    EXPECT_EQ(set(path, QStringLiteral("modified"), false).type(), QDBusMessage::ReplyMessage);
    // The set above was answered as a success, so reading the property again is the only sign that
    // it had no effect.
    EXPECT_EQ(get(path, QStringLiteral("modified")), QVariant(true));
    ASSERT_EQ(document(path, QStringLiteral("Save"), {QVariantMap()}).type(),
              QDBusMessage::ReplyMessage);
    // Saving is what clears the flag that the set could not.
    EXPECT_EQ(get(path, QStringLiteral("modified")), QVariant(false));
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The one-character line break becomes two bytes only on the way to the file, following the
    // line endings chosen above.
    EXPECT_EQ(written.readAll(), QByteArray("gamma\r\n"));
}

TEST_F(BusObjectModel, AClosedDocumentsPathAndAMissingFileAnswerErrors)
{
    const QString file = makeFile(QStringLiteral("closing.txt"), "text\n");
    const QString path = loadedPath({{QStringLiteral("path"), file}});
    ASSERT_FALSE(path.isEmpty());
    const QVariantMap saveNo{{QStringLiteral("saving"), QStringLiteral("no")}};
    EXPECT_EQ(document(path, QStringLiteral("Close"), {saveNo}).type(), QDBusMessage::ReplyMessage);
    settle();
    // The path of a closed document gets the same error name as one that never existed. Just the
    // message tells them apart: "it was closed" here, "it does not exist" below.
    const QDBusMessage closed = document(path, QStringLiteral("Get"), {QStringLiteral("length")});
    EXPECT_EQ(closed.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
    EXPECT_TRUE(closed.errorMessage().contains(QStringLiteral("it was closed")))
        << qPrintable(closed.errorMessage());
    // The first path has a well-formed serial that belongs to no document, the second has no
    // number at all. Both must be answered in the same way, with the whole path in the message.
    for (const QString &never : {m_editor->objectPath() + QStringLiteral("/documents/987654321"),
                                 m_editor->objectPath() + QStringLiteral("/documents/x")}) {
        const QDBusMessage answer =
            document(never, QStringLiteral("Get"), {QStringLiteral("length")});
        EXPECT_EQ(answer.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownObject"));
        EXPECT_EQ(answer.errorMessage(),
                  QStringLiteral("No document at %1: it does not exist.").arg(never));
    }

    // A single file that cannot be opened makes the whole Load an error. In a list of files it is
    // merely left out of the answer, as ALoadListAnswersTheDocumentsThatOpened shows.
    const QDBusMessage missing = application(
        QStringLiteral("Load"),
        {QVariantMap{{QStringLiteral("path"), temporaryFolder() + QStringLiteral("/none.txt")}}});
    EXPECT_EQ(missing.errorName(), QStringLiteral("org.vellox.VelloxX.Error.Failed"));
    EXPECT_TRUE(missing.errorMessage().contains(QStringLiteral("none.txt")));

    const QDBusMessage compare = application(QStringLiteral("Compare"), {QVariantMap()});
    EXPECT_EQ(compare.errorName(),
              QStringLiteral("org.vellox.VelloxX.Error.InternalInconsistency"));
    EXPECT_EQ(compare.errorMessage(),
              QStringLiteral("VelloxX:AppleScript Error:Comparo X has not been installed."));
    EXPECT_EQ(value(application(QStringLiteral("GetVetrixVersion"), {QVariantMap()})).toString(),
              QStringLiteral("0.0"));
}

TEST_F(BusObjectModel, ALoadListAnswersTheDocumentsThatOpened)
{
    const QString first = makeFile(QStringLiteral("first.txt"), "1\n");
    const QString second = makeFile(QStringLiteral("second.txt"), "2\n");
    // Of the four entries one is not a string and one names no file. Both are passed over without
    // an error, and the answer holds the two documents that opened, starting with the first of the
    // list.
    const QVariantList mixed{first, 42, temporaryFolder() + QStringLiteral("/absent.txt"), second};
    const QDBusMessage reply =
        application(QStringLiteral("Load"), {QVariantMap{{QStringLiteral("path"), mixed}}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
    const QVariantList documents = value(reply).toList();
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(get(documents.at(0).toString(), QStringLiteral("lastComponentOfFileName")).toString(),
              QStringLiteral("first.txt"));
}

TEST_F(BusObjectModel, ConvertEscapesTheTextInTheEncoding)
{
    // Two conversions are applied to "a b" and its line break: the line break first becomes CR and
    // LF, then the bytes outside the plain set are escaped, which gives %20 for the space and
    // %0D%0A for the ending. The number for the line endings is the one the lineendings property
    // answers after "CRLF" is set.
    const QVariantMap arguments{{QStringLiteral("sourceString"), QStringLiteral("a b\n")},
                                {QStringLiteral("targetEncoding"), QStringLiteral("Shift_JIS")},
                                {QStringLiteral("targetLineEndings"), uint(0x43524C46)}};
    EXPECT_EQ(value(application(QStringLiteral("Convert"), {arguments})).toString(),
              QStringLiteral("a%20b%0D%0A"));
    QVariantMap unknown = arguments;
    // An encoding that is not known gives no text at all, rather than text in some default
    // encoding.
    unknown.insert(QStringLiteral("targetEncoding"), QStringLiteral("no such encoding"));
    EXPECT_EQ(value(application(QStringLiteral("Convert"), {unknown})).toString(), QString());
}
// The command is sent to the document loaded first, while a second one has been loaded after it.
// The second staying editable shows that the path picks the target and not whichever window came
// last.
TEST_F(BusObjectModel, ADocumentsDoMenuActsOnThatDocument)
{
    const QString backPath =
        loadedPath({{QStringLiteral("path"), makeFile(QStringLiteral("back.txt"))}});
    const QString frontPath =
        loadedPath({{QStringLiteral("path"), makeFile(QStringLiteral("front.txt"))}});
    ASSERT_FALSE(backPath.isEmpty());
    ASSERT_FALSE(frontPath.isEmpty());
    Vx5Document *back =
        Vx5Document::documentForSerial(backPath.section(QLatin1Char('/'), -1).toULongLong());
    Vx5Document *front =
        Vx5Document::documentForSerial(frontPath.section(QLatin1Char('/'), -1).toULongLong());
    ASSERT_TRUE(back && front);
    ASSERT_TRUE(back->isEditable() && front->isEditable());

    const QVariantMap preventEditing{{QStringLiteral("item"), QStringLiteral("Prevent Editing")}};
    EXPECT_EQ(value(document(backPath, QStringLiteral("DoMenu"), {preventEditing})),
              QVariant(true));
    EXPECT_FALSE(back->isEditable());
    EXPECT_TRUE(front->isEditable());

    const QVariantMap missing{{QStringLiteral("item"), QStringLiteral("No Such Command")}};
    // A menu item that does not exist is answered with false and is not an error. Comparing with
    // QVariant(false) also rules out an error reply, which would give an invalid value.
    EXPECT_EQ(value(application(QStringLiteral("DoMenu"), {missing})), QVariant(false));
}

TEST_F(BusObjectModel, ACloseWhoseSaveFailsLeavesTheDocumentOpenAndEdited)
{
    const QString path =
        loadedPath({{QStringLiteral("path"), makeFile(QStringLiteral("keep.txt"))}});
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(set(path, QStringLiteral("textStorage"), QStringLiteral("edited\n")).type(),
              QDBusMessage::ReplyMessage);
    // The target folder does not exist, so the save that comes before the close must fail. Closing
    // anyway would lose the text set above, so the error has to leave the document open, still
    // edited and with that text.
    const QVariantMap closeSaving{
        {QStringLiteral("saving"), QStringLiteral("yes")},
        {QStringLiteral("File"), temporaryFolder() + QStringLiteral("/no such folder/keep.txt")}};
    const QDBusMessage reply = document(path, QStringLiteral("Close"), {closeSaving});
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.vellox.VelloxX.Error.Failed"));
    settle();
    Vx5Document *kept = documentAt(path);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isDocumentEdited());
    EXPECT_EQ(get(path, QStringLiteral("textStorage")).toMap().value(QStringLiteral("text")),
              QStringLiteral("edited\n"));
}

TEST_F(BusObjectModel, RunsParagraphsAndUndoPointsFollowTheSelection)
{
    const QString path = loadedPath(
        {{QStringLiteral("path"), makeFile(QStringLiteral("paras.txt"), "one\ntwo\nthree\n")}});
    ASSERT_FALSE(path.isEmpty());
    // In "one", "two", "three" the second line starts at position 5, so a caret at 6 lies in
    // paragraph 2, answered as range(2, 1).
    ASSERT_EQ(set(path, QStringLiteral("selectedrange"), range(6, 0)).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(get(path, QStringLiteral("selectedparagraph")).toMap(), range(2, 1));
    // Paragraphs 2 and 3 are "two" and "three" with their line breaks, 4 + 6 = 10 characters from
    // position 5, hence range(5, 10). Paragraphs count from 1 like characters, so paragraph 0 is a
    // range error.
    ASSERT_EQ(set(path, QStringLiteral("selectedparagraph"), range(2, 2)).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(get(path, QStringLiteral("selectedrange")).toMap(), range(5, 10));
    EXPECT_EQ(set(path, QStringLiteral("selectedparagraph"), range(0, 1)).errorName(), kRangeError);

    Vx5Document *doc = documentAt(path);
    ASSERT_TRUE(doc);
    // The count is taken after the selection changes above, so the difference of one belongs to
    // StackUndo alone. It adds an undo step without touching the text, which the last check
    // confirms.
    const int undoSteps = doc->undoManager()->undoCount();
    EXPECT_EQ(document(path, QStringLiteral("StackUndo"), {QVariantMap()}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(doc->undoManager()->undoCount(), undoSteps + 1);
    EXPECT_EQ(get(path, QStringLiteral("textStorage")).toMap().value(QStringLiteral("text")),
              QStringLiteral("one\ntwo\nthree\n"));
}

TEST_F(BusObjectModel, LoadPutsTheRestoreSettingBackAndUsetabWritesOnlyAChange)
{
    auto &defaults = platform::UserDefaults::standard();
    // A value is stored before the load so that any change Load makes for its own run, and does
    // not take back, would show in the comparison below.
    defaults.setInteger(settingskey::saveWindowAttributes, 7);
    const QString path =
        loadedPath({{QStringLiteral("path"), makeFile(QStringLiteral("attrs.txt"))},
                    {QStringLiteral("usetab"), true}});
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(defaults.integerForKey(settingskey::saveWindowAttributes), 7);

    const bool usetab =
        value(application(QStringLiteral("Get"), {QStringLiteral("usetab")})).toBool();
    EXPECT_EQ(usetab, defaults.boolForKey(settingskey::alwaysOpenWithTab));
    // This has to hold before the set, otherwise the check after it would say nothing. It also
    // shows that the usetab argument given to Load was not stored as the user's choice. Setting
    // the value already in force must then leave the key without a user value.
    ASSERT_FALSE(defaults.hasUserValue(settingskey::alwaysOpenWithTab));
    EXPECT_EQ(application(QStringLiteral("Set"),
                          {QStringLiteral("usetab"), QVariant::fromValue(QDBusVariant(usetab))})
                  .type(),
              QDBusMessage::ReplyMessage);
    EXPECT_FALSE(defaults.hasUserValue(settingskey::alwaysOpenWithTab));
}

TEST_F(BusObjectModel, PrintWithoutTheDialogPrintsThePagesTheSettingsName)
{
    QString lines;
    // The text must be long enough to reach a third page, since the print below asks for pages 2
    // to 3.
    for (int i = 0; i < 150; ++i)
        lines += QStringLiteral("line %1\n").arg(i);
    const QString path = loadedPath(
        {{QStringLiteral("path"), makeFile(QStringLiteral("print.txt"), lines.toUtf8())}});
    ASSERT_FALSE(path.isEmpty());
    const QString pdf = temporaryFolder() + QStringLiteral("/script.pdf");
    // Sends the print to a PDF file instead of a real printer. The setup is shared by all print
    // jobs and stays in place until it is replaced, so it is cleared with nullptr further down.
    // The path is captured by value and so does not depend on the local variable.
    Vx5PrintJob::setDirectPrinterSetup([pdf](QPrinter *printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
    });
    const QVariantMap print{
        {QStringLiteral("ShowPrintDialog"), false},
        {QStringLiteral("PrintSettings"), QVariantMap{{QStringLiteral("NSFirstPage"), 2},
                                                      {QStringLiteral("NSLastPage"), 3},
                                                      {QStringLiteral("NSCopies"), 1}}}};
    EXPECT_EQ(document(path, QStringLiteral("Print"), {print}).type(), QDBusMessage::ReplyMessage);
    Vx5Document *printing = documentAt(path);
    ASSERT_TRUE(printing);
    // The answer comes after the print: the file is there and the job over.
    EXPECT_TRUE(QFile::exists(pdf));
    // No job may be left once the call is answered, otherwise a script could close the document or
    // print again in the middle of a print.
    EXPECT_FALSE(printing->printJob());
    Vx5PrintJob::setDirectPrinterSetup(nullptr);
    // The page range given with the command ends up in the print settings of the document. From
    // page 2 to page 3, both included, makes the 2 pages counted in the file.
    EXPECT_EQ(printing->printInfo().firstPage(), 2);
    EXPECT_EQ(pdfpages::pageCount(pdf), 2);
    EXPECT_TRUE(pdfpages::text(pdf).contains(QStringLiteral("- 2 /")));
}
} // namespace

// The text tools from another program: each runs on the selection ("selectAll": the whole
// text), and its options count for that run only.
TEST_F(BusObjectModel, TextToolsRunOnTheSelectionWithOptionsForThatRunOnly)
{
    // Each row is one command run on a fresh file. The text before is given as the UTF-8 bytes of
    // the file, the text after as a string. In the last row the single character U+00E9 is split
    // into "e" and the combining accent U+0301.
    const struct
    {
        const char *command;
        QVariantMap arguments;
        const char *before;
        QString after;
    } rows[] = {
        {"ToUpper", {}, "abc def\n", QStringLiteral("ABC DEF\n")},
        {"ToHalfWidth",
         {{QStringLiteral("convFlag"), QStringLiteral("F000000000000000")}},
         "\xef\xbc\xa1\xef\xbc\xa2\xef\xbc\x91\xef\xbc\x92\n",
         QStringLiteral("AB12\n")},
        {"Sort", {{QStringLiteral("descending"), true}}, "b\na\nc\n", QStringLiteral("c\nb\na\n")},
        {"Uniq", {}, "a\na\nb\n", QStringLiteral("a\nb\n")},
        {"NormalizeUnicode",
         {{QStringLiteral("decompose"), true}},
         "caf\xc3\xa9\n",
         QStringLiteral("cafe\u0301\n")},
    };
    auto &defaults = platform::UserDefaults::standard();
    // The settings in which the options of ToHalfWidth and Sort would be found if a run left them
    // behind. They are checked after every row, so a later command cannot pick up the options of
    // an earlier one either.
    const QStringList toolSettings = {QStringLiteral("Vx5ZenToHanConvFlag"),
                                      QStringLiteral("Vx5SortOptions")};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.command);
        const QString file = makeFile(QStringLiteral("tool.txt"), row.before);
        const QString path = loadedPath({{QStringLiteral("path"), file}});
        ASSERT_FALSE(path.isEmpty());
        QVariantMap arguments = row.arguments;
        // Added to every row, because a freshly loaded document has nothing selected that the tool
        // could work on.
        arguments.insert(QStringLiteral("selectAll"), true);
        const QDBusMessage reply = document(path, QString::fromLatin1(row.command), {arguments});
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        QVariant text = get(path, QStringLiteral("textStorage"));
        // The property is accepted as a record with the text inside or as the bare text, and the
        // comparison below is the same for both.
        if (text.typeId() == QMetaType::QVariantMap)
            text = text.toMap().value(QStringLiteral("text"));
        EXPECT_EQ(text.toString(), row.after);
        for (const QString &key : toolSettings) {
            // Neither a stored value nor a temporary one may remain. A temporary one would not
            // outlast the program, but would still change the next use of the tool from the menu.
            EXPECT_FALSE(defaults.hasUserValue(key)) << key.toStdString();
            EXPECT_FALSE(defaults.hasTransientValue(key)) << key.toStdString();
        }
        // All rows use the file name tool.txt, so the document has to go before the next row
        // writes and loads that file. The text is edited by now, and "no" closes it without
        // saving.
        ASSERT_EQ(document(path, QStringLiteral("Close"),
                           {QVariantMap{{QStringLiteral("saving"), QStringLiteral("no")}}})
                      .type(),
                  QDBusMessage::ReplyMessage);
    }
}

// The save asks first (the encoding cannot hold "€"): the answer comes once the user has
// answered and the save is over, and says what happened: written, or cancelled by the user.
TEST_F(BusObjectModel, ASaveThatAsksAnswersWithTheOutcomeOfTheQuestion)
{
    // One way to answer the question: the object name of the button to press, whether the file is
    // then written, and the end of the error message when it is not.
    struct Case
    {
        const char *button;
        bool written;
        const char *message; // of the error answered when not written
    };
    const Case cases[] = {{"forceToSaveButton", true, ""},
                          {"cancelButton", false, "Saving price.txt was cancelled by the user."}};
    for (const Case &each : cases) {
        SCOPED_TRACE(each.button);
        const QString file = makeFile(QStringLiteral("price.txt"), "old\n");
        const QString path =
            loadedPath({{QStringLiteral("path"), file},
                        {QStringLiteral("encoding"), QStringLiteral("Shift_JIS")}});
        ASSERT_FALSE(path.isEmpty());
        ASSERT_EQ(
            set(path, QStringLiteral("textStorage"), QStringLiteral("価格は100€です。")).type(),
            QDBusMessage::ReplyMessage);

        Vx5Document *edited = documentAt(path);
        ASSERT_TRUE(edited);
        // The user answers the sheet while the editor waits in it.
        bool answeredBeforeTheQuestion = false;
        // clicked also proves that the question appeared at all. Without it, a save that never
        // asked could pass the first case.
        bool clicked = false;
        std::unique_ptr<QDBusPendingCallWatcher> saving;
        QTimer user;
        // Plays the user. Each tick looks for the sheet and does nothing until it is visible and
        // has the wanted button, so it does not matter how long the save takes to ask.
        QObject::connect(&user, &QTimer::timeout, [&] {
            auto *sheet =
                edited->window()->findChild<QWidget *>(QStringLiteral("unsupportedCharSheet"));
            if (clicked || !sheet || !sheet->isVisible())
                return;
            auto *button = sheet->findChild<QPushButton *>(QString::fromLatin1(each.button));
            if (!button)
                return;
            // Set before the click, so that a tick arriving while the click is being handled does
            // not press the button again.
            clicked = true;
            // Read while the sheet is still up. If the call had finished by now, the script would
            // have been told an outcome the user had not yet chosen.
            answeredBeforeTheQuestion = saving->isFinished();
            QTest::mouseClick(button, Qt::LeftButton);
        });
        // The call is built by hand instead of through document(), because the pending call itself
        // is needed: the timer has to ask whether it has finished while the save is still waiting.
        QDBusMessage message =
            QDBusMessage::createMethodCall(m_name, path, kDocument, QStringLiteral("Save"));
        message.setArguments({QVariantMap()});
        saving = std::make_unique<QDBusPendingCallWatcher>(m_client->asyncCall(message, 20000));
        // Started after saving is assigned, because the timer's handler reads it.
        user.start(20);
        ASSERT_TRUE(eventually([&] { return saving->isFinished(); }));
        user.stop();
        EXPECT_TRUE(clicked) << "no question was asked";
        EXPECT_FALSE(answeredBeforeTheQuestion) << "the save answered before the question";

        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        if (each.written) {
            EXPECT_FALSE(saving->isError()) << qPrintable(saving->error().message());
            // Agreeing to save replaces the character the encoding lacks with "?" and keeps the
            // rest.
            EXPECT_EQ(written.readAll(), otherprograms::convertedWithIconv(
                                             QStringLiteral("価格は100?です。"), "SHIFT_JIS"));
        } else {
            EXPECT_TRUE(saving->isError());
            EXPECT_EQ(saving->error().name(), QStringLiteral("org.vellox.VelloxX.Error.Failed"));
            EXPECT_TRUE(saving->error().message().endsWith(QString::fromUtf8(each.message)))
                << qPrintable(saving->error().message());
            // After a cancel the file must still have its old bytes, so nothing may be written
            // before the question is answered.
            EXPECT_EQ(written.readAll(), QByteArray("old\n"));
        }
        // In the cancelled case the document still has unsaved text. Clearing the flag lets it
        // close without another question, before the next case loads price.txt again.
        edited->setDocumentEdited(false);
        edited->close();
        settle();
    }
}

// A save whose file cannot be written (its folder is gone) still says so, once the user has
// closed the alert.
TEST_F(BusObjectModel, ASaveThatCannotWriteAnswersThatItCouldNotBeSaved)
{
    const QString file = makeFile(QStringLiteral("lost.txt"), "old\n");
    const QString path = loadedPath({{QStringLiteral("path"), file}});
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(set(path, QStringLiteral("textStorage"), QStringLiteral("new\n")).type(),
              QDBusMessage::ReplyMessage);
    QStringList alerts;
    // Answers the alert in place of the user and keeps its title, so the test can tell that the
    // user was informed as well as the script.
    platform::Alert::setResponder([&alerts](const platform::AlertSpec &spec) {
        alerts.append(spec.title);
        return 0; // "OK"
    });
    const QString gone = QFileInfo(file).absolutePath() + QStringLiteral("/gone/lost.txt");
    const QDBusMessage reply =
        document(path, QStringLiteral("Save"), {QVariantMap{{QStringLiteral("File"), gone}}});
    // The responder refers to the local list alerts, so it must be gone before this function
    // returns.
    platform::Alert::setResponder(nullptr);

    EXPECT_FALSE(alerts.isEmpty()) << "no alert told the user";
    ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.vellox.VelloxX.Error.Failed"));
    EXPECT_TRUE(reply.errorMessage().endsWith(QStringLiteral("could not be saved.")))
        << qPrintable(reply.errorMessage());
    // The failed save must not have created the missing folder along with the file.
    EXPECT_FALSE(QFile::exists(gone));
    if (Vx5Document *edited = documentAt(path)) {
        edited->setDocumentEdited(false);
        edited->close();
    }
    settle();
}

// Asked of an untitled document, the relative URL of a path is the file's own URL; of a named
// one, the path from its folder.
TEST_F(BusObjectModel, ConvertToRelativeURLAnswersAFileURLForAnUntitledDocument)
{
    const QString untitled = value(application(QStringLiteral("MakeDocument"), {0})).toString();
    ASSERT_FALSE(untitled.isEmpty());
    // The spaces are escaped as %20 and the slashes stay as they are. An untitled document has no
    // folder to start from, so the answer is a complete file URL.
    const QVariantMap absolute{{QStringLiteral("absPath"), QStringLiteral("/a b/c d/x y.html")}};
    EXPECT_EQ(value(document(untitled, QStringLiteral("ConvertToRelativeURL"), {absolute})),
              QVariant(QStringLiteral("file:///a%20b/c%20d/x%20y.html")));

    const QString named =
        loadedPath({{QStringLiteral("path"), makeFile(QStringLiteral("doc.html"))}});
    ASSERT_FALSE(named.isEmpty());
    // The document lies in the temporary folder itself, so that part of the path drops out and
    // sub/x%20y.html remains, escaped in the same way as the full URL.
    const QVariantMap inFolder{
        {QStringLiteral("absPath"), temporaryFolder() + QStringLiteral("/sub/x y.html")}};
    EXPECT_EQ(value(document(named, QStringLiteral("ConvertToRelativeURL"), {inFolder})),
              QVariant(QStringLiteral("sub/x%20y.html")));
}

// An argument name the command does not take is answered as an invalid argument naming it.
TEST_F(BusObjectModel, AnUnknownArgumentNameIsAnsweredAsInvalid)
{
    const QString path = loadedPath({{QStringLiteral("path"), makeFile(QStringLiteral("a.txt"))}});
    ASSERT_FALSE(path.isEmpty());
    const QDBusMessage find =
        document(path, QStringLiteral("Find"), {QVariantMap{{QStringLiteral("for"), "text"}}});
    EXPECT_EQ(find.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(find.errorMessage(), QStringLiteral("Find takes no argument \"for\"."));
    const QDBusMessage load = application(QStringLiteral("Load"),
                                          {QVariantMap{{QStringLiteral("path"), makeFile("b.txt")},
                                                       {QStringLiteral("useTab"), true}}});
    EXPECT_EQ(load.errorName(), QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"));
    EXPECT_EQ(load.errorMessage(), QStringLiteral("Load takes no argument \"useTab\"."));
    // The same command with the proper argument name is carried out and answers true, so the
    // refusal above was about the name alone.
    EXPECT_EQ(value(document(path, QStringLiteral("Find"),
                             {QVariantMap{{QStringLiteral("findString"), "text"}}})),
              QVariant(true));
}

// A Shift_JIS file loaded without an encoding asks which one, whether a window is open or not;
// the user's restore setting stays as it was while the question is up and afterwards.
TEST_F(BusObjectModel, ALoadAsksWithOrWithoutAWindowAndLeavesTheUsersSettingAlone)
{
    auto &defaults = platform::UserDefaults::standard();
    // Both rounds store the setting anew, and each has its own file, so the second load cannot
    // simply come upon the document opened in the first.
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow ? "with a window" : "without a window");
        defaults.setInteger(settingskey::saveWindowAttributes, 15);
        if (withWindow)
            ASSERT_TRUE(openInActiveWindow());
        const QString file = makeFile(
            withWindow ? QStringLiteral("tokyo1.txt") : QStringLiteral("tokyo2.txt"),
            otherprograms::convertedWithIconv(QStringLiteral("東京は晴れ\n"), "SHIFT_JIS"));
        QStringList questions;
        // -1 is no value the test ever stores, so if the dialog never came up the comparison with
        // 15 would fail.
        qint64 settingDuringQuestion = -1;
        // Stands in for the user: notes which dialog is up, reads the setting at that moment and
        // presses the button to continue. It reads the persistent values directly, because what
        // counts is what is really stored while the question is open.
        platform::ModalDialog::setResponder([&](QDialog *dialog) {
            questions.append(dialog->objectName());
            settingDuringQuestion = platform::UserDefaults::standard()
                                        .persistentDomain()
                                        .value(settingskey::saveWindowAttributes)
                                        .toLongLong();
            dialog->findChild<QPushButton *>(QStringLiteral("continueButton"))->click();
        });
        const QDBusMessage reply =
            application(QStringLiteral("Load"), {QVariantMap{{QStringLiteral("path"), file}}});
        // The responder refers to variables of this round, so it is removed before they go out of
        // scope.
        platform::ModalDialog::setResponder(nullptr);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << qPrintable(reply.errorMessage());
        // Exactly one question may appear. A second dialog, or one of another kind, would make the
        // list differ.
        EXPECT_EQ(questions, QStringList{QStringLiteral("SniffConfirmAlert")});
        EXPECT_EQ(settingDuringQuestion, 15);
        EXPECT_EQ(defaults.integerForKey(settingskey::saveWindowAttributes), 15);
        const QString path = value(reply).toString();
        EXPECT_EQ(get(path, QStringLiteral("textStorage")).toMap().value(QStringLiteral("text")),
                  QStringLiteral("東京は晴れ\n"));
    }
}

// While the "Open Failed" alert of a file another program handed over is up, a load its
// arguments refuse is answered at once, with the error it always had; a load that opens waits
// until the alert is dismissed, then opens.
TEST_F(BusObjectModel, ALoadRefusedForItsArgumentsIsAnsweredWhileAnAlertIsUp)
{
    const QString good = makeFile(QStringLiteral("good.txt"), "good\n");
    const QString invalidArgument = QStringLiteral("org.vellox.VelloxX.Error.InvalidArgument");
    const QString scriptError = QStringLiteral("VelloxX:AppleScript Error:");
    const QString missingPath = scriptError + QStringLiteral("\"path\" is missing.");
    // Loads that must be refused by looking at their arguments alone, without waiting in the
    // queue. An integer or an array of bytes does not count as a path, so both are answered as if
    // the path were missing. One relative path refuses a whole list, even with a good file before
    // it. An unknown argument is refused although the path beside it is good.
    const struct
    {
        const char *name;
        QVariantMap arguments;
        QString error;
        QString message;
    } refused[] = {
        {"an integer path", {{QStringLiteral("path"), 42}}, invalidArgument, missingPath},
        {"a relative path",
         {{QStringLiteral("path"), QStringLiteral("relative.txt")}},
         invalidArgument,
         scriptError + QStringLiteral("Not an absolute local path: relative.txt")},
        {"a name that is not UTF-8, as bytes",
         {{QStringLiteral("path"), QByteArray("/tmp/caf\xe9.txt")}},
         invalidArgument,
         missingPath},
        {"a list with a relative path",
         {{QStringLiteral("path"), QStringList{good, QStringLiteral("b.txt")}}},
         invalidArgument,
         scriptError + QStringLiteral("Not an absolute local path: b.txt")},
        {"no path", {}, invalidArgument, missingPath},
        {"an argument Load does not take",
         {{QStringLiteral("path"), good}, {QStringLiteral("useTab"), true}},
         QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
         QStringLiteral("Load takes no argument \"useTab\".")},
    };
    platform::Alert::setResponder(nullptr); // the real alert, up until it is dismissed
    QString alertTitle;
    QList<QDBusMessage> answers;
    // A QDBusPendingCall cannot be created empty, so it sits in an optional. An empty one also
    // tells the wait below that the alert has not been dealt with yet.
    std::optional<QDBusPendingCall> goodLoad;
    bool goodWaited = false;
    QTimer whileUp; // looks for the alert from inside its event loop
    whileUp.setInterval(10);
    // Runs inside the alert's own event loop, while the OpenFiles call below is still unanswered.
    // What it does must therefore be complete, or left pending on purpose, before the alert is
    // dismissed at its end.
    QObject::connect(&whileUp, &QTimer::timeout, [&] {
        auto *alert = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!alert)
            return;
        // Stopped before anything else: the calls below run event loops of their own, in which
        // another tick would start this handler a second time.
        whileUp.stop();
        alertTitle = alert->text();
        // These calls wait for their answers right here, with the alert still up. An answer that
        // came only after the alert was dismissed would run into the timeout and show up as a
        // different error.
        for (const auto &row : refused)
            answers.append(application(QStringLiteral("Load"), {row.arguments}));
        QDBusMessage load = QDBusMessage::createMethodCall(m_name, m_editor->objectPath(),
                                                           kApplication, QStringLiteral("Load"));
        load << QVariantMap{{QStringLiteral("path"), good}};
        // Sent without waiting, because this answer cannot come before the alert is dismissed, and
        // the click that dismisses it comes after this line. The longer timeout leaves room for
        // that wait.
        goodLoad = m_client->asyncCall(load, 60000);
        // The load counts as waiting when it is the one entry in the queue, its call is unanswered
        // and no document exists for its file.
        goodWaited = eventually([] { return Vx5HandOverQueue::waitingCount() == 1; }) &&
                     !goodLoad->isFinished() && !Vx5Document::documentForPath(good);
        QTest::mouseClick(alert->defaultButton(), Qt::LeftButton);
    });
    whileUp.start();
    // This is what raises the alert: the handed-over file does not exist. call() returns once the
    // editor has answered, which is after the timer's handler has dismissed the alert.
    const QDBusMessage handedOver =
        call(m_editor->objectPath(), QStringLiteral("org.vellox.VelloxX.ExternalEditor"),
             QStringLiteral("OpenFiles"),
             {QStringList{temporaryFolder() + QStringLiteral("/missing.txt")}, QByteArray("token"),
              QString()});
    EXPECT_EQ(handedOver.errorName(), QStringLiteral("org.vellox.VelloxX.Error.Failed"));
    // The waiting load opens its file after the alert is gone, possibly later than the answer to
    // OpenFiles, so it gets a wait of its own. Everything below depends on that call having
    // finished.
    ASSERT_TRUE(eventually([&] { return goodLoad && goodLoad->isFinished(); }));

    EXPECT_EQ(alertTitle, QStringLiteral("Vellox X Open Failed."));
    // Must hold before the loop, which reads one answer for each row. The answers are in the order
    // of the table, because the handler sent the calls one after the other.
    ASSERT_EQ(answers.size(), qsizetype(std::size(refused)));
    for (size_t i = 0; i < std::size(refused); ++i) {
        SCOPED_TRACE(refused[i].name);
        EXPECT_EQ(answers.at(i).errorName(), refused[i].error);
        EXPECT_EQ(answers.at(i).errorMessage(), refused[i].message);
    }
    EXPECT_TRUE(goodWaited) << "the load that opens did not wait for the alert";
    const QDBusMessage opened = goodLoad->reply();
    ASSERT_EQ(opened.type(), QDBusMessage::ReplyMessage) << qPrintable(opened.errorMessage());
    EXPECT_EQ(get(value(opened).toString(), QStringLiteral("lastComponentOfFileName")).toString(),
              QStringLiteral("good.txt"));
    // From here on this variable hides the fixture's document() method.
    Vx5Document *document = Vx5Document::documentForPath(good);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->string(), QStringLiteral("good\n"));
}
