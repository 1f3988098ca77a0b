// The pages of a move, an ability and a type against their critical-path floor: one
// answer each, with long lists (Protección's 1,281 learners, a type's Pokémon and moves),
// which show without waiting for any of their pictures.
#pragma once

namespace velmoria {
class VelmoraApp;
}

namespace velmoria::bench {

// Each page five times at 20 ms an answer, on new connections, against curl fetching its
// answer alone on a new connection: the ratio of the medians (target ≤ 1.15).
void bench_subject_pages(VelmoraApp& window);

}  // namespace velmoria::bench
