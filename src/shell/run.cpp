// Placeholder: being written.
#include "shell/shell.h"
namespace sj {
int run_program(Machine& machine, std::string*) { Program p(machine); (void)p; return 0; }
}  // namespace sj
