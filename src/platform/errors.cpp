#include "platform/errors.h"

namespace sj {

const char* error_text(int code) {
  switch (code) {
    case err::illegal_function_call: return "Illegal function call";
    case err::overflow: return "Overflow";
    case err::division_by_zero: return "Division by zero";
    case err::type_mismatch: return "Type mismatch";
    case err::bad_file_number: return "Bad file number";
    case err::file_not_found: return "File not found";
    case err::device_io: return "Device I/O error";
    case err::disk_full: return "Disk full";
    case err::input_past_end: return "Input past end";
    case err::bad_file_name: return "Bad file name";
    case err::too_many_files: return "Too many files";
    case err::permission_denied: return "Permission denied";
    case err::path_file_access: return "Path/File access error";
    case err::path_not_found: return "Path not found";
    default: return "Unprintable error";
  }
}

ProgramError::ProgramError(int code)
    : std::runtime_error(std::string(error_text(code)) + " (" + std::to_string(code) + ")"), code_(code) {}

void raise_error(int code) { throw ProgramError(code); }

}  // namespace sj
