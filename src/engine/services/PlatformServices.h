#pragma once
// All the platform services at once: puts every one back to its just-started state (no answers
// queued, nothing initialised, no listeners), for runs that build the game more than once in one
// process (tests, benchmarks).

namespace engine::PlatformServices {
void ResetAll();
}
