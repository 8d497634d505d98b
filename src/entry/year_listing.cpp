#include "entry/year_listing.h"

#include <algorithm>
#include <cstdlib>
#include <cerrno>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

#include "log/year_file.h"
#include "platform/errors.h"
#include "platform/format.h"

namespace sj {

namespace {

bool is_year_file_name(const std::string& name, std::string& base, std::string& ext) {
  const auto dot = name.find('.');
  if (dot == std::string::npos || dot == 0 || dot > 8 || name.size() - dot - 1 != 3) return false;
  base = name.substr(0, dot);
  ext = name.substr(dot + 1);
  std::string upper = ext;
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
  if (upper != "DAT") return false;
  // Names the short form cannot show (blanks, control bytes, bytes outside ASCII) are left out.
  return std::all_of(base.begin(), base.end(), [](char c) { return c > ' ' && c < 127; });
}

// A directory whose name looks like a year file is no year file.
bool is_directory(const std::string& data_dir, const dirent& d) {
  if (d.d_type != DT_UNKNOWN) return d.d_type == DT_DIR;
  struct stat st {};
  return ::stat(data_file_path(data_dir, d.d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string entry_text(const std::string& base, const std::string& ext) {
  std::string text = base;
  text.resize(8, ' ');
  text += '.';
  text += ext;
  text.resize(12, ' ');
  text += "      ";
  return text;
}

// The full name of the data directory, as the listing's first line shows it.
std::string directory_name(const std::string& dir) {
  if (dir == ".") {
    std::vector<char> buf(4096);
    if (::getcwd(buf.data(), buf.size()) == nullptr) raise_error(file_error_code(errno, "."));
    return buf.data();
  }
  char* full = ::realpath(dir.c_str(), nullptr);
  if (full == nullptr) raise_error(file_error_code(errno, dir));
  std::string name = full;
  std::free(full);
  return name;
}

}  // namespace

void list_year_files(Program& p) {
  const std::string& data_dir = p.machine.data_dir;
  const std::string dir_name = data_dir.empty() ? std::string(".") : data_dir;
  DIR* dir = ::opendir(dir_name.c_str());
  if (dir == nullptr) raise_error(file_error_code(errno, dir_name));
  std::vector<std::string> entries;
  while (const dirent* d = ::readdir(dir)) {
    std::string base, ext;
    if (!is_year_file_name(d->d_name, base, ext) || is_directory(data_dir, *d)) continue;
    entries.push_back(entry_text(base, ext));
  }
  ::closedir(dir);
  if (entries.empty()) raise_error(err::file_not_found);
  std::sort(entries.begin(), entries.end());

  Screen& s = p.screen;
  s.print_text(directory_name(dir_name), PrintEnd::newline);
  for (const std::string& e : entries) s.print_text(e, PrintEnd::stay);
  s.line_end();
  struct statvfs fs {};
  std::int64_t free_bytes = 0;
  if (::statvfs(dir_name.c_str(), &fs) == 0)
    free_bytes = static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
  print_long(s, free_bytes, PrintEnd::stay);
  // The line stays open: the caller ends it, so its prompt follows on the next row.
  s.print_text("Bytes free", PrintEnd::stay);
}

}  // namespace sj
