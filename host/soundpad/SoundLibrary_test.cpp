#include "soundpad/SoundLibrary.h"

#include <gtest/gtest.h>
