// The other way to read a GPX file: pugixml's whole tree of it, for comparing its memory with the
// streaming walk of `stridejournal import` (measure_import.sh runs both under /usr/bin/time).
#include <cstdio>
#include <pugixml.hpp>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gpx_dom_load FILE.gpx\n");
    return 2;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result r = doc.load_file(argv[1]);
  if (!r) {
    std::fprintf(stderr, "gpx_dom_load: %s at byte %td\n", r.description(), r.offset);
    return 1;
  }
  std::size_t points = 0;
  for (const pugi::xpath_node& p : doc.select_nodes("//trkpt")) points += p.node() ? 1 : 0;
  std::printf("%zu track points\n", points);
  return 0;
}
