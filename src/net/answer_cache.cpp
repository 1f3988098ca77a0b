#include "net/answer_cache.h"

#include "settings.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileDevice>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QTemporaryFile>
#include <QUrl>

#include <curl/curl.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <string_view>

namespace velmoria {
namespace {

// Beside the answer's header fields, each entry keeps its body's length and CRC-32:
// QNetworkDiskCache checks only its own header, so a file cut short or damaged in its
// body would otherwise be served as it is.
constexpr auto BODY_LENGTH = QNetworkRequest::User;
constexpr auto BODY_CHECKSUM = static_cast<QNetworkRequest::Attribute>(QNetworkRequest::User + 1);

// Lifetimes beyond this many seconds are taken as this (HTTP's own ceiling).
constexpr qint64 LONGEST_LIFETIME = 2147483648LL;

// Header fields that describe one transfer, not the answer: not kept, and a 304's
// don't replace the stored ones. The body is stored decoded, so its encoding and
// length as sent no longer apply.
constexpr std::string_view TRANSFER_FIELDS[] = {
    "connection",
    "content-encoding",
    "content-length",
    "keep-alive",
    "proxy-authenticate",
    "proxy-connection",
    "set-cookie",
    "te",
    "trailer",
    "transfer-encoding",
    "upgrade",
};

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && curl_strnequal(a.data(), b.data(), a.size()) != 0;
}

bool is_transfer_field(std::string_view name) {
    return std::any_of(std::begin(TRANSFER_FIELDS), std::end(TRANSFER_FIELDS),
                       [name](std::string_view field) { return same_name(name, field); });
}

// Every value of the field `name`, joined by ", " as HTTP allows for list fields.
std::string field_value(const HeaderList& headers, std::string_view name) {
    std::string joined;
    for (const auto& [field, value] : headers) {
        if (same_name(field, name)) {
            if (!joined.empty()) {
                joined += ", ";
            }
            joined += value;
        }
    }
    return joined;
}

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// A count of seconds as HTTP writes it (digits only), capped at LONGEST_LIFETIME.
std::optional<qint64> delta_seconds(std::string_view text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    qint64 seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error == std::errc::result_out_of_range || seconds > LONGEST_LIFETIME) {
        return LONGEST_LIFETIME;
    }
    return end == text.data() + text.size() ? std::optional(seconds) : std::nullopt;
}

struct CacheControl {
    bool no_store = false;
    bool no_cache = false;
    bool must_revalidate = false;
    // The first max-age; an unreadable one makes the answer stale at once.
    std::optional<qint64> max_age;
};

CacheControl parse_cache_control(std::string_view value) {
    CacheControl control;
    bool seen_max_age = false;
    while (!value.empty()) {
        const std::size_t comma = value.find(',');
        const std::string_view directive = trimmed(value.substr(0, comma));
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        const std::size_t equals = directive.find('=');
        const std::string_view name = trimmed(directive.substr(0, equals));
        std::string_view argument = equals == std::string_view::npos
                                        ? std::string_view()
                                        : trimmed(directive.substr(equals + 1));
        if (argument.size() >= 2 && argument.front() == '"' && argument.back() == '"') {
            argument = argument.substr(1, argument.size() - 2);
        }
        if (same_name(name, "no-store")) {
            control.no_store = true;
        } else if (same_name(name, "no-cache")) {
            control.no_cache = true;
        } else if (same_name(name, "must-revalidate")) {
            control.must_revalidate = true;
        } else if (same_name(name, "max-age") && !seen_max_age) {
            seen_max_age = true;
            control.max_age = delta_seconds(argument).value_or(0);
        }
    }
    return control;
}

std::optional<std::time_t> http_date(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    const std::time_t date = curl_getdate(text.c_str(), nullptr);
    return date == -1 ? std::nullopt : std::optional(date);
}

// How long after it was received an answer with these header fields stays fresh, in
// seconds; zero or less is stale at once. The Age field counts the time the answer
// already spent in caches on the way; the clocks of the server and of this machine
// are never compared, so a wrong clock on either side changes nothing.
qint64 remaining_lifetime(const HeaderList& headers) {
    const CacheControl control = parse_cache_control(field_value(headers, "cache-control"));
    if (control.no_cache) {
        return 0;
    }
    qint64 lifetime = 0;
    if (control.max_age) {
        lifetime = *control.max_age;
    } else if (const std::string expires = field_value(headers, "expires"); !expires.empty()) {
        // Expires counts from the server's Date, both on the server's clock.
        const auto expiry = http_date(expires);
        const auto date = http_date(field_value(headers, "date"));
        if (expiry) {
            lifetime = *expiry - date.value_or(QDateTime::currentSecsSinceEpoch());
        }
    }
    const qint64 age = delta_seconds(trimmed(field_value(headers, "age"))).value_or(0);
    return lifetime - age;
}

quint32 checksum(const QByteArray& body) {
    return static_cast<quint32>(crc32_z(crc32_z(0L, Z_NULL, 0),
                                        reinterpret_cast<const Bytef*>(body.constData()),
                                        static_cast<z_size_t>(body.size())));
}

bool intact(const QNetworkCacheMetaData& meta, const QUrl& url, const QByteArray& body) {
    if (!meta.isValid() || meta.url() != url) {
        return false;
    }
    const QNetworkCacheMetaData::AttributesMap attributes = meta.attributes();
    bool length_ok = false;
    bool checksum_ok = false;
    const qlonglong length = attributes.value(BODY_LENGTH).toLongLong(&length_ok);
    const uint sum = attributes.value(BODY_CHECKSUM).toUInt(&checksum_ok);
    return length_ok && checksum_ok && length == body.size() && sum == checksum(body);
}

QUrl cache_key(const std::string& url) {
    return QUrl(QString::fromStdString(url), QUrl::StrictMode);
}

HeaderList to_header_list(const QNetworkCacheMetaData::RawHeaderList& raw) {
    HeaderList headers;
    headers.reserve(static_cast<std::size_t>(raw.size()));
    for (const auto& [name, value] : raw) {
        headers.emplace_back(name.toStdString(), value.toStdString());
    }
    return headers;
}

enum class Written { kept, folder_gone, failed };

// Writes one entry whole, or leaves the one stored before in place. QNetworkDiskCache
// removes the old entry before it renames the new one into place, so the new one must
// be known to be whole before insert(): a body small enough to stay in the file's
// buffer shows a full disk only when the buffer is written out.
Written write_entry(QNetworkDiskCache& store, const QNetworkCacheMetaData& meta,
                    const QByteArray& bytes) {
    QIODevice* device = store.prepare(meta);
    if (device == nullptr) {
        return Written::folder_gone;  // its folder for entries being made is gone
    }
    auto* file = qobject_cast<QFileDevice*>(device);
    if (device->write(bytes) != bytes.size() || (file != nullptr && !file->flush())) {
        store.remove(meta.url());  // cancels the entry being made; the stored one stays
        return Written::failed;
    }
    store.insert(device);
    // Missing when Qt could not move it into its folder of entries.
    return store.metaData(meta.url()).isValid() ? Written::kept : Written::folder_gone;
}

HeaderList validators_of(const HeaderList& headers) {
    HeaderList validators;
    if (std::string etag = field_value(headers, "etag"); !etag.empty()) {
        validators.emplace_back("If-None-Match", std::move(etag));
    }
    if (std::string modified = field_value(headers, "last-modified"); !modified.empty()) {
        validators.emplace_back("If-Modified-Since", std::move(modified));
    }
    return validators;
}

}  // namespace

AnswerCache::AnswerCache(const QString& folder, qint64 max_bytes) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return;
    }
    // QNetworkDiskCache doesn't tell when its folder can't be written; it only warns at
    // every entry it then fails to keep. A folder we can't write means no cache.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("write-test-XXXXXX")));
    if (!probe.open()) {
        return;
    }
    auto store = std::make_unique<QNetworkDiskCache>();
    store->setCacheDirectory(folder);
    store->setMaximumCacheSize(max_bytes);
    store_ = std::move(store);
}

AnswerCache::~AnswerCache() = default;

std::optional<StoredAnswer> AnswerCache::look_up(const std::string& url) {
    const QUrl key = cache_key(url);
    if (!store_ || !key.isValid()) {
        return std::nullopt;
    }
    QByteArray body;
    QNetworkCacheMetaData meta;
    try {
        // The body first: reading it also reads the metadata of the same file, which
        // metaData() then answers, so both come from one version of the entry even
        // when another program replaces it meanwhile.
        const std::unique_ptr<QIODevice> device(store_->data(key));
        if (!device) {
            // None stored, one that can't be opened (replaced when the answer is stored
            // again), or one whose header Qt refused (and removed).
            return std::nullopt;
        }
        body = device->readAll();
        meta = store_->metaData(key);
    } catch (const std::bad_alloc&) {
        // A damaged count in the file's header can ask Qt for an impossible buffer.
        meta = QNetworkCacheMetaData();
    }
    if (!intact(meta, key, body)) {
        store_->remove(key);
        return std::nullopt;
    }
    StoredAnswer answer;
    answer.body = body.toStdString();
    answer.fresh = QDateTime::currentDateTimeUtc() < meta.expirationDate();
    answer.headers = to_header_list(meta.rawHeaders());
    answer.validators = validators_of(answer.headers);
    const CacheControl control = parse_cache_control(field_value(answer.headers, "cache-control"));
    answer.may_stand_in = !control.must_revalidate && !control.no_cache;
    return answer;
}

void AnswerCache::store(const std::string& url, long status, const HeaderList& headers,
                        const std::string& body) {
    const QUrl key = cache_key(url);
    if (!store_ || !key.isValid() || status != 200) {
        return;
    }
    if (parse_cache_control(field_value(headers, "cache-control")).no_store) {
        store_->remove(key);
        return;
    }
    QNetworkCacheMetaData meta;
    meta.setUrl(key);
    meta.setSaveToDisk(true);
    meta.setExpirationDate(QDateTime::currentDateTimeUtc().addSecs(remaining_lifetime(headers)));
    QNetworkCacheMetaData::RawHeaderList raw;
    for (const auto& [name, value] : headers) {
        if (!is_transfer_field(name)) {
            raw.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
        }
    }
    meta.setRawHeaders(raw);
    const QByteArray bytes =
        QByteArray::fromRawData(body.data(), static_cast<qsizetype>(body.size()));
    meta.setAttributes(
        {{BODY_LENGTH, static_cast<qlonglong>(body.size())}, {BODY_CHECKSUM, checksum(bytes)}});
    if (write_entry(*store_, meta, bytes) == Written::folder_gone) {
        // The folder, or only what Qt made in it, was deleted while the program runs
        // (by a cache cleaner): Qt checks it only when it is set, so it is set again.
        store_->setCacheDirectory(store_->cacheDirectory());
        write_entry(*store_, meta, bytes);
    }
}

void AnswerCache::refresh(const std::string& url, const StoredAnswer& stored,
                          const HeaderList& headers) {
    HeaderList merged;
    for (const auto& [name, value] : stored.headers) {
        // The stored Age counted the answer's time in caches before it came, not since
        // it was confirmed: only the 304's own Age, if any, says how old it is now.
        const bool replaced = same_name(name, "age") ||
                              std::any_of(headers.begin(), headers.end(), [&](const auto& field) {
                                  return same_name(field.first, name) && !is_transfer_field(name);
                              });
        if (!replaced) {
            merged.emplace_back(name, value);
        }
    }
    for (const auto& [name, value] : headers) {
        if (!is_transfer_field(name)) {
            merged.emplace_back(name, value);
        }
    }
    store(url, 200, merged, stored.body);
}

void AnswerCache::remove(const std::string& url) {
    const QUrl key = cache_key(url);
    if (store_ && key.isValid()) {
        store_->remove(key);
    }
}

CachedRequest::CachedRequest(AnswerCache* cache, std::string url)
    : cache_(cache != nullptr && cache->usable() ? cache : nullptr), url_(std::move(url)) {
    if (cache_ != nullptr) {
        stored_ = cache_->look_up(url_);
    }
}

std::string CachedRequest::take_stored_body() {
    std::string body = stored_ ? std::move(stored_->body) : std::string();
    stored_.reset();
    return body;
}

HeaderList CachedRequest::request_headers() const {
    return stored_ ? stored_->validators : HeaderList();
}

bool CachedRequest::take_answer(long& status, std::string& body, const HeaderList& headers,
                                const std::string& temporary_target) {
    if (cache_ == nullptr) {
        return false;
    }
    if (!temporary_target.empty()) {
        cache_->store(temporary_target, status, headers, body);
        return false;
    }
    if (status == 304 && stored_) {
        cache_->refresh(url_, *stored_, headers);
        status = 200;
        body = take_stored_body();
        return true;
    }
    cache_->store(url_, status, headers, body);
    return false;
}

AnswerCache* shared_answer_cache() {
    static std::unique_ptr<AnswerCache> cache;
    static std::string folder;
    if (!cache || folder != ANSWER_CACHE_FOLDER) {
        folder = ANSWER_CACHE_FOLDER;
        cache = folder.empty() ? nullptr
                               : std::make_unique<AnswerCache>(QString::fromStdString(folder));
    }
    return cache && cache->usable() ? cache.get() : nullptr;
}

}  // namespace velmoria
