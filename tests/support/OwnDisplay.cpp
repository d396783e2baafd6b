/*
 * Answers questions about the X server the application is connected to, and types on it, by asking
 * that server instead of Qt. Every public function but pressKey and bringToFront first fetches
 * Qt's own xcb connection and gives false without one; those two work through fakeKey and
 * hasInputFocus. Stacking is read by climbing from a widget's window to the root's child that
 * holds it and finding that child's place in the root's list. Keys go through the XTest extension,
 * each followed by a round trip.
 */
#include "support/OwnDisplay.h"

#include <QGuiApplication>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace owndisplay {

namespace {
// The connection belongs to Qt and must not be closed here. It is null when the application runs
// on a platform other than xcb.
xcb_connection_t *ownConnection()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Xcb allocates replies with malloc, so they are released with free and not with delete.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Sends the query and waits for its answer at once. A failed query, such as one for a window
// already destroyed, gives a null reply.
Reply<xcb_query_tree_reply_t> treeOf(xcb_connection_t *connection, xcb_window_t window)
{
    return {xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr),
            &std::free};
}

// The child of the root that holds the window: the window itself, or its manager's frame.
xcb_window_t toplevelOf(xcb_connection_t *connection, xcb_window_t window)
{
    // Climbs one parent a turn. With window 30 inside frame 20 inside root 1, the first turn finds
    // parent 20 and goes on; the second finds that 20's parent is the root and gives 20.
    for (;;) {
        const Reply<xcb_query_tree_reply_t> tree = treeOf(connection, window);
        if (!tree)
            return XCB_NONE;
        if (tree->parent == tree->root || tree->parent == XCB_NONE)
            return window;
        window = tree->parent;
    }
}

// Where the root's child stands in the stacking order, bottom first; -1 when not there.
int stackingIndex(xcb_connection_t *connection, xcb_window_t toplevel)
{
    // The root is that of the first screen in the connection's setup.
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const Reply<xcb_query_tree_reply_t> tree = treeOf(connection, root);
    if (!tree)
        return -1;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        if (children[i] == toplevel)
            return i;
    }
    return -1;
}
} // namespace

bool isStackedAbove(const QWidget *upper, const QWidget *lower)
{
    xcb_connection_t *connection = ownConnection();
    // Tested before winId(), which would create a native window for a widget that has none yet.
    if (!connection || !upper->isVisible() || !lower->isVisible())
        return false;
    const int upperIndex =
        stackingIndex(connection, toplevelOf(connection, xcb_window_t(upper->winId())));
    const int lowerIndex =
        stackingIndex(connection, toplevelOf(connection, xcb_window_t(lower->winId())));
    // An index of -1 means not found, so both must be found before they are compared. Indexes 5
    // over 3 give true; two widgets in one frame have equal indexes and give false.
    return upperIndex >= 0 && lowerIndex >= 0 && upperIndex > lowerIndex;
}

bool hasInputFocus(const QWidget *window)
{
    xcb_connection_t *connection = ownConnection();
    if (!connection)
        return false;
    const Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr),
        &std::free);
    // The focus must be on exactly this window: focus on its frame or on a native child does not
    // count.
    return focus && focus->focus == xcb_window_t(window->winId());
}

bool bringToFront(QWidget *window)
{
    // The wait handles events between tries and gives up after qWaitFor's default timeout. Qt and
    // the server must both agree before it ends, since Qt learns of a focus change only from a
    // later event.
    return QTest::qWaitFor([window] {
        if (window->isActiveWindow() && hasInputFocus(window))
            return true;
        window->raise();
        window->activateWindow();
        return false;
    });
}

bool fakeKey(uint32_t keysym, bool down)
{
    xcb_connection_t *connection = ownConnection();
    if (!connection)
        return false;
    // The key table is made anew for each call and freed below on both outcomes.
    xcb_key_symbols_t *symbols = xcb_key_symbols_alloc(connection);
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> codes(
        xcb_key_symbols_get_keycode(symbols, keysym), &std::free);
    // The list of key codes ends with XCB_NO_SYMBOL, so finding it first means an empty list.
    const bool found = codes && codes.get()[0] != XCB_NO_SYMBOL;
    if (found) {
        xcb_test_fake_input(connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, codes.get()[0],
                            XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(connection);
        // A round trip: the server has handled the key when its answer comes.
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    xcb_key_symbols_free(symbols);
    return found;
}

bool pressKey(uint32_t keysym, const QList<uint32_t> &modifiers)
{
    bool pressed = true;
    // The call stands before && so that a modifier is still pressed after an earlier one failed.
    for (uint32_t modifier : modifiers)
        pressed = fakeKey(modifier, true) && pressed;
    pressed = fakeKey(keysym, true) && pressed;
    // Releases are sent even after a failed press, so that no key stays held for the next test.
    // Modifiers go up in the reverse of the order they went down.
    fakeKey(keysym, false);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        fakeKey(*it, false);
    return pressed;
}

} // namespace owndisplay
