/*
 * Splits a path into its parts and carries out file system operations on it by name, without
 * holding a handle. setPath is where the parts are derived, so renaming, getParent and getChild go
 * through it to keep path, parts and type in agreement. Operations that touch the disk filter out
 * bare names first and then pass the full path to NativeFileSystem, turning its answers into
 * result codes. State is kept only in the spec, so what the disk says may change between two
 * calls.
 */
#include "runtime/CommonFileSpec.h"

#include "platform/NativeFileSystem.h"
#include "runtime/CommonFileTypeMap.h"

#include <string>

namespace Tessera
{

using Platform::NativeFileSystem;

CommonFileSpec::CommonFileSpec(std::string_view newPath)
{
    setPath(newPath);
}

CommonFileSpec::CommonFileSpec(std::string_view newPath, std::uint32_t type)
{
    setPath(newPath);
    // The code is dropped here: a caller that must know whether an extension was replaced has to
    // call setFileType itself.
    setFileType(type, renameToType);
}

void CommonFileSpec::setPath(std::string_view newPath)
{
    path.assign(newPath);
    // With a single separator both positions are equal, so "/noext" gets an empty root and an
    // empty folder, and the name "noext".
    const auto first = newPath.find(separator);
    const auto last = newPath.rfind(separator);
    if (first == std::string_view::npos)
    {
        root.assign({});
        folder.assign({});
        name.assign(newPath);
    }
    else
    {
        root.assign(newPath.substr(0, first));
        folder.assign(newPath.substr(0, last));
        name.assign(newPath.substr(last + 1));
    }
    const auto dot = name.view().rfind('.');
    // Only the name is searched, so a dot in a folder does not count: "/a/b.c/preset" has no
    // extension. A leading dot does count: ".profile" gives "profile".
    extension.assign(dot == std::string_view::npos ? std::string_view()
                                                   : name.view().substr(dot + 1));
    fileType = CommonFileTypeMap::shared().typeOf(extension);
    // An override belongs to the old path; kept, it would hide the type just looked up.
    typeOverride = 0;
}

CommonResult CommonFileSpec::setFileType(std::uint32_t type, int mode)
{
    if (mode == overrideType)
    {
        typeOverride = type;
        // The override is stored even when the answer is typeOverrideDiffers. Type 0 clears it and
        // answers ok.
        return (type != 0 && type != fileType) ? Result::typeOverrideDiffers : Result::ok;
    }
    if (mode != renameToType)
        throw Result::unknownTypeMode;

    // Compared with the effective type, so an override that already equals type leaves the name as
    // it is.
    if (type == getFileType())
        return Result::ok;
    const CommonString newExtension = CommonFileTypeMap::shared().extensionOf(type);
    if (newExtension.isEmpty() || name.isEmpty())
    {
        // Nothing to rename to: the name stays and only the type changes.
        fileType = type;
        // getFileType prefers the override, so an old one would mask the type just set.
        typeOverride = 0;
        return Result::ok;
    }

    const bool hadExtension = name.view().find('.') != std::string_view::npos;
    const std::string_view base =
        hadExtension ? name.view().substr(0, name.view().rfind('.')) : name.view();
    // Built in a string of its own, because base views name, which setPath rewrites. For
    // "/a/b.c/preset.txt" the 17 characters less the name's 10 leave "/a/b.c/", and "preset" and
    // ".tst" follow.
    std::string renamed(path.view().substr(0, path.view().size() - name.view().size()));
    renamed.append(base).append(".").append(newExtension.view());
    setPath(renamed);
    // Set after setPath, which has just replaced fileType with the map's type for the new
    // extension.
    fileType = type;
    return hadExtension ? Result::extensionReplaced : Result::ok;
}

CommonFileSpec CommonFileSpec::getParent() const
{
    if (isBareName())
        return {};
    std::string_view parent = folder.view();
    // For "/a//c" the folder is "/a/", which becomes "/a". The size test keeps a lone "/" whole.
    while (parent.size() > 1 && parent.back() == separator)
        parent.remove_suffix(1);
    if (parent.empty())
        parent = "/"; // the name sits right below the file system's root
    return CommonFileSpec(parent);
}

CommonFileSpec CommonFileSpec::getChild(std::string_view childName) const
{
    std::string childPath(path.view());
    if (!childPath.empty() && childPath.back() != separator)
        childPath += separator;
    childPath.append(childName);
    return CommonFileSpec(childPath);
}

bool CommonFileSpec::exists() const
{
    return !isBareName() &&
           NativeFileSystem::kindOf(path.c_str()) != NativeFileSystem::Kind::missing;
}

bool CommonFileSpec::isFile() const
{
    return !isBareName() && NativeFileSystem::kindOf(path.c_str()) == NativeFileSystem::Kind::file;
}

bool CommonFileSpec::isFolder() const
{
    return !isBareName() &&
           NativeFileSystem::kindOf(path.c_str()) == NativeFileSystem::Kind::folder;
}

CommonResult CommonFileSpec::remove() const
{
    // An empty path is also a bare name; testing the name first makes it answer noName.
    if (name.isEmpty())
        throw Result::noName;
    // Checked before existence: a bare name never reaches the file system.
    if (isBareName())
        throw Result::bareNameRemove;
    if (!exists())
        throw Result::fileNotFound;
    if (NativeFileSystem::remove(path.c_str()) != NativeFileSystem::Error::none)
        throw Result::removeFailed;
    return Result::ok;
}

CommonResult CommonFileSpec::createFolder(bool createParents) const
{
    if (name.isEmpty())
        throw Result::noName;
    if (isBareName())
        throw Result::bareNameFolder;

    switch (NativeFileSystem::kindOf(path.c_str()))
    {
    case NativeFileSystem::Kind::folder:
        return Result::folderExists;
    case NativeFileSystem::Kind::file:
        throw Result::fileInPlaceOfFolder;
    case NativeFileSystem::Kind::missing:
        break;
    }

    const CommonFileSpec parent = getParent();
    // Asked by path rather than through isFolder, which would deny a parent that is a bare name,
    // such as "sub" for "sub/new".
    switch (NativeFileSystem::kindOf(parent.getPath().c_str()))
    {
    case NativeFileSystem::Kind::folder:
        break;
    case NativeFileSystem::Kind::file:
        throw Result::fileInPlaceOfFolder;
    case NativeFileSystem::Kind::missing:
        if (!createParents)
            throw Result::parentMissing;
        // The recursion climbs until a parent exists, then creates folders on the way back. Codes
        // it throws pass straight through; only an answered failure needs the return.
        if (const CommonResult made = parent.createFolder(true); failed(made))
            return made;
        break;
    }

    return NativeFileSystem::makeFolder(path.c_str()) == NativeFileSystem::Error::none
               ? Result::ok
               : Result::folderNotCreated;
}

CommonResult CommonFileSpec::checkAccess(std::uint32_t mode) const
{
    if (name.isEmpty())
        throw Result::noName;
    if (!exists())
        throw Result::fileNotFound;
    const auto rights =
        NativeFileSystem::checkAccess(path.c_str(), (mode & accessExecute) != 0,
                                      (mode & accessWrite) != 0, (mode & accessRead) != 0);
    if (rights != NativeFileSystem::Access::granted)
        throw Result::generalFailure;
    // Asked after the rights and without regard to mode, so even mode 0 fails on a read-only file.
    if (NativeFileSystem::isReadOnlyFile(path.c_str()))
        throw Result::readOnlyFile;
    return Result::ok;
}

bool CommonFileSpec::isLocked(std::uint32_t mode) const
{
    if (!exists())
        return false;
    try
    {
        checkAccess(mode);
        return false;
    }
    catch (CommonResult)
    {
        return true;
    }
}

std::int64_t CommonFileSpec::getSize() const
{
    return isBareName() ? 0 : NativeFileSystem::fileSize(path.c_str());
}

std::int64_t CommonFileSpec::getFreeSpace() const
{
    // The separator turns an empty root into "/" and "C:" into "C:/". A bare name is asked as it
    // stands.
    std::string where(isBareName() ? path.view() : root.view());
    if (!isBareName())
        where += separator;
    const auto space = NativeFileSystem::freeSpace(where.c_str());
    if (!space.rootExists)
        throw Result::generalFailure;
    return space.bytes;
}

CommonDateTime CommonFileSpec::getModificationDate() const
{
    if (name.isEmpty())
        throw Result::noName;
    if (!exists())
        throw Result::fileNotFound;
    NativeFileSystem::DateTime date;
    switch (NativeFileSystem::modificationTime(path.c_str(), &date))
    {
    case NativeFileSystem::DateResult::ok:
        break;
    // Still possible after the exists test, since the file can vanish between the two calls.
    case NativeFileSystem::DateResult::notFound:
        throw Result::fileNotFound;
    case NativeFileSystem::DateResult::notConvertible:
        throw Result::fileNotOpen;
    }
    return {date.year, date.month, date.day, date.hour, date.minute, date.second, date.millisecond};
}

} // namespace Tessera
