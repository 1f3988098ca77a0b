#include "page/team_load.h"

namespace velmoria {

struct TeamLoad::State {};

TeamLoad::TeamLoad(AnswerStore& store, Team team, TeamChoices choices)
    : store_(store), team_(std::move(team)), choices_(std::move(choices)),
      state_(std::make_unique<State>()) {}

TeamLoad::~TeamLoad() = default;

void TeamLoad::start() {}
void TeamLoad::set_team(Team team) {
    team_ = std::move(team);
}
void TeamLoad::set_variant(SpanishVariant variant) {
    choices_.variant = variant;
}
void TeamLoad::set_game(const std::string& version_group) {
    choices_.game = version_group;
}
void TeamLoad::stop() {}
const TeamShown& TeamLoad::shown() {
    return shown_;
}
bool TeamLoad::running() const {
    return false;
}
std::shared_ptr<const PokemonInfo> TeamLoad::record(const std::string&) const {
    return nullptr;
}
void TeamLoad::update_soon() {}
void TeamLoad::update() {}
void TeamLoad::publish() {}

}  // namespace velmoria
