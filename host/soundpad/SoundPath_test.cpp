#include "soundpad/SoundPath.h"

#include <gtest/gtest.h>
