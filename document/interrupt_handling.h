// How both programs end on SIGINT, SIGTERM and SIGHUP. The first such signal
// only asks: it sets InterruptSignal() (core/interruption.h) and wakes the
// front end through a descriptor, and the program stops where nothing is left
// half done (a save finishes, no new picture is started), then ends with
// InterruptExitStatus. A second signal ends it at once, after removing the
// temporary files of the saves under way, so that no file is left behind and
// every file it was replacing stays as it was.
#pragma once

// A front end claims its own temporary files (TemporaryFileClaim) so that
// they go too.
#include "output/temporary_files.h"

namespace morvalen {

// Installs the handlers. wakeFd (or -1 for none) receives one byte when the
// first signal arrives, for a front end that waits on an event loop.
void HandleInterrupts(int wakeFd = -1);

// For a program whose report goes to standard output: a reader that goes
// away (SIGPIPE) asks the program to end as a first SIGINT does, so that the
// saves under way finish and nothing is left behind. It never ends the program
// at once, as every later write into the pipe raises it again.
void EndOnBrokenPipe();

// For a program that may be ended by exit() from within a library (the
// toolkit does so when the display goes away): the temporary files claimed
// then are removed on the way out too.
void RemoveTemporaryFilesAtExit();

}  // namespace morvalen
