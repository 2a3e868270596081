#include "platform/SystemEndpoints.h"

#include "platform/linux/CardProfiles_linux.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>

namespace sonaro
{
namespace
{
using Clock = std::chrono::steady_clock;

/** How long one call may talk to the sound server before it gives up. */
constexpr auto callTime = std::chrono::seconds(3);

struct Node
{
    std::string name;
    std::string description;
    std::uint32_t card = PA_INVALID_INDEX;
    std::uint32_t index = PA_INVALID_INDEX;
    bool muted = false;
};

/** A program's stream: its index and the sink or source it is on. */
struct Stream
{
    std::uint32_t index = PA_INVALID_INDEX;
    std::uint32_t device = PA_INVALID_INDEX;
};

using Card = ServerCard;

/** False for a sink or source that its module marks "sonaro.endpoint=no": the
    virtual card's inner plumbing (the sink that feeds its microphone), which no
    program is to play into and which must keep running while the card is on. */
bool isEndpoint(const pa_proplist* properties)
{
    const char* mark = pa_proplist_gets(properties, "sonaro.endpoint");
    return mark == nullptr || std::string(mark) != "no";
}

std::string text(const char* value)
{
    return value != nullptr ? value : "";
}

/** One connection to the sound server for the length of one call, its loop
    driven here in short steps until a deadline. */
class PulseCall
{
public:
    PulseCall()
    {
        loop = pa_mainloop_new();
        if (loop == nullptr)
            return;
        context = pa_context_new(pa_mainloop_get_api(loop), "sonaro endpoints");
        if (context == nullptr ||
            pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        ready = runUntil([this] { return pa_context_get_state(context) == PA_CONTEXT_READY; });
    }

    ~PulseCall()
    {
        if (context != nullptr)
        {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop != nullptr)
            pa_mainloop_free(loop);
    }

    PulseCall(const PulseCall&) = delete;
    PulseCall& operator=(const PulseCall&) = delete;

    bool isReady() const { return ready; }
    pa_context* get() const { return context; }

    /** Runs an operation to its end; false when it did not end in time. */
    bool finish(pa_operation* operation)
    {
        if (operation == nullptr)
            return false;
        const bool done = runUntil(
            [operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        if (!done)
            pa_operation_cancel(operation);
        pa_operation_unref(operation);
        return done;
    }

    /** Runs an operation that answers success or failure. */
    bool succeed(pa_operation* (*start)(pa_context*, const char*, int, pa_context_success_cb_t,
                                        void*),
                 const std::string& name, int value)
    {
        int success = 0;
        return ready && finish(start(context, name.c_str(), value, storeSuccess, &success)) &&
               success != 0;
    }

    bool succeed(pa_operation* (*start)(pa_context*, const char*, pa_context_success_cb_t, void*),
                 const std::string& name)
    {
        int success = 0;
        return ready && finish(start(context, name.c_str(), storeSuccess, &success)) &&
               success != 0;
    }

    bool moveStream(EndpointFlow flow, std::uint32_t stream, const std::string& device)
    {
        int success = 0;
        pa_operation* operation =
            flow == EndpointFlow::playback
                ? pa_context_move_sink_input_by_name(context, stream, device.c_str(), storeSuccess,
                                                     &success)
                : pa_context_move_source_output_by_name(context, stream, device.c_str(),
                                                        storeSuccess, &success);
        return ready && finish(operation) && success != 0;
    }

    bool setCardProfile(const std::string& card, const std::string& profile)
    {
        int success = 0;
        return ready &&
               finish(pa_context_set_card_profile_by_name(context, card.c_str(), profile.c_str(),
                                                          storeSuccess, &success)) &&
               success != 0;
    }

private:
    static void storeSuccess(pa_context*, int success, void* data)
    {
        *static_cast<int*>(data) = success;
    }

    template <typename Done> bool runUntil(Done done)
    {
        while (Clock::now() < deadline)
        {
            if (done())
                return true;
            if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
                return false;
            // One step of at most 50 ms, so that a silent server ends the call at the deadline.
            if (pa_mainloop_prepare(loop, 50 * 1000) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0)
                return false;
        }
        return done();
    }

    const Clock::time_point deadline = Clock::now() + callTime;
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    bool ready = false;
};

/** The server's state as one call sees it. */
struct ServerState
{
    std::vector<Node> sinks;
    std::vector<Node> sources;         ///< monitors excluded
    std::vector<std::string> monitors; ///< may still be the default source
    std::vector<Card> cards;
    std::vector<Stream> playing;   ///< programs' sink inputs
    std::vector<Stream> recording; ///< programs' source outputs
    std::string defaultSink;
    std::string defaultSource;
    bool complete = false;

    const Node* find(const std::string& name, EndpointFlow* flow = nullptr) const
    {
        for (const auto& sink : sinks)
            if (sink.name == name)
            {
                if (flow != nullptr)
                    *flow = EndpointFlow::playback;
                return &sink;
            }
        for (const auto& source : sources)
            if (source.name == name)
            {
                if (flow != nullptr)
                    *flow = EndpointFlow::recording;
                return &source;
            }
        return nullptr;
    }

    const Card* cardAt(std::uint32_t index) const
    {
        for (const auto& card : cards)
            if (card.index == index)
                return &card;
        return nullptr;
    }

    const Card* cardNamed(const std::string& name) const
    {
        for (const auto& card : cards)
            if (card.name == name)
                return &card;
        return nullptr;
    }

    /** The card that switching the node off takes to its "off" profile, or null. */
    const Card* switchableCard(const Node& node) const
    {
        const Card* card = cardAt(node.card);
        return card != nullptr && card->canSwitchOff() ? card : nullptr;
    }
};

ServerState ask(PulseCall& call)
{
    ServerState state;
    if (!call.isReady())
        return state;
    pa_context* context = call.get();
    bool ok = call.finish(pa_context_get_sink_info_list(
        context,
        [](pa_context*, const pa_sink_info* info, int eol, void* data)
        {
            if (eol == 0 && isEndpoint(info->proplist))
                static_cast<ServerState*>(data)->sinks.push_back(
                    {text(info->name), text(info->description), info->card, info->index,
                     info->mute != 0});
        },
        &state));
    ok = ok && call.finish(pa_context_get_source_info_list(
                   context,
                   [](pa_context*, const pa_source_info* info, int eol, void* data)
                   {
                       auto* s = static_cast<ServerState*>(data);
                       if (eol != 0)
                           return;
                       if (info->monitor_of_sink != PA_INVALID_INDEX)
                           s->monitors.push_back(text(info->name));
                       else if (isEndpoint(info->proplist))
                           s->sources.push_back({text(info->name), text(info->description),
                                                 info->card, info->index, info->mute != 0});
                   },
                   &state));
    ok = ok && call.finish(pa_context_get_card_info_list(
                   context,
                   [](pa_context*, const pa_card_info* info, int eol, void* data)
                   {
                       if (eol != 0)
                           return;
                       Card card;
                       card.name = text(info->name);
                       card.index = info->index;
                       if (info->active_profile2 != nullptr)
                           card.activeProfile = text(info->active_profile2->name);
                       for (std::uint32_t i = 0; i < info->n_profiles; ++i)
                           if (const auto* profile = info->profiles2[i])
                               card.profiles.push_back({text(profile->name), profile->priority,
                                                        profile->available != 0});
                       static_cast<ServerState*>(data)->cards.push_back(std::move(card));
                   },
                   &state));
    ok = ok && call.finish(pa_context_get_sink_input_info_list(
                   context,
                   [](pa_context*, const pa_sink_input_info* info, int eol, void* data)
                   {
                       if (eol == 0)
                           static_cast<ServerState*>(data)->playing.push_back(
                               {info->index, info->sink});
                   },
                   &state));
    ok = ok && call.finish(pa_context_get_source_output_info_list(
                   context,
                   [](pa_context*, const pa_source_output_info* info, int eol, void* data)
                   {
                       if (eol == 0)
                           static_cast<ServerState*>(data)->recording.push_back(
                               {info->index, info->source});
                   },
                   &state));
    ok = ok && call.finish(pa_context_get_server_info(
                   context,
                   [](pa_context*, const pa_server_info* info, void* data)
                   {
                       auto* s = static_cast<ServerState*>(data);
                       if (info == nullptr)
                           return;
                       s->defaultSink = text(info->default_sink_name);
                       s->defaultSource = text(info->default_source_name);
                   },
                   &state));
    state.complete = ok;
    return state;
}

/** What switching cards off in this process took away: each card's profile
    before, and the card of each endpoint switched off with it. A card whose
    endpoint is switched on again gets that profile back; after a crash (the
    emergency restore) the card is found by name and gets its best profile. */
struct SwitchedOffCards
{
    std::mutex lock;
    std::map<std::string, std::string> profileBefore; ///< card -> profile
    std::map<std::string, std::string> cardOf;        ///< endpoint id -> card
};

SwitchedOffCards& switchedOffCards()
{
    static SwitchedOffCards cards;
    return cards;
}

/** The switched-off card an endpoint that is no longer listed belonged to:
    the one remembered, else the card whose name after its first dot begins
    the endpoint's name after its first dot ("alsa_card.pci-0000_00_1f.3" for
    "alsa_output.pci-0000_00_1f.3.analog-stereo"), the longest such. */
const Card* offCardFor(const ServerState& state, const std::string& id)
{
    {
        auto& remembered = switchedOffCards();
        const std::lock_guard guard(remembered.lock);
        const auto it = remembered.cardOf.find(id);
        if (it != remembered.cardOf.end())
            if (const Card* card = state.cardNamed(it->second); card != nullptr && card->isOff())
                return card;
    }
    return ServerCard::offCardOf(state.cards, id);
}

/** The profile a switched-off card is given back. */
std::string profileToRestore(const Card& card)
{
    {
        auto& remembered = switchedOffCards();
        const std::lock_guard guard(remembered.lock);
        const auto it = remembered.profileBefore.find(card.name);
        if (it != remembered.profileBefore.end())
            return it->second;
    }
    return card.bestProfile();
}

/** Switches an endpoint without an "off" profile: off is muted, with the
    programs' streams on it moved to the default of its direction (when that is
    another endpoint), so nothing a program plays is heard there and nothing it
    records comes from there; on is unmuted. Never suspended: a suspend does not
    keep programs off on PipeWire (a stream resumes the device), and there a
    remapped source that was suspended once stays silent for good. */
bool switchByMute(PulseCall& call, const ServerState& state, const Node& node, EndpointFlow flow,
                  bool on)
{
    const bool playback = flow == EndpointFlow::playback;
    if (node.muted == on)
    {
        const bool muted =
            playback ? call.succeed(pa_context_set_sink_mute_by_name, node.name, on ? 0 : 1)
                     : call.succeed(pa_context_set_source_mute_by_name, node.name, on ? 0 : 1);
        if (!muted)
            return false;
    }
    const std::string& fallback = playback ? state.defaultSink : state.defaultSource;
    if (on || fallback.empty() || fallback == node.name)
        return true;
    for (const auto& stream : playback ? state.playing : state.recording)
        if (stream.device == node.index)
            call.moveStream(flow, stream.index, fallback); // a stream that refuses stays, muted
    return true;
}

class PulseEndpoints final : public SystemEndpoints
{
public:
    std::vector<SystemEndpoint> list(EndpointFlow flow) override
    {
        PulseCall call;
        const ServerState state = ask(call);
        std::vector<SystemEndpoint> endpoints;
        if (!state.complete)
            return endpoints;
        for (const auto& node : flow == EndpointFlow::playback ? state.sinks : state.sources)
        {
            // A card's endpoint is switched off by leaving the server; one that is
            // listed is on. Any other endpoint is off while muted. Whether the
            // server suspended it for idleness says nothing about either.
            const bool active = state.switchableCard(node) != nullptr || !node.muted;
            endpoints.push_back({node.name, node.description, active});
        }
        return endpoints;
    }

    std::optional<std::string> defaultEndpoint(EndpointFlow flow, EndpointRole) override
    {
        PulseCall call;
        const ServerState state = ask(call);
        const std::string& name =
            flow == EndpointFlow::playback ? state.defaultSink : state.defaultSource;
        if (!state.complete || name.empty())
            return std::nullopt;
        return name;
    }

    bool setDefault(const std::string& id, EndpointRole) override
    {
        PulseCall call;
        const ServerState state = ask(call);
        if (!state.complete)
            return false;
        // A monitor is no endpoint, but it may have been the default source.
        const bool monitor =
            std::find(state.monitors.begin(), state.monitors.end(), id) != state.monitors.end();
        EndpointFlow flow = EndpointFlow::recording;
        if (!monitor && state.find(id, &flow) == nullptr)
            return false;
        return flow == EndpointFlow::playback ? call.succeed(pa_context_set_default_sink, id)
                                              : call.succeed(pa_context_set_default_source, id);
    }

    bool setEnabled(const std::string& id, bool on) override
    {
        PulseCall call;
        const ServerState state = ask(call);
        if (!state.complete)
            return false;
        EndpointFlow flow{};
        const Node* node = state.find(id, &flow);
        if (node == nullptr)
        {
            // Not listed: an endpoint of a card that is switched off.
            const Card* card = offCardFor(state, id);
            if (card == nullptr)
                return false;
            if (!on)
                return true;
            const std::string profile = profileToRestore(*card);
            if (profile.empty() || !call.setCardProfile(card->name, profile))
                return false;
            auto& remembered = switchedOffCards();
            const std::lock_guard guard(remembered.lock);
            remembered.profileBefore.erase(card->name);
            std::erase_if(remembered.cardOf,
                          [card](const auto& entry) { return entry.second == card->name; });
            return true;
        }
        if (const Card* card = state.switchableCard(*node))
        {
            if (on)
                return true;
            if (!call.setCardProfile(card->name, ServerCard::offProfile))
                return false;
            auto& remembered = switchedOffCards();
            const std::lock_guard guard(remembered.lock);
            remembered.profileBefore.insert_or_assign(card->name, card->activeProfile);
            for (const auto* nodes : {&state.sinks, &state.sources})
                for (const auto& other : *nodes)
                    if (other.card == card->index)
                        remembered.cardOf[other.name] = card->name;
            return true;
        }
        return switchByMute(call, state, *node, flow, on);
    }
};
} // namespace

std::unique_ptr<SystemEndpoints> SystemEndpoints::create()
{
    return std::make_unique<PulseEndpoints>();
}

} // namespace sonaro
