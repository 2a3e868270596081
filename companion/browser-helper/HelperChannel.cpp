/*
 * Passes newline-ended lines between a socket and two callbacks. The GLib watch calls readable,
 * which has readSome take one chunk and hand on the whole lines in it; when that reports the end,
 * readable turns send off and runs onClosed.
 */
#include "HelperChannel.h"

#include "common/BridgeLine.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A line longer than this is no line of ours: the channel is closed.
constexpr std::size_t maxLine = 1 << 20;
} // namespace

HelperChannel::HelperChannel(int fdToUse,
                             std::function<void(const std::vector<std::string>&)> lineHandler,
                             std::function<void()> closedHandler)
    : fd(fdToUse), onLine(std::move(lineHandler)), onClosed(std::move(closedHandler))
{
    // The engine's own processes get no copy of the channel.
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    channel = g_io_channel_unix_new(fd);
    watch = g_io_add_watch(channel, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), &readable, this);
}

HelperChannel::~HelperChannel()
{
    // 0 once readable has returned FALSE: GLib then removes the source itself.
    if (watch != 0)
        g_source_remove(watch);
    g_io_channel_unref(channel);
    close(fd);
}

void HelperChannel::send(const std::vector<std::string>& fields)
{
    if (closed)
        return;
    const auto line = Tessera::Platform::encodeBridgeLine(fields);
    std::size_t done = 0;
    // A stream socket may take only part of the line at a time.
    while (done < line.size())
    {
        // MSG_NOSIGNAL turns a closed peer into an error return instead of a fatal SIGPIPE.
        const auto n = ::send(fd, line.data() + done, line.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        done += std::size_t(n);
    }
}

gboolean HelperChannel::readable(GIOChannel*, GIOCondition, gpointer self)
{
    auto& me = *static_cast<HelperChannel*>(self);
    if (me.readSome())
        return TRUE;
    me.watch = 0;
    me.closed = true;
    if (me.onClosed)
        me.onClosed();
    return FALSE;
}

bool HelperChannel::readSome()
{
    char buffer[4096];
    const auto n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    if (n <= 0)
        return false;
    pending.append(buffer, std::size_t(n));
    std::size_t start = 0;
    // With a, newline, b in pending, a is handed on and b waits for the next chunk.
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n', start))
    {
        const auto fields = Tessera::Platform::decodeBridgeLine(
            std::string_view(pending).substr(start, end - start), maxLine);
        start = end + 1;
        if (fields && onLine)
            onLine(*fields);
    }
    pending.erase(0, start);
    // Only the unfinished rest counts here, up to 1048576 bytes.
    return pending.size() <= maxLine;
}
