#pragma once

#include "runtime/CommonResult.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace Tessera
{

/** 128-bit identifier (interface and class identifiers). */
struct CommonGUID
{
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    friend bool operator==(const CommonGUID&, const CommonGUID&) = default;
};

/** The three first slots of every reference-counted interface. */
class ICommonUnknown
{
public:
    virtual CommonResult QueryInterface(const CommonGUID& iid, void** object) = 0;
    virtual std::uint32_t AddRef() = 0;
    virtual std::uint32_t Release() = 0;

protected:
    ~ICommonUnknown() = default;
};

constexpr CommonGUID IID_ICommonUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

/** Atomic reference count for one implementation class. A new object holds one
    reference, owned by whoever created it; the last Release deletes it. */
template <class Interface>
class CommonRefCounted : public Interface
{
public:
    std::uint32_t AddRef() override { return refs.fetch_add(1, std::memory_order_relaxed) + 1; }

    std::uint32_t Release() override
    {
        const auto left = refs.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    CommonRefCounted() = default;
    virtual ~CommonRefCounted() = default;

private:
    std::atomic<std::uint32_t> refs{1};
};

/** Holds one reference to an interface: taken at construction, dropped at destruction. */
template <class Interface>
class CommonInterfaceWrapper
{
public:
    CommonInterfaceWrapper() = default;
    explicit CommonInterfaceWrapper(Interface* object) : ptr(object)
    {
        if (ptr)
            ptr->AddRef();
    }

    /** Takes over the creator's reference instead of adding one. */
    static CommonInterfaceWrapper adopt(Interface* object)
    {
        CommonInterfaceWrapper w;
        w.ptr = object;
        return w;
    }

    CommonInterfaceWrapper(const CommonInterfaceWrapper& other) : CommonInterfaceWrapper(other.ptr) {}
    CommonInterfaceWrapper(CommonInterfaceWrapper&& other) noexcept : ptr(std::exchange(other.ptr, nullptr)) {}
    CommonInterfaceWrapper& operator=(CommonInterfaceWrapper other) noexcept
    {
        std::swap(ptr, other.ptr);
        return *this;
    }
    ~CommonInterfaceWrapper()
    {
        if (ptr)
            ptr->Release();
    }

    Interface* get() const { return ptr; }
    Interface* operator->() const { return ptr; }
    explicit operator bool() const { return ptr != nullptr; }

private:
    Interface* ptr = nullptr;
};

} // namespace Tessera
