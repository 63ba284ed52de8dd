// The promotion stage over small descriptions of our own: its pictures come
// from SVG art beside the description, one per place the screen shows, and
// each fits the 16-bit chunk the game reads; a mistake is refused with the
// source and the reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/compiler/PromotionStage.h"

namespace {

namespace fs = std::filesystem;

// The stage is handed a bold TrueType font at a fixed system path, so every test here needs that
// file installed.
constexpr const char* boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class PromotionStage : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "promotion-stage-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX of the buffer in place with a fresh directory's name
    // and returns null on failure, which stops the test before root is set.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root = pattern;
    fs::create_directories(root / "art");
    // Every description names dot.svg by default, so each test starts with this 8 by 8 square as
    // its one valid picture.
    svg("dot.svg", 8, 8, "<rect x='0' y='0' width='8' height='8' fill='#f0c040'/>");
  }
  void TearDown() override { fs::remove_all(root); }

  void svg(const std::string& name, int w, int h, const std::string& body) {
    // Width and height go on the root element, and crispEdges asks the rasteriser not to blend
    // edges, so drawn squares keep only their stated colours.
    std::ofstream(root / "art" / name) << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
                                       << "' shape-rendering='crispEdges'>" << body << "</svg>";
  }

  // One page, one row per list, pictures all "dot.svg" unless replaced.
  static std::string description(int fixedCount = 14, const std::string& page = "dot.svg") {
    std::string fixed;
    // Fourteen by default, the count the stage wants, as the refusal of 13 shows; only the first
    // entry is written without a leading comma.
    for (int i = 0; i < fixedCount; ++i) fixed += std::string(i ? "," : "") + "\"dot.svg\"";
    return R"({"parameterValues": ["en"], "pageNames": ["one"], "rowNames": [["a", "home"], ["home"], []],
      "texts": {"en": {"0": "One"}}, "font": {"size": 20, "colour": "#fff4d8", "outline": "#14161f"},
      "art": {"folder": "art", "fixed": [)" +
           fixed + R"(], "pages": [")" + page +
           R"("], "mainLink": "dot.svg", "parameters": ["dot.svg"], "rows": [["dot.svg"], []], "banner": "dot.svg"}})";
  }

  // Returns the stage's runtime_error message, or an empty string when the pack compiles; any
  // other kind of exception escapes to the test.
  std::string compileError(const std::string& source) {
    try {
      tools::compilePromotionPack(source, "promotion.json", root, boldFont);
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }

  fs::path root;
};

TEST_F(PromotionStage, AWholeDescriptionPacksItsTenEntries) {
  const std::vector<uint8_t> pack = tools::compilePromotionPack(description(), "promotion.json", root, boldFont);
  ASSERT_GE(pack.size(), 2u);
  // The first two bytes are the entry count, low byte first: bytes 0x0A then 0x00 read as 10.
  EXPECT_EQ(pack[0] | pack[1] << 8, 10) << "nine entries and the end";
}

TEST_F(PromotionStage, MistakesAreRefusedWithTheSourceAndTheReason) {
  // Noise of 200 colours cannot be squeezed under the chunk's 65535 bytes;
  // 300 colours do not fit a palette.
  auto squares = [](int w, int h, int colours) {
    std::string body;
    uint32_t seed = 1;
    // Stepping by 2 tiles the picture with 2 by 2 squares, so 800 by 440 gives 400 × 220 = 88,000
    // rectangles and 80 by 80 gives 1,600.
    for (int y = 0; y < h; y += 2)
      for (int x = 0; x < w; x += 2) {
        // A linear congruential step from seed 1, so the generated art is the same on every run.
        seed = seed * 1103515245u + 12345u;
        const int c = int((seed >> 16) % uint32_t(colours));
        char colour[16];
        // Red is c % 16 × 16 and green c / 16 × 12 with blue fixed, so distinct indices give
        // distinct colours; c = 17 gives #100c5a.
        std::snprintf(colour, sizeof colour, "#%02x%02x%02x", c % 16 * 16, c / 16 * 12, 90);
        body += "<rect x='" + std::to_string(x) + "' y='" + std::to_string(y) + "' width='2' height='2' fill='" +
                colour + "'/>";
      }
    return body;
  };
  svg("noise.svg", 800, 440, squares(800, 440, 200));
  svg("rainbow.svg", 80, 80, squares(80, 80, 300));
  const struct {
    std::string source;
    std::string reason;
  } cases[] = {
      {description(13), "art \"fixed\" names 13 pictures, not 14"},
      {description(14, "missing.svg"), "missing.svg"},
      {description(14, "noise.svg"), "bytes as PNG, past 65535"},
      {description(14, "rainbow.svg"), "rainbow.svg: more than 255 colours"},
      {"{", "promotion.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    const std::string error = compileError(c.source);
    // Every refusal must name the source passed as promotion.json; for the bare "{" that name is
    // the whole expected reason.
    EXPECT_NE(error.find("promotion.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

}  // namespace
