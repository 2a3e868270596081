// cefclient: the program's browser helper. WebKitGTK views shown inside the
// program's windows, driven over the channel the program hands it.
//   cefclient --channel-fd <n> --cache <folder> --base <service address>
// Ends when the program closes the channel. Exit codes: 0 done, 2 usage.
#include "HelperBrowsers.h"
#include "HelperChannel.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char* argv[])
{
    int fd = -1;
    std::string cache, base;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--channel-fd") == 0)
            fd = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--cache") == 0)
            cache = argv[i + 1];
        else if (std::strcmp(argv[i], "--base") == 0)
            base = argv[i + 1];
    }
    if (fd < 0 || cache.empty() || base.empty())
        return 2;

    // Software drawing: the program's windows are plain X11 ones and test
    // servers have no GPU.
    g_setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", FALSE);
    g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(&argc, &argv))
        return 1;
    // The views live in the program's windows, which may go at any moment (a
    // dialog closed): requests on a window that is gone are not fatal here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });

    std::unique_ptr<HelperChannel> channel;
    std::unique_ptr<HelperBrowsers> browsers;
    channel = std::make_unique<HelperChannel>(
        fd, [&](const std::vector<std::string>& command) { browsers->handle(command); },
        [] { gtk_main_quit(); });
    browsers = std::make_unique<HelperBrowsers>(
        cache, base, [&](const std::vector<std::string>& line) { channel->send(line); });
    channel->send({"ready"});
    gtk_main();
    browsers.reset();
    channel.reset();
    return 0;
}
