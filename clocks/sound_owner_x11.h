// One player of sounds per X display. XScreenSaver runs one hack per monitor, all on one
// display: the instance that holds the display's sound selection plays the clocks' sounds and
// the others stay silent. When the holder ends, the X server clears the selection, and the
// first other instance to play a sound after that takes it over.
#pragma once

// Joins the instances that share the display (null: $DISPLAY), through a connection of this
// module's own, and takes the selection when no instance holds it. Call it once; without it
// (or when the display cannot be opened) every sound plays.
void ShareSoundsOnDisplay(const char* pszDisplayName);

// Whether a sound may play now: sounds are not shared, or this process holds the selection, or
// it has just taken it because no instance held it any more. The sound player asks at every sound.
bool MayPlaySounds();
