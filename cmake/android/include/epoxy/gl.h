/* Android links OpenGL ES 3.0 directly: no loader is needed where only one GL exists. */
#pragma once
#include <GLES3/gl3.h>
