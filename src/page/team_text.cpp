#include "page/team_text.h"

#include "page/qt_text.h"
#include "page/subject_model.h"

#include <QStringView>

#include <algorithm>
#include <optional>
#include <vector>

namespace velmoria {
// Named: the library is compiled in batches of files that share one translation unit.
namespace team_text_detail {
namespace {

// A team is a few dozen lines; a pasted text is read no further than this, and each of its
// lines no longer than this, so that a huge paste costs little and lists nothing huge.
constexpr qsizetype MAX_TEXT_LINES = 1000;
constexpr qsizetype MAX_LINE_CHARS = 200;

// The key of the ability line as copied, and the keys read.
const QString ABILITY_KEY = QStringLiteral("Ability");
const QString SPANISH_ABILITY_KEY = QStringLiteral("Habilidad");

bool line_break(char16_t c) {
    return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029';
}

// A line as read: tabs made spaces, other control and format characters (a byte order
// mark, zero-width joiners) dropped, cut at MAX_LINE_CHARS, trimmed.
QString clean_line(QStringView raw) {
    QString line;
    line.reserve(std::min(raw.size(), MAX_LINE_CHARS));
    for (const QChar c : raw) {
        if (line.size() >= MAX_LINE_CHARS) {
            break;
        }
        if (c == u'\t') {
            line.append(QLatin1Char(' '));
        } else if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) {
            line.append(c);
        }
    }
    // A cut must not leave half a surrogate pair.
    if (!line.isEmpty() && line.back().isHighSurrogate()) {
        line.chop(1);
    }
    return line.trimmed();
}

// The text's lines, cleaned, at most MAX_TEXT_LINES; "\r\n" is one break.
std::vector<QString> text_lines(const QString& text) {
    std::vector<QString> lines;
    qsizetype start = 0;
    while (start <= text.size() && static_cast<qsizetype>(lines.size()) < MAX_TEXT_LINES) {
        qsizetype end = start;
        while (end < text.size() && !line_break(text[end].unicode())) {
            ++end;
        }
        lines.push_back(clean_line(QStringView(text).mid(start, end - start)));
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') {
            ++end;
        }
        start = end + 1;
    }
    return lines;
}

// An identifier's words capitalised, joined with `separator`: "rotom-wash" with '-' gives
// "Rotom-Wash", "thunder-punch" with ' ' gives "Thunder Punch".
QString capitalised_words(const std::string& identifier, QChar separator) {
    QString text = qs(identifier);
    bool word_start = true;
    for (QChar& c : text) {
        if (c == u'-') {
            c = separator;
            word_start = true;
        } else {
            if (word_start) {
                c = c.toUpper();
            }
            word_start = false;
        }
    }
    return text;
}

// The English name of the entry of `kind` with this identifier; without one, the
// identifier's words capitalised.
QString english_name(const NamesTable& table, NameKind kind, const std::string& identifier,
                     QChar separator) {
    const TableName* entry = table.find(kind, identifier);
    if (entry != nullptr && !entry->en.empty()) {
        return qs(entry->en);
    }
    return capitalised_words(identifier, separator);
}

// The best entry of `kind` that `name` names, in any language or as its identifier.
const TableName* entry_named(const NamesTable& table, NameKind kind, const QString& name) {
    for (const NameMatch& match : table.match(name.toStdString(), SpanishVariant::spain)) {
        if (match.entry->kind == kind) {
            return match.entry;
        }
    }
    return nullptr;
}

// The Pokémon's name in a member's first line: "Nickname (Name) (M) @ Item" gives "Name".
QString pokemon_name(const QString& line) {
    QString name = line;
    const qsizetype item = name.lastIndexOf(u'@');
    if (item >= 0) {
        name.truncate(item);
        name = name.trimmed();
    }
    for (const QLatin1String gender : {QLatin1String("(M)"), QLatin1String("(F)")}) {
        if (name.endsWith(gender, Qt::CaseInsensitive)) {
            name.chop(gender.size());
            name = name.trimmed();
            break;
        }
    }
    const qsizetype open = name.lastIndexOf(u'(');
    if (name.endsWith(u')') && open >= 0) {
        name = name.mid(open + 1, name.size() - open - 2).trimmed();
    }
    return name;
}

// A name that the table lacks but that, written as an identifier, is one of a species'
// forms ("Rotom-Wash": "rotom-wash"); the load checks that the form exists.
std::optional<std::string> form_identifier(const NamesTable& table, const QString& name) {
    std::string identifier = normalise_name(name.toStdString());
    std::replace(identifier.begin(), identifier.end(), ' ', '-');
    if (!plain_identifier(identifier)) {
        return std::nullopt;
    }
    for (std::size_t hyphen = identifier.find('-'); hyphen != std::string::npos;
         hyphen = identifier.find('-', hyphen + 1)) {
        if (table.find(NameKind::species, std::string_view(identifier).substr(0, hyphen)) !=
            nullptr) {
            return identifier;
        }
    }
    return std::nullopt;
}

// The name after an "Ability:" or "Habilidad:" key, absent for another line.
std::optional<QString> ability_value(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0) {
        return std::nullopt;
    }
    const QString key = line.left(colon).trimmed();
    if (key.compare(ABILITY_KEY, Qt::CaseInsensitive) != 0 &&
        key.compare(SPANISH_ABILITY_KEY, Qt::CaseInsensitive) != 0) {
        return std::nullopt;
    }
    return line.mid(colon + 1).trimmed();
}

// The name after a move line's "- ", absent for another line.
std::optional<QString> move_value(const QString& line) {
    if (!line.startsWith(u'-')) {
        return std::nullopt;
    }
    return line.mid(1).trimmed();
}

// A move's name as looked up: "Hidden Power [Fire]" is Hidden Power.
QString move_lookup_name(const QString& move) {
    const qsizetype bracket = move.indexOf(u'[');
    return bracket > 0 ? move.left(bracket).trimmed() : move;
}

// One member's lines as pasted.
struct PastedBlock {
    QString first_line;
    QString ability;
    std::vector<QString> moves;
};

// The text's members: a member begins at its first non-blank line and after every blank
// line (or "=== Team ===" heading), except at an ability or move line, which belongs to
// the member before it (a stray blank line); lines before any member are read past.
std::vector<PastedBlock> pasted_blocks(const QString& text) {
    std::vector<PastedBlock> blocks;
    bool after_break = true;
    for (const QString& line : text_lines(text)) {
        if (line.isEmpty() || line.startsWith(QLatin1String("==="))) {
            after_break = true;
            continue;
        }
        const std::optional<QString> ability = ability_value(line);
        const std::optional<QString> move = move_value(line);
        if (after_break && !ability && !move) {
            blocks.push_back(PastedBlock{line, {}, {}});
        } else if (blocks.empty()) {
            continue;  // an ability or a move with no member yet
        } else if (ability && blocks.back().ability.isEmpty()) {
            blocks.back().ability = *ability;
        } else if (move && !move->isEmpty()) {
            blocks.back().moves.push_back(*move);
        }
        after_break = false;
    }
    return blocks;
}

void note_unknown(PastedTeam& pasted, const QString& name) {
    if (!pasted.unknown.contains(name)) {
        pasted.unknown.push_back(name);
    }
}

// The chosen moves of a member's block: the first MEMBER_MOVES that the table knows.
std::vector<std::string> block_moves(const PastedBlock& block, const NamesTable& table,
                                     PastedTeam& pasted) {
    std::vector<std::string> moves;
    for (const QString& move : block.moves) {
        if (moves.size() == MEMBER_MOVES) {
            break;
        }
        const TableName* entry = entry_named(table, NameKind::move, move_lookup_name(move));
        if (entry == nullptr) {
            note_unknown(pasted, move);
        } else if (std::find(moves.begin(), moves.end(), entry->identifier) == moves.end()) {
            moves.push_back(entry->identifier);
        }
    }
    return moves;
}

void read_block(const PastedBlock& block, const NamesTable& table, PastedTeam& pasted) {
    QString name = pokemon_name(block.first_line);
    if (name.isEmpty()) {
        name = block.first_line;
    }
    std::optional<std::string> pokemon;
    if (const TableName* species = entry_named(table, NameKind::species, name)) {
        pokemon = species->identifier;
    } else {
        pokemon = form_identifier(table, name);
    }
    if (!pokemon) {
        note_unknown(pasted, name);
        return;
    }
    Team& team = pasted.team;
    if (team_holds(team, *pokemon)) {
        return;
    }
    if (team_full(team)) {
        ++pasted.left_out;
        return;
    }
    if (!add_member(team, *pokemon)) {
        note_unknown(pasted, name);
        return;
    }
    const std::size_t index = team.members.size() - 1;
    if (!block.ability.isEmpty()) {
        const TableName* ability = entry_named(table, NameKind::ability, block.ability);
        if (ability == nullptr) {
            note_unknown(pasted, block.ability);
        } else {
            choose_ability(team, index, ability->identifier);
        }
    }
    choose_moves(team, index, block_moves(block, table, pasted));
}

}  // namespace
}  // namespace team_text_detail

QString team_text(const Team& team, const NamesTable& table) {
    using namespace team_text_detail;
    QString text;
    for (const TeamMember& member : team.members) {
        text += english_name(table, NameKind::species, member.pokemon, u'-') + u'\n';
        if (!member.ability.empty()) {
            text += ABILITY_KEY + QLatin1String(": ") +
                    english_name(table, NameKind::ability, member.ability, u' ') + u'\n';
        }
        for (const std::string& move : member.moves) {
            text += QLatin1String("- ") + english_name(table, NameKind::move, move, u' ') + u'\n';
        }
        text += u'\n';
    }
    return text;
}

PastedTeam read_team_text(const QString& text, const NamesTable& table) {
    using namespace team_text_detail;
    PastedTeam pasted;
    for (const PastedBlock& block : pasted_blocks(text)) {
        read_block(block, table, pasted);
    }
    return pasted;
}

}  // namespace velmoria
