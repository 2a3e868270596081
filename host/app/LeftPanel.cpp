/*
 * Builds the strip's picture buttons from one table and turns a click into a page change. A click
 * reaches select(), which greys every button, colours the chosen one, stores its index and posts
 * the button's page code to the page listener, so the page itself changes later, when that message
 * is delivered. Notices take a separate path: they appear in a bubble that is hung into the parent
 * component. The order of the table fixes the button indices, the layout and the meaning of
 * getSelectedButton().
 */
#include "app/LeftPanel.h"

#include "settings/MyMessage.h"

namespace
{

struct ButtonInfo
{
    const char* name;
    const char* colouredFile;
    const char* greyFile;
    int pageMessage;
};

// Top to bottom: cloud rack, sound pad, recording studio, forum page (its pictures are
// the tutorial pictures), download box.
constexpr std::array<ButtonInfo, LeftPanel::buttonCount> buttonInfos{{
    {"yunjijia", "yunjijia.png", "yunjijia-grey.png", 6},
    {"hecaisheng", "hecaisheng.png", "hecaisheng-grey.png", 5},
    {"record-studio", "record-studio-left-icon.png", "record-studio-left-icon-grey.png", 4},
    {"jiaocheng", "jiaocheng.png", "jiaocheng-grey.png", 7},
    {"xiazaixiang", "xiazaixiang.png", "xiazaixiang-grey.png", 30},
}};

// An index into buttonInfos; it must follow the download box if the rows are reordered.
constexpr int downloadBoxButton = 4;
constexpr int noticeMilliseconds = 2000;

} // namespace

LeftPanel::LeftPanel(const juce::File& imagesFolder, juce::MessageListener& mainListener_)
    : portrait(imagesFolder), mainListener(mainListener_)
{
    addAndMakeVisible(portrait);
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& entry = buttons[i];
        const auto& info = buttonInfos[i];
        entry.button = std::make_unique<juce::ImageButton>(info.name);
        entry.colouredImage =
            juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile(info.colouredFile));
        entry.greyImage = juce::ImageFileFormat::loadFrom(imagesFolder.getChildFile(info.greyFile));
        entry.pageMessage = info.pageMessage;
        entry.button->addListener(this);
        addAndMakeVisible(*entry.button);
        // Needs the grey picture loaded above, since setImages gets the image as it is now.
        setGrey(entry);
    }
    // The engine page shows at start, so its button starts coloured.
    setColoured(buttons[0]);
    // Set directly and not through select(), so that building the strip posts no page message.
    selected = 0;

    bubble.setColour(juce::BubbleComponent::backgroundColourId, juce::Colour(0xe0303038));
    bubble.setColour(juce::BubbleComponent::outlineColourId, juce::Colour(0xff808080));
    bubble.setAlwaysOnTop(true);
}

LeftPanel::~LeftPanel()
{
    for (auto& entry : buttons)
        entry.button->removeListener(this);
}

// The pointer is not owned, so the listener must outlive its use here. While it is null, clicks
// still recolour the buttons but post nothing.
void LeftPanel::setPageListener(juce::MessageListener* listener)
{
    pageListener = listener;
}

void LeftPanel::setLoggedIn(bool loggedIn)
{
    portrait.setLoggedIn(loggedIn);
}

void LeftPanel::paint(juce::Graphics& g)
{
    // A shade darker than the pages, so that the strip reads as one column.
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId).darker(0.25f));
}

// Each removeFromTop cuts a row off the remaining area: the portrait gets y 0, button i gets y 50
// * (i + 1). The fixed width keeps the buttons at 100 pixels even if the strip is wider.
void LeftPanel::resized()
{
    auto area = getLocalBounds();
    portrait.setBounds(area.removeFromTop(rowHeight));
    for (auto& entry : buttons)
        entry.button->setBounds(area.removeFromTop(rowHeight).withWidth(100));
}

// The flags keep the button's size and scale the picture into it with its proportions. The
// opacities are for normal, mouse over and pressed, so the one picture serves all three states.
void LeftPanel::setGrey(Entry& entry)
{
    entry.button->setImages(false, true, true, entry.greyImage, 1.0f, {}, entry.greyImage, 0.8f, {},
                            entry.greyImage, 0.6f, {});
}

void LeftPanel::setColoured(Entry& entry)
{
    entry.button->setImages(false, true, true, entry.colouredImage, 1.0f, {}, entry.colouredImage,
                            0.9f, {}, entry.colouredImage, 0.7f, {});
}

// The index must lie within the table; it is not checked. Selecting the current button again still
// posts its message.
void LeftPanel::select(int index)
{
    for (auto& entry : buttons)
        setGrey(entry);
    auto& entry = buttons[(size_t)index];
    setColoured(entry);
    selected = index;
    // postMessage takes ownership of the message, hence the bare new.
    if (pageListener != nullptr)
        pageListener->postMessage(new MyMessage(entry.pageMessage));
}

void LeftPanel::buttonClicked(juce::Button* button)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].button.get() == button)
            select((int)i);
}

void LeftPanel::showNotice(const juce::String& text)
{
    // The strip is only 100 pixels wide: the bubble lives in the parent so that it can
    // stand beside the button instead of being cut off.
    auto* host = getParentComponent() != nullptr ? getParentComponent() : this;
    // Added hidden, as showAt makes it visible. The check avoids adding it again for each notice
    // and moves it if the strip has got another parent.
    if (bubble.getParentComponent() != host)
        host->addChildComponent(bubble);

    juce::AttributedString notice;
    notice.append(text, juce::Font(15.0f), juce::Colours::white);
    // The last two arguments let a mouse click dismiss the bubble and keep it from deleting itself
    // afterwards, which it must not do as a member of this class.
    bubble.showAt(&getButton(downloadBoxButton), notice, noticeMilliseconds, true, false);
}
