// The one translation unit that holds the picture decoder's code. Pictures
// always arrive as bytes in memory (from the package or a file read whole),
// so the decoder's own file access is left out.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_FAILURE_STRINGS
#include <stb_image.h>
