// The team page, "Mi equipo": working out its grid and coverage, opening a team of six
// whose answers are on disk, and loading one whose answers are not, against the
// critical-path floor.
#pragma once

namespace velmoria::bench {

// The team page's model for six members (each with a long learnset and four moves
// chosen), whole and its grid and coverage alone (target ≤ 1 ms).
void bench_team_model();

// A window opened on a remembered team of six: from the disk cache, the window's own
// time until the team shows (target ≤ 30 ms); from a service 20 ms away on new
// connections, against curl fetching the same answers wave by wave (target ≤ 1.15).
void bench_team_window();

}  // namespace velmoria::bench
