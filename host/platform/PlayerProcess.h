#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace sonaro
{

/** One started program (the sound pad's external player): started from an
    argument list without a shell, its standard output and error going to pipes
    that are never read. It inherits no descriptor of ours besides those.

    Not thread-safe: the owner serialises calls. The destructor terminates a
    program that is still running. */
class PlayerProcess
{
public:
    PlayerProcess() = default;
    ~PlayerProcess();

    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    /** Starts program (a path) with the arguments (argv[1] onwards). A program
        started earlier is terminated first. False when it cannot be started. */
    bool start(const std::string& program, const std::vector<std::string>& arguments);

    /** Ends the program: asks it to stop, forces it after a short grace time,
        and collects it. Never blocks for long. Nothing when it already ended or
        none was started. */
    void terminate();

    /** True while the program started last has not ended. Collects it when it
        has. */
    bool isRunning();

    /** The process id of the program started last while it is not yet collected;
        0 otherwise. */
    pid_t processId() const { return pid; }

    /** The player for a program folder: programFolder + "/crown" when that is an
        executable file, else the full path of "mpg123" found on the PATH, else
        empty. */
    static std::string findPlayer(const std::string& programFolder);

private:
    void collect();

    pid_t pid = 0;
    int outputPipe = -1; // read ends, kept open (never read) until the program is collected
    int errorPipe = -1;
};

} // namespace sonaro
