/*
 * Parses a text file of frames into GoldenFrame records. Each frame is a header line of labelled
 * parameters, an "input" line followed by four values per pixel, an "expected" line followed by
 * three per pixel, and an "end" line; lines starting with # are accepted only between frames. The
 * helpers advance one stream and one line counter together, so a parse error names the line where
 * reading stopped.
 */
#include "golden/GoldenFrames.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tavik::golden {
namespace {

// strtod reads the hexadecimal floats and "nan" that the derivation writes.
double ParseValue(const std::string& token, int line_number) {
  char* end = nullptr;
  const double value = std::strtod(token.c_str(), &end);
  // An end at the start means nothing was converted, and an end before the terminator means
  // trailing text, as in "1.5x".
  if (end == token.c_str() || *end != '\0') {
    throw std::runtime_error("line " + std::to_string(line_number) + ": not a number: " + token);
  }
  return value;
}

void ReadValues(std::istream& in, std::size_t count, int& line_number, std::vector<double>& out) {
  std::string line;
  // The size is tested before getline, so a full block leaves the next line unread for Expect. A
  // line with too many values overshoots the count and fails the check below.
  while (out.size() < count && std::getline(in, line)) {
    ++line_number;
    std::istringstream tokens(line);
    for (std::string token; tokens >> token;) out.push_back(ParseValue(token, line_number));
  }
  if (out.size() != count) {
    throw std::runtime_error("line " + std::to_string(line_number) + ": expected " +
                             std::to_string(count) + " values, read " + std::to_string(out.size()));
  }
}

void Expect(std::istream& in, const std::string& word, int& line_number) {
  std::string line;
  ++line_number;
  if (!std::getline(in, line) || line != word) {
    throw std::runtime_error("line " + std::to_string(line_number) + ": expected '" + word + "'");
  }
}

}  // namespace

std::vector<GoldenFrame> ReadGoldenFrames(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<GoldenFrame> frames;
  int line_number = 0;
  for (std::string line; std::getline(in, line);) {
    ++line_number;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream header(line);
    GoldenFrame f;
    std::string frame, depth, size, amount, smoothness, repeat, bias, legacy, downsample;
    // A failed extraction makes the later ones fail too, so one test of the stream afterwards
    // covers every field. Of the labels, only the first is compared.
    header >> frame >> f.name >> depth >> f.depth >> size >> f.width >> f.height >> amount >>
        f.amount >> smoothness >> f.smoothness_fixed >> repeat >> f.repeat >> bias >> f.bias >>
        legacy >> f.legacy >> downsample >> f.downsample_numerator >> f.downsample_denominator;
    if (!header || frame != "frame") {
      throw std::runtime_error("line " + std::to_string(line_number) + ": not a frame header");
    }
    const std::size_t pixels = static_cast<std::size_t>(f.width) * f.height;
    Expect(in, "input", line_number);
    ReadValues(in, 4 * pixels, line_number, f.input);
    Expect(in, "expected", line_number);
    ReadValues(in, 3 * pixels, line_number, f.expected);
    Expect(in, "end", line_number);
    frames.push_back(std::move(f));
  }
  return frames;
}

}  // namespace tavik::golden
