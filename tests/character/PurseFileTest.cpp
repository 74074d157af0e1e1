// The purse in the character file: kept after the last row, absent from old
// files, refused when damaged.
#include "CharacterFixture.h"

#include <memory>

namespace {

class PurseFile : public CharacterTest {
public:
  void SetUp() override {
    CharacterTest::SetUp();
    campaigns = std::make_unique<TempFolder>();
    const std::string home = *campaigns / "home.tw3";
    ASSERT_TRUE(World().SaveToFile(home));
    World().FileName = home;
    hero.CampaignsFolder = loaded.CampaignsFolder = campaigns->Path.string();
    hero.CampaignFile = "home.tw3";
  }

  // The marker string and the four coins, as the block is written.
  static std::string Block(std::int32_t pp, std::int32_t gp, std::int32_t sp, std::int32_t cp) {
    TDNDStream s;
    s.WriteString("TamsholtPursev1.00");
    for (std::int32_t coin : {pp, gp, sp, cp}) s.WriteInteger(coin);
    return s.Data();
  }

  std::unique_ptr<TempFolder> campaigns;
  TCharacter loaded;
};

}  // namespace

TEST_F(PurseFile, CoinsSurviveSaveAndLoad) {
  BuildRichCharacter();
  hero.Money.Platinum = 3;
  hero.Money.Gold = 17;
  hero.Money.Silver = 4;
  hero.Money.Copper = 9;
  const std::string path = *campaigns / "ilse.tc3";
  ASSERT_TRUE(hero.SaveToFile(path));
  const std::string bytes = hero.SaveToBytes();
  // The block follows the last row unchanged.
  ASSERT_GT(bytes.size(), Block(3, 17, 4, 9).size());
  EXPECT_EQ(bytes.substr(bytes.size() - Block(3, 17, 4, 9).size()), Block(3, 17, 4, 9));

  ASSERT_TRUE(loaded.LoadFromFile(path)) << (ui.messages.empty() ? "" : ui.messages.back());
  EXPECT_EQ(loaded.Money.Platinum, 3);
  EXPECT_EQ(loaded.Money.Gold, 17);
  EXPECT_EQ(loaded.Money.Silver, 4);
  EXPECT_EQ(loaded.Money.Copper, 9);
  EXPECT_EQ(loaded.SaveToBytes(), bytes);
}

TEST_F(PurseFile, AnOldFileOpensWithAnEmptyPurse) {
  BuildRichCharacter();
  // An empty purse writes no block: the file is the old layout itself.
  const std::string old = hero.SaveToBytes();
  hero.Money.Gold = 5;
  EXPECT_EQ(hero.SaveToBytes(), old + Block(0, 5, 0, 0));

  loaded.Money.Gold = 99;  // whatever the character held before is not kept
  ASSERT_TRUE(loaded.LoadFromBytes(old, "old.tc3"));
  EXPECT_EQ(loaded.Money.TotalCopper(), 0);
  EXPECT_EQ(loaded.Inventory.Count(), hero.Inventory.Count());
  EXPECT_EQ(loaded.TwoHandedWield, 1);
}

TEST_F(PurseFile, ADamagedBlockIsRefused) {
  BuildRichCharacter();
  const std::string old = hero.SaveToBytes();
  const std::string good = Block(1, 2, 3, 4);

  loaded.Reset();
  loaded.Money.Gold = 42;
  const std::string untouched = loaded.SaveToBytes();
  std::string wrongMarker = good;
  wrongMarker[6] = 'X';
  struct Case {
    const char* what;
    std::string tail;
  };
  std::vector<Case> cases = {
      {"wrong marker", wrongMarker},
      {"negative coins", Block(0, -1, 0, 0)},
      {"data after the block", good + "x"},
      {"a second block", good + good},
  };
  // Every cut inside the block.
  for (std::size_t size = 1; size < good.size(); ++size)
    cases.push_back({"cut", good.substr(0, size)});
  for (const Case& c : cases) {
    ui.messages.clear();
    EXPECT_FALSE(loaded.LoadFromBytes(old + c.tail, "purse.tc3")) << c.what << " " << c.tail.size();
    ASSERT_EQ(ui.messages.size(), 1u) << c.what;
    EXPECT_EQ(ui.messages[0].rfind("The character file purse.tc3 is damaged or truncated (", 0), 0u)
        << ui.messages[0];
    EXPECT_EQ(loaded.SaveToBytes(), untouched) << c.what;
  }
  ASSERT_TRUE(loaded.LoadFromBytes(old + good, "purse.tc3"));
  EXPECT_EQ(loaded.Money.Copper, 4);
}
