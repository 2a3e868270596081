/*
 * Picks the folder that holds the user's data and gets it ready. When choose settles on the
 * program folder itself, prepare has nothing to do; otherwise seed copies the installed defaults
 * into the user's folder and linkProgramFiles then puts links to the program's own files beside
 * them. The folder setting/ steers both halves: choose looks for it to tell a portable folder from
 * an installed one, and seed takes it as the sign that the copying is done. Regular files the user
 * already has are kept throughout.
 */
#include "platform/UserDataFolder.h"

#include "platform/ProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace sonaro::UserDataFolder
{

namespace
{
// The folders of a data folder, in the order a seed copies them: setting/ last, so
// that a seed cut short is taken up again at the next start.
constexpr const char* seededFolders[] = {"sound", "effect", "vst", "wav", "setting"};

bool isSeededName(const std::string& name)
{
    for (const char* folder : seededFolders)
        if (name == folder)
            return true;
    return false;
}

// Only an absolute path is taken from home; a null, empty or relative one falls back to the
// password database. An empty result means neither gave a folder.
std::string homeFolder(const char* home)
{
    if (home != nullptr && home[0] == '/')
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : std::string();
}

// Copies the tree at from into to, file by file, keeping every file to has already. A
// link (an installed plug-in) becomes a link to the file it leads to, so that updates
// of that file reach the user.
bool copyMissing(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to, ec);
    if (!fs::is_directory(to))
        return false;
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(from, ec))
    {
        std::error_code entryError;
        const auto target = to / entry.path().filename();
        // Links are tested before folders, because is_directory follows a link and a linked folder
        // would be copied as a whole tree.
        if (entry.is_symlink(entryError))
        {
            // The text of a relative link would lead elsewhere from the user's folder, so the
            // absolute file is linked instead. A link that leads nowhere is skipped and does not
            // count as a failure.
            const auto file = fs::canonical(entry.path(), entryError);
            if (!entryError && !fs::exists(fs::symlink_status(target, entryError)))
            {
                fs::create_symlink(file, target, entryError);
                ok = !entryError && ok;
            }
        }
        else if (entry.is_directory(entryError))
            ok = copyMissing(entry.path(), target) && ok;
        else if (!fs::exists(fs::symlink_status(target, entryError)))
        {
            fs::copy_file(entry.path(), target, fs::copy_options::skip_existing, entryError);
            ok = !entryError && ok;
        }
    }
    return ok && !ec;
}
} // namespace

std::string installedDefaults(const std::string& programFolder)
{
    return (fs::path(programFolder) / ".." / ".." / "share" / "sonaro").lexically_normal().string();
}

std::string choose(const std::string& programFolder, const char* xdgDataHome, const char* home)
{
    std::error_code ec;
    const bool writable = ::access(programFolder.c_str(), W_OK) == 0;
    if (writable && fs::is_directory(fs::path(programFolder) / "setting", ec))
        return programFolder;
    // Writable, but with no setting/ here and no defaults to seed from: the program folder serves
    // as it is.
    if (writable && !fs::is_directory(fs::path(installedDefaults(programFolder)) / "setting", ec))
        return programFolder;
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/')
        return (fs::path(xdgDataHome) / "sonaro").lexically_normal().string();
    const auto userHome = homeFolder(home);
    return userHome.empty() ? std::string() : (fs::path(userHome) / ".local/share/sonaro").lexically_normal().string();
}

bool seed(const std::string& defaults, const std::string& dataFolder)
{
    std::error_code ec;
    fs::create_directories(dataFolder, ec);
    if (!fs::is_directory(dataFolder))
        return false;
    // Later starts end here, so a default the user deleted is not copied again.
    if (fs::exists(fs::path(dataFolder) / "setting", ec))
        return true;
    bool ok = true;
    for (const char* folder : seededFolders)
    {
        const auto from = fs::path(defaults) / folder;
        // A folder the defaults lack is made empty. With "&& ok" at the end, the remaining folders
        // are still handled after one has failed.
        if (fs::is_directory(from, ec))
            ok = copyMissing(from, fs::path(dataFolder) / folder) && ok;
        else
            ok = (fs::create_directories(fs::path(dataFolder) / folder, ec), fs::is_directory(fs::path(dataFolder) / folder)) && ok;
    }
    return ok;
}

bool linkProgramFiles(const std::string& programFolder, const std::string& dataFolder)
{
    std::error_code ec;
    const fs::path program(programFolder);
    const fs::path data(dataFolder);
    bool ok = true;
    // Links left from an earlier version whose file is gone.
    for (const auto& entry : fs::directory_iterator(data, ec))
    {
        std::error_code linkError;
        if (!entry.is_symlink(linkError))
            continue;
        // The link's own text is compared, so only links made straight into the program folder are
        // dropped here; one that leads elsewhere is left to the loop below.
        const auto target = fs::read_symlink(entry.path(), linkError);
        if (!linkError && target.parent_path() == program && !fs::exists(target, linkError))
            fs::remove(entry.path(), linkError);
    }
    for (const auto& entry : fs::directory_iterator(program, ec))
    {
        const auto name = entry.path().filename().string();
        // Linking a seeded name would mix the program's folder with the user's own data of that
        // name.
        if (name.empty() || name[0] == '.' || isSeededName(name))
            continue;
        const auto link = data / name;
        std::error_code linkError;
        const auto status = fs::symlink_status(link, linkError);
        if (fs::is_symlink(status))
        {
            // A right link is left alone; one that leads anywhere else gives way to the program's
            // file.
            if (fs::read_symlink(link, linkError) == entry.path())
                continue;
            fs::remove(link, linkError);
        }
        else if (fs::exists(status))
            continue; // the user's own file of that name stays
        fs::create_symlink(entry.path(), link, linkError);
        ok = !linkError && ok;
    }
    return ok && !ec;
}

bool prepare(std::string* error)
{
    const auto program = ProgramFolder::installPath();
    const auto data = ProgramFolder::path();
    if (data.empty())
    {
        if (error != nullptr)
            *error = "no home folder";
        return false;
    }
    if (data == program)
        return true;
    // The order matters: seed creates the data folder that linkProgramFiles goes through, and a
    // failed seed skips the linking.
    const bool ok = seed(installedDefaults(program), data) && linkProgramFiles(program, data);
    if (!ok && error != nullptr)
        *error = "cannot write " + data;
    return ok;
}

} // namespace sonaro::UserDataFolder
