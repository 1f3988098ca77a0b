// What the benchmarks' floors fetch with: libcurl handles that ask for compressed
// answers and drop the bodies, and a set of addresses fetched all at once.
#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

namespace velmoria::bench {

inline std::size_t discard(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

inline CURL* floor_handle(const std::string& url) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    return curl;
}

// Fetches `paths` (each from "/", under `base`) all at once on `multi`.
inline void fetch_together(CURLM* multi, const std::string& base,
                           const std::vector<std::string>& paths) {
    std::vector<CURL*> handles;
    for (const std::string& path : paths) {
        handles.push_back(floor_handle(base + path.substr(1)));
        curl_multi_add_handle(multi, handles.back());
    }
    int running = 1;
    while (running > 0) {
        curl_multi_perform(multi, &running);
        if (running > 0) {
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    for (CURL* handle : handles) {
        curl_multi_remove_handle(multi, handle);
        curl_easy_cleanup(handle);
    }
}

}  // namespace velmoria::bench
