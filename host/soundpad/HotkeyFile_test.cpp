#include "soundpad/HotkeyFile.h"

#include <gtest/gtest.h>
