/*
 * Turns names, search queries and URL segments from UTF-8 text into new UTF-8 strings, with no
 * shared state. The functions that change case decode the text first, so that an accented letter
 * is handled whole; the other two work on the bytes as they are.
 */
#include "text_rules.h"

#include <QChar>
#include <QString>

#include <algorithm>

namespace velmoria {
namespace {

std::u32string to_code_points(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdU32String();
}

std::string to_utf8(const std::u32string& code_points) {
    return QString::fromStdU32String(code_points).toStdString();
}

}  // namespace

// Everything after the first code point is lowered, even after a hyphen or a space: "MR-MIME"
// gives "Mr-mime".
std::string capitalised(std::string_view text) {
    std::u32string chars = to_code_points(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        chars[i] = i == 0 ? QChar::toUpper(chars[i]) : QChar::toLower(chars[i]);
    }
    return to_utf8(chars);
}

std::string title_cased(std::string_view text) {
    std::u32string chars = to_code_points(text);
    bool after_letter = false;
    for (char32_t& c : chars) {
        // A letter is raised when what precedes it is no letter, so a hyphen, a space or a digit
        // starts a new word: "mr-mime" gives "Mr-Mime".
        const bool letter = QChar::isLetter(c);
        if (letter) {
            c = after_letter ? QChar::toLower(c) : QChar::toUpper(c);
        }
        after_letter = letter;
    }
    return to_utf8(chars);
}

std::string dehyphenated(std::string_view text) {
    std::string result(text);
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so none can be taken for a
    // hyphen.
    std::replace(result.begin(), result.end(), '-', ' ');
    return result;
}

std::string normalised_query(std::string_view text) {
    const QString lowered =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower();
    return lowered.trimmed().toStdString();
}

std::string encode_path_segment(std::string_view text) {
    // Only a text that is exactly "." or ".." has its dots encoded; "mr. mime" keeps its dot and
    // gives "mr.%20mime".
    const bool dot_segment = text == "." || text == "..";
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size() * 3);
    for (const char c : text) {
        // Unsigned, since a negative char shifted right would index before the start of `hex`. "é"
        // is the bytes C3 A9 and gives "%C3%A9".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' ||
                                byte == '~' || (byte == '.' && !dot_segment);
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += hex[byte >> 4];
            encoded += hex[byte & 0x0F];
        }
    }
    return encoded;
}

}  // namespace velmoria
