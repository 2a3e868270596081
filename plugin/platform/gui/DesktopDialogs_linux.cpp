/*
 * Shows message boxes and file dialogs by running zenity or kdialog as a child process and reading
 * the answer from its exit code and standard output. create() searches PATH and picks one of two
 * classes, which keeps the full path found. A dialog call builds an argument list and hands it to
 * run(), which blocks until the helper closes its output and exits; the resulting Outcome is then
 * turned into an Answer or a path. The two classes differ in option names, filter syntax and the
 * meaning of exit codes.
 */
#include "platform/gui/DesktopDialogs.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

extern char** environ;

namespace Tessera::Platform
{
namespace
{

/** The program's full path when it is an executable in PATH, else empty. */
std::string findInPath(const char* program)
{
    const char* path = std::getenv("PATH");
    // An unset PATH falls back to the two usual folders; a PATH that is set but empty skips the
    // loop and finds nothing.
    std::string_view rest = path ? path : "/usr/bin:/bin";
    while (!rest.empty())
    {
        const std::size_t colon = rest.find(':');
        const std::string folder(rest.substr(0, colon));
        // Without a further colon the rest becomes empty, which ends the loop after this folder:
        // "/a:/b" is seen as "/a", then "/b".
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// `started` stays false when the pipe or the spawn failed. A helper killed by a signal gives
// started true and exitCode -1.
struct Outcome
{
    bool started = false;
    int exitCode = -1;
    std::string output; ///< standard output without the final newline
};

/** Runs the program with these arguments (no shell: texts are passed as they are) and
    collects its standard output. */
Outcome run(const std::string& program, const std::vector<std::string>& arguments)
{
    Outcome outcome;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return outcome;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output becomes the pipe's write end; the two original descriptors are
    // then surplus and are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> argv;
    // posix_spawn wants char* but leaves the strings alone. The pointers refer to program and
    // arguments, which outlive the call.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end: while that is open, read() below would never
    // report the end and the loop would hang.
    close(pipeFds[1]);
    if (spawned != 0)
    {
        close(pipeFds[0]);
        return outcome;
    }
    outcome.started = true;
    char buffer[512];
    for (;;)
    {
        const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        // Zero means that the write end is closed everywhere. A read interrupted by a signal is
        // tried again; another error ends the loop with what has arrived so far.
        if (n > 0)
            outcome.output.append(buffer, std::size_t(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    close(pipeFds[0]);
    int status = 0;
    // Waiting comes after reading, since a helper blocked on a full pipe would never exit. It also
    // reaps the child, so no zombie stays in the host.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The helper ends its answer with a newline; left in place, "Yes\n" would not equal "Yes" and
    // a path would name another file.
    while (!outcome.output.empty() &&
           (outcome.output.back() == '\n' || outcome.output.back() == '\r'))
        outcome.output.pop_back();
    return outcome;
}

// Separates with one space, the form both helpers take: {"*.a", "*.b"} gives "*.a *.b".
std::string joined(const std::vector<std::string>& patterns)
{
    std::string text;
    for (const std::string& p : patterns)
        text += (text.empty() ? "" : " ") + p;
    return text;
}

// Adds the slash between folder and name when it is missing: "/tmp" and "a" give "/tmp/a". With an
// empty name the result is "/tmp/", which names the folder to start in and no file. An empty
// folder leaves just the name.
std::string startPath(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + name;
}

class ZenityDialogs final : public DesktopDialogs
{
public:
    explicit ZenityDialogs(std::string program) : program(std::move(program)) {}

    Answer messageBox(const std::string& title, const std::string& text, Icon icon) override
    {
        if (icon == Icon::question)
        {
            // --switch removes the stock buttons, so the extra ones are all the box offers. Zenity
            // prints the label of the extra button pressed, so the labels must match the strings
            // compared below.
            const Outcome o = run(program, {"--question", "--no-markup", "--title", title, "--text",
                                            text, "--switch", "--extra-button", "Yes",
                                            "--extra-button", "No", "--extra-button", "Cancel"});
            // Code 1 is a normal result here: an extra button and closing the window both give it.
            if (!o.started || o.exitCode < 0 || o.exitCode > 1)
                return Answer::failed;
            if (o.output == "Yes")
                return Answer::yes;
            if (o.output == "No")
                return Answer::no;
            // Reached with the output "Cancel" and with the empty output of a closed window.
            return Answer::cancel;
        }
        const Outcome o = run(program, {icon == Icon::error ? "--error" : "--warning",
                                        "--no-markup", "--title", title, "--text", text});
        // Closing the box without pressing OK exits with 1 and still counts as ok.
        return o.started && o.exitCode >= 0 && o.exitCode <= 1 ? Answer::ok : Answer::failed;
    }

    std::string openFile(const std::string& title, const FileFilter& filter,
                         const std::string& folder) override
    {
        return choose({"--file-selection", "--title", title, "--filename", startPath(folder, ""),
                       "--file-filter", filter.description + " | " + joined(filter.patterns)});
    }

    std::string saveFile(const std::string& title, const FileFilter& filter,
                         const std::string& folder, const std::string& proposedName) override
    {
        return choose({"--file-selection", "--save", "--confirm-overwrite", "--title", title,
                       "--filename", startPath(folder, proposedName), "--file-filter",
                       filter.description + " | " + joined(filter.patterns)});
    }

private:
    std::string choose(const std::vector<std::string>& arguments)
    {
        const Outcome o = run(program, arguments);
        // Cancelling exits with a code other than 0, so it looks the same to the caller as a
        // failure.
        return o.started && o.exitCode == 0 ? o.output : std::string();
    }

    std::string program;
};

class KDialogDialogs final : public DesktopDialogs
{
public:
    explicit KDialogDialogs(std::string program) : program(std::move(program)) {}

    Answer messageBox(const std::string& title, const std::string& text, Icon icon) override
    {
        if (icon == Icon::question)
        {
            const Outcome o = run(program, {"--title", title, "--warningyesnocancel", text});
            if (!o.started)
                return Answer::failed;
            // The answer is in the exit code alone: 0 is Yes, 1 is No, and Cancel, 2, takes the
            // last branch.
            return o.exitCode == 0 ? Answer::yes : o.exitCode == 1 ? Answer::no : Answer::cancel;
        }
        const Outcome o =
            run(program, {"--title", title, icon == Icon::error ? "--error" : "--sorry", text});
        return o.started && o.exitCode >= 0 ? Answer::ok : Answer::failed;
    }

    std::string openFile(const std::string& title, const FileFilter& filter,
                         const std::string& folder) override
    {
        // The filter is the reverse of zenity's, patterns first: "*.tsf|Presets".
        return choose({"--title", title, "--getopenfilename", startPath(folder, ""),
                       joined(filter.patterns) + "|" + filter.description});
    }

    std::string saveFile(const std::string& title, const FileFilter& filter,
                         const std::string& folder, const std::string& proposedName) override
    {
        return choose({"--title", title, "--getsavefilename", startPath(folder, proposedName),
                       joined(filter.patterns) + "|" + filter.description});
    }

private:
    std::string choose(const std::vector<std::string>& arguments)
    {
        const Outcome o = run(program, arguments);
        return o.started && o.exitCode == 0 ? o.output : std::string();
    }

    std::string program;
};

} // namespace

std::unique_ptr<DesktopDialogs> DesktopDialogs::create()
{
    // Zenity wins when both are installed.
    if (std::string zenity = findInPath("zenity"); !zenity.empty())
        return std::make_unique<ZenityDialogs>(std::move(zenity));
    if (std::string kdialog = findInPath("kdialog"); !kdialog.empty())
        return std::make_unique<KDialogDialogs>(std::move(kdialog));
    return nullptr;
}

} // namespace Tessera::Platform
