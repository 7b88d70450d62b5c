// The Qt side of kestrel-cli: the option parser with its help and version, and the sheet
// command. It lives in the module kestrel_cli_qt, which the program loads only for a command
// line it does not read itself, so that a check starts without loading Qt.
#pragma once

namespace kestrel::cli {

// Runs the command line as kestrel-cli's main; answers the exit status.
using QtMainFunction = int(int argc, char** argv);
inline constexpr const char* QtMainSymbol = "KestrelCliQtMain";

} // namespace kestrel::cli
