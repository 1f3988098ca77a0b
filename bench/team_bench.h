// The team page, "Mi equipo": working out its grid and coverage, opening a team of six
// whose answers are on disk, and loading one whose answers are not, against the
// critical-path floor.
#pragma once

namespace velmoria::bench {

// The team page's model for six members (each with a long learnset and four moves
// chosen), whole and its grid and coverage alone (target ≤ 1 ms).
void bench_team_model();

// A team of six: remembered, its answers on disk, the window's own time until its page
// shows (target ≤ 30 ms); not seen, added to the open page of a started window, from a
// service 20 ms away, against curl fetching the same answers along the same critical
// path (target ≤ 1.15).
void bench_team_window();

}  // namespace velmoria::bench
