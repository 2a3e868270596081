#include "soundpad/HotkeyText.h"

#include <gtest/gtest.h>
