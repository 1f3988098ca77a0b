#include "page_widgets.h"

#include "http_client.h"

#include <QTextDocument>

#include <charconv>

namespace velmoria {

QLabel* plain_label(const QString& text) {
    auto* label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plain_tool_tip(const QString& text) {
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

QPixmap fetch_picture(const std::string& url, int timeout_seconds) {
    const HttpResponse response = http_get(url, timeout_seconds);
    QPixmap picture;
    picture.loadFromData(QByteArray::fromRawData(response.body.data(),
                                                 static_cast<qsizetype>(response.body.size())));
    return picture;
}

QString format_multiplier(double multiplier) {
    char digits[32];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), multiplier);
    QString text = QString::fromLatin1(digits, error == std::errc() ? end - digits : 0);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
        !text.contains(QLatin1Char('n'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

}  // namespace velmoria
