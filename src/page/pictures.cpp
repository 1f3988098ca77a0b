#include "page/pictures.h"

#include "net/http_client.h"
#include "net/request_timeouts.h"
#include "page/own_time.h"
#include "service/picture_addresses.h"

#include <QBuffer>
#include <QByteArray>
#include <QCache>
#include <QCoreApplication>
#include <QImageReader>
#include <QString>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace velmoria {
namespace {

// A picture as last decoded from one address: what its bytes were (their size and
// hash, instead of the bytes) and the picture, scaled when it was asked for scaled.
struct DecodedPicture {
    std::size_t body_size = 0;
    std::size_t body_hash = 0;
    QPixmap picture;
};

QCache<QString, DecodedPicture>& decoded_pictures() {
    static QCache<QString, DecodedPicture> pictures(DECODED_PICTURES_BYTES);
    return pictures;
}

}  // namespace

QImage decode_picture(std::string_view bytes, QSize fit) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is read from the header alone, before any pixel is decoded.
    const QSize size = reader.size();
    if (size.width() > MAX_PICTURE_SIDE || size.height() > MAX_PICTURE_SIDE) {
        throw HttpError("picture of " + std::to_string(size.width()) + "x" +
                        std::to_string(size.height()) + " pixels is too large");
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return image;
    }
    // The form a pixmap holds anyway, and the one Qt scales down fast: a picture with
    // transparency in any other form scales down from 475 to 200 pixels ten times slower.
    if (image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    if (!fit.isValid() || image.size() == image.size().scaled(fit, Qt::KeepAspectRatio)) {
        return image;
    }
    return image.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QPixmap picture_in(const HttpResponse& answer, const std::string& url, QSize fit,
                   qreal device_pixel_ratio) {
    if (answer.status != 200) {
        throw HttpError("HTTP " + std::to_string(answer.status) + " for " + url);
    }
    QString key = QString::fromStdString(url);
    if (fit.isValid()) {
        key += QStringLiteral("@%1x%2").arg(fit.width()).arg(fit.height());
    }
    key += QStringLiteral("/%1").arg(device_pixel_ratio);
    const std::size_t hash = std::hash<std::string>{}(answer.body);
    QCache<QString, DecodedPicture>& pictures = decoded_pictures();
    if (const DecodedPicture* known = pictures.object(key);
        known && known->body_size == answer.body.size() && known->body_hash == hash) {
        return known->picture;
    }
    QImage image = decode_picture(answer.body, fit);
    image.setDevicePixelRatio(device_pixel_ratio);
    const QPixmap picture = QPixmap::fromImage(std::move(image));
    const qsizetype cost =
        static_cast<qsizetype>(picture.width()) * picture.height() * (picture.depth() / 8);
    pictures.insert(key, new DecodedPicture{answer.body.size(), hash, picture},
                    std::max<qsizetype>(cost, 1));
    return picture;
}

QPixmap fetch_picture(const std::string& url, int timeout_seconds, QSize fit,
                      qreal device_pixel_ratio) {
    return picture_in(http_get(url, timeout_seconds), url, fit, device_pixel_ratio);
}

PictureLoad::PictureLoad(std::vector<std::string> sources, QSize box, qreal device_pixel_ratio,
                         std::function<void()> ended, RequestRank rank)
    : sources_(std::move(sources)),
      fit_(static_cast<int>(std::ceil(box.width() * device_pixel_ratio)),
           static_cast<int>(std::ceil(box.height() * device_pixel_ratio))),
      ratio_(device_pixel_ratio),
      ended_(std::move(ended)),
      rank_(rank) {
    ask_next();
}

PictureLoad::~PictureLoad() = default;

void PictureLoad::ask_next() {
    if (next_ >= sources_.size()) {
        // No source gave a picture: reported from the event loop, as a request's end.
        request_.reset();
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [alive = std::weak_ptr<bool>(alive_), this] {
                               if (!alive.expired()) {
                                   finished_ = true;
                                   ended_();
                               }
                           });
        return;
    }
    const std::string url = sources_[next_++];
    request_ = std::make_unique<Request>(
        url, PICTURE_TIMEOUT_SECONDS, rank_, [this, url](const RequestResult& result) {
            const OwnTime timing;
            if (result.answer) {
                try {
                    QPixmap picture = picture_in(*result.answer, url, fit_, ratio_);
                    if (!picture.isNull()) {
                        picture_ = std::move(picture);
                        finished_ = true;
                        ended_();
                        return;
                    }
                } catch (const std::exception&) {
                    // This source gives no picture: the next one is tried.
                }
            }
            ask_next();
        });
}

}  // namespace velmoria
