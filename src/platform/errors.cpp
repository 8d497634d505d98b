#include "platform/errors.h"

namespace sj {

const char* error_text(int code) {
  switch (code) {
    case 5: return "Illegal function call";
    case 6: return "Overflow";
    case 11: return "Division by zero";
    case 13: return "Type mismatch";
    case 52: return "Bad file number";
    case 53: return "File not found";
    case 57: return "Device I/O error";
    case 61: return "Disk full";
    case 62: return "Input past end";
    case 64: return "Bad file name";
    case 67: return "Too many files";
    case 70: return "Permission denied";
    case 75: return "Path/File access error";
    case 76: return "Path not found";
    default: return "Unprintable error";
  }
}

ProgramError::ProgramError(int code)
    : std::runtime_error(std::string(error_text(code)) + " (" + std::to_string(code) + ")"), code_(code) {}

void raise_error(int code) { throw ProgramError(code); }

}  // namespace sj
