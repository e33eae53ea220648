// Converting the inputs of a batch on several threads while the calling thread
// shows them in input order, exactly as converting them in turn would: the
// same messages in the same order, the same files, the same progress line.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/progress_line.h"
#include "core/conversion_observer.h"

namespace morvalen {

// What became of one input: converted, failed (and said why), or not done
// at all, as a request to end the program stopped it waiting for its data.
enum class InputOutcome { Converted, Failed, NotDone };

// Converts one input, the index-th, in a document of its own, reporting
// through the observer and writing what the user reads about it to out and
// err.
using InputConversion = std::function<InputOutcome(std::size_t index, const std::string& input,
                                                   ConversionObserver& observer, std::ostream& out, std::ostream& err)>;

// Runs convert for every input on `jobs` worker threads, each taking the next
// input as it finishes one. Meanwhile this thread keeps the progress line
// going and, as each input is done in turn, writes its messages to out and
// err. Returns ExitSuccess or ExitSomeFailed; an exception that escapes
// convert is rethrown in its input's turn.
int ConvertInParallel(const std::vector<std::string>& inputs, int jobs, const InputConversion& convert,
                      ProgressLine& progress, std::ostream& out, std::ostream& err);

}  // namespace morvalen
