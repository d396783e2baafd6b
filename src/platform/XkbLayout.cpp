/*
 * Asks the X server behind the running application for one string property of the root window and
 * picks its third zero-separated field. The connection is borrowed from Qt, the raw bytes come
 * from rootProperty, and the parsing takes plain bytes, so it works without a server. A step that
 * fails ends the chain with nullopt.
 */
#include "platform/XkbLayout.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {
template <typename T> using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_connection_t *applicationConnection()
{
    // The cast gives null without an application object or with a plain QCoreApplication, and
    // nativeInterface gives null when Qt runs on another platform plugin such as Wayland.
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const auto *x11 =
        application ? application->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::optional<QByteArray> rootProperty(xcb_connection_t *connection, const char *name)
{
    // The 1 asks for an existing atom only, so an unknown name answers XCB_ATOM_NONE and is not
    // created on the server.
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name);
    XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(connection, atomCookie, nullptr),
                                           &std::free);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!atom || atom->atom == XCB_ATOM_NONE || !screen)
        return std::nullopt;
    // The length counts 32-bit units: 1024 of them allow 4096 bytes.
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1024);
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr),
                                             &std::free);
    if (!reply || reply->format != 8)
        return std::nullopt;
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}
} // namespace

std::optional<QString> XkbLayout::currentLayouts()
{
    xcb_connection_t *connection = applicationConnection();
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;
    const std::optional<QByteArray> value = rootProperty(connection, "_XKB_RULES_NAMES");
    return value ? layoutsFromRulesNames(*value) : std::nullopt;
}

std::optional<QString> XkbLayout::layoutsFromRulesNames(const QByteArray &value)
{
    // "evdev\0pc105\0us,de\0\0\0" splits into six fields, and the one at index 2 is "us,de".
    const QList<QByteArray> fields = value.split('\0');
    if (fields.size() < 3 || fields.at(2).isEmpty())
        return std::nullopt;
    return QString::fromLatin1(fields.at(2));
}

} // namespace platform
