// The disk cache of the service's answers and pictures, kept by HTTP's caching rules
// as a browser keeps them: an answer younger than its lifetime is used without a
// request, an older one is asked about again with its validators, and any stored
// answer stands in when the network fails. The store is Qt's QNetworkDiskCache, one
// file per address, each written whole to a temporary file and renamed into place, so
// two running programs never read each other's half-written entries. Every entry
// carries its body's length and checksum: a damaged file is dropped, never served.
#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QNetworkDiskCache;
class QString;

namespace velmoria {

// The cache's size on disk, beyond which the entries stored first are removed.
inline constexpr qint64 ANSWER_CACHE_MAX_BYTES = 200LL * 1024 * 1024;

// Header fields of an answer or a request, in order, names as sent.
using HeaderList = std::vector<std::pair<std::string, std::string>>;

// What the cache holds for one address.
struct StoredAnswer {
    std::string body;
    // Younger than its lifetime: it answers without a request.
    bool fresh = false;
    // It may answer, however old, when the network fails: not when it was stored with
    // "must-revalidate" or "no-cache", which ask that it never be used unconfirmed.
    bool may_stand_in = true;
    // If-None-Match / If-Modified-Since fields that ask the server whether the answer
    // changed; empty when the answer carried no validator.
    HeaderList validators;
    // The answer's own header fields as stored.
    HeaderList headers;
};

class AnswerCache {
public:
    // Opens the cache in `folder`, creating it when needed. A folder that can't be
    // created or written gives a cache that is not usable: it finds and keeps nothing.
    explicit AnswerCache(const QString& folder, qint64 max_bytes = ANSWER_CACHE_MAX_BYTES);
    ~AnswerCache();
    AnswerCache(const AnswerCache&) = delete;
    AnswerCache& operator=(const AnswerCache&) = delete;

    bool usable() const { return store_ != nullptr; }

    // The answer stored for `url`, fresh or not; nothing when there is none. An entry
    // that can't be read whole and intact is removed and counts as none.
    std::optional<StoredAnswer> look_up(const std::string& url);

    // Keeps a server's answer for `url` when HTTP lets a private cache keep it: status
    // 200 without "no-store". Any other answer leaves the cache as it was, except that
    // a 200 with "no-store" also removes what was stored before. An entry that can't
    // be written whole (a full disk) leaves the one stored before in place; a folder
    // emptied while the program runs is made again.
    void store(const std::string& url, long status, const HeaderList& headers,
               const std::string& body);

    // The server answered 304 to a conditional request for `stored`: the answer is kept
    // with the 304's header fields in place of its own, and its age starts again (from
    // the 304's Age, if it has one). A write that fails, as on a full disk, keeps the
    // stored answer as it was.
    void refresh(const std::string& url, const StoredAnswer& stored, const HeaderList& headers);

    void remove(const std::string& url);

private:
    std::unique_ptr<QNetworkDiskCache> store_;
};

// One GET's use of the cache, for the HTTP client: made before the request, it tells
// whether a request is needed and with which extra header fields, then turns the
// server's answer (or a failure to reach it) into the answer the caller gets. `cache`
// may be null or unusable: the request then goes out and its answer passes unchanged.
class CachedRequest {
public:
    CachedRequest(AnswerCache* cache, std::string url);

    // A fresh answer is stored: no request is to be made.
    bool fresh() const { return stored_ && stored_->fresh; }
    // An answer is stored that may stand in when the request fails for a network
    // reason (no connection, time-out), however old it is.
    bool may_stand_in() const { return stored_ && stored_->may_stand_in; }
    // The stored body, moved out: for a fresh answer, or one that may stand in.
    std::string take_stored_body();

    // Header fields to send: the validators of a stored answer.
    HeaderList request_headers() const;

    // The server's answer with its header fields: a 304 to our conditional request
    // becomes the stored answer with status 200, and true is returned; a 200 is stored
    // when allowed; any other answer passes unchanged. After a redirect that was only
    // for now (302, 303, 307), the answer is that of `temporary_target`, the address
    // that gave it: a 200 is stored under it, and a 304 confirms nothing.
    bool take_answer(long& status, std::string& body, const HeaderList& headers,
                     const std::string& temporary_target = {});

private:
    AnswerCache* cache_;
    std::string url_;
    std::optional<StoredAnswer> stored_;
};

// The process-wide cache in ANSWER_CACHE_FOLDER, opened at first use and again when
// the setting changes; null when the setting is empty or the folder not usable.
AnswerCache* shared_answer_cache();

}  // namespace velmoria
