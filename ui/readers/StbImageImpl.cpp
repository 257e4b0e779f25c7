// The one translation unit that holds the picture decoder's code. Pictures
// always arrive as bytes in memory (from the package or a file read whole),
// so the decoder's own file access is left out. Only its PNG reader is
// built: the skin uses nothing else, and the other readers of this decoder
// version read and write outside their buffers on crafted files (a 16-bit
// PGM, a JPEG with an oversized Huffman table).
#include "ui/readers/PngReader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_NO_FAILURE_STRINGS
// A window's first background is decoded on a pool thread while the window
// thread goes on, so two decodes can run at once. That is safe only because
// the failure strings are compiled out above: the failure reason is the one
// process-wide value the decoder writes while it decodes (its flip and
// premultiply switches are only read, and never set here). Thread-local
// failure state would bring a thread layer into the client for nothing.
#define STBI_NO_THREAD_LOCALS
#define STBI_MAX_DIMENSIONS kMaxPictureSide
#include <stb_image.h>
