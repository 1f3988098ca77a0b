// What the benchmarks' floors fetch with: libcurl handles that ask for compressed
// answers and drop the bodies, a set of addresses fetched all at once, and addresses
// fetched each the moment the answer that gives it is in.
#pragma once

#include <curl/curl.h>

#include <chrono>

#include <functional>
#include <map>
#include <set>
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

// Fetches `first` (paths from "/", under `base`) at once on `multi`, and each path that
// `next` gives for an answer's path the moment that answer is in (a path once), until
// none is under way or `enough`, when given, holds after an answer (the rest is then
// abandoned); `handle_for`, when given, makes each path's handle (else floor_handle).
// Returns the milliseconds from the first request to the last answer taken.
inline double fetch_following(
    CURLM* multi, const std::string& base, const std::vector<std::string>& first,
    const std::function<std::vector<std::string>(const std::string&)>& next,
    const std::function<CURL*(const std::string& path)>& handle_for = {},
    const std::function<bool()>& enough = {}) {
    std::map<CURL*, std::string> under_way;
    std::set<std::string> added;
    const auto add = [&](const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            if (added.insert(path).second) {
                CURL* handle = handle_for ? handle_for(path) : floor_handle(base + path.substr(1));
                curl_multi_add_handle(multi, handle);
                under_way[handle] = path;
            }
        }
    };
    const auto start = std::chrono::steady_clock::now();
    double last_ms = 0;
    const auto done = [&] { return under_way.empty() || (enough && enough()); };
    add(first);
    while (!done()) {
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            CURL* handle = message->easy_handle;
            const std::string path = under_way[handle];
            under_way.erase(handle);
            curl_multi_remove_handle(multi, handle);
            curl_easy_cleanup(handle);
            last_ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            add(next(path));
        }
        if (!done()) {
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
    for (const auto& [handle, path] : under_way) {
        curl_multi_remove_handle(multi, handle);
        curl_easy_cleanup(handle);
    }
    return last_ms;
}

}  // namespace velmoria::bench
