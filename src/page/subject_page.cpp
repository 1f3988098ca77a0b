// A subject page's frame and what the pages share, and a move's page.
#include "page/subject_page.h"

#include "page/game_choice.h"
#include "page/moves_model.h"
#include "page/page_model.h"
#include "page/qt_text.h"
#include "page/subject_page_detail.h"
#include "page/text_sources.h"
#include "rules/game_values.h"
#include "rules/type_names.h"
#include "service/text_rules.h"

#include <algorithm>
#include <limits>

namespace velmoria {

using namespace subject_detail;

namespace {

// A version group's identifier written as a game without a name.
std::string unnamed_group(std::string_view identifier) {
    return capitalised(dehyphenated(identifier));
}

// A value as the move table's cells show it: the number, "—" without one.
QString value_cell(const std::optional<int>& value) {
    return value ? QString::number(*value) : QString::fromUtf8(MISSING_CELL);
}

// A power or accuracy of 0 is none.
std::optional<int> positive(const std::optional<int>& value) {
    return value && *value > 0 ? value : std::nullopt;
}

// `then` must already hold the values of the game to show, since nothing here looks at the game.
// Power and accuracy pass through positive, so 0 shows as "—"; PP does not, so only an absent PP
// shows the dash.
std::vector<FactModel> move_facts(const MoveDetails& then) {
    // The priority signed when it is not the usual 0, as the move box writes it.
    const QString priority = then.priority > 0 ? QStringLiteral("+%1").arg(then.priority)
                                               : QString::number(then.priority);
    return {
        {QStringLiteral("Categoría"), qs(damage_class_name(then.damage_class))},
        {QStringLiteral("Potencia"), value_cell(positive(then.power))},
        {QStringLiteral("Precisión"), value_cell(positive(then.accuracy))},
        {QStringLiteral("PP"), value_cell(then.pp)},
        {QStringLiteral("Prioridad"), priority},
    };
}

// Where the values of an entry of `past_values` held: "hasta X", X the game just before
// the entry's; "antes de Y" when no known game comes before the entry's Y.
QString held_until(const std::string& entry_group, const SubjectContext& context) {
    // Null when the groups don't know the entry's game. The search below is then skipped and the
    // text falls back to "antes de", with the game named from its identifier.
    const VersionGroup* entry = find_version_group(context.groups, entry_group);
    const VersionGroup* before = nullptr;
    if (entry != nullptr) {
        // Keeps the highest order that is still below the entry's, so the groups may come in any
        // sequence: with orders 4, 1 and 3 and an entry at 4, it settles on 3.
        for (const VersionGroup& group : context.groups) {
            if (group.order < entry->order && (before == nullptr || group.order > before->order)) {
                before = &group;
            }
        }
    }
    // Reached both for an unknown entry game and for the earliest known one, which has nothing
    // before it.
    if (before == nullptr) {
        return QStringLiteral("antes de %1").arg(game_name(entry_group, context));
    }
    return QStringLiteral("hasta %1")
        .arg(game_label(*before, context.version_names, context.variant));
}

// One line per value each entry of `past_values` changed, the entries oldest first (those
// of games the groups don't know last, in the answer's order).
std::vector<QString> move_changes(const MoveDetails& details, const SubjectContext& context) {
    // Pointers into `details`, so that sorting moves no values and leaves the answer's own order
    // untouched; they are used only while `details` is alive.
    std::vector<const PastMoveValues*> entries;
    for (const PastMoveValues& values : details.past_values) {
        entries.push_back(&values);
    }
    const auto order_of = [&context](const PastMoveValues* values) {
        const std::optional<int> order = version_group_order(values->version_group, context.groups);
        return order ? *order : std::numeric_limits<int>::max();
    };
    // Entries of unknown games all share the same highest key, so a stable sort is what keeps them
    // in the answer's order.
    std::stable_sort(entries.begin(), entries.end(),
                     [&order_of](const PastMoveValues* a, const PastMoveValues* b) {
                         return order_of(a) < order_of(b);
                     });
    std::vector<QString> lines;
    for (const PastMoveValues* values : entries) {
        const QString until = held_until(values->version_group, context);
        // The three texts go into one arg call, which replaces all the places in a single pass: a
        // "%1" inside a label or a game's name would not be taken for a place to fill. `until` is
        // held by reference, so the lambda must stay within this turn of the loop.
        const auto add = [&lines, &until](const char* label, const QString& value) {
            lines.push_back(QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(label), value, until));
        };
        // An absent value gives no line, while a present 0 does: it is written as "Potencia —
        // hasta X", meaning the move had no power until then.
        if (values->power) {
            add("Potencia", value_cell(positive(values->power)));
        }
        if (values->accuracy) {
            add("Precisión", value_cell(positive(values->accuracy)));
        }
        if (values->pp) {
            add("PP", QString::number(*values->pp));
        }
        // The type is a plain string, so here empty plays the part that an absent optional plays
        // for the numbers above.
        if (!values->type.empty()) {
            add("Tipo", qs(type_name(values->type, context.variant)));
        }
    }
    return lines;
}

}  // namespace

NameBook version_names_of(const std::vector<VersionGroup>& groups, const NamesTable& names,
                          const NameBook& known) {
    // Keyed by the version's address, which is why versions without one are skipped. A version
    // found neither in `known` nor in the table gets no entry at all, so a reader of the book must
    // cope with a missing address.
    NameBook book;
    for (const VersionGroup& group : groups) {
        for (const ServiceRef& version : group.versions) {
            if (version.url.empty()) {
                continue;
            }
            if (const auto found = known.find(version.url); found != known.end()) {
                book.insert_or_assign(version.url, found->second);
            } else if (std::optional<SpanishText> name =
                           names.names_in(NameKind::version, version.name)) {
                book.insert_or_assign(version.url, std::move(*name));
            }
        }
    }
    return book;
}

// Looks in the table first for each kind but a type, whose name comes from its chip. The fallbacks
// differ: a Pokémon's identifier is not passed through dehyphenated, a move's and an ability's
// are.
QString subject_name(const PageTarget& target, const NamesTable& names, SpanishVariant variant) {
    switch (target.kind) {
        case PageKind::pokemon:
            if (const auto name = names.names_in(NameKind::species, target.identifier)) {
                return qs(name->in(variant));
            }
            return qs(capitalised(target.identifier));
        case PageKind::move:
            if (const auto name = names.names_in(NameKind::move, target.identifier)) {
                return qs(name->in(variant));
            }
            return qs(capitalised(dehyphenated(target.identifier)));
        case PageKind::ability:
            if (const auto name = names.names_in(NameKind::ability, target.identifier)) {
                return qs(name->in(variant));
            }
            // As a Pokémon's page names an ability without a name (ability_text).
            return qs(title_cased(dehyphenated(target.identifier)));
        case PageKind::type:
            return type_chip_model(target.identifier, variant).text;
    }
    // Each kind returns inside the switch; this serves only a value outside the enumeration and
    // keeps every path returning a text.
    return qs(target.identifier);
}

namespace subject_detail {

// The common start of the move, ability and type pages. The name set here is provisional: a
// builder may replace it with the answer's when the table has none, while without an answer it
// stays as it is.
SubjectModel page_frame(const PageTarget& target, const SubjectContext& context) {
    SubjectModel model;
    model.target = target;
    model.variant = context.variant;
    model.name = subject_name(target, context.names, context.variant);
    model.note = game_note(context);
    return model;
}

// Shares its lookup with game_name but treats an unknown game differently: here the text is empty,
// there the identifier is written out, because a sentence around it needs some name.
QString game_note(const SubjectContext& context) {
    const VersionGroup* group = find_version_group(context.groups, context.game.version_group);
    if (group == nullptr) {
        return {};
    }
    return QStringLiteral("En %1").arg(game_label(*group, context.version_names, context.variant));
}

QString game_name(const std::string& version_group, const SubjectContext& context) {
    const VersionGroup* group = find_version_group(context.groups, version_group);
    return group != nullptr ? game_label(*group, context.version_names, context.variant)
                            : qs(unnamed_group(version_group));
}

QString joined_names(const QStringList& items) {
    if (items.size() < 2) {
        // No items give an empty text and one item gives itself, so the code below can count on a
        // last item and at least one before it.
        return items.join(QString());
    }
    // For A, B and C, the first two are joined as "A, B" and " y C" is added.
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ") +
           items.last();
}

}  // namespace subject_detail

SubjectModel move_page(const std::string& identifier, const std::optional<MoveAnswer>& answer,
                       const SubjectContext& context) {
    SubjectModel model = page_frame({PageKind::move, identifier}, context);
    if (!answer) {
        model.failure = QString::fromUtf8(SUBJECT_UNAVAILABLE);
        return model;
    }
    const MoveDetails& details = answer->details;
    if (!context.names.names_in(NameKind::move, identifier)) {
        // The table's name wins; only when it lacks the move is the answer consulted, so the
        // heading changes on arrival of the answer just for such moves.
        model.name = move_name(identifier, &details, context.variant);
    }
    const std::string& game = context.game.version_group;
    // A separate set of values for the game shown. The chip, the facts and the description are
    // taken from it, whereas the changes further down read the untouched `details`, so that
    // history does not depend on which game is shown.
    const MoveDetails then = move_in_game(details, game, context.groups);
    model.types = {then.type};
    model.facts = move_facts(then);
    const ChosenText chosen = move_description(then, game, context.groups, context.variant);
    // The note is worked out from the source of the very text chosen, so the two must come from
    // the same `chosen`.
    model.description = with_note(
        qs(chosen.text),
        group_note(chosen.source, game, context.groups, context.version_names, context.variant));
    model.changes = move_changes(details, context);
    model.lists.push_back(
        pokemon_list(QStringLiteral("Lo aprenden"), QStringLiteral(", en algún juego"),
                     QStringLiteral("LearnersList"), answer->learners, false, context));
    return model;
}

}  // namespace velmoria
