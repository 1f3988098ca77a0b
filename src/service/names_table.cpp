/*
 * Turns the compressed table text into an index of names and answers look-ups from it. read()
 * checks the size, the header and every line before the constructor builds three maps from keys to
 * positions in the one list of entries. Look-ups by identifier and by number cover all kinds,
 * while match() and completion_names() serve only the searchable ones. Names are indexed and typed
 * texts compared through the same normalise_name(), so both sides must keep using it. The pointers
 * handed out point into the table's own list and last no longer than the table.
 */
#include "service/names_table.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <array>
#include <charconv>
#include <iostream>
#include <mutex>
#include <sstream>
#include <utility>

namespace velmoria {
namespace {

// write() puts this first and read() refuses a table whose first line differs by even one
// character, so a change to the fields of a line calls for a new header.
constexpr std::string_view TABLE_HEADER = "velmoria-names 1";
constexpr const char* BUILT_IN_TABLE = ":/velmoria/names-table.zz";
// The largest table text read. The compressed bytes begin with the size of the text
// they hold; a damaged size would otherwise have qUncompress ask for up to 4 GiB.
constexpr std::uint32_t MAX_TABLE_TEXT_BYTES = 16u * 1024u * 1024u;

// The kinds a search opens.
bool searchable(NameKind kind) {
    // Both the constructor's name index and completion_names() ask this, so the kinds offered
    // while typing stay the kinds that match() finds.
    return kind == NameKind::species || kind == NameKind::type || kind == NameKind::move ||
           kind == NameKind::ability;
}

// Indexed by the value of NameKind, so the order must stay that of the enum: "ability" is at
// position 3, as NameKind::ability is 3. The codes are also the first field of each line of the
// table text, so renaming one makes tables already written unreadable.
constexpr std::array<std::string_view, 7> KIND_CODES{"species", "type", "move",    "ability",
                                                     "version", "item", "location"};

std::optional<NameKind> kind_of_code(std::string_view code) {
    for (std::size_t i = 0; i < KIND_CODES.size(); ++i) {
        if (KIND_CODES[i] == code) {
            return static_cast<NameKind>(i);
        }
    }
    return std::nullopt;
}

// The kind comes first so that one identifier used in two kinds makes two keys: "metronome" gives
// "move/metronome" and "item/metronome".
std::string identifier_key(NameKind kind, std::string_view identifier) {
    std::string key(KIND_CODES[static_cast<std::size_t>(kind)]);
    key += '/';
    key += identifier;
    return key;
}

std::string number_key(NameKind kind, int id) {
    std::string key(KIND_CODES[static_cast<std::size_t>(kind)]);
    key += '#';
    key += std::to_string(id);
    return key;
}

// Gives back a reference to one of its arguments, so callers must pass strings that outlive the
// result, not temporaries. With all three empty it is `c`, itself empty, which completion_names()
// tests for.
const std::string& first_of(const std::string& a, const std::string& b, const std::string& c) {
    return !a.empty() ? a : (!b.empty() ? b : c);
}

// Empty fields are kept, so n tabs give n + 1 fields: "a\t\tb" gives "a", "" and "b", and an empty
// line one empty field. read() relies on this to count the fields of an entry that lacks a name.
// The views point into the text of `line`.
std::vector<std::string_view> split_fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(
            line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
        if (tab == std::string_view::npos) {
            return fields;
        }
        start = tab + 1;
    }
}

// A field as written: a tab or a line break, which would end the field or the line, is
// written as a space (no name of the service holds one).
std::string field_text(std::string_view field) {
    std::string text(field);
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return text;
}

// The size of the text that `compressed` declares (qCompress's first four bytes, most
// significant first); absent when there are not four.
std::optional<std::uint32_t> declared_size(const QByteArray& compressed) {
    if (compressed.size() < 4) {
        return std::nullopt;
    }
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i) {
        // The cast keeps a byte of 0x80 or more from being widened as a negative number, which
        // would set all the higher bits. The bytes 00 00 01 02 give 1 * 256 + 2 = 258.
        size = (size << 8) | static_cast<unsigned char>(compressed[i]);
    }
    return size;
}

// A whole decimal number above zero, or nothing.
std::optional<int> positive_number(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops without an error at the first character after the digits, so "12x" is
    // caught only by comparing `end`. " 12", "+12" and a number too large for int are errors, and
    // "-3" is read but refused for its sign.
    if (error != std::errc() || end != text.data() + text.size() || number <= 0) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

std::string_view kind_word(NameKind kind) {
    switch (kind) {
        case NameKind::species:
            return "Pokémon";
        case NameKind::type:
            return "tipo";
        case NameKind::move:
            return "movimiento";
        case NameKind::ability:
            return "habilidad";
        case NameKind::version:
            return "juego";
        case NameKind::item:
            return "objeto";
        case NameKind::location:
            return "lugar";
    }
    // Reached only with a value outside the enum, such as one made by a cast.
    return "";
}

std::string normalise_name(std::string_view text) {
    // Compatibility decomposition splits "é" into "e" and a combining accent, which the loop drops
    // as a non-spacing mark. It must come before the loop, which would otherwise keep "é" as one
    // letter.
    const QString decomposed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                   .normalized(QString::NormalizationForm_KD)
                                   .toLower();
    QString kept;
    kept.reserve(decomposed.size());
    bool space = false;
    for (const QChar c : decomposed) {
        const char16_t u = c.unicode();
        if (c.category() == QChar::Mark_NonSpacing || u == u'\'' || u == u'\u2019' ||
            u == u'\u2018' || u == u'\u02bc' || u == u'`' || u == u'\u00b4' || u == u'.' ||
            u == u':') {
            continue;
        }
        if (c.isSpace() || u == u'_' || c.category() == QChar::Punctuation_Dash) {
            // A separator is only noted here and written before the next kept character, so runs
            // become one space and a trailing one is never written. At the start `kept` is empty
            // and nothing is noted, which trims the front. "Mr. Mime" loses its period, notes the
            // space and becomes "mr mime", as "mr-mime" does.
            space = !kept.isEmpty();
            continue;
        }
        // The signs of "Nidoran♀" and "Nidoran♂" are a word of their own, as in their
        // identifiers ("nidoran-f").
        const bool sign = u == u'\u2640' || u == u'\u2642';
        if (space || (sign && !kept.isEmpty())) {
            kept.append(QLatin1Char(' '));
            space = false;
        }
        if (sign) {
            kept.append(QLatin1Char(u == u'\u2640' ? 'f' : 'm'));
            // Parts the sign from whatever follows it; at the end of the text the noted space is
            // simply never written, so "Nidoran♀" gives "nidoran f".
            space = true;
        } else {
            kept.append(c);
        }
    }
    return kept.toStdString();
}

// The maps hold positions, not pointers, so they stay right when the table is copied or moved.
NamesTable::NamesTable(std::vector<TableName> entries) : entries_(std::move(entries)) {
    by_name_.reserve(entries_.size() * 3);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TableName& entry = entries_[i];
        // emplace leaves an existing key alone: of two entries with the same kind and identifier,
        // or the same kind and number, the first is the one found.
        by_identifier_.emplace(identifier_key(entry.kind, entry.identifier), i);
        by_number_.emplace(number_key(entry.kind, entry.id), i);
        if (!searchable(entry.kind)) {
            continue;
        }
        std::vector<std::string> keys;
        for (const std::string* name : {&entry.es, &entry.es_419, &entry.en, &entry.identifier}) {
            if (name->empty()) {
                continue;
            }
            std::string key = normalise_name(*name);
            // Names that normalise alike are indexed once per entry, or match() would list the
            // entry several times. With es "Pikachu", en "Pikachu" and identifier "pikachu", the
            // one key is "pikachu".
            if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(std::move(key));
            }
        }
        for (std::string& key : keys) {
            by_name_.emplace(std::move(key), i);
        }
    }
}

const TableName* NamesTable::find(NameKind kind, std::string_view identifier) const {
    const auto found = by_identifier_.find(identifier_key(kind, identifier));
    return found == by_identifier_.end() ? nullptr : &entries_[found->second];
}

const TableName* NamesTable::find_number(NameKind kind, int id) const {
    const auto found = by_number_.find(number_key(kind, id));
    return found == by_number_.end() ? nullptr : &entries_[found->second];
}

std::optional<SpanishText> NamesTable::names_in(NameKind kind, std::string_view identifier) const {
    const TableName* entry = find(kind, identifier);
    // An identifier alone does not count as a name: such an entry is treated like an absent one.
    // Past this check first_of() surely finds a non-empty text for both variants.
    if (entry == nullptr || (entry->es.empty() && entry->es_419.empty() && entry->en.empty())) {
        return std::nullopt;
    }
    return SpanishText(first_of(entry->es, entry->es_419, entry->en),
                       first_of(entry->es_419, entry->es, entry->en));
}

std::vector<NameMatch> NamesTable::match(std::string_view typed, SpanishVariant variant) const {
    const std::string key = normalise_name(typed);
    std::vector<NameMatch> matches;
    if (key.empty()) {
        return matches;
    }
    const auto [first, last] = by_name_.equal_range(key);
    for (auto it = first; it != last; ++it) {
        const TableName& entry = entries_[it->second];
        const std::string& chosen = variant == SpanishVariant::spain ? entry.es : entry.es_419;
        const std::string& other = variant == SpanishVariant::spain ? entry.es_419 : entry.es;
        // The entry was indexed under this key by one of its four texts, so when none of the three
        // names gives the key, the identifier did. The names are tried best first, so a text that
        // fits several counts as the best of them.
        MatchedBy by = MatchedBy::identifier;
        if (!chosen.empty() && normalise_name(chosen) == key) {
            by = MatchedBy::chosen_variant;
        } else if (!other.empty() && normalise_name(other) == key) {
            by = MatchedBy::other_variant;
        } else if (!entry.en.empty() && normalise_name(entry.en) == key) {
            by = MatchedBy::english;
        }
        matches.push_back(NameMatch{&entry, by});
    }
    // Relies on MatchedBy and NameKind being declared best first. The number settles what is left,
    // since the order inside the multimap is unspecified and must not show in the results.
    std::sort(matches.begin(), matches.end(), [](const NameMatch& a, const NameMatch& b) {
        return std::pair(a.by, a.entry->kind) < std::pair(b.by, b.entry->kind) ||
               (std::pair(a.by, a.entry->kind) == std::pair(b.by, b.entry->kind) &&
                a.entry->id < b.entry->id);
    });
    return matches;
}

std::vector<CompletionName> NamesTable::completion_names(SpanishVariant variant) const {
    std::vector<CompletionName> names;
    for (const TableName& entry : entries_) {
        if (!searchable(entry.kind)) {
            continue;
        }
        const std::string& name = variant == SpanishVariant::spain
                                      ? first_of(entry.es, entry.es_419, entry.en)
                                      : first_of(entry.es_419, entry.es, entry.en);
        if (name.empty()) {
            continue;
        }
        names.push_back(CompletionName{name + " — " + std::string(kind_word(entry.kind)), &entry});
    }
    return names;
}

// Each line has six fields: kind, identifier, number, es, es-419, English. read() takes them by
// position, so both must change together; the order is not that of TableName's members.
std::string NamesTable::write(const std::vector<TableName>& entries) {
    std::string text(TABLE_HEADER);
    text += '\n';
    for (const TableName& entry : entries) {
        text += KIND_CODES[static_cast<std::size_t>(entry.kind)];
        text += '\t';
        text += field_text(entry.identifier);
        text += '\t';
        text += std::to_string(entry.id);
        for (const std::string* name : {&entry.es, &entry.es_419, &entry.en}) {
            text += '\t';
            text += field_text(*name);
        }
        text += '\n';
    }
    return text;
}

NamesTable NamesTable::read(const QByteArray& compressed, std::string* failure) {
    auto fail = [failure](std::string why) {
        if (failure != nullptr) {
            *failure = std::move(why);
        }
        return NamesTable();
    };
    // Cleared first, so that a string used for an earlier call does not keep its old reason after
    // a success.
    if (failure != nullptr) {
        failure->clear();
    }
    const std::optional<std::uint32_t> size = declared_size(compressed);
    if (size && *size > MAX_TABLE_TEXT_BYTES) {
        return fail("la tabla de nombres dice ser más grande de lo posible");
    }
    // Fewer than four bytes skip the call and end, like data that qUncompress can't read, as an
    // empty array and one failure.
    const QByteArray bytes = size ? qUncompress(compressed) : QByteArray();
    if (bytes.isEmpty()) {
        return fail("la tabla de nombres no se puede descomprimir");
    }
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // find() gives npos when there is no line break; the minimum turns that into the whole text,
    // so a lone header without a break is still accepted as a table with no entries.
    const std::size_t header_end = std::min(text.find('\n'), text.size());
    if (text.substr(0, header_end) != TABLE_HEADER) {
        return fail("la tabla de nombres no tiene el formato esperado");
    }
    std::vector<TableName> entries;
    std::size_t start = std::min(header_end + 1, text.size());
    // A last line may lack its break: `end` is then the text's size and `start` goes one past it,
    // which ends the loop. A final break leaves `start` at the size, so no empty line is read
    // after it.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::vector<std::string_view> fields = split_fields(text.substr(start, end - start));
        start = end + 1;
        // One bad line, a blank one between entries included, rejects the whole table rather than
        // leaving a gap in it.
        if (fields.size() != 6) {
            return fail("la tabla de nombres tiene una línea dañada");
        }
        const std::optional<NameKind> kind = kind_of_code(fields[0]);
        const std::optional<int> id = positive_number(fields[2]);
        if (!id) {
            return fail("la tabla de nombres tiene un número dañado");
        }
        if (!kind || fields[1].empty()) {
            return fail("la tabla de nombres tiene una línea dañada");
        }
        // The fields are views into `bytes`, which goes away on return, so each is copied into a
        // string of its own.
        entries.push_back(TableName{*kind, *id, std::string(fields[1]), std::string(fields[3]),
                                    std::string(fields[4]), std::string(fields[5])});
    }
    return NamesTable(std::move(entries));
}

std::shared_ptr<const NamesTable> built_in_names_table() {
    // A static local is initialised once, even when several threads arrive together; the others
    // wait. A failed load is kept too: every later call gets the same empty table, with no new
    // attempt or message.
    static const std::shared_ptr<const NamesTable> table = [] {
        QFile file(QString::fromLatin1(BUILT_IN_TABLE));
        if (!file.open(QIODevice::ReadOnly)) {
            std::cerr << "Sin tabla de nombres: " << BUILT_IN_TABLE << " no está" << std::endl;
            return std::make_shared<const NamesTable>();
        }
        std::string failure;
        auto read = std::make_shared<const NamesTable>(NamesTable::read(file.readAll(), &failure));
        // A header with no entries gives an empty table without a failure, hence the separate
        // wording for an empty reason.
        if (read->empty()) {
            std::cerr << "Sin tabla de nombres: "
                      << (failure.empty() ? "la tabla de nombres está vacía" : failure)
                      << std::endl;
        }
        return read;
    }();
    return table;
}

}  // namespace velmoria
