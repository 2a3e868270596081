#include "PulseStream.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cstdint>

namespace dozeru
{

std::unique_ptr<CardStream> PulseStream::open(const std::string& name, Direction direction, int rate,
                                              int bufferFrames, std::string& error)
{
    const pa_sample_spec spec {PA_SAMPLE_FLOAT32LE, std::uint32_t(rate), 2};
    const auto bytes = std::uint32_t(bufferFrames) * 8;
    const bool recording = direction == Direction::recording;
    pa_buffer_attr attr {};
    attr.maxlength = std::uint32_t(-1);
    attr.fragsize = bytes;
    attr.tlength = 2 * bytes;
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    int code = 0;
    pa_simple* stream = pa_simple_new(nullptr, "DOZERU", recording ? PA_STREAM_RECORD : PA_STREAM_PLAYBACK,
                                      name.c_str(), recording ? "engine input" : "engine output", &spec, nullptr,
                                      &attr, &code);
    if (stream == nullptr)
    {
        error = name + ": " + pa_strerror(code);
        return nullptr;
    }
    return std::unique_ptr<CardStream>(new PulseStream(stream));
}

PulseStream::~PulseStream()
{
    pa_simple_free(stream);
}

bool PulseStream::read(float* frames, int count)
{
    int code = 0;
    if (pa_simple_read(stream, frames, std::size_t(count) * 8, &code) >= 0)
        return true;
    std::fill_n(frames, std::size_t(count) * 2, 0.0f);
    return false;
}

void PulseStream::discardBacklog()
{
    int code = 0;
    pa_simple_flush(stream, &code);
}

bool PulseStream::write(const float* frames, int count)
{
    int code = 0;
    return pa_simple_write(stream, frames, std::size_t(count) * 8, &code) >= 0;
}

} // namespace dozeru
