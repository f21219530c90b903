#include "golden/GoldenFrames.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavik::golden {
namespace {

// strtod reads the hexadecimal floats and "nan" that the derivation writes.
double ParseValue(const std::string& token, int lineNumber) {
  char* end = nullptr;
  const double value = std::strtod(token.c_str(), &end);
  if (end == token.c_str() || *end != '\0') {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": not a number: " + token);
  }
  return value;
}

void ReadValues(std::istream& in, std::size_t count, int& lineNumber, std::vector<double>& out) {
  std::string line;
  while (out.size() < count && std::getline(in, line)) {
    ++lineNumber;
    std::istringstream tokens(line);
    for (std::string token; tokens >> token;) out.push_back(ParseValue(token, lineNumber));
  }
  if (out.size() != count) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": expected " +
                             std::to_string(count) + " values, read " + std::to_string(out.size()));
  }
}

void Expect(std::istream& in, const std::string& word, int& lineNumber) {
  std::string line;
  ++lineNumber;
  if (!std::getline(in, line) || line != word) {
    throw std::runtime_error("line " + std::to_string(lineNumber) + ": expected '" + word + "'");
  }
}

}  // namespace

std::vector<GoldenFrame> ReadGoldenFrames(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<GoldenFrame> frames;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream header(line);
    GoldenFrame f;
    std::string frame, depth, size, amount, smoothness, repeat, bias, legacy, downsample;
    header >> frame >> f.name >> depth >> f.depth >> size >> f.width >> f.height >> amount >>
        f.amount >> smoothness >> f.smoothnessFixed >> repeat >> f.repeat >> bias >> f.bias >>
        legacy >> f.legacy >> downsample >> f.downsampleNumerator >> f.downsampleDenominator;
    if (!header || frame != "frame") {
      throw std::runtime_error("line " + std::to_string(lineNumber) + ": not a frame header");
    }
    const std::size_t pixels = static_cast<std::size_t>(f.width) * f.height;
    Expect(in, "input", lineNumber);
    ReadValues(in, 4 * pixels, lineNumber, f.input);
    Expect(in, "expected", lineNumber);
    ReadValues(in, 3 * pixels, lineNumber, f.expected);
    Expect(in, "end", lineNumber);
    frames.push_back(std::move(f));
  }
  return frames;
}

}  // namespace tavik::golden
