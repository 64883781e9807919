/*
 * Checks the numbered text table, both its loading and the promises its contents make to the code
 * using them. Many texts are not plain messages but step names, separators, number formats,
 * regular expressions or halves of colour tags, so an innocent edit of the data can break
 * behaviour. The contents are therefore tested by relation: which ids must differ, contain one
 * another, end with a newline or form valid markup when joined. The last test compares texts with
 * the built-in game tables.
 */
#include "game/core/text_table.h"

#include <gtest/gtest.h>

// GCC 12 warns inside <regex> itself under the sanitizers (a known false positive).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "game/core/data_paths.h"
#include "game/core/game_config.h"
#include "game/core/game_database.h"
#include "game/core/number_format.h"

using game::TextTable;

namespace {

std::string T(int id) { return TextTable::Text(id); }

std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, at);) parts.push_back(part);
  // getline drops an empty last part, so it is added back: "a,b," gives "a", "b" and "". An empty
  // text gives no parts.
  if (!text.empty() && text.back() == at) parts.push_back("");
  return parts;
}

// Both ends are included.
std::vector<int> Range(int from, int to) {
  std::vector<int> ids;
  for (int i = from; i <= to; ++i) ids.push_back(i);
  return ids;
}

// An empty part is found in any text, so a check that something is not contained also fails when
// that part is empty.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every opening <color=...> has its </color>, in order.
bool BalancedMarkup(const std::string& text) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 7, "<color=") == 0) {
      const auto close = text.find('>', i);
      if (close == std::string::npos) return false;
      // The colour must be '#' and eight more characters, with transparency included; whether they
      // are hex digits is not checked.
      const std::string colour = text.substr(i + 7, close - i - 7);
      if (colour.size() != 9 || colour[0] != '#') return false;
      ++depth;
      i = close;
    } else if (text.compare(i, 8, "</color>") == 0) {
      // A closing tag before its opening one fails at once, even if the totals would match at the
      // end.
      if (--depth < 0) return false;
      // Seven here and one from the loop step past the eight characters of the closing tag.
      i += 7;
    }
  }
  return depth == 0;
}

TEST(TextTable, LooksUpByIdAndGivesEmptyOutsideTheTable) {
  ASSERT_GE(TextTable::Length(), 541);
  EXPECT_EQ(T(TextTable::Length()), "");
  EXPECT_EQ(T(-1), "");
  EXPECT_EQ(T(540), "Value");
  EXPECT_EQ(T(0), "MouseWheel");
}

TEST(TextTable, PassPhrasesComeFromTheConfigurationNotTheTableFile) {
  const game::SaveKeys& keys = game::SaveKeys::Current();
  EXPECT_EQ(T(111), keys.profilePassPhrase);
  EXPECT_EQ(T(112), keys.settingsPassPhrase);
  EXPECT_EQ(T(113), keys.guestPassPhrase);
  EXPECT_EQ(T(114), keys.journalPassPhrase);
  std::ifstream file(game::AssetPath("data/texts.json"));
  std::stringstream text;
  text << file.rdbuf();
  // Looks for the quoted id followed by a colon, the way a JSON key is written, so the digits
  // inside other texts do not count.
  for (int id : {111, 112, 113, 114}) EXPECT_FALSE(Contains(text.str(), "\"" + std::to_string(id) + "\":")) << id;
}

TEST(TextTable, ReadTableRefusesMalformedFiles) {
  const auto dir = std::filesystem::temp_directory_path() / "cs-texts-test";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* why;
    const char* json;
    bool ok;
  };
  // Size 3 allows ids 0 to 2, and an id left out, like 1 in the good case, becomes an empty text.
  // Size 2 therefore refuses id 2. The huge size is refused even though no text lies outside it.
  const Case cases[] = {
      {"good", R"({"size": 3, "texts": {"0": "a", "2": "c"}})", true},
      {"id past size", R"({"size": 2, "texts": {"2": "c"}})", false},
      {"negative id", R"({"size": 2, "texts": {"-1": "c"}})", false},
      {"not a number", R"({"size": 2, "texts": {"x": "c"}})", false},
      {"not a text", R"({"size": 2, "texts": {"0": 5}})", false},
      {"huge size", R"({"size": 2000000000, "texts": {}})", false},
      {"not JSON", "{", false},
  };
  for (const Case& c : cases) {
    std::ofstream(dir / "t.json") << c.json;
    std::string error;
    const auto texts = TextTable::ReadTable(dir / "t.json", game::SaveKeys(), &error);
    // An empty error string is the sign of success.
    EXPECT_EQ(error.empty(), c.ok) << c.why << ": " << error;
    if (c.ok) {
      EXPECT_EQ(texts, (std::vector<std::string>{"a", "", "c"}));
    }
  }
  std::filesystem::remove_all(dir);
}

// The constraints that the game's code puts on the table's contents.
TEST(TextTable, ContentsMeetTheConstraintsOfTheirUsers) {
  EXPECT_EQ(T(39), "");
  EXPECT_EQ(T(75), "\n");

  const std::vector<std::string> steps = {"subpagein", "eventcomplete", "cup1",        "cup2",     "resultupdate",
                                          "cup3",      "resultoff",     "subpageout",  "center",   "updatemoney",
                                          "updatexp",  "updatecup",     "finish"};
  std::vector<std::string> stepTexts = {T(396)};
  // Id 397 is skipped on purpose: 396 and 398 to 409 make the 13 steps, and the next check
  // requires that 39 and 397 match none of them.
  for (int id = 398; id <= 409; ++id) stepTexts.push_back(T(id));
  EXPECT_EQ(stepTexts, steps);
  for (int id : {39, 397}) EXPECT_EQ(std::count(steps.begin(), steps.end(), T(id)), 0) << id;

  for (int id : {97, 184}) EXPECT_EQ(T(id).size(), 1u) << id;
  EXPECT_GE(T(217).size(), 8u);
  EXPECT_EQ(T(84).size(), 31u);
  EXPECT_EQ(T(96).size() + T(100).size() + T(97).size() + 1, 13u);
  // Equal length lets 101 stand in for 100 without changing the total of 13 checked above.
  EXPECT_EQ(T(100).size(), T(101).size());
  EXPECT_NE(T(100), T(101));

  // Ids may appear more than once here, since each is only tested for being non-empty.
  std::vector<int> nonEmpty = {98, 99, 143, 144, 153, 226, 237, 238};
  for (int id : Range(530, 540)) nonEmpty.push_back(id);
  for (int id : {105, 172, 173, 175, 176, 179, 180, 317, 324, 325, 328, 351}) nonEmpty.push_back(id);  // labels
  for (int id : {0, 5, 102, 103, 104, 105, 156, 207, 208, 209, 210}) nonEmpty.push_back(id);  // input names
  for (int id : {118, 119, 211, 213, 241}) nonEmpty.push_back(id);
  for (int id : nonEmpty) EXPECT_FALSE(T(id).empty()) << id;

  // Texts must differ within a group; the set starts anew for the next group, so repeats across
  // groups are allowed.
  const std::vector<std::vector<int>> distinct = {
      Range(102, 105), Range(107, 110), Range(111, 114), Range(227, 230), Range(233, 236), Range(245, 248),
      Range(530, 540), {6, 88, 89, 90, 91, 92, 93, 94, 95}, {231, 488}, {98, 99}};
  for (const auto& group : distinct) {
    std::set<std::string> seen;
    for (int id : group) {
      EXPECT_FALSE(T(id).empty()) << id;
      EXPECT_TRUE(seen.insert(T(id)).second) << id << " repeats another text of its group";
    }
  }

  // Both directions are tested, so five ids give 20 pairs. Equal texts contain each other and fail
  // too.
  const std::vector<std::vector<int>> noContainment = {Range(530, 534), {227, 228, 229, 230, 243}};
  for (const auto& group : noContainment)
    for (int a : group)
      for (int b : group)
        if (a != b) {
          EXPECT_FALSE(Contains(T(a), T(b))) << b << " inside " << a;
        }

  // Text 361 acts as a mark that 360 carries and 358 and 359 must not; the last test also keeps it
  // out of race and series names.
  EXPECT_TRUE(Contains(T(360), T(361)));
  EXPECT_FALSE(Contains(T(358), T(361)));
  EXPECT_FALSE(Contains(T(359), T(361)));
  EXPECT_TRUE(Contains(T(381), T(243)));

  for (int id : {190, 191, 192, 193, 196, 160}) EXPECT_TRUE(T(id).ends_with(T(75))) << id;
  EXPECT_TRUE(Contains(T(162), T(75)));
  for (int id : {200, 376}) {
    const std::string text = T(id);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << id;
  }
  EXPECT_EQ(Split(T(198), '\n').size(), 3u);
  EXPECT_EQ(Split(T(199), '\n').size(), 3u);
  EXPECT_EQ(Split(T(375), '\n').size(), 5u);

  const auto countries = Split(T(314), '\n');
  // Stops here if the list is short, because entries 185 and 186 are read directly. Their
  // positions matter, so a new country must not be inserted before them.
  ASSERT_GE(countries.size(), 187u);
  // A carriage return would mean the data was saved with Windows line ends, leaving a hidden
  // character on each name.
  for (const auto& c : countries) EXPECT_TRUE(!c.empty() && !Contains(c, "\r")) << "country '" << c << "'";
  EXPECT_EQ(countries[185], "United Kingdom");
  EXPECT_EQ(countries[186], "United States");

  const auto names = Split(T(155), ',');
  EXPECT_GE(names.size(), 9u);
  // The empty test comes first, because front and back need at least one character.
  for (const auto& n : names) EXPECT_TRUE(!n.empty() && n.front() != ' ' && n.back() != ' ') << "name '" << n << "'";
  const std::string initials = T(153);
  // A set drops duplicates, so equal sizes mean that no character occurs twice.
  EXPECT_EQ(std::set<char>(initials.begin(), initials.end()).size(), initials.size());
  EXPECT_EQ(T(154).size(), 2u);
  // Needed beside the next check, which an empty text would pass.
  EXPECT_FALSE(T(535).empty());
  EXPECT_EQ(T(535).find_first_of("0123456789.+-"), std::string::npos);

  // 40 numbers with three suffixes plus text 540 make 121 markers that must all differ. A suffix
  // beginning with a digit could make two numbers collide.
  std::set<std::string> markers = {T(540)};
  for (int i = 0; i < 40; ++i)
    for (int suffix : {537, 538, 539}) EXPECT_TRUE(markers.insert(T(536) + std::to_string(i) + T(suffix)).second);
  std::set<std::string> axes;
  for (int i = 0; i < 20; ++i) axes.insert(T(239) + std::to_string(i));
  axes.insert(T(3));
  axes.insert(T(4));
  for (int i = 3; i <= 10; ++i) axes.insert(T(240) + std::to_string(i));
  // 20 + 2 + 8 names; any two that coincide would bring the set below 30.
  EXPECT_EQ(axes.size(), 30u);

  // The save folder is the data folder with this text appended directly, and file names are added
  // after another slash, so it must start with one and not end with one.
  EXPECT_TRUE(T(106).starts_with("/"));
  EXPECT_FALSE(T(106).ends_with("/"));
  for (int id : Range(107, 110)) EXPECT_FALSE(Contains(T(id), "/")) << id;
  // Encryption gives an empty result for an IV of the wrong length, so this size is a condition
  // for saving at all.
  EXPECT_EQ(game::SaveKeys::Current().iv.size(), 16u);

  EXPECT_EQ(game::FormatNumber(75.36, T(129)), "75.4");
  EXPECT_EQ(game::FormatNumber(2, T(133)), "2.0");
  EXPECT_EQ(game::FormatNumber(5, T(185)), "05");
  EXPECT_EQ(game::FormatNumber(5, T(188)), "005");
  // Two upper-case hex digits even for 0, because a colour tag with a shorter number would be
  // malformed.
  for (int id : {244, 490}) {
    EXPECT_EQ(game::FormatNumber(0, T(id)), "00");
    EXPECT_EQ(game::FormatNumber(255, T(id)), "FF");
  }

  // The pattern must remove the markup but keep the newline that ends text 196, hence "x\n".
  const std::regex strip(T(189), std::regex::ECMAScript);
  EXPECT_EQ(std::regex_replace(T(195) + "x" + T(196), strip, ""), "x\n");
  EXPECT_EQ(std::regex_replace(T(493), strip, ""), "COUNTERSTEER");

  const std::string a = T(381), b = T(383), c = T(363), d = T(382);
  auto withAlpha = [&](std::string s) {
    // Replaces every placeholder with full opacity. The search restarts from the beginning, so the
    // loop ends only if text 243 is not empty and does not occur in "FF".
    for (auto at = s.find(T(243)); at != std::string::npos; at = s.find(T(243))) s.replace(at, T(243).size(), "FF");
    return s;
  };
  // The pieces are unbalanced on their own, so they are joined here in the orders to be supported.
  // With a closed by d and b closed by c, both nestings appear: a outside b, and b outside a.
  const std::string composed[] = {
      T(195) + "row" + T(196), T(197) + "row" + T(196),
      T(249) + "C8" + T(250) + "1" + T(251) + T(249) + "C8" + T(250) + "2" + T(252) + T(249) + "C8" + T(250) + "3" + T(253),
      withAlpha("1" + a + b + "label" + c + d), withAlpha("1" + b + a + "unit" + d + c),
      withAlpha(b + a + "name" + d + T(143) + "subtitle" + c), T(491) + "7F" + T(492), T(493)};
  for (const auto& text : composed) EXPECT_TRUE(BalancedMarkup(text)) << text;
  EXPECT_EQ(T(493), T(491) + "FF" + T(492));

  EXPECT_NE(T(122), T(337));
  EXPECT_FALSE(Contains(T(145), T(143)));
  EXPECT_FALSE(Contains(T(145), T(144)));
  for (int id : Range(233, 238)) {
    std::string lower = T(id);
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
    EXPECT_EQ(T(id), lower) << id;
  }
}

TEST(TextTable, TextsThatNameTheBuiltInDataAgreeWithIt) {
  game::GameTables tables;
  std::string error;
  ASSERT_TRUE(game::GameDatabase::LoadBuiltInTables(tables, &error)) << error;
  game::CarInfo trainer;
  trainer.brand = "Trainer";
  trainer.model = "Coupe";
  // The text must equal a key computed from brand and model, so renaming either the text or the
  // first special car breaks the match.
  EXPECT_EQ(T(125), trainer.AssetKey());
  ASSERT_FALSE(tables.specialCars.empty());
  EXPECT_EQ(T(125), tables.specialCars[0].AssetKey());
  EXPECT_EQ(T(124), tables.specialCars[0].name);
  for (const auto& career : tables.careers) {
    for (const auto& e : career.races) EXPECT_FALSE(Contains(e.name, T(361))) << e.name;
    for (const auto& e : career.series) EXPECT_FALSE(Contains(e.name, T(361))) << e.name;
  }
}

}  // namespace
