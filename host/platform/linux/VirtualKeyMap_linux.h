#pragma once

namespace sonaro
{

/** Windows virtual-key codes for X keys, as the keyboard hook reports them. */
class VirtualKeyMap
{
public:
    /** An X keysym (Xlib's KeySym), spelled out so that this header does not
        bring in X.h and its macros. */
    using Keysym = unsigned long;

    /** The keysym that stands for a key: its unshifted keysym (level 0), except
        on the numeric pad, where Num Lock picks the digit (level 1) and Shift
        reverses that choice while Num Lock is on or off, as X and Windows both
        do. level1 may be 0 (NoSymbol). */
    static Keysym keysymForKey(Keysym level0, Keysym level1, bool numLock, bool shift);

    /** The virtual-key code of a keysym; 0 for a key that has none. Shifted
        punctuation gives the code of its key (":" as ";"), capitals the letter. */
    static int virtualKeyForKeysym(Keysym keysym);
};

} // namespace sonaro
