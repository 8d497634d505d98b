// A tiny FIT writer for the decoder's tests: it lays a file out byte by byte (header, definition and data
// messages, CRCs) so that each test states the file it reads. Its CRC is a bitwise one of its own, not the
// decoder's table.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sj::test {

// FIT base type numbers as they appear in a field definition.
namespace fit_type {
inline constexpr unsigned char enum_ = 0x00, uint8 = 0x02, sint16 = 0x83, uint16 = 0x84, sint32 = 0x85,
                               uint32 = 0x86, string = 0x07, float32 = 0x88, uint32z = 0x8C;
}

// CRC-16 as the FIT protocol defines it (polynomial 0x8005 reflected, start 0), one bit at a time.
inline std::uint16_t bitwise_crc(std::span<const unsigned char> bytes) {
  std::uint16_t crc = 0;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

class FitWriter {
public:
  struct Field {
    unsigned char number, size, base_type;
  };

  // A definition message for a local type; developer fields are given by their sizes.
  FitWriter& define(unsigned local, std::uint16_t global, std::vector<Field> fields, bool big_endian = false,
                    std::vector<unsigned char> developer_sizes = {}) {
    Local& l = locals_[local & 0x0F];
    l = Local{fields, big_endian, developer_sizes};
    records_.push_back(static_cast<unsigned char>(0x40 | (developer_sizes.empty() ? 0 : 0x20) | (local & 0x0F)));
    records_.push_back(0);  // reserved
    records_.push_back(big_endian ? 1 : 0);
    put(global, 2, big_endian);
    records_.push_back(static_cast<unsigned char>(fields.size()));
    for (const Field& f : fields) records_.insert(records_.end(), {f.number, f.size, f.base_type});
    if (!developer_sizes.empty()) {
      records_.push_back(static_cast<unsigned char>(developer_sizes.size()));
      unsigned char number = 0;
      for (unsigned char size : developer_sizes) records_.insert(records_.end(), {number++, size, 0});
    }
    return *this;
  }

  // A data message: one value per defined field, in the field's size and the definition's byte order (a
  // string field gets the value's low byte first and zeros after); developer fields are filled with 0xDD.
  FitWriter& data(unsigned local, const std::vector<std::uint64_t>& values) {
    records_.push_back(static_cast<unsigned char>(local & 0x0F));
    return body(local & 0x0F, values);
  }

  // A data message under a compressed timestamp header (local types 0 to 3, a 5-bit time offset).
  FitWriter& compressed(unsigned local, unsigned time_offset, const std::vector<std::uint64_t>& values) {
    records_.push_back(static_cast<unsigned char>(0x80 | ((local & 0x03) << 5) | (time_offset & 0x1F)));
    return body(local & 0x03, values);
  }

  // Bytes as they stand, for files no writer should make.
  FitWriter& raw(std::vector<unsigned char> bytes) {
    records_.insert(records_.end(), bytes.begin(), bytes.end());
    return *this;
  }

  // The whole file: a 12- or 14-byte header (its CRC, or 0 when header_crc is false), the records, the CRC.
  std::vector<unsigned char> file(unsigned header_size = 14, bool header_crc = true) const {
    std::vector<unsigned char> out{static_cast<unsigned char>(header_size), 0x20};
    append(out, 2140, 2, false);  // profile version 21.40
    append(out, records_.size(), 4, false);
    out.insert(out.end(), {'.', 'F', 'I', 'T'});
    if (header_size == 14) append(out, header_crc ? bitwise_crc(out) : 0, 2, false);
    out.insert(out.end(), records_.begin(), records_.end());
    append(out, bitwise_crc(out), 2, false);
    return out;
  }

private:
  struct Local {
    std::vector<Field> fields;
    bool big_endian = false;
    std::vector<unsigned char> developer_sizes;
  };

  static void append(std::vector<unsigned char>& out, std::uint64_t v, unsigned size, bool big_endian) {
    for (unsigned i = 0; i < size; ++i) {
      unsigned shift = 8 * (big_endian ? size - 1 - i : i);
      out.push_back(shift < 64 ? static_cast<unsigned char>(v >> shift) : 0);
    }
  }
  void put(std::uint64_t v, unsigned size, bool big_endian) { append(records_, v, size, big_endian); }

  FitWriter& body(unsigned local, const std::vector<std::uint64_t>& values) {
    const Local& l = locals_[local];
    for (std::size_t i = 0; i < l.fields.size(); ++i) {
      std::uint64_t v = i < values.size() ? values[i] : 0;
      if (l.fields[i].base_type == fit_type::string) put(v, l.fields[i].size, false);
      else put(v, l.fields[i].size, l.big_endian);
    }
    for (unsigned char size : l.developer_sizes) records_.insert(records_.end(), size, 0xDD);
    return *this;
  }

  Local locals_[16];
  std::vector<unsigned char> records_;
};

// FIT time of a UTC Unix time.
inline std::uint64_t fit_time(std::int64_t unix_seconds) { return static_cast<std::uint64_t>(unix_seconds - 631065600); }

}  // namespace sj::test
