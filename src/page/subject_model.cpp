/*
 * Turns a page's kind and identifier into one address and back. Both directions read the same
 * prefix table, so an address that page_address writes for a plain identifier is parsed back to
 * the same target.
 */
#include "page/subject_model.h"

#include <algorithm>
#include <array>
#include <utility>

namespace velmoria {
namespace {

constexpr std::size_t MAX_IDENTIFIER_LENGTH = 60;

constexpr std::array<std::pair<PageKind, std::string_view>, 3> KIND_PREFIXES{{
    {PageKind::move, "move/"},
    {PageKind::ability, "ability/"},
    {PageKind::type, "type/"},
}};

}  // namespace

bool plain_identifier(std::string_view text) {
    return !text.empty() && text.size() <= MAX_IDENTIFIER_LENGTH &&
           std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

std::string page_address(const PageTarget& target) {
    for (const auto& [kind, prefix] : KIND_PREFIXES) {
        if (kind == target.kind) {
            return std::string(prefix) + target.identifier;
        }
    }
    // A Pokémon's kind has no entry in the table, so its bare identifier is the address.
    return target.identifier;
}

std::optional<PageTarget> parse_page_address(std::string_view address) {
    const std::size_t slash = address.find('/');
    if (slash == std::string_view::npos) {
        if (!plain_identifier(address)) {
            return std::nullopt;
        }
        return PageTarget{PageKind::pokemon, std::string(address)};
    }
    // What follows the prefix must itself be plain: "move/" is refused for its empty rest,
    // "move/a/b" for its second slash.
    for (const auto& [kind, prefix] : KIND_PREFIXES) {
        if (address.starts_with(prefix) && plain_identifier(address.substr(prefix.size()))) {
            return PageTarget{kind, std::string(address.substr(prefix.size()))};
        }
    }
    return std::nullopt;
}

}  // namespace velmoria
