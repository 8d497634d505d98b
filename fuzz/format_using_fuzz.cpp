// Templates and values of any shape: the formatter answers with text or the program's errors 5 and 13.
#include <cstring>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // First byte: how many values; then 8-byte doubles or texts; the rest is the template.
  std::size_t count = data[0] % 9;
  std::size_t pos = 1;
  std::vector<sj::UsingValue> values;
  for (std::size_t i = 0; i < count && pos < size; ++i) {
    if (data[pos] & 1) {
      std::size_t len = std::min<std::size_t>(data[pos] >> 1, size - pos - 1);
      values.emplace_back(std::string(reinterpret_cast<const char*>(data + pos + 1), len));
      pos += 1 + len;
    } else if (pos + 9 <= size) {
      double d;
      std::memcpy(&d, data + pos + 1, 8);
      // The program's values are singles and 16-bit integers.
      values.emplace_back(static_cast<double>(static_cast<float>(d)));
      pos += 9;
    } else {
      break;
    }
  }
  std::string tmpl(reinterpret_cast<const char*>(data + pos), size - pos);
  try {
    std::string out = sj::format_using(tmpl, values);
    if (out.size() > 64 * (tmpl.size() + 1) * (values.size() + 1)) __builtin_trap();
  } catch (const sj::ProgramError& e) {
    if (e.code() != 5 && e.code() != 13) __builtin_trap();
  }
  for (const auto& v : values)
    if (auto* d = std::get_if<double>(&v)) (void)sj::format_number(*d);
  return 0;
}
