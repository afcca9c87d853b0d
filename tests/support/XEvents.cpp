/*
 * Builds X11 input events and window-manager messages by hand and sends them to a window with
 * xcb_send_event, so they pass through the server's queue. Helpers in the anonymous namespace look
 * up atoms, properties, the server's current time and the keycode for a keysym; the public
 * functions combine them. SendKeys and SendClick stamp their events with a freshly read server
 * time. FindXWindow finds another process's top-level window by its _NET_WM_PID and _NET_WM_NAME.
 * Each function that uses the application's connection returns quietly when the program does not
 * run on X11.
 */
#include "support/XEvents.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {
xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null when the platform is not X11; each caller below returns early then.
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t root(xcb_connection_t* c)
{
    // Only the first screen's root is used.
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // only_if_exists is 0, so the server creates the atom for a new name; a failed request gives
    // XCB_ATOM_NONE.
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The value of a window's property, as bytes; empty when it has none.
QByteArray property(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, window, name, type, 0, 1024), nullptr);
    QByteArray value;
    if (reply)
        value = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply));
    std::free(reply);
    return value;
}

// The X server's time now. Events carry it as a real device's do: the
// toolkit tells a double click from two clicks by it.
xcb_timestamp_t serverTime()
{
    // A connection of its own: waiting for events on the application's connection would take them
    // from the toolkit's queue.
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // Stays XCB_CURRENT_TIME when the connection fails.
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    if (!xcb_connection_has_error(c)) {
        // A change to a window of its own comes back stamped with the time.
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t window = xcb_generate_id(c);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          screen->root_visual, XCB_CW_EVENT_MASK, &mask);
        // Appending zero bytes still counts as a change, so the server sends a PropertyNotify that
        // carries its timestamp.
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c);
        while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
            // The top bit marks events sent by SendEvent; masking it out matches both kinds.
            const bool stamped = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY;
            if (stamped)
                time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            std::free(event);
            if (stamped)
                break;
        }
    }
    // Closing the connection also frees the throwaway window.
    xcb_disconnect(c);
    return time;
}

// A key as the keyboard makes it: its keycode, and whether Shift is needed.
struct Key {
    xcb_keycode_t code;
    bool shifted;
};

std::optional<Key> keyOf(xcb_connection_t* c, unsigned keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    // The mapping is fetched for every keycode the server reports, from min_keycode through
    // max_keycode.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr);
    std::optional<Key> found;
    if (map) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        // syms holds `columns` keysyms per keycode, row k belonging to keycode min_keycode + k;
        // column 0 is unshifted and column 1 shifted.
        const int columns = map->keysyms_per_keycode;
        // Plain keys first: a keysym on two keys is typed the simpler way.
        for (int column = 0; column < std::min(columns, 2) && !found; ++column) {
            for (int k = 0; k < count && !found; ++k) {
                // A keysym found only beyond column 1 is not found, and the caller then sends
                // keycode 0.
                if (syms[k * columns + column] == keysym)
                    found = Key{static_cast<xcb_keycode_t>(setup->min_keycode + k), column == 1};
            }
        }
    }
    std::free(map);
    return found;
}

uint16_t stateOf(Qt::KeyboardModifiers modifiers)
{
    // Alt is sent as Mod1; any other Qt modifier is dropped.
    uint16_t state = 0;
    if (modifiers & Qt::ShiftModifier)
        state |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        state |= XCB_MOD_MASK_1;
    return state;
}

void sendKey(xcb_connection_t* c, xcb_window_t target, unsigned keysym, Qt::KeyboardModifiers modifiers,
             xcb_timestamp_t time)
{
    const std::optional<Key> key = keyOf(c, keysym);
    xcb_key_press_event_t event{};
    // A keysym that no key produces is sent with keycode 0.
    event.detail = key ? key->code : 0;
    event.time = time;
    event.root = root(c);
    event.event = target;
    event.same_screen = 1;
    // A key matched in the shifted column gets Shift added, so a keysym found in column 1 is sent
    // with Shift held even when no modifiers are passed.
    event.state = stateOf(key && key->shifted ? modifiers | Qt::ShiftModifier : modifiers);
    // Press and release share every field but the type, and both carry the same timestamp.
    for (const uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        event.response_type = type;
        // With propagate 0 and an empty event mask, the server delivers the event to the client
        // that created target.
        xcb_send_event(c, 0, target, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    }
}
} // namespace

XWindow XWindowOf(QWidget* widget)
{
    // The winId of the top-level window, which on X11 is its X window id.
    return static_cast<XWindow>(widget->window()->winId());
}

XWindow FindXWindow(qint64 pid, const QString& title)
{
    xcb_connection_t* c = connection();
    if (!c)
        return 0;
    // Only the root's direct children are searched.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root(c)), nullptr);
    if (!tree)
        return 0;
    const xcb_atom_t pidAtom = atom(c, "_NET_WM_PID");
    const xcb_atom_t nameAtom = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    XWindow found = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int k = 0; k < xcb_query_tree_children_length(tree) && !found; ++k) {
        const xcb_window_t window = children[k];
        const QByteArray owner = property(c, window, pidAtom, XCB_ATOM_CARDINAL);
        // A CARDINAL property of format 32 arrives as 4 bytes in the client's byte order; any
        // other size, including no property at all, skips the window.
        if (owner.size() != 4 || *reinterpret_cast<const quint32*>(owner.constData()) != quint32(pid))
            continue;
        if (QString::fromUtf8(property(c, window, nameAtom, utf8)) != title)
            continue;
        xcb_get_window_attributes_reply_t* attributes
            = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
        // Only a viewable window counts, so a window that is not shown yet gives 0 and callers can
        // poll.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            found = window;
        std::free(attributes);
    }
    std::free(tree);
    return found;
}

void SendKeys(XWindow window, const QList<unsigned>& keysyms, Qt::KeyboardModifiers modifiers)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // One timestamp is read for the whole sequence, so every press and release carries the same
    // time.
    const xcb_timestamp_t time = serverTime();
    for (const unsigned keysym : keysyms)
        sendKey(c, window, keysym, modifiers, time);
    xcb_flush(c);
}

void SendKeys(QWidget* window, const QList<unsigned>& keysyms, Qt::KeyboardModifiers modifiers)
{
    SendKeys(XWindowOf(window), keysyms, modifiers);
}

void SendText(XWindow window, const QString& text)
{
    QList<unsigned> keysyms;
    // Printable ASCII has keysyms of its own code.
    for (const QChar ch : text)
        keysyms << ch.unicode();
    // Capital letters and symbols get Shift from keyOf's column, so no modifiers are passed here.
    SendKeys(window, keysyms);
}

void SendClick(XWindow window, QPoint at)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    // root_x and root_y are in root coordinates; when the translation fails, the window
    // coordinates are used instead.
    xcb_translate_coordinates_reply_t* onRoot = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, window, root(c), static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y())),
        nullptr);
    xcb_button_press_event_t event{};
    // Button 1 is the left button.
    event.detail = 1;
    event.time = serverTime();
    event.root = root(c);
    event.event = window;
    event.event_x = static_cast<int16_t>(at.x());
    event.event_y = static_cast<int16_t>(at.y());
    event.root_x = onRoot ? onRoot->dst_x : event.event_x;
    event.root_y = onRoot ? onRoot->dst_y : event.event_y;
    event.same_screen = 1;
    std::free(onRoot);
    event.response_type = XCB_BUTTON_PRESS;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    event.response_type = XCB_BUTTON_RELEASE;
    // The release reports button 1 as held, as the server does for a real release; the press goes
    // out with an empty state.
    event.state = XCB_BUTTON_MASK_1;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

void SendClick(QWidget* widget, QPoint at)
{
    // The X window is the top-level one, so the point is mapped from the widget into that window's
    // coordinates.
    SendClick(XWindowOf(widget), widget->mapTo(widget->window(), at));
}

void SendCloseRequest(XWindow window)
{
    xcb_connection_t* c = connection();
    if (!c)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // WM_PROTOCOLS carrying WM_DELETE_WINDOW in its first data word is the ICCCM request a window
    // manager sends for its close button.
    message.format = 32;
    message.window = window;
    message.type = atom(c, "WM_PROTOCOLS");
    message.data.data32[0] = atom(c, "WM_DELETE_WINDOW");
    // The second data word is the timestamp; XCB_CURRENT_TIME is sent instead of the server's
    // time.
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

void SendCloseRequest(QWidget* window)
{
    SendCloseRequest(XWindowOf(window));
}
