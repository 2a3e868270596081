#include "engine/VSTOnlinePanel.h"

#include <gtest/gtest.h>

TEST(VSTOnlinePanel, LooksForTheOnlineShopsWindowAndShowsNothingWithoutIt)
{
    VSTOnlinePanel shop;
    // The name the browser gives the online effect shop's page window.
    EXPECT_EQ(shop.getWindowName(), "sonaro-downeffect-wnd-89757");
    shop.setSize(400, 300);
    shop.setVisible(true);
    EXPECT_EQ(shop.getEmbeddedWindow(), 0u);
}
