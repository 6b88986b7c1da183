#pragma once

// <windows.h> for the files of this folder, lean and without the min and
// max macros (the C++ library may have asked for that already). Never
// include it in a header seen above the platform: it makes ReplaceFile and
// other names macros.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
