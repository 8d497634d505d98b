#include "program/program.h"

#include "log/year_file.h"

namespace sj {

Program::Program(Machine& m) : machine(m), screen(m.screen) {}
Program::~Program() = default;

void Program::close_all_files() { year_file.reset(); }

}  // namespace sj
