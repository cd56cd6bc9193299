// A sound backend that plays nothing: the clocks of a build without a sound library run silent.
// A synchronous play returns at once, as one whose sound could not be played does; a loop counts
// as playing, since asking again would change nothing.
#include "clocks/sound_backend.h"

void BackendPlaySound(int, unsigned, int) {}

void BackendStopSound() {}

bool BackendLoopPlaying() { return true; }
