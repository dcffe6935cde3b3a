#pragma once
// The window program's --help and --version, answered on standard output before any window
// or display is needed (so that they work on a console and for the man page generator).

namespace kvl {

// True when the arguments asked for help or the version; the answer has then been printed
// and the program should end with status 0.
bool AnswerInfoRequest(int argc, char** argv);

}  // namespace kvl
