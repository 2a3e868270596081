/*
 * Turns clicks on a sound key into messages for its grid and into file changes through the sound
 * library. The hotkey menu leads to menuItemChosen(), which clears or assigns a code or moves the
 * sound; deleting and moving touch the file first and then post what changed. The key updates its
 * own code and label at once, while the binding table is left to whoever handles the posted
 * messages. Category and name are fixed for the key's life, so a moved sound needs a new key.
 */
#include "soundpad/SoundKeyBtn.h"

#include "settings/MyMessage.h"
#include "soundpad/HotKeyDialog.h"
#include "soundpad/HotkeyText.h"
#include "soundpad/SoundPadPrompts.h"
#include "soundpad/SoundPath.h"

SoundKeyBtn::SoundKeyBtn(const sonaro::SoundLibrary& soundLibrary, juce::String soundCategory,
                         juce::String soundName, int code, juce::MessageListener& gridListener,
                         sonaro::SoundPadPrompts& soundPadPrompts, Kind keyKind)
    : library(soundLibrary), category(std::move(soundCategory)), name(std::move(soundName)),
      keyCode(code), grid(gridListener), prompts(soundPadPrompts), kind(keyKind)
{
    playButton.setButtonText(kind == Kind::preview ? getSoundPath() : name);
    deleteButton.setButtonText(juce::String::fromUTF8("×"));
    hotkeyButton.setButtonText(juce::String::fromUTF8("▼"));
    hotkeyLabel.setText(sonaro::hotkeyLabel(keyCode), juce::dontSendNotification);
    hotkeyLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    for (auto* button : {&playButton, &deleteButton, &hotkeyButton})
    {
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        button->addListener(this);
        addAndMakeVisible(button);
    }
    addAndMakeVisible(hotkeyLabel);
    setSize(150, 60);
}

SoundKeyBtn::~SoundKeyBtn() = default;

juce::String SoundKeyBtn::getSoundPath() const
{
    return sonaro::makeSoundPath(category, name);
}

void SoundKeyBtn::paint(juce::Graphics& g)
{
    g.fillAll(keyCode != 0 ? juce::Colour(0xFFFFC0CB).withAlpha(0.5f)
                           : juce::Colours::white.withAlpha(0.1f));
}

void SoundKeyBtn::resized()
{
    playButton.setBounds(0, 0, 130, 40);
    deleteButton.setBounds(130, 0, 20, 20);
    hotkeyButton.setBounds(130, 20, 20, 20);
    hotkeyLabel.setBounds(0, 40, 150, 20);
}

void SoundKeyBtn::buttonClicked(juce::Button* button)
{
    // Posting returns at once, so the grid can handle the message, and even delete this key, after
    // the click handler has finished.
    if (button == &playButton)
        grid.postMessage(new MyMessage(10, 0, getSoundPath() + ".mp3"));
    else if (button == &deleteButton)
        deleteSound();
    else if (button == &hotkeyButton)
        showHotkeyMenu();
}

juce::StringArray SoundKeyBtn::moveTargets() const
{
    // An empty list makes every move id fall outside the range tested in menuItemChosen().
    if (kind != Kind::grid)
        return {};
    auto categories = library.listCategories();
    categories.removeString(category);
    return categories;
}

juce::PopupMenu SoundKeyBtn::buildHotkeyMenu(const juce::StringArray& targets) const
{
    juce::PopupMenu menu;
    menu.addItem(clearItem, juce::String::fromUTF8("清除快捷键"));
    // The nine items take ids 2 to 10, so n = 9 gives 10, just below customItem.
    for (int n = 1; n <= 9; ++n)
        menu.addItem(firstNumberPadItem + n - 1,
                     juce::String::fromUTF8("设置快捷键为小键盘 ") + juce::String(n));
    menu.addItem(customItem, juce::String::fromUTF8("自定义快捷键..."));
    if (kind == Kind::grid)
    {
        juce::PopupMenu moveMenu;
        // The id carries the position in targets: 14 stands for targets[1].
        for (int i = 0; i < targets.size(); ++i)
            moveMenu.addItem(firstMoveItem + i, targets[i]);
        menu.addSubMenu(juce::String::fromUTF8("移动到其他分类"), moveMenu);
    }
    return menu;
}

void SoundKeyBtn::showHotkeyMenu()
{
    // The same list is captured for the callback, so an id still names the category that was shown
    // even if the folders change while the menu is open.
    const auto targets = moveTargets();
    const auto at = getScreenPosition() + juce::Point<int>(0, 60);
    juce::WeakReference<SoundKeyBtn> self(this);
    buildHotkeyMenu(targets).showMenuAsync(
        juce::PopupMenu::Options().withTargetScreenArea({at.x, at.y, 1, 1}),
        [self, targets](int itemId)
        {
            // The grid may have been rebuilt while the menu was open.
            if (self != nullptr && itemId != 0)
                self->menuItemChosen(itemId, targets);
        });
}

void SoundKeyBtn::menuItemChosen(int itemId, const juce::StringArray& targets)
{
    if (itemId == clearItem)
    {
        // 0 stands for no hotkey, so an unbound key has nothing to remove.
        if (keyCode != 0)
            grid.postMessage(new MyMessage(11, keyCode));
        setKeyCode(0);
    }
    else if (itemId >= firstNumberPadItem && itemId < firstNumberPadItem + 9)
    {
        // Id 2 becomes pad digit 1 and id 10 digit 9.
        assign(sonaro::numberPadCode(itemId - firstNumberPadItem + 1));
    }
    else if (itemId == customItem)
    {
        const int captured = HotKeyDialog::ask(getScreenPosition() + juce::Point<int>(0, 60));
        // 0 from the dialog leaves the present binding untouched.
        if (captured != 0)
            assign(captured);
    }
    else if (itemId >= firstMoveItem && itemId - firstMoveItem < targets.size())
    {
        moveTo(targets[itemId - firstMoveItem]);
    }
}

void SoundKeyBtn::assign(int newKeyCode)
{
    // The removal is posted before the new binding: if both codes are the same, the reverse order
    // would delete what was just set.
    if (keyCode != 0)
        grid.postMessage(new MyMessage(11, keyCode));
    setKeyCode(newKeyCode);
    grid.postMessage(new MyMessage(12, newKeyCode, getSoundPath()));
}

void SoundKeyBtn::setKeyCode(int newKeyCode)
{
    keyCode = newKeyCode;
    hotkeyLabel.setText(sonaro::hotkeyLabel(keyCode), juce::dontSendNotification);
}

void SoundKeyBtn::deleteSound()
{
    const auto answer = prompts.askYesNoCancel(juce::MessageBoxIconType::InfoIcon,
                                               juce::String::fromUTF8("确认删除此特效声吗?"));
    // No and Cancel both leave file and binding alone.
    if (answer != sonaro::SoundPadPrompts::Answer::yes)
        return;
    library.deleteSound(getSoundPath());
    // Posted ahead of 9, so the request to drop the binding arrives before the one to rebuild.
    if (keyCode != 0)
        grid.postMessage(new MyMessage(11, keyCode));
    grid.postMessage(new MyMessage(9, 0, category));
}

void SoundKeyBtn::moveTo(const juce::String& targetCategory)
{
    using Result = sonaro::SoundLibrary::MoveResult;
    switch (library.moveSound(category, name, targetCategory))
    {
    case Result::moved:
        // getSoundPath() still gives the old path here because category does not change; 19
        // carries the old and the new path, and 20 follows it.
        grid.postMessage(
            new MyMessage(19, 0, getSoundPath(), sonaro::makeSoundPath(targetCategory, name)));
        grid.postMessage(new MyMessage(20));
        break;
    // Neither this case nor the next posts anything, so the key and its binding stay as they were.
    case Result::targetExists:
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon,
                            "[" + targetCategory +
                                juce::String::fromUTF8("]分类下已经有同名的音效了,移动不了"));
        break;
    case Result::failed:
        prompts.showMessage(juce::MessageBoxIconType::WarningIcon,
                            juce::String::fromUTF8("移动失败,未知原因,请稍后再试"));
        break;
    }
}
