/*
 * Splits dotted versions into digit strings and compares them piece by piece, without converting
 * to integers. compare_versions relies on the form that parse_version produces: digits only, no
 * leading zeros.
 */
#include "version_number.h"

#include <algorithm>

namespace velmoria {
namespace {

// Components are kept as digit strings, so that no number is too large to compare.
int compare_components(std::string_view a, std::string_view b) {
    // Without leading zeros the longer string is the larger number: "10" beats "9". Equal lengths
    // can be compared as text.
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

std::optional<std::vector<std::string>> parse_version(std::string_view text) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = text.find('.', start);
        const std::string_view piece = text.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty piece comes from texts such as "", "3." or "3..1".
        if (piece.empty() ||
            !std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        // "007" is kept as "7"; a piece of zeros alone, such as "00", becomes "0" and not an empty
        // string.
        const std::size_t first_significant = piece.find_first_not_of('0');
        components.emplace_back(first_significant == std::string_view::npos
                                    ? std::string_view("0")
                                    : piece.substr(first_significant));
        if (dot == std::string_view::npos) {
            return components;
        }
        start = dot + 1;
    }
}

int compare_versions(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const std::size_t length = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < length; ++i) {
        // 3.3 against 3.3.0 compares "0" with "0" in the third round, so the two are equal.
        const std::string_view left = i < a.size() ? std::string_view(a[i]) : "0";
        const std::string_view right = i < b.size() ? std::string_view(b[i]) : "0";
        if (const int order = compare_components(left, right); order != 0) {
            return order;
        }
    }
    return 0;
}

}  // namespace velmoria
