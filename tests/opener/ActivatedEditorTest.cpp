// The real editor, started by D-Bus activation on a private bus and shown on a private X server:
// the opener's files become tabs of one window, and an external-editor client hears of a save
// the user makes with the keyboard and of the closing.
#include "FakeBusPeers.h"
#include "OpenerRun.h"
#include "support/PrivateBus.h"

#include "support/PrivateXServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>
#include <memory>

namespace {
// Runs the editor as a separate process and watches it only from outside. Window titles are read
// from the X server, keys are faked into that server, and a client on the bus collects the
// notices. The X server has to start first, because its display name goes into the environment
// that the bus is built with. The editor works in its own time, so each effect is polled with
// waitFor before the next step relies on it.
constexpr uint32_t kControl = 0xffe3; // Control_L
// The name the editor is installed under for activation, and the one whose owner gives its process
// id.
const QString kActivatedEditorService = QStringLiteral("org.vellox.VelloxX");

// xcb returns replies allocated with malloc, which the caller must release with free. The deleter
// is a function pointer, so it has to be passed at each construction.
template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

// Reads WM_NAME in whatever type it is stored. The limit of 1024 counts units of four bytes, so up
// to 4096 bytes are fetched. The value has no terminating zero, hence the explicit length. A
// window that has gone gives no reply and so an empty title.
QString windowTitle(xcb_connection_t *connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                             &std::free);
    if (!reply)
        return QString();
    return QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

// Viewable means that the window and its ancestors are mapped, which leaves out hidden helper
// windows. A window destroyed since the tree was queried gives no reply and counts as not shown.
bool isViewable(xcb_connection_t *connection, xcb_window_t window)
{
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window),
                                        nullptr),
        &std::free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The shown top-level windows, by title (no window manager: they are the root's children).
QHash<QString, xcb_window_t> shownWindows(xcb_connection_t *connection)
{
    // Keyed by title, so two shown windows with the same title would count as one.
    QHash<QString, xcb_window_t> windows;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree)
        return windows;
    // The array lies inside the reply and is valid only as long as tree holds it.
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (isViewable(connection, children[i]))
            windows.insert(windowTitle(connection, children[i]), children[i]);
    }
    return windows;
}

// Presses and releases the keys one after another, with Control held around the whole list if
// asked for. The flush sends whatever xcb still buffers; otherwise the keys could wait until some
// later request.
void typeKeys(PrivateXServer &server, const QList<uint32_t> &keysyms, bool withControl = false)
{
    if (withControl)
        server.fakeKey(kControl, true);
    for (uint32_t keysym : keysyms) {
        server.fakeKey(keysym, true);
        server.fakeKey(keysym, false);
    }
    if (withControl)
        server.fakeKey(kControl, false);
    xcb_flush(server.connection());
}

// A file that cannot be opened reads as empty, which fails the endsWith check in the test.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

TEST(ActivatedEditor, OpenerTabsThenAClientHearsOfASaveAndTheClosing)
{
    PrivateXServer x;
    if (!x.start())
        GTEST_SKIP() << "no Xvfb";
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps the editor's settings, data and cache inside the temporary folder, away from those of
    // the user who runs the test.
    environment.insert("HOME", home.path());
    environment.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    environment.insert("XDG_DATA_HOME", home.path() + "/.local/share");
    environment.insert("XDG_CACHE_HOME", home.path() + "/.cache");
    environment.insert("DISPLAY", QString::fromLatin1(x.display()));
    // Replaces any platform plugin the test run itself was given: with an offscreen one, no window
    // would reach the X server.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    PrivateBus bus(environment);
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(bus.installService(kActivatedEditorService, QStringLiteral(VX_EDITOR_PATH)));
    for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
        QFile file(home.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text\n");
    }

    const OpenerRun run = runOpenerOn(bus, {"-t", "a.txt", "b.txt"}, home.path());
    // A process id other than 0 shows that the opener's request made the bus start the editor.
    const uint editor = bus.ownerProcessId(kActivatedEditorService);
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    ASSERT_NE(editor, 0u);
    // Both files opened, in one window: the second is the tab in front.
    EXPECT_TRUE(waitFor([&] { return shownWindows(x.connection()).contains("b.txt"); }));
    // With a.txt as a window of its own there would be a second title here.
    EXPECT_EQ(shownWindows(x.connection()).keys(), QStringList{"b.txt"});

    {
        FakeExternalEditorClient client(bus, "activated-editor-client");
        const QString path = home.path() + QStringLiteral("/c.txt");
        const QDBusMessage reply = client.openFiles({path}, "token");
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        ASSERT_TRUE(waitFor([&] { return shownWindows(x.connection()).contains("c.txt"); }));
        const xcb_window_t window = shownWindows(x.connection()).value("c.txt");
        // No window manager runs on this server to give the new window the focus, so the keys
        // would otherwise not reach it.
        xcb_set_input_focus(x.connection(), XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        // The server delivers the focus before the keys that follow it.
        typeKeys(x, {'x', 'y'});
        typeKeys(x, {'s'}, true);
        EXPECT_TRUE(waitFor([&] { return !client.notices().isEmpty(); }));
        // The two checks together say that something was typed in front of the old text and saved,
        // without fixing the exact characters.
        EXPECT_TRUE(readBytes(path).endsWith("text\n"));
        EXPECT_NE(readBytes(path), "text\n");
        ASSERT_FALSE(client.notices().isEmpty());
        EXPECT_EQ(client.notices().first().member, QStringLiteral("FileModified"));
        EXPECT_EQ(client.notices().first().token, "token");
        EXPECT_TRUE(client.notices().first().path.endsWith("/c.txt"));

        typeKeys(x, {'w'}, true); // Close
        // The save gave the first notice, so the closing must bring the count to two.
        EXPECT_TRUE(waitFor([&] { return client.notices().size() == 2; }));
        EXPECT_EQ(client.notices().last().member, QStringLiteral("FileClosed"));
    }

    kill(pid_t(editor), SIGTERM);
    // The editor's files go with the home folder: let it end first.
    EXPECT_TRUE(waitFor([&] { return bus.ownerProcessId(kActivatedEditorService) == 0; }));
}
