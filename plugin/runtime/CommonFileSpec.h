#pragma once

#include "runtime/CommonResult.h"
#include "runtime/CommonString.h"

#include <cstdint>
#include <string_view>

namespace Tessera
{

/** Local calendar time of a file's last change. */
struct CommonDateTime
{
    int year = 0;
    int month = 0; ///< 1-12
    int day = 0;   ///< 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

/** A file or folder named by a path, split at the folder separator '/':
    root = the text before the first separator, folder = the text before the
    last one, name = the text after the last one, extension = the name's text
    after its last dot. A path without any separator is a bare name: it is never
    resolved against the current folder, so it is neither a file nor a folder,
    and it cannot be removed or created.

    It carries a four-character file type: the type its extension stands
    for in CommonFileTypeMap::shared(), or a type override set without renaming.

    Failing operations throw their result code (CommonResult), except where a
    comment says the code is answered. */
class CommonFileSpec
{
public:
    static constexpr char separator = '/';

    /** Modes of setFileType. */
    enum TypeMode
    {
        renameToType = 0, ///< give the name the type's extension
        overrideType = 1  ///< keep the name, set only the type override
    };

    /** Rights asked for by checkAccess. */
    enum AccessBits : std::uint32_t
    {
        accessExecute = 1,
        accessWrite = 2,
        accessRead = 4
    };

    CommonFileSpec() = default;
    explicit CommonFileSpec(std::string_view path);
    /** The path, then setFileType(type, renameToType). */
    CommonFileSpec(std::string_view path, std::uint32_t type);

    void setPath(std::string_view path);

    const CommonString& getPath() const { return path; }
    const CommonString& getRoot() const { return root; }
    const CommonString& getFolder() const { return folder; }
    const CommonString& getName() const { return name; }
    const CommonString& getExtension() const { return extension; }

    /** The type override when set, else the type of the name's extension. */
    std::uint32_t getFileType() const { return typeOverride ? typeOverride : fileType; }
    std::uint32_t getTypeOverride() const { return typeOverride; }

    /** Answers 0, Result::extensionReplaced (mode 0, an extension was replaced) or
        Result::typeOverrideDiffers (mode 1, the override differs from the name's type).
        Mode 0 renames only when the type differs from the current one and has an
        extension in the map. Other modes throw Result::unknownTypeMode. */
    CommonResult setFileType(std::uint32_t type, int mode);

    bool isBareName() const { return path.find(separator) == CommonString::notFound; }
    /** The folder holding this one, trailing separators dropped ("/" for "/name");
        an empty spec for a bare name. */
    CommonFileSpec getParent() const;
    /** This spec's path, a separator unless it ends with one, and childName. */
    CommonFileSpec getChild(std::string_view childName) const;

    bool exists() const;
    bool isFile() const;
    bool isFolder() const;

    /** Deletes a file, or a folder when it is empty. */
    CommonResult remove() const;
    /** Answers 0, Result::folderExists, or Result::folderNotCreated when the system
        refuses; with createParents, missing parents are created first, the one
        nearest the root first. */
    CommonResult createFolder(bool createParents) const;
    /** Throws Result::generalFailure when a right of mode (AccessBits) is missing or
        cannot be read, then Result::readOnlyFile for a read-only file whatever the mode. */
    CommonResult checkAccess(std::uint32_t mode) const;
    /** Whether the path exists and checkAccess(mode) fails. */
    bool isLocked(std::uint32_t mode = accessRead | accessWrite) const;

    /** Bytes of an existing file, 0 for anything else. */
    std::int64_t getSize() const;
    /** Bytes available to the current user on the file system of the root (a bare
        name: of the path), 0 when the system cannot tell; throws Result::generalFailure
        when the root does not exist. */
    std::int64_t getFreeSpace() const;
    CommonDateTime getModificationDate() const;

private:
    CommonString path, root, folder, name, extension;
    std::uint32_t fileType = 0;
    std::uint32_t typeOverride = 0;
};

} // namespace Tessera
