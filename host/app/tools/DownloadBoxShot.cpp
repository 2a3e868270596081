// sonaro_download_box_shot: the download box as the program shows it, with real
// downloads from a running service, saved as a PNG (no display needed).
//   sonaro_download_box_shot <program folder> <service address> <category> <out.png>
//                            <kind>:<name>...
// Each item is asked for in turn (kind 1 sound, 2 effect, into <category>) and
// waited for, except the last, which is photographed while it still downloads
// (give the service a content delay). The page is drawn 620 x 200 in the
// program's look, with its CJK typeface. Exit codes: 0 saved, 1 not, 2 usage.
#include "app/CjkTypeface.h"
#include "cloud/DownloadPanel.h"
#include "cloud/ServiceConfig.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
struct FixedCategory : DownloadPrompts
{
    explicit FixedCategory(juce::String c) : category(std::move(c)) {}
    std::optional<juce::String> chooseCategory(int, const juce::File&) override { return category; }
    bool confirmOverwrite(int) override { return true; }
    juce::String category;
};

struct Notices : juce::MessageListener
{
    void handleMessage(const juce::Message&) override {}
};
} // namespace

int main(int argc, char* argv[])
{
    if (argc < 6)
    {
        std::cerr << "usage: sonaro_download_box_shot <program folder> <service address> "
                     "<category> <out.png> <kind>:<name>...\n";
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::LookAndFeel_V4 lookAndFeel;
    sonaro::CjkTypeface::makeDefault(lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel);

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto address = juce::String::fromUTF8(argv[2]);
    ServiceConfig::install(ServiceConfig(address, address + "/bbs"));
    Notices notices;
    int status = 1;
    {
        DownloadPanel panel(notices, cwd.getChildFile(juce::String::fromUTF8(argv[1])),
                            std::make_unique<FixedCategory>(juce::String::fromUTF8(argv[3])));
        panel.setBounds(0, 0, 620, 200);
        for (int i = 5; i < argc; ++i)
        {
            const auto request = juce::String::fromUTF8(argv[i]);
            panel.requestDownload(request.getIntValue(),
                                  request.fromFirstOccurrenceOf(":", false, false), address);
            const bool last = i == argc - 1;
            for (int waited = 0; waited < (last ? 500 : 30000); waited += 50)
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
                if (!last && panel.getList().getItems()[0].status != DownloadItem::downloading)
                    break;
            }
        }
        juce::Image shot(juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
        {
            juce::Graphics g(shot);
            g.fillAll(lookAndFeel.findColour(juce::ResizableWindow::backgroundColourId));
            panel.paintEntireComponent(g, false);
        }
        juce::FileOutputStream out(cwd.getChildFile(juce::String::fromUTF8(argv[4])));
        out.setPosition(0);
        out.truncate();
        if (out.openedOk() && juce::PNGImageFormat().writeImageToStream(shot, out))
            status = 0;
    }
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    return status;
}
