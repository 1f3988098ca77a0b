#include "window/pictures.h"

#include "net/http_client.h"
#include "service/picture_addresses.h"
#include "service/search_requests.h"

#include <QBuffer>
#include <QByteArray>
#include <QCache>
#include <QImageReader>
#include <QString>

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

QPixmap fetch_picture(const std::string& url, int timeout_seconds, QSize fit,
                      qreal device_pixel_ratio) {
    const HttpResponse response = http_get(url, timeout_seconds);
    if (response.status != 200) {
        throw HttpError("HTTP " + std::to_string(response.status) + " for " + url);
    }
    QString key = QString::fromStdString(url);
    if (fit.isValid()) {
        key += QStringLiteral("@%1x%2").arg(fit.width()).arg(fit.height());
    }
    key += QStringLiteral("/%1").arg(device_pixel_ratio);
    const std::size_t hash = std::hash<std::string>{}(response.body);
    QCache<QString, DecodedPicture>& pictures = decoded_pictures();
    if (const DecodedPicture* known = pictures.object(key);
        known && known->body_size == response.body.size() && known->body_hash == hash) {
        return known->picture;
    }
    QImage image = decode_picture(response.body, fit);
    image.setDevicePixelRatio(device_pixel_ratio);
    const QPixmap picture = QPixmap::fromImage(std::move(image));
    const qsizetype cost =
        static_cast<qsizetype>(picture.width()) * picture.height() * (picture.depth() / 8);
    pictures.insert(key, new DecodedPicture{response.body.size(), hash, picture},
                    std::max<qsizetype>(cost, 1));
    return picture;
}

std::optional<QPixmap> first_picture(const std::vector<std::string>& urls, QSize box,
                                     qreal device_pixel_ratio) {
    const QSize fit(static_cast<int>(std::ceil(box.width() * device_pixel_ratio)),
                    static_cast<int>(std::ceil(box.height() * device_pixel_ratio)));
    for (const std::string& url : urls) {
        try {
            QPixmap picture = fetch_picture(url, PICTURE_TIMEOUT_SECONDS, fit, device_pixel_ratio);
            if (!picture.isNull()) {
                return picture;
            }
        } catch (const std::exception&) {
            // This source could not be had: the next one is tried.
        }
    }
    return std::nullopt;
}

std::optional<QPixmap> head_picture(const HeadModel& head, bool shiny, qreal device_pixel_ratio) {
    return first_picture(shown_picture_urls(head, shiny), HEAD_PICTURE_BOX, device_pixel_ratio);
}

std::optional<QPixmap> stage_picture(const EvolutionStage& stage, bool shiny,
                                     qreal device_pixel_ratio) {
    return first_picture(stage_picture_urls(stage, shiny), STAGE_PICTURE_BOX, device_pixel_ratio);
}

}  // namespace velmoria
