// The libcurl functions the engine uses, with curl.h's names and signatures, each
// passing its call on to libcurl loaded with dlopen on the first call. The options of
// the variadic setters carry one argument whose type their number's range gives, as
// libcurl reads them itself; the getter's is always a pointer.
#include "net/curl_loading.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <cstdarg>
#include <mutex>
#include <string>

namespace velmoria {
namespace {

using AnyFunction = void (*)();

// Every libcurl function called, resolved in the loaded library.
struct Curl {
    // Each type is taken from curl.h's own declaration, so it can't drift from the header. A
    // function added here also needs its line in load() and its forwarder below: a field that
    // load() doesn't resolve stays null, and the forwarder would call it.
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_nextheader) easy_nextheader = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_free) free = nullptr;
    decltype(&::curl_getdate) getdate = nullptr;
    decltype(&::curl_strequal) strequal = nullptr;
    decltype(&::curl_strnequal) strnequal = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_setopt) multi_setopt = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_fdset) multi_fdset = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_share_init) share_init = nullptr;
    decltype(&::curl_share_cleanup) share_cleanup = nullptr;
    decltype(&::curl_share_setopt) share_setopt = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
};

// Written only inside load(), under `load_once`, and read after call_once has returned, which
// orders the two between threads: reading needs no lock.
Curl loaded;
bool curl_loaded = false;
// Why it could not be loaded, for curl_easy_strerror.
std::string load_failure;
std::once_flag load_once;

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
    // dlsym searches the library it is given, so it finds libcurl's own function and not this
    // program's forwarder of the same name, which would call itself without end.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

void load() {
    // Never closed: handles and callbacks of it live until the program ends.
    void* library = dlopen(CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        // dlerror() can return null; the file name then serves as the reason.
        const char* why = dlerror();
        load_failure = std::string("libcurl could not be loaded: ") + (why ? why : CURL_LIBRARY);
        return;
    }
    Curl& c = loaded;
    // The chain stops at the first missing name and leaves the later fields null. `curl_loaded`
    // then stays false, so curl() doesn't hand out the half-filled table.
    const bool whole =
        resolve(library, "curl_global_init", c.global_init) &&
        resolve(library, "curl_easy_init", c.easy_init) &&
        resolve(library, "curl_easy_cleanup", c.easy_cleanup) &&
        resolve(library, "curl_easy_setopt", c.easy_setopt) &&
        resolve(library, "curl_easy_getinfo", c.easy_getinfo) &&
        resolve(library, "curl_easy_nextheader", c.easy_nextheader) &&
        resolve(library, "curl_easy_strerror", c.easy_strerror) &&
        resolve(library, "curl_free", c.free) && resolve(library, "curl_getdate", c.getdate) &&
        resolve(library, "curl_strequal", c.strequal) &&
        resolve(library, "curl_strnequal", c.strnequal) &&
        resolve(library, "curl_slist_append", c.slist_append) &&
        resolve(library, "curl_slist_free_all", c.slist_free_all) &&
        resolve(library, "curl_multi_init", c.multi_init) &&
        resolve(library, "curl_multi_cleanup", c.multi_cleanup) &&
        resolve(library, "curl_multi_setopt", c.multi_setopt) &&
        resolve(library, "curl_multi_add_handle", c.multi_add_handle) &&
        resolve(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
        resolve(library, "curl_multi_perform", c.multi_perform) &&
        resolve(library, "curl_multi_poll", c.multi_poll) &&
        resolve(library, "curl_multi_fdset", c.multi_fdset) &&
        resolve(library, "curl_multi_info_read", c.multi_info_read) &&
        resolve(library, "curl_share_init", c.share_init) &&
        resolve(library, "curl_share_cleanup", c.share_cleanup) &&
        resolve(library, "curl_share_setopt", c.share_setopt) &&
        resolve(library, "curl_url", c.url) &&
        resolve(library, "curl_url_cleanup", c.url_cleanup) &&
        resolve(library, "curl_url_get", c.url_get) && resolve(library, "curl_url_set", c.url_set);
    if (!whole) {
        load_failure = std::string("libcurl could not be loaded: ") + CURL_LIBRARY +
                       " lacks a function the program uses";
        return;
    }
    curl_loaded = true;
}

// The loaded library, or null when it cannot be had.
const Curl* curl() {
    // Each forwarder below comes through here, so whichever is called first does the loading. Null
    // tells it to give its fallback result.
    return load_curl() ? &loaded : nullptr;
}

// The one argument after `option`, by the range its number is in, passed on to `set`.
template <typename Set>
auto pass_option(int option, va_list arguments, Set set) {
    // The ranges are tested from the lowest up, so each test needs only its upper bound. With
    // curl.h's bases 10000 apart, CURLMOPT_PIPELINING (3) is read as a long, CURLOPT_URL (10002)
    // as a pointer and CURLOPT_WRITEFUNCTION (20011) as a function. The caller must pass exactly
    // the type read here: a long for a number option, not an int.
    if (option < CURLOPTTYPE_OBJECTPOINT) {
        return set(va_arg(arguments, long));
    }
    if (option < CURLOPTTYPE_FUNCTIONPOINT) {
        return set(va_arg(arguments, void*));
    }
    if (option < CURLOPTTYPE_OFF_T) {
        return set(va_arg(arguments, AnyFunction));
    }
    // curl_off_t has 64 bits even where long has 32, so these options can't share the first
    // branch.
    if (option < CURLOPTTYPE_BLOB) {
        return set(va_arg(arguments, curl_off_t));
    }
    return set(va_arg(arguments, void*));
}

// Case-insensitive in ASCII, as libcurl compares: for when it could not be loaded.
int ascii_lower(char c) {
    // Bytes beyond ASCII come back as 128 to 255 whether char is signed or not, and the locale
    // plays no part. 'E' (69) gives 69 - 65 + 97 = 101, which is 'e'.
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c);
}

// Returns 1 for equal, 0 for different, looking at no more than n characters: "Content-Type" and
// "content-length" give 1 with n = 8, but 0 with n = 9, where 't' meets 'l'.
int same_ascii(const char* a, const char* b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) {
            return 0;
        }
        // The two characters are equal here, so one test finds the end of both strings.
        if (a[i] == '\0') {
            return 1;
        }
    }
    return 1;
}

}  // namespace

bool load_curl() {
    // Other threads wait here until the first has finished loading. load() also returns normally
    // when it fails, so a failed load isn't tried again and a later change of CURL_LIBRARY has no
    // effect.
    std::call_once(load_once, load);
    return curl_loaded;
}

}  // namespace velmoria

using velmoria::curl;

extern "C" {

// The engine's constructor calls this before its other libcurl functions; on CURLE_FAILED_INIT it
// returns with `ready_` still false, and requests then fail before a transfer is made.
CURLcode curl_global_init(long flags) {
    const auto* c = curl();
    return c ? c->global_init(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void) {
    const auto* c = curl();
    return c ? c->easy_init() : nullptr;
}

// Without the library no handle was ever given out, so there is nothing to clean up.
void curl_easy_cleanup(CURL* handle) {
    if (const auto* c = curl()) {
        c->easy_cleanup(handle);
    }
}

CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    const auto* c = curl();
    if (c == nullptr) {
        return CURLE_FAILED_INIT;
    }
    va_list arguments;
    va_start(arguments, option);
    // A variadic call can't be passed on as it is: the argument is read here, and the generic
    // lambda passes it on with the type it was read as, which is the type libcurl reads in turn.
    const CURLcode code = velmoria::pass_option(
        option, arguments, [&](auto value) { return c->easy_setopt(handle, option, value); });
    va_end(arguments);
    return code;
}

CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    const auto* c = curl();
    if (c == nullptr) {
        return CURLE_FAILED_INIT;
    }
    va_list arguments;
    va_start(arguments, info);
    // The argument is the address the result is written to, be it a long* or a char**, so one
    // pointer type serves for all.
    void* where = va_arg(arguments, void*);
    va_end(arguments);
    return c->easy_getinfo(handle, info, where);
}

struct curl_header* curl_easy_nextheader(CURL* handle, unsigned int origin, int request,
                                         struct curl_header* previous) {
    const auto* c = curl();
    // Null is also how libcurl marks the end of the headers, so a loop over them simply ends.
    return c ? c->easy_nextheader(handle, origin, request, previous) : nullptr;
}

const char* curl_easy_strerror(CURLcode code) {
    const auto* c = curl();
    // Without the library, any code gives the reason the load failed. The text doesn't change
    // after load(), so the pointer stays valid as libcurl's own texts do.
    return c ? c->easy_strerror(code) : velmoria::load_failure.c_str();
}

void curl_free(void* pointer) {
    if (const auto* c = curl()) {
        c->free(pointer);
    }
}

time_t curl_getdate(const char* text, const time_t* unused) {
    const auto* c = curl();
    // -1 is also libcurl's answer for a date it can't read.
    return c ? c->getdate(text, unused) : -1;
}

int curl_strequal(const char* a, const char* b) {
    const auto* c = curl();
    // The largest size_t stands for no limit: the comparison ends at the first difference or at
    // the end of the strings.
    return c ? c->strequal(a, b) : velmoria::same_ascii(a, b, static_cast<size_t>(-1));
}

int curl_strnequal(const char* a, const char* b, size_t n) {
    const auto* c = curl();
    return c ? c->strnequal(a, b, n) : velmoria::same_ascii(a, b, n);
}

struct curl_slist* curl_slist_append(struct curl_slist* list, const char* text) {
    const auto* c = curl();
    // Null is libcurl's failure result too; the list passed in is unchanged and still the caller's
    // to free.
    return c ? c->slist_append(list, text) : nullptr;
}

void curl_slist_free_all(struct curl_slist* list) {
    if (const auto* c = curl()) {
        c->slist_free_all(list);
    }
}

CURLM* curl_multi_init(void) {
    const auto* c = curl();
    return c ? c->multi_init() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    const auto* c = curl();
    return c ? c->multi_cleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_setopt(CURLM* multi, CURLMoption option, ...) {
    const auto* c = curl();
    if (c == nullptr) {
        return CURLM_BAD_HANDLE;
    }
    va_list arguments;
    va_start(arguments, option);
    // Multi options are numbered from the same bases as easy options, so the same ranges give
    // their types.
    const CURLMcode code = velmoria::pass_option(
        option, arguments, [&](auto value) { return c->multi_setopt(multi, option, value); });
    va_end(arguments);
    return code;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    const auto* c = curl();
    return c ? c->multi_add_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    const auto* c = curl();
    return c ? c->multi_remove_handle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    const auto* c = curl();
    // `running` isn't written without the library, so the caller must set it beforehand, as
    // Engine::drive() does.
    return c ? c->multi_perform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_poll(CURLM* multi, struct curl_waitfd extra_fds[], unsigned int extra_nfds,
                          int timeout_ms, int* ret) {
    const auto* c = curl();
    // The fallback returns at once without waiting for `timeout_ms`, and leaves `ret` unwritten.
    return c ? c->multi_poll(multi, extra_fds, extra_nfds, timeout_ms, ret) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_fdset(CURLM* multi, fd_set* read_set, fd_set* write_set, fd_set* exc_set,
                           int* max_fd) {
    const auto* c = curl();
    return c ? c->multi_fdset(multi, read_set, write_set, exc_set, max_fd) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* left) {
    const auto* c = curl();
    // Null also means that no message is left, so a loop reading messages ends; `left` is not
    // written in the fallback.
    return c ? c->multi_info_read(multi, left) : nullptr;
}

CURLSH* curl_share_init(void) {
    const auto* c = curl();
    return c ? c->share_init() : nullptr;
}

CURLSHcode curl_share_cleanup(CURLSH* share) {
    const auto* c = curl();
    return c ? c->share_cleanup(share) : CURLSHE_INVALID;
}

CURLSHcode curl_share_setopt(CURLSH* share, CURLSHoption option, ...) {
    const auto* c = curl();
    if (c == nullptr) {
        return CURLSHE_INVALID;
    }
    // Read as libcurl reads them: what to share as an int, the lock functions as
    // functions, the user's data as a pointer.
    va_list arguments;
    va_start(arguments, option);
    CURLSHcode code = CURLSHE_BAD_OPTION;
    // Share options are numbered 1, 2, 3 and so on, without type ranges: pass_option() would read
    // all of them as a long, so the type is chosen by name.
    switch (option) {
        case CURLSHOPT_SHARE:
        case CURLSHOPT_UNSHARE:
            code = c->share_setopt(share, option, va_arg(arguments, int));
            break;
        case CURLSHOPT_LOCKFUNC:
        case CURLSHOPT_UNLOCKFUNC:
            code = c->share_setopt(share, option, va_arg(arguments, velmoria::AnyFunction));
            break;
        default:
            code = c->share_setopt(share, option, va_arg(arguments, void*));
            break;
    }
    // The cases keep their result in `code` instead of returning it, so that va_end runs on each
    // path.
    va_end(arguments);
    return code;
}

CURLU* curl_url(void) {
    const auto* c = curl();
    return c ? c->url() : nullptr;
}

void curl_url_cleanup(CURLU* handle) {
    if (const auto* c = curl()) {
        c->url_cleanup(handle);
    }
}

CURLUcode curl_url_get(CURLU* handle, CURLUPart what, char** part, unsigned int flags) {
    const auto* c = curl();
    // On success the string in `part` belongs to the caller, who frees it with curl_free; the
    // fallback leaves `part` unwritten.
    return c ? c->url_get(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

CURLUcode curl_url_set(CURLU* handle, CURLUPart what, const char* part, unsigned int flags) {
    const auto* c = curl();
    return c ? c->url_set(handle, what, part, flags) : CURLUE_OUT_OF_MEMORY;
}

}  // extern "C"
