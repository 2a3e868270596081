/*
 * Builds the lists of playback and capture devices from two places: the kernel's cards through
 * ALSA, then the sinks and sources of a PulseAudio server. Both passes append to the same object,
 * so one card can appear twice, as "hw:..." and as "pulse:...". The server answers through
 * callbacks that fill the lists while a loop is driven here under a deadline. A pass that cannot
 * reach its side adds nothing and leaves the other's entries alone.
 */
#include "platform/SoundCardFilters.h"

#include <alsa/asoundlib.h>
#include <pulse/pulseaudio.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace sonaro
{
namespace
{
constexpr std::size_t textLimit = 260;

// Shortens to the first 260 bytes; a text of 300 bytes loses its last 40, and shorter ones pass
// unchanged.
std::string cut(std::string text)
{
    if (text.size() > textLimit)
        text.resize(textLimit);
    return text;
}

/** "USB\VID_xxxx&PID_yyyy" for a USB card, from the "USBxxxx:yyyy" that ALSA's
    USB driver puts into the card's components; else the driver and card id. */
std::string alsaHardwareId(const char* driver, const char* id, const char* components)
{
    unsigned vendor = 0, product = 0;
    const std::string parts = components != nullptr ? components : "";
    const auto usb = parts.find("USB");
    // Both numbers must be read for the USB form: "USB046d:0825" gives 0x046d and 0x0825, and so
    // "USB\VID_046D&PID_0825". A null or different components text falls through to the driver and
    // id.
    if (usb != std::string::npos && std::sscanf(parts.c_str() + usb, "USB%4x:%4x", &vendor, &product) == 2)
    {
        // At four digits per number the text takes 21 characters and a terminator, which fits.
        char text[32];
        std::snprintf(text, sizeof text, "USB\\VID_%04X&PID_%04X", vendor, product);
        return text;
    }
    return std::string("ALSA\\") + driver + "\\" + id;
}

/** The kernel's sound cards: one filter per card and direction whose first
    device streams that way; the path names ALSA's device, "hw:<card>,<dev>". */
void listAlsa(SoundCardFilters& cards)
{
    // Starting from -1 asks for the first card, and ALSA sets the number back to -1 after the last
    // one. Card numbers may have gaps.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;)
    {
        snd_ctl_t* control = nullptr;
        const std::string name = "hw:" + std::to_string(card);
        // A card that does not open is passed over, with no handle left to close.
        if (snd_ctl_open(&control, name.c_str(), 0) != 0)
            continue;
        snd_ctl_card_info_t* info = nullptr;
        snd_ctl_card_info_alloca(&info);
        if (snd_ctl_card_info(control, info) == 0)
        {
            const std::string hardwareId = alsaHardwareId(snd_ctl_card_info_get_driver(info),
                                                          snd_ctl_card_info_get_id(info),
                                                          snd_ctl_card_info_get_components(info));
            for (const auto stream : {SND_PCM_STREAM_PLAYBACK, SND_PCM_STREAM_CAPTURE})
            {
                snd_pcm_info_t* pcm = nullptr;
                snd_pcm_info_alloca(&pcm);
                for (int device = -1; snd_ctl_pcm_next_device(control, &device) == 0 && device >= 0;)
                {
                    // Device, subdevice and direction select what the query below describes, so
                    // they must be set before it. An error there usually means that this device
                    // does not stream in this direction, and the next one is tried.
                    snd_pcm_info_set_device(pcm, unsigned(device));
                    snd_pcm_info_set_subdevice(pcm, 0);
                    snd_pcm_info_set_stream(pcm, stream);
                    if (snd_ctl_pcm_info(control, pcm) != 0)
                        continue;
                    SoundCardFilter filter;
                    filter.path = cut(name + "," + std::to_string(device));
                    filter.hardwareId = cut(hardwareId);
                    filter.friendlyName = cut(snd_ctl_card_info_get_name(info));
                    filter.pinId = SoundCardFilters::alsaPin(device, stream == SND_PCM_STREAM_CAPTURE);
                    (stream == SND_PCM_STREAM_PLAYBACK ? cards.render : cards.capture).push_back(filter);
                    // The first match ends the search: if device 0 only plays and device 2
                    // records, card 1 gives "hw:1,0" for playback and "hw:1,2" for capture.
                    break;
                }
            }
        }
        snd_ctl_close(control);
    }
}

// Handed to both PulseAudio callbacks: where to add entries, and how many of the two requested
// lists have not ended yet. The loop stops when pending reaches 0.
struct PulseListing
{
    SoundCardFilters* cards;
    int pending = 2;
};

std::string pulseHardwareId(pa_proplist* properties, const char* name)
{
    const char* bus = pa_proplist_gets(properties, "device.bus");
    const char* vendor = pa_proplist_gets(properties, "device.vendor.id");
    const char* product = pa_proplist_gets(properties, "device.product.id");
    // The ids are text already and are copied as they stand, so hex letters keep the server's
    // case, while alsaHardwareId() writes capitals.
    if (bus != nullptr && std::string(bus) == "usb" && vendor != nullptr && product != nullptr)
        return std::string("USB\\VID_") + vendor + "&PID_" + product;
    return std::string("PULSE\\") + name;
}

/** "hw:<card>,<device>" of a sink or source on an ALSA card; empty otherwise. */
std::string pulseAlsaPath(pa_proplist* properties)
{
    // Properties "1" and "0" give "hw:1,0", the form listAlsa() uses for its paths. Both must be
    // present and non-empty, as a half path would name no device.
    const char* card = pa_proplist_gets(properties, "alsa.card");
    const char* device = pa_proplist_gets(properties, "alsa.device");
    if (card == nullptr || device == nullptr || *card == '\0' || *device == '\0')
        return {};
    return cut(std::string("hw:") + card + "," + device);
}

/** The sound server's sinks and sources (monitors excluded); the path is the
    sink's or source's name with "pulse:" in front. */
void listPulse(SoundCardFilters& cards)
{
    pa_mainloop* loop = pa_mainloop_new();
    if (loop == nullptr)
        return;
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "sonaro card list");
    PulseListing listing {&cards};
    // With PA_CONTEXT_NOAUTOSPAWN a server that is not running is left so, and listing does not
    // start one.
    if (context != nullptr && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        bool asked = false;
        while (std::chrono::steady_clock::now() < deadline && listing.pending > 0)
        {
            const pa_context_state_t state = pa_context_get_state(context);
            // A failed or ended connection cannot answer any more, so there is no point in waiting
            // for the deadline.
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            if (state == PA_CONTEXT_READY && !asked)
            {
                // The context stays ready on later rounds; without this flag each round would
                // request both lists again and add duplicates.
                asked = true;
                pa_operation_unref(pa_context_get_sink_info_list(
                    context,
                    [](pa_context*, const pa_sink_info* info, int eol, void* data) {
                        auto* l = static_cast<PulseListing*>(data);
                        // The end of the list, or an error, is reported with a non-zero eol and no
                        // usable info, so this test comes before info is read.
                        if (eol != 0)
                        {
                            --l->pending;
                            return;
                        }
                        l->cards->render.push_back({cut(std::string("pulse:") + info->name),
                                                    cut(pulseHardwareId(info->proplist, info->name)),
                                                    cut(info->description), 0,
                                                    pulseAlsaPath(info->proplist)});
                    },
                    &listing));
                pa_operation_unref(pa_context_get_source_info_list(
                    context,
                    [](pa_context*, const pa_source_info* info, int eol, void* data) {
                        auto* l = static_cast<PulseListing*>(data);
                        if (eol != 0)
                        {
                            --l->pending;
                            return;
                        }
                        // A monitor source carries what a sink plays and is no input of its own;
                        // real inputs have PA_INVALID_INDEX here.
                        if (info->monitor_of_sink != PA_INVALID_INDEX)
                            return;
                        l->cards->capture.push_back({cut(std::string("pulse:") + info->name),
                                                     cut(pulseHardwareId(info->proplist, info->name)),
                                                     cut(info->description), 0,
                                                    pulseAlsaPath(info->proplist)});
                    },
                    &listing));
            }
            // One step of the loop, waiting at most 50 ms, so that a server that
            // stops answering ends the listing at the deadline.
            if (pa_mainloop_prepare(loop, 50 * 1000) < 0 || pa_mainloop_poll(loop) < 0
                || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        // Requests still open after a timeout point at the local listing, so the connection is
        // ended before that goes out of scope.
        pa_context_disconnect(context);
    }
    // Outside the block above because a context whose connect failed needs releasing too, and
    // before the loop it was created on.
    if (context != nullptr)
        pa_context_unref(context);
    pa_mainloop_free(loop);
}
} // namespace

SoundCardFilters SoundCardFilters::list()
{
    // ALSA's entries come first in each list, followed by the sound server's.
    SoundCardFilters cards;
    listAlsa(cards);
    listPulse(cards);
    return cards;
}

} // namespace sonaro
