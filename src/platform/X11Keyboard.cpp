/*
 * Tells whether a key is held by asking the X server for its keymap and testing the bits of the
 * keycodes that carry the keysym. The keymap is cached briefly, so frequent polling does not cost
 * a round trip each time. The connection is borrowed; only the symbol table is freed here.
 */
#include "platform/X11Keyboard.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>

namespace platform {

X11Keyboard::X11Keyboard(xcb_connection_t *connection) : m_connection(connection)
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        m_symbols = xcb_key_symbols_alloc(m_connection);
}

X11Keyboard::~X11Keyboard()
{
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
}

std::vector<uint8_t> X11Keyboard::keycodesFor(uint32_t keysym)
{
    std::vector<uint8_t> keycodes;
    if (!m_symbols)
        return keycodes;
    // The library allocates this list with malloc and ends it with XCB_NO_SYMBOL, so the caller
    // must release it with free.
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> list(
        xcb_key_symbols_get_keycode(m_symbols, keysym), &std::free);
    for (const xcb_keycode_t *code = list.get(); code && *code != XCB_NO_SYMBOL; ++code)
        keycodes.push_back(*code);
    return keycodes;
}

bool X11Keyboard::refreshKeymap()
{
    // A recent keymap is reused, so an answer can lag by up to minimumQueryInterval.
    if (m_haveKeys && m_lastQuery.isValid() && m_lastQuery.elapsed() < minimumQueryInterval)
        return true;
    if (!m_connection || xcb_connection_has_error(m_connection))
        return false;
    const xcb_query_keymap_cookie_t cookie = xcb_query_keymap(m_connection);
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> reply(
        xcb_query_keymap_reply(m_connection, cookie, nullptr), &std::free);
    ++m_queryCount;
    // The timer is not restarted on failure, so the next call asks the server again.
    if (!reply)
        return false;
    std::copy(std::begin(reply->keys), std::end(reply->keys), m_keys.begin());
    m_haveKeys = true;
    m_lastQuery.start();
    return true;
}

bool X11Keyboard::isKeysymDown(uint32_t keysym)
{
    if (!refreshKeymap())
        return false;
    for (const uint8_t code : keycodesFor(keysym)) {
        // The keymap holds one bit per keycode: keycode 38 is bit 6 of byte 4. One pressed keycode
        // is enough when several carry the keysym.
        if (m_keys[code / 8] & (1u << (code % 8)))
            return true;
    }
    return false;
}

} // namespace platform
