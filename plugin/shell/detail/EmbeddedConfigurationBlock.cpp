#include "shell/detail/EmbeddedConfigurationBlock.h"

#include "shell/TSFEmbeddedConfiguration.h"

#include <string_view>

namespace Tessera::detail
{
namespace
{

/** The items of this build, before the blanks that pad them to the content length. */
constexpr std::string_view buildContent =
    "effectName=Resonaut,productString=QUILLON Resonaut,shortVendorString=QUILLON,"
    "1in1out=1,1in2out=1,2in1out=-1,2in2out=1,2in4out=-1,4in2out=-1,4in4out=-1,"
    "4in8out=-1,8in4out=-1,8in8out=-1,receiveVstEvents=1,receiveVstMidiEvents=-1,"
    "LiveWithoutToolbar=0,noRealTime=0,canMono=1,useMaxChannels=0,maxInputChannels=2,"
    "maxOutputChannels=2,useDefaultChannels=0,defaultInputChannels=2,"
    "defaultOutputChannels=2,uniqueID=QRsn,";

static_assert(buildContent.size() <= TSFEmbeddedConfiguration::contentLength);

struct ConfigurationBlock
{
    char text[TSFEmbeddedConfiguration::blockLength];
};

constexpr ConfigurationBlock makeBlock()
{
    ConfigurationBlock block{};
    std::size_t at = 0;
    for (char c : TSFEmbeddedConfiguration::openingTag)
        block.text[at++] = c;
    for (std::size_t i = 0; i < TSFEmbeddedConfiguration::contentLength; ++i)
        block.text[at++] = i < buildContent.size() ? buildContent[i] : ' ';
    for (char c : TSFEmbeddedConfiguration::closingTag)
        block.text[at++] = c;
    block.text[at] = '\0';
    return block;
}

// A section of its own keeps the block in one piece and easy to find for the tool
// that patches finished plug-in files; "used" keeps it even if nothing referred to it.
__attribute__((section(".tsf_embedded_config"), used))
const ConfigurationBlock embeddedConfigurationBlock = makeBlock();

} // namespace

const char* volatile embeddedConfigurationText = embeddedConfigurationBlock.text;

} // namespace Tessera::detail
