// kvformart: writes the pictures of forms/art/FormArt.h into the stored form descriptions,
// or checks that the descriptions still hold them.
//
//   kvformart <source tree>            writes every picture into its description
//   kvformart --check <source tree>    exit 0 when every description holds its pictures as
//                                      the maps draw them, 1 (naming each one) otherwise
//
// A picture is the binary property of one component ("object NAME:" or "inherited NAME:"):
// its "PROP = {" ... "}" lines are replaced, or added after the component's own properties
// when it has none yet. A description or component that is not there is an error.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>

#include "forms/art/FormArt.h"

namespace {

using kv_formart::TFormPicture;

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::size_t Indent(const std::string& line) { return line.find_first_not_of(' '); }

bool StartsWith(const std::string& s, std::size_t at, const std::string& prefix) {
  return at != std::string::npos && s.compare(at, prefix.size(), prefix) == 0;
}

// The property's lines as the description writes binary data: 32 bytes a line in hex.
std::vector<std::string> PropertyLines(const TFormPicture& picture, std::size_t indent) {
  static const char* hex = "0123456789ABCDEF";
  const std::string data = kv_formart::PropertyData(picture);
  std::vector<std::string> lines{std::string(indent, ' ') + picture.Property + " = {"};
  for (std::size_t i = 0; i < data.size(); i += 32) {
    std::string line(indent + 2, ' ');
    for (std::size_t j = i; j < std::min(data.size(), i + 32); ++j) {
      line += hex[static_cast<unsigned char>(data[j]) >> 4];
      line += hex[static_cast<unsigned char>(data[j]) & 15];
    }
    lines.push_back(line);
  }
  lines.back() += "}";
  return lines;
}

// Puts the picture into the description's lines; false when it was there already as drawn.
bool Place(std::vector<std::string>& lines, const TFormPicture& picture) {
  std::size_t head = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::size_t at = Indent(lines[i]);
    for (const char* word : {"object ", "inherited "})
      if (StartsWith(lines[i], at, std::string(word) + picture.Component + ":")) head = i;
    if (head != lines.size()) break;
  }
  if (head == lines.size()) throw std::runtime_error(std::string("no component ") + picture.Component);
  const std::size_t indent = Indent(lines[head]) + 2;
  // The component's own lines end at its first child or its "end".
  std::size_t stop = head + 1, first = lines.size(), last = lines.size();
  for (; stop < lines.size(); ++stop) {
    const std::size_t at = Indent(lines[stop]);
    if (at < indent) break;
    if (at != indent) continue;
    if (StartsWith(lines[stop], at, "object ") || StartsWith(lines[stop], at, "inherited ")) break;
    if (StartsWith(lines[stop], at, std::string(picture.Property) + " = {")) {
      first = stop;
      last = stop;
      while (last < lines.size() && lines[last].find('}') == std::string::npos) ++last;
      if (last == lines.size()) throw std::runtime_error(std::string("unended ") + picture.Property);
    }
  }
  const std::vector<std::string> wanted = PropertyLines(picture, indent);
  if (first != lines.size()) {
    const std::vector<std::string> stored(lines.begin() + static_cast<std::ptrdiff_t>(first),
                                          lines.begin() + static_cast<std::ptrdiff_t>(last + 1));
    if (stored == wanted) return false;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.begin() + static_cast<std::ptrdiff_t>(last + 1));
    stop = first;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(stop), wanted.begin(), wanted.end());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::string(argv[1]) == "--check";
  if (argc != 2 && !check) {
    std::cerr << "usage: kvformart [--check] <source tree>\n";
    return 2;
  }
  const std::string root = argv[argc - 1];
  std::map<std::string, std::vector<const TFormPicture*>> byFile;
  for (const TFormPicture& p : kv_formart::FormPictures()) byFile[p.File].push_back(&p);
  bool same = true;
  for (const auto& [file, pictures] : byFile) {
    const std::string path = root + "/" + file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cerr << path << ": cannot be read\n";
      return 1;
    }
    std::vector<std::string> lines = SplitLines(std::string(std::istreambuf_iterator<char>(in), {}));
    bool changed = false;
    for (const TFormPicture* p : pictures) {
      try {
        if (!Place(lines, *p)) continue;
      } catch (const std::exception& e) {
        std::cerr << path << ": " << e.what() << "\n";
        return 1;
      }
      changed = true;
      if (check) std::cerr << path << ": " << p->Component << "." << p->Property << " is not as drawn\n";
    }
    if (!changed) continue;
    same = false;
    if (check) continue;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\n";
    if (!out) {
      std::cerr << path << ": cannot be written\n";
      return 1;
    }
  }
  return check && !same ? 1 : 0;
}
