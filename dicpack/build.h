// The phases after loading, in one function that dicpack's run and dicfit both call: the
// dictionary image with the key levels, the reusable chunks, and the chunk-list area.
#pragma once

namespace dicpack {

// The phases after loading, in the order they run.
enum class BuildPhase { records, reusable_chunks, chunk_list_area };

// Runs the phases after loading on the run's entries and prints nothing: the help record and the
// word records are built while every word enters the key levels, the reusable chunks are counted,
// and the chunk lists are laid out. Every limit the dictionary goes past is noted in the run's
// breach list; a normal run ends the phase at the first breach and runs no later one.
// `after_phase`, when given, is called once each phase has ended (completed, or stopped at a
// breach), so that the run can print what belongs between the phases.
void build_dictionary(void (*after_phase)(BuildPhase phase) = nullptr);

}  // namespace dicpack
