// The page's pictures from the network: fetched through the request engine (and so the
// disk cache), decoded and scaled once, smoothly, to the device pixels of the box they
// show in, and kept decoded within a fixed budget. A picture larger than
// MAX_PICTURE_SIDE either way is refused as an oversized body is; one that does not
// decode gives way to the next source.
#pragma once

#include "page/page_model.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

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

// The picture at `url` (time-out in seconds), decoded as decode_picture does and drawn
// at `device_pixel_ratio`. A body that is no picture gives the null pixmap. Throws
// HttpError when there is no answer, its status is not 200 (an error page is no
// picture) or the picture is too large. Bytes already decoded at the same address,
// size and ratio are not decoded again: the same pixmap comes back.
QPixmap fetch_picture(const std::string& url, int timeout_seconds, QSize fit = {},
                      qreal device_pixel_ratio = 1.0);

// The first of `urls` that gives a picture, scaled to fit `box` (logical pixels) at
// `device_pixel_ratio`, and drawn at that ratio: each source that fails or does not
// decode gives way to the next. Absent when none gives one.
std::optional<QPixmap> first_picture(const std::vector<std::string>& urls, QSize box,
                                     qreal device_pixel_ratio);

// The head picture of `head` (its shiny sources when `shiny` and it has any) and a
// stage's picture, each in its box at `device_pixel_ratio`: first_picture's.
std::optional<QPixmap> head_picture(const HeadModel& head, bool shiny, qreal device_pixel_ratio);
std::optional<QPixmap> stage_picture(const EvolutionStage& stage, bool shiny,
                                     qreal device_pixel_ratio);

}  // namespace velmoria
