// The phases after loading, in one function that convert's run and dicfit both call: the
// SubstitutionTable, the record loop, and the finished word containers.
#pragma once

namespace convert {

// The phases after loading, in the order they run.
enum class BuildPhase { substitution_table, word_records, container_headers };

// Runs the phases after loading on the words in the WordIndexes, from `first` on, and prints
// nothing: the SubstitutionTable is chosen, the record loop stores every translation, enters every
// word into the key index and appends its record, and the word containers get their terminators
// and headers. Every limit the dictionary goes past is noted in the run's breach list; a normal
// run ends the phase at the first breach and runs no later one. `after_phase`, when given, is
// called once each phase has ended (completed, or stopped at a breach), so that the run can print
// what belongs between the phases.
void build_dictionary(BuildPhase first = BuildPhase::substitution_table,
                      void (*after_phase)(BuildPhase phase) = nullptr);

}  // namespace convert
