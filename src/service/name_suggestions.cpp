#include "service/name_suggestions.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <numeric>
#include <utility>

namespace velmoria {
namespace {

std::u32string code_points(const QString& text) {
    const QList<uint> units = text.toUcs4();
    return {units.begin(), units.end()};
}

// How many typing mistakes still make a name close to a query of this length.
std::size_t allowed_mistakes(std::size_t query_length) {
    if (query_length <= 4) {
        return 1;
    }
    return query_length <= 8 ? 2 : 3;
}

}  // namespace

std::size_t edit_distance(std::u32string_view a, std::u32string_view b) {
    // Three rows of the classic table: the transposition step looks two rows back.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t substitution = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] =
                std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + substitution});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::vector<std::string> get_name_suggestions(std::string_view query,
                                              const std::vector<std::string>& names,
                                              std::size_t limit) {
    const std::u32string wanted = code_points(
        QString::fromUtf8(query.data(), static_cast<qsizetype>(query.size())).toLower().trimmed());
    if (wanted.empty() || limit == 0) {
        return {};
    }
    const std::size_t mistakes = allowed_mistakes(wanted.size());
    std::vector<std::pair<std::size_t, const std::string*>> close;
    for (const std::string& name : names) {
        const std::u32string candidate = code_points(QString::fromStdString(name));
        std::size_t distance = 0;
        if (candidate.find(wanted) != std::u32string::npos) {
            // Reaching a name that contains the query takes exactly one insertion per
            // extra character.
            distance = candidate.size() - wanted.size();
        } else {
            // Each step changes the length by at most one, so a name whose length is
            // too far off can't be close: skipping it keeps a very long query cheap.
            const std::size_t length_gap = candidate.size() > wanted.size()
                                               ? candidate.size() - wanted.size()
                                               : wanted.size() - candidate.size();
            if (length_gap > mistakes) {
                continue;
            }
            distance = edit_distance(wanted, candidate);
            if (distance > mistakes) {
                continue;
            }
        }
        if (distance > 0) {
            close.emplace_back(distance, &name);
        }
    }
    const auto closer = [](const auto& left, const auto& right) {
        if (left.first != right.first) {
            return left.first < right.first;
        }
        return *left.second < *right.second;  // UTF-8 byte order is code-point order
    };
    const std::size_t kept = std::min(limit, close.size());
    std::partial_sort(close.begin(), close.begin() + static_cast<std::ptrdiff_t>(kept), close.end(),
                      closer);
    std::vector<std::string> suggestions;
    suggestions.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        suggestions.push_back(*close[i].second);
    }
    return suggestions;
}

}  // namespace velmoria
