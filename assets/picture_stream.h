// An embedded picture's bytes as a stream, for the decoder, which reads from a stream. Each
// platform opens it its own way (picture_stream_<platform>.cpp, chosen by the build).
#pragma once
#include <cstdint>
#include <cstdio>

// The "PNG" nId's bytes in a stream, at its start; null when the picture is missing or no
// stream can be made. fclose ends it and leaves nothing behind.
FILE* OpenPictureStream(uint16_t nId);
