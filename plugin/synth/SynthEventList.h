#pragma once

#include <cstdint>

namespace Tessera
{

/** One control event: the low 24 bits of `position` are the sample offset inside the
    current block, the high 8 bits the input index (0 in a source's own list, set when the
    lists of several inputs are merged). */
struct SynthEvent
{
    std::uint32_t position;
    float value;

    int offset() const { return int(position & 0xFFFFFFu); }
    int input() const { return int(position >> 24); }
    static std::uint32_t makePosition(int offset, int input)
    {
        return (std::uint32_t(input) << 24) | (std::uint32_t(offset) & 0xFFFFFFu);
    }
};
static_assert(sizeof(SynthEvent) == 8);

/** The event list that travels between modules: a 16-byte header followed in memory by
    `capacity` events. Lists live in the algorithm's arena; they are never overfilled: when
    full, each further event of the block overwrites the last one. */
struct SynthEventList
{
    std::int32_t reserved0;
    std::int32_t count;
    std::int32_t capacity;
    std::int32_t reserved1;

    static constexpr std::size_t bytesFor(int capacity)
    {
        return std::size_t(capacity > 0 ? capacity : 0) * sizeof(SynthEvent) + 16;
    }

    /** Formats raw arena memory as an empty list of the given capacity. */
    static SynthEventList* initialise(void* memory, int capacity)
    {
        auto* list = static_cast<SynthEventList*>(memory);
        list->reserved0 = 0;
        list->count = 0;
        list->capacity = capacity > 0 ? capacity : 0;
        list->reserved1 = 0;
        return list;
    }

    SynthEvent* events() { return reinterpret_cast<SynthEvent*>(this + 1); }
    const SynthEvent* events() const { return reinterpret_cast<const SynthEvent*>(this + 1); }
    const SynthEvent* begin() const { return events(); }
    const SynthEvent* end() const { return events() + count; }

    void clear() { count = 0; }

    /** The rule of every list: an event is appended while there is room, and a full list
        has its last slot overwritten. Answers the new count. */
    static int append(SynthEvent* events, int count, int capacity, std::uint32_t position,
                      float value)
    {
        if (capacity <= 0)
            return count;
        if (count < capacity)
            ++count;
        events[count - 1] = SynthEvent{position, value};
        return count;
    }

    void push(std::uint32_t position, float value)
    {
        count = append(events(), count, capacity, position, value);
    }
    void push(int offset, int input, float value)
    {
        push(SynthEvent::makePosition(offset, input), value);
    }

    /** Appends to a list by the rules of `push` with the count held in a local, so that a
        loop filling the list need not reload it after every event (the events' words may
        alias it). `finish` stores the count back. */
    class Appender
    {
    public:
        explicit Appender(SynthEventList& list)
            : list_(&list), events_(list.events()), count_(list.count), capacity_(list.capacity)
        {
        }
        void push(std::uint32_t position, float value)
        {
            count_ = append(events_, count_, capacity_, position, value);
        }
        void push(int offset, int input, float value)
        {
            push(SynthEvent::makePosition(offset, input), value);
        }
        int count() const { return count_; }
        void finish() { list_->count = count_; }

    private:
        SynthEventList* list_;
        SynthEvent* events_;
        int count_;
        int capacity_;
    };
};
static_assert(sizeof(SynthEventList) == 16);

/** The last value an output wrote, so that a value is written only when it differs from it
    (the first value always is). */
struct SynthChangedValue
{
    bool written = false;
    float last = 0.0f;

    /** Whether `value` is to be written; if so it becomes the last value. */
    bool admit(float value)
    {
        if (written && value == last)
            return false;
        written = true;
        last = value;
        return true;
    }
};

} // namespace Tessera
