/*
 * Answers questions about a card's profiles and matches a vanished endpoint to its switched-off
 * card by comparing their names.
 */
#include "platform/linux/CardProfiles_linux.h"

namespace sonaro
{

bool ServerCard::canSwitchOff() const
{
    for (const auto& profile : profiles)
        if (profile.name == offProfile)
            return true;
    return false;
}

std::string ServerCard::bestProfile() const
{
    const Profile* best = nullptr;
    // Only a strictly higher priority replaces the best so far, so the earlier of two equal
    // profiles wins.
    for (const auto& profile : profiles)
        if (profile.name != offProfile && profile.available &&
            (best == nullptr || profile.priority > best->priority))
            best = &profile;
    return best != nullptr ? best->name : std::string();
}

const ServerCard* ServerCard::offCardOf(const std::vector<ServerCard>& cards,
                                        const std::string& endpointId)
{
    const auto dot = endpointId.find('.');
    if (dot == std::string::npos)
        return nullptr;
    const std::string endpointPart = endpointId.substr(dot + 1);
    const ServerCard* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& card : cards)
    {
        const auto cardDot = card.name.find('.');
        if (!card.isOff() || cardDot == std::string::npos)
            continue;
        const std::string cardPart = card.name.substr(cardDot + 1);
        // The size check keeps the index below in range. Card part "pci-0000_00_1f.3" does not
        // match "pci-0000_00_1f.30.analog-stereo", because "0" and not a dot follows it.
        if (!cardPart.empty() && endpointPart.size() > cardPart.size() &&
            endpointPart.compare(0, cardPart.size(), cardPart) == 0 &&
            endpointPart[cardPart.size()] == '.' && cardPart.size() > bestLength)
        {
            best = &card;
            bestLength = cardPart.size();
        }
    }
    return best;
}

} // namespace sonaro
