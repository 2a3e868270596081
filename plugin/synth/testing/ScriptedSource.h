#pragma once

#include "synth/SynthModSource.h"

#include <algorithm>
#include <array>

namespace Tessera::testing
{

/** A control source for tests: each output sends the events scripted for it at its next pull,
    then nothing until scripted again. Grants every output a fixed capacity. */
class ScriptedSource : public SynthModSource
{
public:
    explicit ScriptedSource(int outputs, int capacity = 64, std::int32_t type = portUnipolar)
        : capacity_(capacity)
    {
        setName("Scripted source");
        for (int i = 0; i < outputs; ++i)
            declareOutput(i, type, 1, "Scripted");
    }

    /** Appends an event to the output's script (offsets in non-decreasing order). */
    void send(int output, int offset, float value)
    {
        auto& script = scripts_[std::size_t(output)];
        if (script.count < int(script.events.size()))
            script.events[std::size_t(script.count++)] = {SynthEvent::makePosition(offset, 0),
                                                          value};
    }

    SynthEventList* getEvents(int output) override
    {
        SynthEventList* list = outputList(output);
        if (!list)
            return nullptr;
        list->clear();
        auto& script = scripts_[std::size_t(output)];
        for (int i = 0; i < script.count; ++i)
            list->push(script.events[std::size_t(i)].position, script.events[std::size_t(i)].value);
        script.count = 0;
        ++pulls_;
        return list->count > 0 ? list : nullptr;
    }

    int pulls() const { return pulls_; }
    int lastRequest(int output) const { return outputRequest(output); }

protected:
    CommonResult onOutputsRequested(int, float) override
    {
        for (int i = 0; i < getOutputCount(); ++i)
            grantOutput(i, capacity_);
        return Result::ok;
    }

private:
    struct Script
    {
        std::array<SynthEvent, 256> events{};
        int count = 0;
    };
    std::array<Script, maxOutputs> scripts_{};
    int capacity_;
    int pulls_ = 0;
};

} // namespace Tessera::testing
