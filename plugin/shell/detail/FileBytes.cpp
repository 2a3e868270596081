/*
 * Moves whole files between disk and memory, each call opening, using and closing a stream of its
 * own and reporting the first step that failed.
 */
#include "shell/detail/FileBytes.h"

#include "platform/NativeFile.h"
#include "runtime/CommonFileStream.h"
#include "runtime/CommonUnknown.h"

namespace Tessera::detail
{
namespace
{

using FileStream = CommonInterfaceWrapper<CommonFileStream>;

} // namespace

CommonResult readFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    FileStream file = FileStream::adopt(new CommonFileStream);
    const CommonResult opened = file->open(path.c_str(), Platform::NativeFile::accessRead);
    if (failed(opened))
        return opened;
    const std::int64_t size = file->GetSize();
    // The limit is tested before the buffer is sized, so a file of 16 MiB plus one byte is refused
    // without allocating, and the 32-bit cast below fits.
    if (size < 0 || size > maxMenuFileSize)
        return Result::outOfRange;
    bytes.assign(std::size_t(size), 0);
    std::int32_t done = 0;
    const CommonResult read =
        size > 0 ? file->Read(bytes.data(), std::int32_t(size), &done) : Result::ok;
    file->close();
    if (failed(read))
        return read;
    // A read may deliver fewer bytes than asked for; the buffer shrinks to what arrived.
    bytes.resize(std::size_t(done));
    return Result::ok;
}

CommonResult writeFileBytes(const std::string& path, const void* data, std::size_t size)
{
    FileStream file = FileStream::adopt(new CommonFileStream);
    const CommonResult opened =
        file->open(path.c_str(), Platform::NativeFile::accessWrite | Platform::NativeFile::create);
    if (failed(opened))
        return opened;
    std::int32_t done = 0;
    const CommonResult written =
        size > 0 ? file->Write(data, std::int32_t(size), &done) : Result::ok;
    // The close result is kept but returned last, so a failed or short write is reported ahead of
    // it.
    const CommonResult closed = file->close();
    if (failed(written))
        return written;
    if (std::size_t(done) != size)
        return Result::shortWrite;
    return closed;
}

} // namespace Tessera::detail
