#include "soundpad/HotkeyTable.h"

#include <gtest/gtest.h>
