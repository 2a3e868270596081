#pragma once

#include <glib.h>

#include <functional>
#include <string>
#include <vector>

/** The helper's end of its channel to the program: a stream socket inherited
    as a file descriptor. Lines (common/BridgeLine) are read on GLib's main
    loop and handed to onLine; malformed lines are dropped. When the program
    closes its end (or goes away), onClosed runs once. GTK main thread only. */
class HelperChannel
{
public:
    HelperChannel(int fd, std::function<void(const std::vector<std::string>&)> onLine,
                  std::function<void()> onClosed);
    ~HelperChannel();

    /** Sends one line; a channel that is gone swallows it. */
    void send(const std::vector<std::string>& fields);

private:
    static gboolean readable(GIOChannel*, GIOCondition condition, gpointer self);
    bool readSome();

    int fd;
    GIOChannel* channel = nullptr;
    guint watch = 0;
    std::string pending;
    bool closed = false;
    std::function<void(const std::vector<std::string>&)> onLine;
    std::function<void()> onClosed;
};
