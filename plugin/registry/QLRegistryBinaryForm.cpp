#include "registry/QLRegistryBinaryForm.h"

#include "registry/QLRegistry.h"
#include "runtime/CommonChunkLengthSetter.h"
#include "runtime/CommonStreamWrapper.h"

namespace Tessera
{

namespace
{
constexpr std::uint32_t treeType = fourCC("KREG");
constexpr std::uint32_t treeVersion = fourCC("0100");
constexpr std::uint32_t nodeType = fourCC("yeKH");

void writeNode(const CommonStreamWrapper& w, const REGKeyBase& key)
{
    w.writeUInt32(key.liveChildCount());
    const auto& name = key.getName();
    w.writeUInt32(std::uint32_t(name.size() + 1));
    w.write(name.c_str(), std::int32_t(name.size() + 1));
    key.writeToStream(w);
    for (const auto& child : key.children())
    {
        if (child->isDeleted())
            continue;
        CommonChunkLengthSetter length(w.get());
        throwIfFailed(w->WriteChunkHeader(nodeType, child->getTypeInfo(), 0));
        writeNode(w, *child);
        length.setLength();
    }
}

/** Reads one node body into key: its name is checked and skipped (the key was
    named when it was made), then the value and the children. */
void readNode(QLRegistry& registry, const CommonStreamWrapper& w, REGKeyBase& key, int depth)
{
    const auto children = w.readUInt32();
    const auto nameBytes = w.readBlock();
    if (nameBytes.empty() || nameBytes.back() != 0)
        throw Result::registryFormat;
    key.readFromStream(w);
    for (std::uint32_t i = 0; i < children; ++i)
    {
        if (depth == QLRegistry::maxDepth || w.readUInt32() != nodeType)
            throw Result::registryFormat;
        const auto type = w.readUInt32();
        w.readUInt32(); // body length: the body describes itself

        // Read the child's name before making it, so that it is made through the
        // type table under its own name.
        const auto bodyStart = w.position();
        w.readUInt32();
        const auto childName = w.readBlock();
        if (childName.empty() || childName.back() != 0)
            throw Result::registryFormat;
        w.setPosition(bodyStart);
        auto& child = registry.addLoadedKey(
            key, type, std::string_view(reinterpret_cast<const char*>(childName.data()), childName.size() - 1));
        readNode(registry, w, child, depth + 1);
    }
}

template <class Body>
CommonResult guarded(Body body)
{
    try
    {
        body();
        return Result::ok;
    }
    catch (CommonResult r)
    {
        return r;
    }
    catch (const std::bad_alloc&)
    {
        return Result::missingObject;
    }
}
} // namespace

CommonResult QLRegistryBinaryForm::save(QLRegistry& registry, ICommonStream* stream)
{
    if (!stream)
        return Result::missingObject;
    return guarded([&] {
        CommonStreamWrapper w(stream);
        CommonChunkLengthSetter length(stream);
        throwIfFailed(stream->WriteChunkHeader(treeType, treeVersion, 0));
        writeNode(w, registry.root());
        length.setLength();
        throwIfFailed(stream->SetSize(stream->GetPosition()));
    });
}

CommonResult QLRegistryBinaryForm::load(QLRegistry& registry, ICommonStream* stream)
{
    if (!registry.isInitialised())
        return Result::registryNotInitialised;
    registry.reset();
    if (!stream)
        return Result::missingObject;
    const auto r = guarded([&] {
        CommonStreamWrapper w(stream);
        std::uint32_t length = 0;
        if (failed(stream->FindChunk(treeType, treeVersion, &length)))
            throw Result::registryFormat;
        readNode(registry, w, registry.root(), 0);
    });
    // Data that ends too early is malformed data, whatever the stream called it.
    return r == Result::endOfStream ? Result::registryFormat : r;
}

} // namespace Tessera
