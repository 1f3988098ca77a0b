// The text rules by which service identifiers become display text, and the encoding
// of a typed query as one URL path segment. All texts are UTF-8; letter case follows
// Unicode (simple case mapping).
#pragma once

#include <string>
#include <string_view>

namespace velmoria {

// First character upper-case, every other one lower-case: "mr-mime" -> "Mr-mime".
std::string capitalised(std::string_view text);

// Every letter at the start or after a non-letter upper-case, every other letter
// lower-case: "shadow tag" -> "Shadow Tag".
std::string title_cased(std::string_view text);

// Every "-" replaced by one space.
std::string dehyphenated(std::string_view text);

// The last "/"-separated segment of `url` once every trailing "/" is removed: a
// resource's number in its address.
std::string last_path_segment(std::string_view url);

// Lower case, then leading and trailing white space removed.
std::string normalised_query(std::string_view text);

// Percent-encodes `text` as one path segment: ASCII letters, digits and "-._~" stay,
// every other byte becomes %XX (upper-case hex digits). The dot-segments "." and ".."
// have their dots encoded too, so that no URL machinery can read them as a step up the
// path.
std::string encode_path_segment(std::string_view text);

}  // namespace velmoria
