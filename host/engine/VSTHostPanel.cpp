/*
 * Holds the program's three pages and stands between them and the engine. Engine work never runs
 * in a click: a control posts a message, handleMessage locks the controls and passes a request to
 * the engine thread, and message 32 or 34 later brings the outcome and unlocks them. While the
 * engine runs, a card watch reports cards that vanish or return. A timer feeds the level meter and
 * looks for faults in the audio.
 */
#include "engine/VSTHostPanel.h"

#include "platform/ProgramFolder.h"
#include "engine/EngineRunningMarker.h"
#include "engine/RestoreDevices.h"
#include "platform/SystemEndpoints.h"
#include "settings/MyMessage.h"
#include "settings/UserProperties.h"

namespace
{
juce::File programFolder()
{
    return juce::File(juce::String::fromUTF8(sonaro::ProgramFolder::path().c_str()));
}

juce::String fromStd(const std::string& text)
{
    return juce::String::fromUTF8(text.data(), int(text.size()));
}
} // namespace

// The controller keeps using the manager, endpoints, registry, settings and warnings it is given,
// and gets the card service as a plain pointer. Members are constructed in the order the class
// declares them, so all of these must be declared before the controller, and the controller before
// the engine thread.
VSTHostPanel::VSTHostPanel()
    : manager(programFolder()),
      endpoints(sonaro::SystemEndpoints::create()),
      registry(sonaro::Registry::forCurrentUser()),
      cardService(sonaro::CardServiceStarter::create(sonaro::CardServiceStarter::forThisProgram())),
      controller({manager, *endpoints, *registry, settings, warnings, &sonaro::SoundCardFilters::list,
                  juce::File::getSpecialLocation(juce::File::currentExecutableFile).getFullPathName().toStdString(),
                  500, sonaro::RestoreDevices::programFile(), sonaro::EngineRunningMarker::programFile(), 10000,
                  cardService.get()}),
      engineThread(controller, *this),
      cardWatch(&sonaro::SoundCardFilters::list, *this),
      cards(sonaro::SoundCardFilters::list())
{
    setName("VSTHostPanel");
    // The rack owns its keys of the user properties; the shell stores nothing there.
    sonaro::UserProperties::setUp(properties);
    const sonaro::RackFolders folders{programFolder()};
    vstEffectPanel = std::make_unique<sonaro::VSTEffectPanel>(manager, folders, &properties, prompts, *this,
                                                              programFolder().getChildFile("images"), settings);
    vstSettingPanel = std::make_unique<sonaro::VSTSettingPanel>(manager, *endpoints, *this, settings,
                                                                sonaro::RestoreDevices::programFile());
    // The rack's player is the engine's effect stage.
    manager.addEngineCallback(&rackPage().window().document().rack().processorPlayer());

    const char* tabNames[tabCount] = {"我的音效", "在线音效", "设置"};
    for (int i = 0; i < tabCount; ++i)
    {
        tabButtons[i].setButtonText(juce::String::fromUTF8(tabNames[i]));
        tabButtons[i].onClick = [this, i] { showTab(Tab(i)); };
        addAndMakeVisible(tabButtons[i]);
    }

    inputLabel.setText(juce::String::fromUTF8("输入:"), juce::dontSendNotification);
    outputLabel.setText(juce::String::fromUTF8("输出:"), juce::dontSendNotification);
    // The virtual card's own endpoints are no microphone of the user's.
    for (const auto& card : cards.capture)
        if (!fromStd(card.friendlyName).containsIgnoreCase("SNVAD"))
            inputCards.push_back(card);
    fillCardBox(outputBox, cards.render, settings.getString(sonaro::IniKeys::DefaultInternalPlayDevice, 500));
    fillCardBox(inputBox, inputCards, settings.getString(sonaro::IniKeys::DefaultInternalRecordDevice, 500));
    // The lambdas must use the same list that filled the box, because an item's id is its place in
    // that list. For the input box that is the filtered inputCards, not cards.capture.
    outputBox.onChange = [this] { cardChosen(outputBox, cards.render, sonaro::IniKeys::DefaultInternalPlayDevice); };
    inputBox.onChange = [this] { cardChosen(inputBox, inputCards, sonaro::IniKeys::DefaultInternalRecordDevice); };
    for (auto* c : std::initializer_list<juce::Component*>{&inputLabel, &inputBox, &outputLabel, &outputBox})
        addAndMakeVisible(c);

    // The pages are added hidden; showTab then makes just one of them visible.
    addChildComponent(*vstEffectPanel);
    addChildComponent(onlinePage);
    addChildComponent(*vstSettingPanel);
    showTab(engineTab);

    // The start-up effect; without it the graph keeps its new, silent content.
    rackPage().window().document().rack().loadEffect(folders.defaultEffect());
    startTimer(100);
}

// Stops things from the outside in. The timer and the card watch go first, then the engine thread,
// awaited without limit, so that controller.stop() has the controller to itself. The rack's player
// must leave the manager before its page is destroyed, or the manager would keep a dangling
// pointer. The properties close last, as the rack page was given them.
VSTHostPanel::~VSTHostPanel()
{
    stopTimer();
    cardWatch.stopWatching();
    engineThread.stopThread(-1);
    controller.stop();
    manager.removeEngineCallback(&rackPage().window().document().rack().processorPlayer());
    manager.closeEngineDevice();
    vstSettingPanel.reset();
    vstEffectPanel.reset();
    properties.closeFiles();
}

void VSTHostPanel::fillCardBox(juce::ComboBox& box, const std::vector<sonaro::SoundCardFilter>& list,
                               const juce::String& chosenPath)
{
    box.setTextWhenNothingSelected(juce::String::fromUTF8("默认设备"));
    for (size_t i = 0; i < list.size(); ++i)
    {
        // Ids are the index plus one because a combo box reserves 0 for no selection: the third
        // card, index 2, gets id 3. If the stored path matches no card, the box shows the default
        // text.
        box.addItem(fromStd(list[i].friendlyName), int(i) + 1);
        if (chosenPath.isNotEmpty() && fromStd(list[i].path) == chosenPath)
            box.setSelectedId(int(i) + 1, juce::dontSendNotification);
    }
}

void VSTHostPanel::cardChosen(juce::ComboBox& box, const std::vector<sonaro::SoundCardFilter>& list,
                              const sonaro::IniKey& key)
{
    // With nothing selected the id is 0 and the index -1, which the check below turns away.
    const int index = box.getSelectedId() - 1;
    if (index < 0 || size_t(index) >= list.size())
        return;
    // The path is stored, not the name, because fillCardBox finds the card by its path. It is
    // written before the restart message is posted, so the restart can already read it.
    settings.setString(key, fromStd(list[size_t(index)].path));
    postMessage(new MyMessage(33));
    // The message is handled later, so the boxes are locked here to keep a second choice from
    // slipping in before it.
    setControlsEnabled(false);
}

void VSTHostPanel::setControlsEnabled(bool enabled)
{
    inputBox.setEnabled(enabled);
    outputBox.setEnabled(enabled);
    vstEffectPanel->engineToggle.setEnabled(enabled);
    vstSettingPanel->setBoxesEnabled(enabled);
}

void VSTHostPanel::showChosenCards()
{
    const auto select = [](juce::ComboBox& box, const std::vector<sonaro::SoundCardFilter>& list,
                           const std::string& path)
    {
        // A path that matches no card leaves the box as it is. No notification is sent, since
        // cardChosen would take it for the user's choice and restart the engine.
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].path == path)
                box.setSelectedId(int(i) + 1, juce::dontSendNotification);
    };
    select(outputBox, cards.render, controller.chosenCards().playPath);
    select(inputBox, inputCards, controller.chosenCards().recordPath);
}

void VSTHostPanel::watchCards(bool running)
{
    if (running)
        cardWatch.watch(controller.chosenCards(), controller.cards());
    else
    {
        cardWatch.stopWatching();
        showChosenCards(); // no note of a card gone is left in a box
    }
}

void VSTHostPanel::Warnings::warn(const juce::String& text)
{
    // The box has to be opened on the message thread, whichever thread warns. The text is captured
    // by copy because the caller's string may be gone by then, and the panel is not captured at
    // all.
    juce::MessageManager::callAsync(
        [text] { juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon,
                                                        juce::String::fromUTF8("提示"), text); });
}

void VSTHostPanel::showTab(Tab tab)
{
    shownTab = tab;
    vstEffectPanel->setVisible(tab == engineTab);
    onlinePage.setVisible(tab == onlineTab);
    vstSettingPanel->setVisible(tab == settingsTab);
    // The highlight behind the chosen tab is drawn by this panel's paint, not by the button, so a
    // change of tab needs a repaint.
    repaint();
}

void VSTHostPanel::paint(juce::Graphics& g)
{
    const auto background = findColour(juce::ResizableWindow::backgroundColourId);
    g.fillAll(background);
    g.setColour(background.darker(0.1f));
    g.fillRect(tabButtons[shownTab].getBounds());
}

void VSTHostPanel::resized()
{
    for (int i = 0; i < tabCount; ++i)
        tabButtons[i].setBounds(5 + 85 * i, 5, 80, 30);
    const int right = getWidth();
    outputBox.setBounds(right - 185, 8, 180, 24);
    outputLabel.setBounds(right - 225, 8, 40, 24);
    inputBox.setBounds(right - 415, 8, 180, 24);
    inputLabel.setBounds(right - 455, 8, 40, 24);
    // All three pages get the same area, hidden ones too, so changing tabs needs no new layout.
    const auto pageArea = getLocalBounds().withTrimmedTop(40);
    for (auto* page : std::initializer_list<juce::Component*>{vstEffectPanel.get(), &onlinePage, vstSettingPanel.get()})
        page->setBounds(pageArea);
}

void VSTHostPanel::handleMessage(const juce::Message& message)
{
    const auto* m = dynamic_cast<const MyMessage*>(&message);
    if (m == nullptr)
        return;
    switch (m->code)
    {
    case 25:
        // Stays locked until message 32 or 34 arrives, so no second request can be made from these
        // controls while the engine thread is at work.
        setControlsEnabled(false);
        // The emergency restore is for an engine that is off.
        vstSettingPanel->restoreButton.setEnabled(false);
        engineThread.request(sonaro::EngineThread::startEngine);
        break;
    case 26:
        // The watch ends before the stop is requested, so that closing the devices is not taken
        // for a lost card.
        watchCards(false);
        setControlsEnabled(false);
        vstSettingPanel->restoreButton.setEnabled(true);
        engineThread.request(sonaro::EngineThread::stopEngine);
        break;
    case 33:
        // cardChosen has locked the controls already; this covers a 33 that comes from elsewhere.
        setControlsEnabled(false);
        engineThread.request(sonaro::EngineThread::restartEngine);
        break;
    case 32:
        // An intValue of 1 means that the engine runs; anything else, such as a failed start,
        // flips the switch back off. setOn posts no 25 or 26, so this does not set off another
        // request.
        vstEffectPanel->engineToggle.setOn(m->intValue == 1);
        if (m->text1.isNotEmpty())
            warnings.warn(m->text1); // why the engine stopped by itself
        watchCards(m->intValue == 1);
        if (m->intValue == 1)
        {
            faultNotice.engineStarted();
            manager.takeNonFiniteCount(); // what an earlier run left is no news
            showChosenCards();
        }
        else
            vstSettingPanel->restoreButton.setEnabled(true);
        setControlsEnabled(true);
        vstSettingPanel->refreshStatus();
        break;
    case 34:
        // The state is asked of the controller here, not read from the message. If the engine
        // runs, the watch is started with the cards the controller now uses.
        watchCards(controller.isRunning());
        setControlsEnabled(true);
        vstSettingPanel->refreshStatus();
        break;
    case sonaro::CardWatch::serverGoneMessage:
        watchCards(false);
        // The engine switch is left alone here; message 32 sets it once the outcome is known.
        setControlsEnabled(false);
        engineThread.request(sonaro::EngineThread::stopAfterServerLoss);
        break;
    case sonaro::CardWatch::cardMessage:
        // The card's box says that it is gone, and shows the card again once it is back.
        if (m->intValue == 1)
            showChosenCards();
        else
            (m->text1 == "input" ? inputBox : outputBox)
                .setText(juce::String::fromUTF8(m->text1 == "input" ? "麦克风已断开, 插回后自动恢复"
                                                                    : "耳机已断开, 插回后自动恢复"),
                         juce::dontSendNotification);
        break;
    case 41:
        // Gain and channel copy go straight to the manager, with no request to the engine thread
        // and no locked controls.
        manager.setMicGain(m->intValue);
        break;
    case 42:
        manager.setMicChannelCopy(m->intValue);
        break;
    default:
        break;
    }
}

void VSTHostPanel::timerCallback()
{
    // The device's running flag, an atomic: the meter asks it while
    // "start-engine-thread" waits for its open or close to run here.
    if (manager.isEngineRunning())
        vstEffectPanel->levelMeter.setLevels(manager.getMicPeakLeft(), manager.getMicPeakRight());
    else
        vstEffectPanel->levelMeter.setLevels(0.0, 0.0);
    // The count is taken on every tick, engine running or not, and the notice decides when it is
    // worth a warning; an empty text means there is nothing to say.
    if (const juce::String text = faultNotice.poll(manager.takeNonFiniteCount()); text.isNotEmpty())
        warnings.warn(text);
}
