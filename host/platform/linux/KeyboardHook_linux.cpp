#include "platform/KeyboardHook.h"
#include "platform/linux/VirtualKeyMap_linux.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/extensions/record.h>
#include <X11/keysym.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace sonaro
{
namespace
{

/** How long install() waits for the server to start recording. A local server
    answers at once; the limit only bounds a server that does not. */
constexpr auto startTimeout = std::chrono::seconds(5);

/** The hook on the X11 RECORD extension: a context recording the key presses
    of every client, its data delivered on a second connection that run()
    waits on together with a self-pipe that quit() writes to. RECORD only
    copies events; it never takes them from the program that has the focus.

    Thread use: install(), run() and the destructor on the hook's thread (or the
    destructor after that thread ended); quit() from anywhere. */
class RecordKeyboardHook final : public KeyboardHook
{
public:
    RecordKeyboardHook()
    {
        if (::pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0)
            wakePipe[0] = wakePipe[1] = -1;
    }

    ~RecordKeyboardHook() override
    {
        closeDisplays();
        for (int fd : wakePipe)
            if (fd >= 0)
                ::close(fd);
    }

    bool install() override
    {
        if (control)
            return true;
        if (wakePipe[0] < 0)
            return false;
        control = XOpenDisplay(nullptr);
        if (!control)
            return false;
        int major = 0, minor = 0;
        if (!XRecordQueryVersion(control, &major, &minor))
            return failInstall();
        data = XOpenDisplay(DisplayString(control));
        if (!data)
            return failInstall();

        XRecordRange* range = XRecordAllocRange();
        if (!range)
            return failInstall();
        range->device_events.first = KeyPress;
        range->device_events.last = KeyPress;
        XRecordClientSpec clients = XRecordAllClients;
        context = XRecordCreateContext(control, 0, &clients, 1, &range, 1);
        XFree(range);
        if (!context)
            return failInstall();
        XSync(control, False);
        numLockMask = findNumLockMask();

        // Recording starts now, so every key pressed after install() returns
        // reaches run(). The server answers the enable request with a start
        // message before any data.
        if (!XRecordEnableContextAsync(data, context, &RecordKeyboardHook::onRecordedData,
                                       reinterpret_cast<XPointer>(this)))
            return failInstall();
        XFlush(data);
        const auto deadline = std::chrono::steady_clock::now() + startTimeout;
        while (!recordingStarted)
        {
            XRecordProcessReplies(data);
            if (recordingStarted)
                break;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return failInstall();
            pollfd fd = {ConnectionNumber(data), POLLIN, 0};
            if (::poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
                return failInstall();
        }
        return true;
    }

    void run(std::function<void(int keyCode)> onKeyDown) override
    {
        if (!control || quitRequested.load())
            return;
        deliver = &onKeyDown;
        pollfd fds[] = {{ConnectionNumber(data), POLLIN, 0},
                        {ConnectionNumber(control), POLLIN, 0},
                        {wakePipe[0], POLLIN, 0}};
        while (!quitRequested.load())
        {
            XRecordProcessReplies(data);
            readControlEvents();
            if (quitRequested.load())
                break;
            if (::poll(fds, 3, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                break;
            }
            if ((fds[0].revents | fds[1].revents) & (POLLERR | POLLHUP | POLLNVAL))
                break; // the display is gone
        }
        deliver = nullptr;
        closeDisplays();
    }

    void quit() override
    {
        // Only an atomic store and write(): safe from any thread and in a signal
        // handler. The pipe stays readable, so a later run() returns at once too.
        quitRequested.store(true);
        const char byte = 1;
        if (wakePipe[1] >= 0)
        {
            [[maybe_unused]] const auto written = ::write(wakePipe[1], &byte, 1);
        }
    }

private:
    bool failInstall()
    {
        closeDisplays();
        return false;
    }

    /** The modifier bit that Num Lock sets, as the server's modifier map says;
        Mod2 (the usual one) when Num Lock is on no modifier. */
    unsigned findNumLockMask() const
    {
        unsigned mask = Mod2Mask;
        const KeyCode numLock = XKeysymToKeycode(control, XK_Num_Lock);
        XModifierKeymap* map = XGetModifierMapping(control);
        if (!map)
            return mask;
        if (numLock != 0)
            for (int modifier = 0; modifier < 8; ++modifier)
                for (int i = 0; i < map->max_keypermod; ++i)
                    if (map->modifiermap[modifier * map->max_keypermod + i] == numLock)
                        mask = 1u << modifier;
        XFreeModifiermap(map);
        return mask;
    }

    /** Lets Xlib see keyboard mapping changes (they reach every client), so the
        keysyms looked up on the control connection follow a new layout. */
    void readControlEvents()
    {
        while (XPending(control) > 0)
        {
            XEvent event;
            XNextEvent(control, &event);
            if (event.type == MappingNotify)
            {
                XRefreshKeyboardMapping(&event.xmapping);
                if (event.xmapping.request == MappingModifier)
                    numLockMask = findNumLockMask();
            }
        }
    }

    static void onRecordedData(XPointer closure, XRecordInterceptData* recorded)
    {
        auto* self = reinterpret_cast<RecordKeyboardHook*>(closure);
        if (recorded->category == XRecordStartOfData)
            self->recordingStarted = true;
        // data_len counts 4-byte units; a device event is one 32-byte xEvent.
        if (recorded->category == XRecordFromServer && recorded->data &&
            recorded->data_len * 4 >= sizeof(xEvent) && self->deliver)
        {
            xEvent event;
            std::memcpy(&event, recorded->data, sizeof event);
            if ((event.u.u.type & 0x7f) == KeyPress)
            {
                unsigned state = event.u.keyButtonPointer.state;
                if (recorded->client_swapped)
                    state = ((state & 0xff) << 8) | ((state >> 8) & 0xff);
                self->keyPressed(event.u.u.detail, state);
            }
        }
        XRecordFreeData(recorded);
    }

    void keyPressed(unsigned keycode, unsigned state)
    {
        const auto code = static_cast<KeyCode>(keycode);
        const KeySym keysym = VirtualKeyMap::keysymForKey(
            XkbKeycodeToKeysym(control, code, 0, 0), XkbKeycodeToKeysym(control, code, 0, 1),
            (state & numLockMask) != 0, (state & ShiftMask) != 0);
        const int virtualKey = VirtualKeyMap::virtualKeyForKeysym(keysym);
        if (virtualKey == 0)
            return; // no binding can name this key
        const int keyCode = (virtualKey << 16) | ((state & Mod1Mask) ? altBit : 0) |
                            ((state & ControlMask) ? ctrlBit : 0) |
                            ((state & ShiftMask) ? shiftBit : 0);
        (*deliver)(keyCode);
    }

    void closeDisplays()
    {
        if (control && context)
        {
            // Ends the recording; the data connection then receives the end of
            // the data, which closing it reads (with no one to deliver to).
            XRecordDisableContext(control, context);
            XRecordFreeContext(control, context);
            XSync(control, False);
        }
        context = 0;
        if (data)
            XCloseDisplay(data);
        data = nullptr;
        if (control)
            XCloseDisplay(control);
        control = nullptr;
    }

    // Used by the hook's thread only.
    Display* control = nullptr; // requests, keysym lookups
    Display* data = nullptr;    // receives the recorded events
    XRecordContext context = 0;
    unsigned numLockMask = Mod2Mask;
    std::function<void(int)>* deliver = nullptr; // set while run() delivers
    bool recordingStarted = false;
    // Shared with quit().
    std::atomic<bool> quitRequested{false};
    int wakePipe[2] = {-1, -1};
};

} // namespace

std::unique_ptr<KeyboardHook> KeyboardHook::create()
{
    return std::make_unique<RecordKeyboardHook>();
}

} // namespace sonaro
