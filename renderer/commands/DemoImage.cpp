/*
 * Colours the picture as a Voronoi diagram: a pixel belongs to its nearest seed point and takes
 * that seed's tint, the stripe colour or, near a cell border, the hidden leading colour. MakeSeeds
 * draws the seed points from a Sequence, and MakeDemoImage then measures every pixel against all
 * of them. The generator starts from a fixed state and lives only inside MakeSeeds, so nothing
 * carries over between calls.
 */
#include "renderer/commands/DemoImage.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace tavik::renderer {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// Cell tints and the stripe colour laid over each, chosen to contrast.
constexpr std::array<Rgb, 8> TINTS{{{220, 60, 50},
                                    {240, 170, 40},
                                    {60, 160, 80},
                                    {40, 110, 200},
                                    {130, 70, 180},
                                    {30, 170, 170},
                                    {230, 100, 150},
                                    {120, 120, 60}}};
constexpr Rgb STRIPE{250, 245, 230};
// Colour of the transparent leading: never visible, never to be blurred into the cells.
constexpr Rgb LEADING{255, 0, 255};

constexpr int CELL_COUNT = 22;
constexpr float LEADING_WIDTH = 3.0f;

struct Seed {
  float x, y;
  int tint;
  int stripe_direction;  // 0: diagonal, 1: vertical, 2: horizontal
};

// A small linear congruential generator: the sample is the same on every machine.
class Sequence {
 public:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat after very short periods, so they are dropped; the
    // multiplication itself wraps modulo 2^32, as unsigned arithmetic does.
    return state_ >> 8;
  }
  // Both ends are included: 0xFFFF gives exactly 1.0, so a seed may lie at x = 288, just past the
  // last column. That does no harm, as seeds only serve to measure distances.
  float Unit() { return static_cast<float>(Next() & 0xFFFF) / 65535.0f; }

 private:
  std::uint32_t state_ = 20240601u;
};

std::array<Seed, CELL_COUNT> MakeSeeds() {
  Sequence sequence;
  std::array<Seed, CELL_COUNT> seeds{};
  for (int i = 0; i < CELL_COUNT; ++i) {
    // Braces evaluate their values from left to right, so x, y and direction take successive
    // numbers in a fixed order, which a plain function call would not promise.
    seeds[static_cast<std::size_t>(i)] =
        Seed{sequence.Unit() * DEMO_WIDTH, sequence.Unit() * DEMO_HEIGHT,
             i % static_cast<int>(TINTS.size()), static_cast<int>(sequence.Next() % 3)};
  }
  return seeds;
}

bool OnStripe(const Seed& seed, int x, int y) {
  switch (seed.stripe_direction) {
    case 1:
      return x % 6 < 2;
    case 2:
      return y % 6 < 2;
    default:
      return (x + y) % 7 < 2;
  }
}

}  // namespace

Image MakeDemoImage() {
  Image image;
  image.spec = OIIO::ImageSpec(DEMO_WIDTH, DEMO_HEIGHT, 4, OIIO::TypeDesc::UINT8);
  image.spec.attribute("oiio:UnassociatedAlpha", 1);
  image.samples = FileSamples::UINT8;
  image.pixels.resize(std::size_t{DEMO_WIDTH} * DEMO_HEIGHT * 4);

  const std::array<Seed, CELL_COUNT> seeds = MakeSeeds();
  std::uint8_t* pixel = image.pixels.data();
  for (int y = 0; y < DEMO_HEIGHT; ++y) {
    for (int x = 0; x < DEMO_WIDTH; ++x, pixel += 4) {
      // Nearest and second nearest seed: where they are about equally near lies the leading.
      float nearest = INFINITY;
      float second = INFINITY;
      const Seed* owner = &seeds[0];
      for (const Seed& seed : seeds) {
        const float distance =
            std::hypot(seed.x - static_cast<float>(x), seed.y - static_cast<float>(y));
        if (distance < nearest) {
          // The old nearest moves down before it is overwritten. Distances 10, 4, 7 in turn end as
          // nearest 4 and second 7.
          second = nearest;
          nearest = distance;
          owner = &seed;
        } else if (distance < second) {
          second = distance;
        }
      }
      // On the line between two seeds the difference grows by 2 for each pixel away from the
      // midpoint, so it stays under 3 for 1.5 pixels to either side: a band 3 pixels wide there,
      // and wider elsewhere.
      const bool leading = second - nearest < LEADING_WIDTH;
      const Rgb colour = leading                  ? LEADING
                         : OnStripe(*owner, x, y) ? STRIPE
                                                  : TINTS[static_cast<std::size_t>(owner->tint)];
      pixel[0] = colour.r;
      pixel[1] = colour.g;
      pixel[2] = colour.b;
      pixel[3] = leading ? 0 : 255;
    }
  }
  return image;
}

}  // namespace tavik::renderer
