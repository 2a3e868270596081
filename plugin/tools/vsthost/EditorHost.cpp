// resonaut-editor-host: a small X11 VST 2 host that opens a plug-in's editor in a
// window of its own and plays a script against it, for end-to-end tests and screenshots.
//
//   resonaut-editor-host PLUGIN SCRIPT
//
// The host runs the plug-in on the main thread: every 15 ms one block of a 220 Hz sine
// (amplitude rising and falling, so that meters move) through processReplacing, then
// effEditIdle. A second thread plays the script with XTest on a display connection of its
// own, so it can type into the plug-in's modal windows while the main thread is inside
// effEditIdle. Script lines (coordinates are editor coordinates):
//
//   wait MS | move X Y | press B | release B | click X Y | dclick X Y
//   keydown NAME | keyup NAME | key NAME | type TEXT        (X keysym names; TEXT literally)
//   drag X1 Y1 X2 Y2 STEPS
//   program N | burst N     (N program changes before the next idle) | dump
//   screenshot FILE.png | close | open | destroy-parent | windows | quit
//
// Output lines on standard output: "automate INDEX VALUE", "edit INDEX +1|-1",
// "param INDEX VALUE DISPLAY" (dump), "window NAME" (windows: top-level windows by name),
// "screenshot FILE", "closed", "opened", and "done" at the end.

#include "tools/vsthost/VstHostedPlugin.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <cairo.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <queue>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Tessera;

namespace
{

/** Work the script thread hands to the main thread, which owns the plug-in. */
struct MainTask
{
    // Runs on the main thread inside drain, with the mutex released, so it may call the plug-in
    // and take its time.
    std::function<void()> work;
    // Guarded by the queue's mutex. Set after work has returned, and it is what run waits for.
    bool done = false;
};

// Hands work from the script thread to the main thread, one piece at a time and in order. run
// queues a task and blocks, and drain executes it and wakes the caller. Only drain completes
// tasks, so calling run on the main thread would wait forever. While the main thread sits in a
// modal window inside effEditIdle nothing is drained, so a script has to dismiss that window with
// mouse or key lines before it uses a verb that goes through run.
class TaskQueue
{
public:
    /** Runs work on the main thread and waits for it. */
    void run(std::function<void()> work)
    {
        // Shared ownership keeps the task alive for both sides: drain still holds its copy when
        // run has already returned and dropped its own.
        auto task = std::make_shared<MainTask>();
        task->work = std::move(work);
        {
            std::lock_guard<std::mutex> lock(mutex);
            tasks.push(task);
        }
        std::unique_lock<std::mutex> lock(mutex);
        // The main thread may finish the task before this wait begins. The predicate is checked
        // first under the lock, so a notification that came early is not missed. Because the
        // caller stays here until work has run, work may capture the caller's locals by reference.
        finished.wait(lock, [&] { return task->done; });
    }
    /** Main thread: runs what is waiting. */
    void drain()
    {
        for (;;)
        {
            // The lock covers only the removal from the queue. It is released before the work
            // runs, so run can still take the mutex to queue a task or to check its flag
            // meanwhile.
            std::shared_ptr<MainTask> task;
            {
                std::lock_guard<std::mutex> lock(mutex);
                if (tasks.empty())
                    return;
                task = tasks.front();
                tasks.pop();
            }
            task->work();
            {
                // done changes under the same mutex the waiter holds while testing it. Without the
                // lock the change could fall between that test and the sleep, and the wake-up
                // would be lost.
                std::lock_guard<std::mutex> lock(mutex);
                task->done = true;
            }
            // All waiters share one condition variable, so each is woken and looks at the flag of
            // its own task.
            finished.notify_all();
        }
    }

private:
    std::mutex mutex;
    std::condition_variable finished;
    std::queue<std::shared_ptr<MainTask>> tasks;
};

// Replaces Xlib's default handler, which ends the process. Here a failed request is logged and the
// run goes on, for instance when a window vanished between two requests. The handler is
// process-wide and so serves both display connections.
int xErrors(Display*, XErrorEvent* e)
{
    std::fprintf(stderr, "host: X error %d on resource 0x%lx\n", e->error_code, e->resourceid);
    return 0;
}

// Saves the w by h pixels at the window's place on the screen as a PNG. The pixels are read from
// the root window, so child windows and whatever overlaps the editor, such as a menu, are in the
// picture. The area must lie wholly on the screen. Otherwise XGetImage fails, xErrors logs it and
// the result is false.
bool writePng(Display* dpy, Window window, int w, int h, const std::string& file)
{
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates(dpy, window, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child);
    XImage* image = XGetImage(dpy, DefaultRootWindow(dpy), rx, ry, unsigned(w), unsigned(h),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // XGetPixel hides the byte order and padding of the server's image. The low 24 bits go into
    // cairo's RGB24 layout, whose top 8 bits are unused, and rows are addressed through cairo's
    // stride, which need not be w * 4.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint32_t*>(data + y * stride)[x] =
                std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFFu;
    // Cairo has to be told that the pixels were changed behind its back before it reads the
    // surface again.
    cairo_surface_mark_dirty(surface);
    const bool ok = cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    XDestroyImage(image);
    return ok;
}

// Prints the direct children of the root window that are mapped and carry a name; unnamed ones are
// left out. It uses only the connection passed in, so the script thread can call it with its own
// while the main thread is busy.
void listWindows(Display* dpy)
{
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes a;
        char* name = nullptr;
        // The order of the tests matters: attributes are read before map_state is looked at, and
        // XFetchName allocates a string only for viewable windows, which the branch then frees.
        if (XGetWindowAttributes(dpy, children[i], &a) && a.map_state == IsViewable &&
            XFetchName(dpy, children[i], &name) && name)
        {
            std::printf("window %s\n", name);
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: resonaut-editor-host PLUGIN SCRIPT\n");
        return 2;
    }
    // Must come before any other Xlib call, because two threads use Xlib from here on, each with a
    // connection of its own.
    XInitThreads();
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy)
    {
        std::fprintf(stderr, "host: no display\n");
        return 1;
    }
    XSetErrorHandler(xErrors);

    std::string error;
    VstHostedPlugin::Settings settings;
    // Has to match the 512 frames of the buffers and of the process call in the main loop below.
    settings.blockSize = 512;
    auto plugin = VstHostedPlugin::load(argv[1], settings, error);
    if (!plugin)
    {
        std::fprintf(stderr, "host: %s\n", error.c_str());
        return 1;
    }
    // Installed after load, so calls the plug-in makes while loading print nothing. Each line is
    // flushed at once because standard output is block-buffered when it goes to a pipe, and a test
    // reading it would otherwise see the line late.
    plugin->host().onAutomate = [](int index, float value)
    {
        std::printf("automate %d %.6f\n", index, value);
        std::fflush(stdout);
    };
    plugin->host().onEdit = [](int index, int edge)
    {
        std::printf("edit %d %+d\n", index, edge);
        std::fflush(stdout);
    };
    if (!(plugin->record().flags & effFlagsHasEditor))
    {
        std::fprintf(stderr, "host: the plug-in has no editor\n");
        return 1;
    }
    ERect* rect = nullptr;
    plugin->dispatch(effEditGetRect, 0, 0, &rect);
    // An editor that returns no rectangle gets 400 by 300. The size is taken once and reused for
    // the replacement window and for every screenshot.
    const int w = rect ? rect->right - rect->left : 400, h = rect ? rect->bottom - rect->top : 300;

    const int screen = DefaultScreen(dpy);
    Window window =
        XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 20, 20, unsigned(w), unsigned(h), 0,
                            BlackPixel(dpy, screen), BlackPixel(dpy, screen));
    XStoreName(dpy, window, "resonaut-editor-host");
    XMapWindow(dpy, window);
    // The plug-in receives nothing but the window's id and may use a connection of its own. The
    // sync makes sure the server has created the window before the id is handed over.
    XSync(dpy, False);
    bool open = plugin->dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) != 0;
    std::printf(open ? "opened\n" : "open failed\n");
    std::fflush(stdout);
    plugin->resume();

    TaskQueue tasks;
    std::atomic<bool> quit{false};
    // Written on the main thread when destroy-parent replaces the window and read on the script
    // thread by toRoot, hence atomic.
    std::atomic<unsigned long> hostWindow{window};

    // Plays the script. Mouse and key verbs go straight to the X server from this thread, while
    // verbs that touch the plug-in or dpy go through tasks.run. The lambda refers to locals of
    // main, so the thread must be joined before any of them is destroyed.
    std::thread script(
        [&]
        {
            Display* input = XOpenDisplay(nullptr);
            std::ifstream in(argv[2]);
            std::string line;
            auto toRoot = [&](int x, int y)
            {
                Window child;
                int rx = x, ry = y;
                // Editor coordinates are translated on every move, so a window that was moved or
                // replaced is still hit correctly.
                XTranslateCoordinates(input, Window(hostWindow.load()), DefaultRootWindow(input), x,
                                      y, &rx, &ry, &child);
                XTestFakeMotionEvent(input, -1, rx, ry, CurrentTime);
                // Nothing reads events on this connection, so requests would stay in Xlib's buffer
                // without the flush.
                XFlush(input);
            };
            auto button = [&](int b, bool down)
            {
                XTestFakeButtonEvent(input, unsigned(b), down, CurrentTime);
                XFlush(input);
            };
            // edge chooses what is sent: 1 presses only, -1 releases only, and 0 does both, a full
            // keystroke.
            auto key = [&](const std::string& name, int edge)
            {
                const KeySym sym = XStringToKeysym(name.c_str());
                const KeyCode code = XKeysymToKeycode(input, sym);
                // Keycode 0 means that the current keyboard map has no key for this symbol.
                if (code == 0)
                {
                    std::fprintf(stderr, "host: no key %s\n", name.c_str());
                    return;
                }
                if (edge >= 0)
                    XTestFakeKeyEvent(input, code, True, CurrentTime);
                if (edge <= 0)
                    XTestFakeKeyEvent(input, code, False, CurrentTime);
                XFlush(input);
            };
            auto pause = [](int ms)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            };
            pause(300);
            while (input && std::getline(in, line))
            {
                std::istringstream words(line);
                std::string verb;
                words >> verb;
                // Blank lines and lines whose first word starts with # are skipped.
                if (verb.empty() || verb[0] == '#')
                    continue;
                int a = 0, b = 0, c = 0, d = 0, e = 0;
                // The numbers are read as part of each test. A known verb with missing or
                // malformed numbers fails its test, falls through to the last branch and is
                // reported there, and the script carries on with the next line.
                if (verb == "wait" && words >> a)
                    pause(a);
                else if (verb == "move" && words >> a >> b)
                    toRoot(a, b);
                else if (verb == "press" && words >> a)
                    button(a, true);
                else if (verb == "release" && words >> a)
                    button(a, false);
                else if (verb == "click" && words >> a >> b)
                {
                    toRoot(a, b);
                    pause(60);
                    button(1, true);
                    pause(60);
                    button(1, false);
                    pause(120);
                }
                else if (verb == "dclick" && words >> a >> b)
                {
                    // The second press follows the first by about 100 ms (20 held, 80 between),
                    // short enough to count as a double click.
                    toRoot(a, b);
                    pause(60);
                    button(1, true);
                    pause(20);
                    button(1, false);
                    pause(80);
                    button(1, true);
                    pause(20);
                    button(1, false);
                    pause(300);
                }
                else if (verb == "drag" && words >> a >> b >> c >> d >> e)
                {
                    toRoot(a, b);
                    pause(60);
                    button(1, true);
                    pause(60);
                    // Multiplying before dividing makes the last step land exactly on the target.
                    // From x 10 to 20 in 4 steps the pointer visits 12, 15, 17 and 20. With 0
                    // steps the loop and its division are skipped, which leaves a click at the
                    // start point.
                    for (int i = 1; i <= e; ++i)
                    {
                        toRoot(a + (c - a) * i / e, b + (d - b) * i / e);
                        pause(25);
                    }
                    button(1, false);
                    pause(120);
                }
                else if ((verb == "keydown" || verb == "keyup" || verb == "key"))
                {
                    std::string name;
                    words >> name;
                    key(name, verb == "keydown" ? 1 : verb == "keyup" ? -1 : 0);
                    pause(40);
                }
                else if (verb == "type")
                {
                    std::string text;
                    words >> text;
                    for (char ch : text)
                    {
                        // Punctuation needs its keysym name, since the character itself is not
                        // one; letters and digits are their own names.
                        const std::string name = ch == ','   ? "comma"
                                                 : ch == '.' ? "period"
                                                 : ch == '-' ? "minus"
                                                             : std::string(1, ch);
                        key(name, 0);
                        pause(40);
                    }
                }
                else if (verb == "program" && words >> a)
                    tasks.run([&, a] { plugin->setProgram(a); });
                else if (verb == "burst" && words >> a)
                    tasks.run(
                        [&, a]
                        {
                            // One task holds the whole burst, so the main loop's effEditIdle does
                            // not run in between. With 3 programs, burst 5 selects 0, 1, 2, 0, 1.
                            // The max keeps the modulo away from zero when there are no programs.
                            for (int i = 0; i < a; ++i)
                                plugin->setProgram(i % std::max(1, plugin->numPrograms()));
                        });
                else if (verb == "dump")
                    tasks.run(
                        [&]
                        {
                            for (int i = 0; i < plugin->numParameters(); ++i)
                                std::printf("param %d %.6f %s\n", i, plugin->parameter(i),
                                            plugin->parameterDisplay(i).c_str());
                            std::fflush(stdout);
                        });
                else if (verb == "screenshot")
                {
                    std::string file;
                    words >> file;
                    tasks.run(
                        [&, file]
                        {
                            // Waits until the server has handled everything sent on dpy so far, so
                            // that the picture does not miss it.
                            XSync(dpy, False);
                            if (writePng(dpy, Window(hostWindow.load()), w, h, file))
                                std::printf("screenshot %s\n", file.c_str());
                            std::fflush(stdout);
                        });
                }
                else if (verb == "close")
                    tasks.run(
                        [&]
                        {
                            plugin->dispatch(effEditClose);
                            std::printf("closed\n");
                            std::fflush(stdout);
                        });
                else if (verb == "open")
                    tasks.run(
                        [&]
                        {
                            const bool ok =
                                plugin->dispatch(effEditOpen, 0, 0,
                                                 reinterpret_cast<void*>(hostWindow.load())) != 0;
                            std::printf(ok ? "opened\n" : "open failed\n");
                            std::fflush(stdout);
                        });
                else if (verb == "destroy-parent")
                    tasks.run(
                        [&]
                        {
                            // The host's window goes away under an open editor; a new one follows.
                            XDestroyWindow(dpy, Window(hostWindow.load()));
                            XSync(dpy, False);
                            // Lets the editor run a few idle rounds while its parent is already
                            // gone, before a new window exists. The new window stays empty until
                            // the script says open.
                            for (int i = 0; i < 5; ++i)
                                plugin->dispatch(effEditIdle);
                            const Window fresh =
                                XCreateSimpleWindow(dpy, RootWindow(dpy, screen), 20, 20,
                                                    unsigned(w), unsigned(h), 0, 0, 0);
                            XMapWindow(dpy, fresh);
                            XSync(dpy, False);
                            hostWindow = fresh;
                            std::printf("parent destroyed\n");
                            std::fflush(stdout);
                        });
                else if (verb == "windows") // on this thread: the main one may be in a menu
                    listWindows(input);
                else if (verb == "quit")
                    break;
                else
                    std::fprintf(stderr, "host: bad script line: %s\n", line.c_str());
            }
            if (input)
                XCloseDisplay(input);
            // Set on every way out of the loop, quit line or end of script, because the main loop
            // has no other reason to stop. Every run call has returned by then, so no task is left
            // unfinished.
            quit = true;
        });

    std::vector<float> inL(512), inR(512), outL(512), outR(512);
    float* inputs[2] = {inL.data(), inR.data()};
    float* outputs[2] = {outL.data(), outR.data()};
    double phase = 0.0;
    int block = 0;
    while (!quit)
    {
        tasks.drain();
        // A sine whose level swells and falls every two seconds: meters that move.
        const double level = 0.05 + 0.6 * (0.5 + 0.5 * std::sin(block * 0.05));
        for (int i = 0; i < 512; ++i)
        {
            inL[std::size_t(i)] = inR[std::size_t(i)] = float(level * std::sin(phase));
            // The phase carries over from block to block, so the sine has no jumps at block
            // borders.
            phase += 2.0 * 3.14159265358979 * 220.0 / settings.sampleRate;
        }
        plugin->process(inputs, outputs, 512);
        ++block;
        plugin->dispatch(effEditIdle);
        // Events are taken off the queue and dropped, so that it does not grow. XPending also
        // flushes the requests waiting on dpy.
        while (XPending(dpy) > 0)
        {
            XEvent event;
            XNextEvent(dpy, &event);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(15));
    }
    tasks.drain();
    script.join();
    // The editor is closed and the plug-in released while the parent window and its display still
    // exist; the window goes only after that.
    plugin->dispatch(effEditClose);
    plugin.reset();
    XDestroyWindow(dpy, Window(hostWindow.load()));
    XCloseDisplay(dpy);
    std::printf("done\n");
    return 0;
}
