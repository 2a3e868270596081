#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Tessera
{

/** The values Debian's fst-dev header gives to the names in FstSharedNames.inc. */
std::vector<std::pair<std::string, long long>> fstValues();

/** Sizes of the records fst-dev declares, by our record name. */
std::vector<std::pair<std::string, long long>> fstRecordSizes();

} // namespace Tessera
