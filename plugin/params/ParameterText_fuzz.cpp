// Feeds arbitrary text to every parameter kind's parse path and arbitrary bytes
// to its stream and value-byte readers, then displays the result.
#include "params/DivisorScaler.h"
#include "params/LookupScaledFloat.h"
#include "params/ResFreqScaler.h"
#include "params/TSFStdParameter.h"
#include "runtime/CommonStreamWrapper.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

using namespace Tessera;

namespace
{
// Static storage, as the parameter keeps only spans onto these arrays.
constexpr float table[] = {1.0f, 2.0f, 5.0f, 10.0f};
constexpr const char* labels[] = {"a", nullptr, "c"};
} // namespace

// Runs one input through seven parameters of differing kinds. Each is parsed, displayed, loaded
// from the stream and from raw bytes, and displayed again; return values are ignored, since
// rejected input is as welcome as accepted input and only a crash or sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The copy adds the terminating zero that the raw input lacks; a zero inside the input ends
    // the text early for readers of c_str().
    const std::string text(reinterpret_cast<const char*>(data), size);

    TSFStdParameter<float> level(0, 0.0f, -96.0f, 6.0f, "", "dB", "%+2.0f", "%f");
    TSFStdParameter<long> choice(1, 0, 0, 3, "", "", "%d", "%d");
    TSFScaledFloat divisor(2, 1.0f, 0.0625f, 16.0f, "", "", "%2.4f", "%f");
    divisor.setScaler(std::make_shared<DivisorScaler>());
    LookupScaledFloat cutoff(3, 1000.0f, 22.0f, 20000.0f, "", "Hz", "%5.0f", "%f");
    cutoff.setScaler(std::make_shared<ResFreqScaler>());
    LookupScaledFloat steps(4, 1.0f, 0.0f, 10.0f, "", "", "%3.0f", "%f");
    steps.setValueTable(table);
    steps.setDisplayStrings(labels);
    steps.setUnitSuffixCallback([](std::string_view s) { return s.empty() ? 1.0f : 1000.0f; });
    // The text also serves as a descriptor's format strings.
    TSFStdParameter<float> odd(5, 0.5f, 0.0f, 1.0f, "", "", text.c_str(), text.c_str());
    TSFStdParameter<long> oddInteger(6, 1, -5, 5, "", "", text.c_str(), text.c_str());

    TSFParameterBase* all[] = {&level, &choice, &divisor, &cutoff, &steps, &odd, &oddInteger};
    for (auto* p : all)
    {
        p->setFromDisplay(text.c_str());
        (void)p->getDisplay();
        (void)p->formatValue(p->getPlain());
        // Made anew for each parameter, so each one reads from the first byte.
        CommonMemStreamWrapper in(data, static_cast<std::int32_t>(size));
        p->readFromStream(&in.stream());
        // Takes effect only for inputs of exactly 4 bytes; other sizes exercise the refusal.
        p->setValueBytes(data, static_cast<std::int32_t>(size));
        if (size >= 4)
        {
            float n = 0.0f;
            // Any bit pattern can arise, NaN and infinities included.
            std::memcpy(&n, data, 4);
            p->setNormalized(n);
        }
        (void)p->getDisplay();
    }
    return 0;
}
