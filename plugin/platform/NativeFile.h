#pragma once

#include <cstddef>
#include <cstdint>

namespace Tessera::Platform
{

/** An operating-system file handle opened by the plug-in's mode word:
    - bits 0-1 access: 0 read, 1 write, 2 read and write;
    - bits 4-6 sharing: 0 or 1 none, 2 others may read, 3 others may write,
      4 others may read and write;
    - bit 7: the handle is not inherited by child processes;
    - bit 12: create the file; with bit 13 too, open it if it exists; without,
      always start a new, empty file. Bit 12 clear opens an existing file only.
    Every call answers false when the system call fails. */
class NativeFile
{
public:
    enum Whence
    {
        fromStart,
        fromCurrent,
        fromEnd
    };

    static constexpr std::uint32_t accessMask = 0x3, accessRead = 0, accessWrite = 1, accessReadWrite = 2;
    static constexpr std::uint32_t shareShift = 4, shareMask = 0x7 << shareShift;
    static constexpr std::uint32_t shareNone = 0, shareRead = 2, shareWrite = 3, shareReadWrite = 4;
    static constexpr std::uint32_t notInheritable = 0x80;
    static constexpr std::uint32_t create = 0x1000, openIfExists = 0x2000;

    NativeFile() = default;
    ~NativeFile();
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    bool open(const char* path, std::uint32_t modeWord);
    bool isOpen() const { return handle >= 0; }
    /** Flushes and closes; false when not open or the close fails. */
    bool close();

    bool seek(std::int64_t offset, Whence whence, std::int64_t* newPosition = nullptr);
    bool tell(std::int64_t* position);
    bool truncate(std::int64_t size);
    /** Reads until count bytes or the end of the file. */
    bool read(void* buffer, std::size_t count, std::size_t* done);
    bool write(const void* buffer, std::size_t count, std::size_t* done);
    bool flush();

private:
    std::intptr_t handle = -1; // a file descriptor, or a Windows HANDLE
};

} // namespace Tessera::Platform
