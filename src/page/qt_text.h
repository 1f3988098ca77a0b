// Text from the data client (UTF-8 std::string) as Qt's QString.
#pragma once

#include <QString>

#include <string>

namespace velmoria {

inline QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace velmoria
