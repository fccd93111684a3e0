#pragma once
// Internal to the UI module: stb_truetype's declarations, kept out of the public headers and treated
// as a system header so its code raises none of our warnings.
#pragma GCC system_header

#include <stb/stb_truetype.h>
