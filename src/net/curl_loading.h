// libcurl is loaded when the first of its functions is called, not with the program: the
// libraries it brings in would otherwise be loaded before the window's first frame.
// curl_loading.cpp defines the libcurl functions the engine calls, each passing its call
// on to the library loaded once, from whichever thread comes first. When it cannot be
// loaded, the functions answer as libcurl does when it cannot start (no handle,
// CURLE_FAILED_INIT), so that every request fails with an HttpError naming libcurl.
#pragma once

namespace velmoria {

// The file name libcurl is loaded from: a plain variable only so that a test can name
// one that is not there before the first call.
inline const char* CURL_LIBRARY = "libcurl.so.4";

// Loads libcurl now, if that was not done; false when it cannot be loaded.
bool load_curl();

}  // namespace velmoria
