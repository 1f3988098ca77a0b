// Small pieces shared by the window's drawing code: labels that show service text
// literally, pictures fetched from an address, and number formatting.
#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

#include <string>

namespace velmoria {

// A label that never reads its text as markup.
QLabel* plain_label(const QString& text);

// `text` as a tool tip that Qt shows literally, even when it looks like markup, and
// wraps when it is long.
QString plain_tool_tip(const QString& text);

// The picture at `url` (time-out in seconds; the status is not examined). A body that
// is no picture gives the null pixmap. Throws HttpError when there is no answer.
QPixmap fetch_picture(const std::string& url, int timeout_seconds);

// A UTF-8 text from the data client, as a QString.
inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A multiplier in its shortest decimal form with at least one digit after the point:
// 2.0, 4.0, 0.25.
QString format_multiplier(double multiplier);

}  // namespace velmoria
