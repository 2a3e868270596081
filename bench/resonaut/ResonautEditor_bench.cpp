// The editor's cost without a display: one idle call with the meters moving (what an open
// editor costs while audio runs; hosts call idle 30 to 60 times a second), and one drag step
// on the cut-off pad with the redraw of what changed. Presenting the changed area in the
// window (one XPutImage) comes on top of these figures.

#include "gui/CFrame.h"
#include "platform/gui/NativeWindow.h"
#include "registry/QLRegistry.h"
#include "resonaut/ResonautEditor.h"
#include "resonaut/ResonautPlugin.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

using namespace Tessera;

namespace
{

VstIntPtr host(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    if (opcode == audioMasterGetSampleRate)
        return 48000;
    return 0;
}

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct OpenEditor
{
    OpenEditor()
    {
        plugin = std::make_unique<ResonautPlugin>(&host);
        plugin->setRegistryFactory([]() -> QLRegistry* { return nullptr; });
        plugin->initialise();
        plugin->setSampleRate(48000.0f);
        plugin->setBlockSize(512);
        plugin->resume();
        editor = static_cast<ResonautEditor*>(plugin->getTSFEditor());
        editor->openOffscreen();
        editor->setClock([this] { return clock; });
        editor->idle();
    }
    ~OpenEditor() { editor->close(); }

    /** One block of a sine whose level swells and falls, like the test host's. */
    void audioBlock()
    {
        const float level = float(0.05 + 0.6 * (0.5 + 0.5 * std::sin(block++ * 0.05)));
        for (int i = 0; i < 512; ++i)
        {
            left[std::size_t(i)] = right[std::size_t(i)] = level * float(std::sin(phase));
            phase += 2.0 * 3.141592653589793 * 220.0 / 48000.0;
        }
        float* in[2] = {left.data(), right.data()};
        float* out[2] = {outLeft.data(), outRight.data()};
        plugin->processReplacing(in, out, 512);
    }

    std::unique_ptr<ResonautPlugin> plugin;
    ResonautEditor* editor = nullptr;
    unsigned long clock = 1000;
    std::vector<float> left = std::vector<float>(512), right = std::vector<float>(512);
    std::vector<float> outLeft = std::vector<float>(512), outRight = std::vector<float>(512);
    double phase = 0.0;
    int block = 0;
};

void EditorIdleWithMovingMeters(benchmark::State& state)
{
    OpenEditor open;
    double cpuSeconds = 0.0;
    for (auto _ : state)
    {
        state.PauseTiming();
        for (int i = 0; i < 3; ++i) // 32 ms of audio between two idle calls at 30 Hz
            open.audioBlock();
        open.clock += 33;
        state.ResumeTiming();
        const double before = threadCpuSeconds();
        open.editor->idle();
        cpuSeconds += threadCpuSeconds() - before;
    }
    // Share of one core, in percent, when the host calls idle 30 and 60 times a second.
    const double perCall = cpuSeconds / double(state.iterations());
    state.counters["core_percent_at_30Hz"] = perCall * 30.0 * 100.0;
    state.counters["core_percent_at_60Hz"] = perCall * 60.0 * 100.0;
}
BENCHMARK(EditorIdleWithMovingMeters)->Unit(benchmark::kMicrosecond);

void CutoffPadDragStep(benchmark::State& state)
{
    OpenEditor open;
    CFrame* frame = open.editor->getFrame();
    Platform::PointerEvent press;
    press.kind = Platform::PointerEvent::press;
    press.x = 100;
    press.y = 90;
    press.state = Platform::MouseState::left;
    press.time = 10;
    frame->dispatchPointer(press);
    int step = 0;
    for (auto _ : state)
    {
        Platform::PointerEvent move = press;
        move.kind = Platform::PointerEvent::move;
        move.x = 45 + (step * 7) % 120;
        move.y = 50 + (step * 5) % 90;
        ++step;
        frame->dispatchPointer(move);
        open.editor->idle(); // refresh of the connected controls and the redraw of what changed
    }
    Platform::PointerEvent release = press;
    release.kind = Platform::PointerEvent::release;
    release.state = 0;
    frame->dispatchPointer(release);
}
BENCHMARK(CutoffPadDragStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
