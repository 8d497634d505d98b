// The `import` command on the command line: its options, and the run it starts.
#pragma once

#include "data/commands.h"

namespace sj {

void add_import_command(CLI::App& app, CommandLine& line);

}  // namespace sj
