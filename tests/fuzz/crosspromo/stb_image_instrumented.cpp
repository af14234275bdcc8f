// The decoder compiled into the fuzz target itself, so the sanitizers see its reads and writes (the
// system's compiled copy is not instrumented).
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
