// The built-in names table: reading it (once, after the window's first frame) and
// matching what the player typed against it.
#pragma once

namespace velmoria::bench {

void bench_names_table();

}  // namespace velmoria::bench
