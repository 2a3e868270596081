#pragma once

#include <string>

namespace sonaro::UserDataFolder
{

// Where the program keeps what it writes. A program folder that is writable and
// holds setting/ is portable: everything stays in it. An installed program (a
// folder this user cannot write, or one with installed defaults beside it) keeps
// the user's files in $XDG_DATA_HOME/sonaro (else ~/.local/share/sonaro), seeded on
// the first start from the installed defaults, with links to the program's own
// files, so that every subsystem finds both under one folder. A writable folder with
// neither (a build tree's tool or test) stays its own data folder.

/** The installed defaults beside a program folder <prefix>/lib/sonaro: the folder
    <prefix>/share/sonaro, normalised; its setting/, sound/, effect/, vst/ and wav/
    seed a user's data folder. */
std::string installedDefaults(const std::string& programFolder);

/** The data folder for programFolder; xdgDataHome and home may be null or empty
    (a relative $XDG_DATA_HOME counts as unset, as the XDG base directories say;
    without $HOME the password database's home folder is taken). */
std::string choose(const std::string& programFolder, const char* xdgDataHome, const char* home);

/** On the first start (dataFolder has no setting/ yet) copies the defaults' files
    and folders into dataFolder, setting/ last; a file that is there already is never
    replaced. Returns false when a folder or file could not be made. */
bool seed(const std::string& defaults, const std::string& dataFolder);

/** Makes dataFolder/<name> a link to programFolder/<name> for each entry of the
    program folder (the executable, its helpers, images) unless dataFolder holds a
    file or folder of that name, and drops links into the program folder whose target
    is gone. Returns false when a link could not be made. */
bool linkProgramFiles(const std::string& programFolder, const std::string& dataFolder);

/** For the running program: when its data folder is not its program folder,
    creates it, seeds it and links the program files. Returns false, with the reason
    in *error, when the folder cannot be used. */
bool prepare(std::string* error = nullptr);

} // namespace sonaro::UserDataFolder
