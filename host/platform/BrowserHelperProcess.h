#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sonaro
{

/** The browser helper process and the channel to it: a stream socket whose
    other end the helper gets as "--channel-fd <n>". Lines come in on a thread
    of this object ("browser-helper"), which plays the browser's UI thread:
    onLine gets each line's fields, onClosed runs once when the helper ends
    or closes its end. send() may be called from any thread. */
class BrowserHelperProcess
{
public:
    using LineHandler = std::function<void(const std::vector<std::string>& fields)>;

    BrowserHelperProcess();
    /** stop() */
    ~BrowserHelperProcess();

    /** Starts program with args followed by "--channel-fd <n>"; false, with
        nothing running, when it cannot be started. */
    bool start(const std::string& program, const std::vector<std::string>& args, LineHandler onLine,
               std::function<void()> onClosed);

    /** Sends one line; nothing when the helper is not running. */
    void send(const std::vector<std::string>& fields);

    bool isRunning() const;
    /** The helper's process id, 0 when none was started. */
    int processId() const;

    /** Closes the channel (the helper then quits), waits up to timeoutMs for
        the helper to end and kills it after that; joins the reading thread. */
    void stop(int timeoutMs = 3000);

private:
    struct State;
    std::unique_ptr<State> state;
};

} // namespace sonaro
