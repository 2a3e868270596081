/*
 * Takes the configuration file through a chain of size check, decryption, text decoding and XML
 * reading, giving up at the first step that fails.
 */
#include "cloud/LoadServiceConfiguration.h"

#include "cloud/ServiceConfig.h"
#include "cloud/ServiceConfigCipher.h"
#include "platform/DataPath.h"
#include "platform/ProgramFolder.h"
#include "settings/XmlText.h"

bool loadServiceConfiguration()
{
    const juce::File file(juce::String::fromUTF8(
        sonaro::ProgramFolder::pathFor(sonaro::DataPath::serviceConfiguration).c_str()));
    return loadServiceConfiguration(file, sonaro::ConfigurationKey::build());
}

bool loadServiceConfiguration(const juce::File& file, const sonaro::ConfigurationKey::Bytes& key)
{
    // The size is checked before loading, so an oversized file is never read into memory.
    if (!file.existsAsFile() || file.getSize() > sonaro::ServiceConfigCipher::maxFileBytes)
        return false;
    juce::MemoryBlock bytes;
    if (!file.loadFileAsData(bytes))
        return false;
    const auto plain = sonaro::ServiceConfigCipher::decrypt(bytes, key);
    if (!plain)
        return false;
    const auto text = sonaro::textFromBytes(plain->getData(), plain->getSize());
    if (!text)
        return false;
    auto config = ServiceConfig::fromDocument(*text);
    if (!config)
        return false;
    // Installing comes last, after every check, so a failed load leaves the earlier configuration
    // in place.
    ServiceConfig::install(std::move(*config));
    return true;
}
