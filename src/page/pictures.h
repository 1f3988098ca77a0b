// The page's pictures from the network: asked for through the request engine (and so
// the disk cache), decoded and scaled once, smoothly, to the device pixels of the box
// they show in, and kept decoded within a fixed budget. A picture larger than
// MAX_PICTURE_SIDE either way is refused as an oversized body is; one that does not
// decode gives way to the next source. A page's load asks for each of its pictures
// with a PictureLoad, which never waits.
#pragma once

#include "net/request.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoria {

// The head picture's box and a stage picture's, in logical pixels.
inline constexpr QSize HEAD_PICTURE_BOX(200, 200);
inline constexpr QSize STAGE_PICTURE_BOX(80, 80);

// Pictures wider or taller than this are refused without being decoded.
inline constexpr int MAX_PICTURE_SIDE = 4096;

// Decoded pictures kept by address, size and pixel ratio, least recently used dropped
// first beyond this many bytes of pixels (each kept with the size and hash of the
// answer it came from, not the answer itself). A page takes about 0.25 MiB of it (a
// 200 × 200 head and four 80 × 80 stages), 1 MiB at twice the pixels: the pages of the
// last few searches stay decoded, whatever the artwork's size.
inline constexpr qsizetype DECODED_PICTURES_BYTES = 4 * 1024 * 1024;

// `bytes` decoded and, when `fit` is valid, scaled smoothly to fit within it with its
// proportions kept (smaller pictures are enlarged). The null image when the bytes are
// no picture; throws HttpError when the picture is larger than MAX_PICTURE_SIDE.
QImage decode_picture(std::string_view bytes, QSize fit = {});

// The picture in `answer` (from `url`), decoded as decode_picture does and drawn at
// `device_pixel_ratio`. A body that is no picture gives the null pixmap. Throws
// HttpError when its status is not 200 (an error page is no picture) or the picture is
// too large. Bytes already decoded at the same address, size and ratio are not decoded
// again: the same pixmap comes back.
QPixmap picture_in(const HttpResponse& answer, const std::string& url, QSize fit = {},
                   qreal device_pixel_ratio = 1.0);

// The picture at `url` (time-out in seconds), as picture_in reads it, waiting for it;
// throws HttpError also when there is no answer. For callers without a window.
QPixmap fetch_picture(const std::string& url, int timeout_seconds, QSize fit = {},
                      qreal device_pixel_ratio = 1.0);

// One picture fetched from the first of its sources that gives one, without waiting:
// each source that fails or does not decode gives way to the next. Scaled to fit `box`
// (logical pixels) at `device_pixel_ratio`, and drawn at that ratio. `ended` runs once,
// from the event loop, when a picture came or none of the sources gave one; dropping the
// object first abandons its request. Its requests take `rank` (a page's own pictures:
// `page`; the small pictures of a list's rows: `follow_up`).
class PictureLoad {
public:
    PictureLoad(std::vector<std::string> sources, QSize box, qreal device_pixel_ratio,
                std::function<void()> ended, RequestRank rank = RequestRank::page);
    ~PictureLoad();
    PictureLoad(const PictureLoad&) = delete;
    PictureLoad& operator=(const PictureLoad&) = delete;

    bool finished() const { return finished_; }
    // The picture once had; absent while loading and when no source gave one.
    const std::optional<QPixmap>& picture() const { return picture_; }

private:
    void ask_next();

    std::vector<std::string> sources_;
    std::size_t next_ = 0;
    QSize fit_;
    qreal ratio_;
    std::function<void()> ended_;
    RequestRank rank_;
    std::unique_ptr<Request> request_;
    std::optional<QPixmap> picture_;
    bool finished_ = false;
    // Shared with a report still to come, which may come after this object is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace velmoria
