#pragma once

#include "cloud/ConfigurationKey.h"

#include <juce_core/juce_core.h>

/** Reads the service configuration of the program folder ("/elf_cache.data")
    with the build's key and installs its values (ServiceConfig). True only
    when the file exists, decrypts, holds an XML document and that names both
    HttpPath and BbsPath; otherwise nothing is installed and the caller ends
    the process at once with exit code 0. Main thread, before the application
    object exists. */
bool loadServiceConfiguration();

/** The same for a given file and key (tests, tools). The plain text is UTF-8
    (a UTF-8 byte-order mark is skipped) or, after a UTF-16 byte-order mark of
    either order, UTF-16; text that is not well formed fails. */
bool loadServiceConfiguration(const juce::File& file, const sonaro::ConfigurationKey::Bytes& key);
