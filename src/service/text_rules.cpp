/*
 * Rewrites identifiers and typed text for display, for searching or for an address; each function
 * returns a new string and keeps no state. The two casing functions share one scheme: pure ASCII
 * is changed byte by byte, and anything else goes through code points, so that a letter of several
 * bytes is cased as one character. Their two branches apply the same rule, so a change to one
 * belongs in the other too.
 */
#include "service/text_rules.h"

#include <QByteArray>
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

// Most service text is ASCII, where Unicode's case rules are the ASCII ones; such text
// skips the conversion to code points and back.
bool is_ascii(std::string_view text) {
    // Where `char` is signed, a byte such as 0xC3 is negative and would pass as below 0x80 without
    // the cast.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_ascii_letter(char c) {
    return ascii_lower(c) >= 'a' && ascii_lower(c) <= 'z';
}

}  // namespace

std::string capitalised(std::string_view text) {
    if (is_ascii(text)) {
        std::string result(text);
        for (std::size_t i = 0; i < result.size(); ++i) {
            result[i] = i == 0 ? ascii_upper(result[i]) : ascii_lower(result[i]);
        }
        return result;
    }
    std::u32string chars = to_code_points(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // These mappings give one code point for one, so the text can be changed in place.
        chars[i] = i == 0 ? QChar::toUpper(chars[i]) : QChar::toLower(chars[i]);
    }
    return to_utf8(chars);
}

std::string title_cased(std::string_view text) {
    if (is_ascii(text)) {
        std::string result(text);
        bool after_letter = false;
        for (char& c : result) {
            const bool letter = is_ascii_letter(c);
            if (letter) {
                c = after_letter ? ascii_lower(c) : ascii_upper(c);
            }
            // Any non-letter starts a new word, digits and hyphens included: "mr-mime" becomes
            // "Mr-Mime" and "2b" becomes "2B".
            after_letter = letter;
        }
        return result;
    }
    std::u32string chars = to_code_points(text);
    bool after_letter = false;
    for (char32_t& c : chars) {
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
    std::replace(result.begin(), result.end(), '-', ' ');
    return result;
}

std::string last_path_segment(std::string_view url) {
    while (url.ends_with('/')) {
        url.remove_suffix(1);
    }
    const auto slash = url.rfind('/');
    // Without a slash the whole text is the segment; text made only of slashes has been emptied by
    // the loop and gives an empty string.
    return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

std::string normalised_query(std::string_view text) {
    const QString lowered =
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower();
    // Only the ends are trimmed, inner spaces stay: " Mr Mime " becomes "mr mime".
    return lowered.trimmed().toStdString();
}

std::string encode_path_segment(std::string_view text) {
    // The dot-segments alone would still be read as steps in the path: their dots are
    // encoded too. (QUrl::toPercentEncoding is this on the text's UTF-8 form; the bytes
    // are encoded here as they are.)
    const QByteArray also_encoded = text == "." || text == ".." ? "." : "";
    // The second argument names characters to encode although they would normally stay: ".."
    // becomes "%2E%2E", while "a.b" keeps its dot and "a/b" becomes "a%2Fb".
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()))
        .toPercentEncoding({}, also_encoded)
        .toStdString();
}

}  // namespace velmoria
