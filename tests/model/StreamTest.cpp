// Stream encoding: primitives, the three list shapes, and damaged input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <unistd.h>

#include "ModelFixtures.h"
#include "model/DNDClasses.h"
#include "model/DNDItems.h"
#include "model/DNDSpells.h"
#include "model/DNDStream.h"
#include "model/DNDWeapons.h"
#include "world/DNDWorld.h"

namespace {

// A lookup that is no world: it keeps what it is asked for, so that a test
// sees the model reading only through the lookup it was handed.
class TRecordingLookup : public TNameLookup {
public:
  // Each request is noted in Asked before the search, so a repeated name shows up there twice
  // while Made gains one object for it. Made owns the objects, so the pointers returned are good
  // only as long as this lookup lives.
  TPrimalDNDObject* FindOrCreate(TCatalogueKind kind, const std::string& name) override {
    Asked.emplace_back(kind, name);
    // Kind and name must both match, so a feat and a skill of the same name stay two separate
    // objects.
    for (auto& [k, object] : Made)
      if (k == kind && object->GetName() == name) return object.get();
    std::unique_ptr<TPrimalDNDObject> object;
    if (kind == TCatalogueKind::Feat) object = std::make_unique<TBaseFeat>();
    else if (kind == TCatalogueKind::Skill) object = std::make_unique<TBaseSkill>();
    else if (kind == TCatalogueKind::Race) object = std::make_unique<TBaseRace>();
    else ADD_FAILURE() << "unexpected kind " << static_cast<int>(kind);
    object->SetName(name);
    // The vector holds owning pointers, so when it grows it moves the pointers and not the
    // objects; addresses already handed out stay valid.
    Made.emplace_back(kind, std::move(object));
    return Made.back().second.get();
  }
  // The comparison is by address. While Master is null no list matches, and so every list counts
  // as an ordinary one.
  bool IsMasterList(const TPrimalDNDList& list) const override { return &list == Master; }
  // A nominal 100 bytes for each object made: enough for a figure that grows with Made, but no
  // measurement.
  std::size_t MadeBytes() const override { return 100 * Made.size(); }

  std::vector<std::pair<TCatalogueKind, std::string>> Asked;
  std::vector<std::pair<TCatalogueKind, std::unique_ptr<TPrimalDNDObject>>> Made;
  const TPrimalDNDList* Master = nullptr;
};

TEST(Stream, ReadsResolveThroughTheLookupItIsHanded) {
  TDNDStream out;
  out.WriteString("Elf");
  out.WriteString("Hide");
  TBaseFeatList feats;
  TBaseFeat dodge, mobility;
  dodge.SetName("Dodge");
  mobility.SetName("Mobility");
  feats.Add(&dodge);
  feats.Add(&mobility);
  // Dodge goes in twice on purpose: the list keeps duplicates, so three names are written and
  // three lookups are expected on reading.
  feats.Add(&dodge);
  feats.SaveToStream(out);

  TRecordingLookup lookup;
  // Taken before any reading, so that the check further down can tell whether a name leaked into
  // the global world.
  const std::size_t worldFeats = static_cast<std::size_t>(World().Feats.Count());
  TDNDStream in(out.Data());
  // The lookup has to be set before the first reference or list is read, since that is when names
  // are turned into objects.
  in.SetLookup(lookup);
  EXPECT_EQ(&in.Lookup(), &lookup);
  TBaseRace* elf = in.ReadRaceReference();
  TBaseSkill* hide = in.ReadSkillReference();
  TBaseFeatList read;
  read.LoadFromStream(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(elf->GetName(), "Elf");
  EXPECT_EQ(hide->GetName(), "Hide");
  ASSERT_EQ(read.Count(), 3);
  // Both Dodge entries are the same pointer: the second request finds the object that the first
  // one made.
  EXPECT_EQ(read.Items(0), read.Items(2));
  EXPECT_EQ(read.Items(1)->GetName(), "Mobility");
  using K = TCatalogueKind;
  // The requests come in stream order, with Dodge asked for again at its second place, so the
  // reader does not remember names by itself.
  const std::vector<std::pair<K, std::string>> asked = {
      {K::Race, "Elf"}, {K::Skill, "Hide"}, {K::Feat, "Dodge"}, {K::Feat, "Mobility"}, {K::Feat, "Dodge"}};
  EXPECT_EQ(lookup.Asked, asked);
  EXPECT_EQ(static_cast<std::size_t>(World().Feats.Count()), worldFeats);  // the program's world untouched

  // A list the lookup calls its master list takes no references: its
  // members are the looked-up entries themselves, not added again.
  TBaseFeatList master;
  lookup.Master = &master;
  TDNDStream again(out.Data());
  again.SetLookup(lookup);
  // A reference is stored as a plain string, so two ReadString calls step over "Elf" and "Hide"
  // and leave the stream at the start of the list.
  again.ReadString();
  again.ReadString();
  master.LoadFromStream(again);
  EXPECT_EQ(master.Count(), 0);
  // Drops the entries while the lookup that owns the feats is still alive.
  read.Clear();
}

TEST(Stream, IntegerIsFourBytesLittleEndian) {
  TDNDStream out;
  out.WriteInteger(0x01020304);
  out.WriteInteger(-2);
  // In 0x01020304 the lowest byte, 4, comes first. -2 is 0xFFFFFFFE in two's complement, hence FE
  // followed by three FF.
  EXPECT_EQ(out.Data(), Bytes({4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
  TDNDStream in(out.Data());
  EXPECT_EQ(in.ReadInteger(), 0x01020304);
  EXPECT_EQ(in.ReadInteger(), -2);
  EXPECT_TRUE(in.AtEnd());
}

TEST(Stream, StringsKeepEveryByte) {
  TDNDStream out;
  out.WriteString("");
  // An empty string is just its four-byte length of zero, with no terminator after it.
  EXPECT_EQ(out.Data(), Bytes({0, 0, 0, 0}));
  // The explicit length of 4 is needed: built from the literal alone, the string would stop at the
  // zero byte and hold just "a".
  const std::string withZero("a\0b\xE9", 4);
  out.WriteString(withZero);
  // Four bytes are the empty string's length, four the second length and four its content, 12 in
  // all.
  EXPECT_EQ(out.Data().size(), 4u + 4u + 4u);
  TDNDStream in(out.Data());
  EXPECT_EQ(in.ReadString(), "");
  EXPECT_EQ(in.ReadString(), withZero);
  EXPECT_TRUE(in.AtEnd());
}

TEST(Stream, DoublesAreBitIdentical) {
  // These are the values that a detour through text or arithmetic could change: the sign of zero,
  // a subnormal (1e-310), the largest finite number, infinity and NaN.
  const double values[] = {0.0, -0.0, 1.5, -2.25, 1e-310, std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()};
  TDNDStream out;
  for (double v : values) out.WriteDouble(v);
  EXPECT_EQ(out.Data().size(), 8u * std::size(values));
  // -0.0 is the second value and so fills bytes 8 to 15. Its sign bit is the top bit of the last
  // byte, which shows that doubles are little-endian too.
  EXPECT_EQ(out.Data().substr(8, 8), Bytes({0, 0, 0, 0, 0, 0, 0, 0x80}));  // -0.0
  TDNDStream in(out.Data());
  for (double v : values) {
    double r = in.ReadDouble();
    // The bytes are compared because == would take -0.0 for 0.0 and would reject a NaN that came
    // back intact.
    EXPECT_EQ(std::memcmp(&r, &v, 8), 0) << v;
  }
}

TEST(Stream, BytesStringListsAndVersion) {
  TDNDStream out;
  out.WriteByte(7);
  out.WriteBool(true);
  out.WriteStringList({"one", "", "three"});
  out.WriteVersion(1);
  TDNDStream in(out.Data());
  EXPECT_EQ(in.ReadByte(), 7);
  EXPECT_TRUE(in.ReadBool());
  // The old entry must be gone afterwards: reading a string list replaces the contents and does
  // not append.
  std::vector<std::string> strings = {"old"};
  in.ReadStringList(strings);
  EXPECT_EQ(strings, (std::vector<std::string>{"one", "", "three"}));
  // WriteVersion put the number in the data, but the reading stream's Version stays 0 until
  // ReadVersion takes it from there.
  EXPECT_EQ(in.Version, 0);
  in.ReadVersion();
  EXPECT_EQ(in.Version, 1);
}

// Writes of many megabytes, small and large, past every step in which the
// buffer grows and opens its room; with a reservation, and after Data()
// was handed out.
TEST(Stream, LongWritesKeepEveryByteInOrder) {
  // The integers take 2,400,000 bytes and the three blocks 3,145,743, together 5,545,743. That is
  // more than the 3 MiB reserved (3,145,728), so the buffer has to grow in both passes.
  for (const std::size_t reserved : {std::size_t{0}, std::size_t{3} << 20}) {
    TDNDStream out;
    out.Reserve(reserved);
    const std::string block((1 << 20) + 5, 'b');
    std::string expected;
    for (int i = 0; i < 600000; ++i) {
      out.WriteInteger(i);
      // Copies the integer as it lies in memory, which equals the stream's layout only on a
      // little-endian machine.
      expected.append(reinterpret_cast<const char*>(&i), 4);
      // True for i = 7, 200007 and 400007, so a large block lands between small writes three
      // times, at different fill levels of the buffer.
      if (i % 200000 == 7) {
        out.WriteBytes(block.data(), block.size());
        expected += block;
      }
    }
    EXPECT_EQ(out.Size(), expected.size());
    // Compared inside EXPECT_TRUE so that a mismatch reports the reservation and does not print
    // megabytes of data.
    EXPECT_TRUE(out.Data() == expected) << reserved;
    // Data() has been handed out by now; a further write must still append after the existing
    // bytes.
    out.WriteByte(9);
    EXPECT_EQ(out.Data().size(), expected.size() + 1);
    EXPECT_EQ(out.Data().back(), 9);
  }
}

TEST(Stream, ReferencesResolveInTheStreamsWorld) {
  TWorld w;
  TBaseSkill* climb = w.FindOrCreateSkill("Climb");
  TDNDStream out;
  out.WriteReference(climb);
  // A null reference is written as an empty name. Two are written because they are read back
  // differently, first as a class and then as a skill.
  out.WriteReference(nullptr);
  out.WriteReference(nullptr);
  // A plain string serves as a reference here, since the two have the same form in the stream.
  out.WriteString("Swim");
  TDNDStream in(out.Data());
  in.SetLookup(w);
  EXPECT_EQ(in.ReadSkillReference(), climb);
  EXPECT_EQ(in.ReadClassReference(), nullptr);  // empty class name: none, nothing created
  EXPECT_EQ(w.Classes.Count(), 0);
  TBaseSkill* unnamed = in.ReadSkillReference();  // empty skill name: looked up like any
  EXPECT_EQ(unnamed->GetName(), "");
  TBaseSkill* swim = in.ReadSkillReference();
  EXPECT_EQ(swim->GetName(), "Swim");
  // Climb, the skill with the empty name, and Swim.
  EXPECT_EQ(w.Skills.Count(), 3);
}

// ---- list shapes ---------------------------------------------------------------------

TEST(NameList, KnownNamesAreFoundUnknownCreated) {
  TWorld w;
  TBaseFeat* dodge = w.FindOrCreateFeat("Dodge");
  TBaseFeatList source;
  source.Add(dodge);
  // This feat is a local object that the world has never seen. Its name is all that reaches the
  // stream, so the read has to create a new Mobility in w.
  TBaseFeat mobility;
  mobility.SetName("Mobility");
  source.Add(&mobility);
  TDNDStream out;
  source.SaveToStream(out);

  TBaseFeatList target;
  TDNDStream in(out.Data());
  in.SetLookup(w);
  target.LoadFromStream(in);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Items(0), dodge);
  EXPECT_EQ(target.Items(1)->GetName(), "Mobility");
  EXPECT_EQ(w.Feats.Count(), 2);
  // The created feat was entered in the world's own list, and target points to that same object
  // and not to a copy.
  EXPECT_EQ(w.Feats.Items(1), target.Items(1));

  // Read again: same objects, nothing more created.
  TDNDStream again(out.Data());
  again.SetLookup(w);
  // target still holds two entries here. Ending with two and not four shows that a load first
  // drops what the list held.
  target.LoadFromStream(again);
  EXPECT_EQ(target.Count(), 2);
  EXPECT_EQ(w.Feats.Count(), 2);
}

TEST(NameList, MasterListIsRebuiltByTheLookupsWithRecords) {
  TWorld source;
  TWeapon* club = source.FindOrCreateWeapon("Club");
  TWeapon* bow = source.FindOrCreateWeapon("Longbow");
  club->Category = wcSimple;
  bow->Category = wcMartial;
  bow->Kind = wkRanged;
  bow->SetDescription("long");
  TDNDStream out;
  // With true the weapons' fields go into the stream along with their names, which is how
  // Category, Kind and the description can reach a world that knows neither weapon.
  source.Weapons.SaveToStream(out, true);

  TWorld target;
  // Present before the read and missing from the data: it must leave the list, yet the object has
  // to stay alive, because its name is read through the old pointer at the end.
  TWeapon* old = target.FindOrCreateWeapon("Old");
  TDNDStream in(out.Data());
  in.SetLookup(target);
  target.Weapons.LoadFromStream(in, true);
  ASSERT_EQ(target.Weapons.Count(), 2);  // no double entries from appending
  EXPECT_EQ(target.Weapons.Items(0)->GetName(), "Club");
  EXPECT_EQ(target.Weapons.Items(1)->Category, wcMartial);
  EXPECT_EQ(target.Weapons.Items(1)->Kind, wkRanged);
  EXPECT_EQ(target.Weapons.Items(1)->GetDescription(), "long");
  EXPECT_FALSE(target.Weapons.Contains(old));
  EXPECT_EQ(old->GetName(), "Old");
}

TEST(RecordList, TrainedEntriesComeBackWithTheirOwner) {
  TWorld w;
  TBaseSkill* climb = w.FindOrCreateSkill("Climb");
  TSkillList source;
  // The constructor enters the new object in the list passed to it, so no Add call follows; adding
  // it again would list it twice.
  auto* a = new TTrainedSkill(climb, &source);
  a->Ranks = 4;
  a->CrossClass = true;
  a->Parameter = "walls";
  // A second entry for the same skill is kept apart from the first. Its fields stay at their
  // defaults, and the Ranks of 1 is checked after the round trip.
  new TTrainedSkill(climb, &source);

  TSkillList target;
  new TTrainedSkill(climb, &target);  // replaced by the read
  RoundTrip(source, target, w);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_EQ(target.Items(0)->Skill, climb);
  EXPECT_EQ(target.Items(0)->Ranks, 4);
  EXPECT_TRUE(target.Items(0)->CrossClass);
  EXPECT_EQ(target.Items(0)->Parameter, "walls");
  // The owner must be the list that was read into; a pointer back to source would dangle once
  // source is gone.
  EXPECT_EQ(target.Items(0)->Owner, &target);
  EXPECT_EQ(target.Items(1)->Ranks, 1);
  // The entries were made with new and the test deletes none itself, so it relies on FreeAll of
  // both lists.
  source.FreeAll();
  target.FreeAll();
}

TEST(ItemList, ItemsAreStoredByValue) {
  TWorld w;
  TItemList source;
  auto* rope = new TDNDItem;
  rope->SetName("Rope");
  rope->Weight = 10;
  rope->Cost.Silver = 1;
  source.Add(rope);
  TItemList copy;
  RoundTrip(source, copy, w);
  ASSERT_EQ(copy.Count(), 1);
  // The copy is a separate object, so each list frees its own items.
  EXPECT_NE(copy.Items(0), rope);
  EXPECT_EQ(copy.Items(0)->GetName(), "Rope");
  EXPECT_EQ(copy.Items(0)->Weight, 10);
  EXPECT_EQ(copy.Items(0)->Cost.Silver, 1);
  EXPECT_EQ(w.Items.Count(), 0);  // never looked up
  source.FreeAll();
  copy.FreeAll();
}

// ---- damaged input ---------------------------------------------------------------------

// A small record with every kind of primitive and list in it.
std::string SampleClassRecord(TWorld& w) {
  TBaseClass cls;
  cls.SetName("Bard");
  cls.SetDescription("sings");
  // Names are entered in w while the sample is built. A later read of the whole record finds them
  // all, so a growing catalogue would point to a damaged name having been looked up.
  cls.MainSkills.Add(w.FindOrCreateSkill("Perform"));
  cls.FreeFeats.Add(w.FindOrCreateFeat("Dodge"));
  // Set on level 2 alone, with a value that the test checks after reading the whole record, so a
  // shift in the level table would show.
  cls.LevelAt(2).Points.SetArcane(1, 2);
  auto* song = new TClassAbility;
  song->SetName("Song");
  song->AbilityGroup = 3;
  cls.LevelAt(1).ClassAbilities.Add(song);
  new TTrainedSkill(w.FindOrCreateSkill("Perform"), &cls.LevelAt(1).Skills);
  cls.PrestigeScript = {"line"};
  cls.HitDie = 6;
  TDNDStream out;
  cls.SaveToStream(out);
  return out.Data();
}

// A feat record: effect set, prerequisites, every list kind and primitive.
std::string SampleFeatRecord(TWorld& w) {
  TBaseFeat feat;
  feat.SetName("Cleave");
  feat.SetDescription("again");
  feat.FreeLanguages.Add(w.FindOrCreateLanguage("Orc"));
  feat.Prerequisites->FreeFeats.Add(w.FindOrCreateFeat("Power Attack"));
  auto* skill = new TTrainedSkill(w.FindOrCreateSkill("Jump"), &feat.Prerequisites->Skills);
  skill->Parameter = "far";
  // The empty second string checks that a list entry without content still takes its place.
  feat.Parameters = {"a", ""};
  feat.DrawFromFeat = "x";
  TDNDStream out;
  feat.SaveToStream(out);
  return out.Data();
}

// Reads every tested prefix of the record into a fresh object and expects the model's read error
// each time, carrying the file name and a plausible offset. The full length is left out, since the
// whole record is valid.
template <class T>
void ExpectEveryTruncationFails(TWorld& w, const std::string& record, std::size_t stride) {
  // Far from the end the cut moves by stride, within the last 64 bytes by one. With 200 bytes and
  // a stride of 7 the cuts are 0, 7 and so on to 140, then 141, 142 up to 199.
  for (std::size_t cut = 0; cut < record.size();
       cut += (cut + 64 < record.size() ? stride : 1)) {
    T object;
    TDNDStream in(record.substr(0, cut), "cut.tw3");
    in.SetLookup(w);
    try {
      object.LoadFromStream(in);
      ADD_FAILURE() << "no error for a record cut at " << cut;
    } catch (const EDNDReadError& e) {
      EXPECT_EQ(e.FileName, "cut.tw3");
      // The error may point to the start of the value that did not fit, so the offset can lie
      // before the cut but not behind it.
      EXPECT_LE(e.Offset, cut);
      // rfind with position 0 tests for a prefix: it can match at the very start or not at all.
      EXPECT_EQ(std::string(e.what()).rfind("cut.tw3: ", 0), 0u);
    }
  }
}

TEST(DamagedInput, EveryTruncationIsAReadError) {
  TWorld w;
  const std::string feat = SampleFeatRecord(w);
  const std::string cls = SampleClassRecord(w);
  {
    // The uncut record has to read to its end first; otherwise the failures below could come from
    // the sample and not from the cutting.
    TBaseClass whole;
    TDNDStream in(cls, "bard.tw3");
    in.SetLookup(w);
    whole.LoadFromStream(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(whole.HitDie, 6);
    EXPECT_EQ(whole.LevelAt(2).Points.GetArcane(1), 2);
  }
  // Counted after both samples were built and one was read whole, so any later growth comes from
  // the cut records.
  const int feats = w.Feats.Count();
  ExpectEveryTruncationFails<TBaseFeat>(w, feat, 1);
  // The class record is long: every 7th cut, then every cut of its tail.
  ExpectEveryTruncationFails<TBaseClass>(w, cls, 7);
  EXPECT_EQ(w.Feats.Count(), feats);  // cut names were never looked up
}

// Overwriting any four bytes of a valid record with extreme numbers either
// still reads or stops with the model's error; nothing else escapes.
TEST(DamagedInput, ExtremeNumbersAnywhereInARecord) {
  TWorld w;
  const std::string feat = SampleFeatRecord(w);
  // As little-endian integers these are 2147483647, -2147483648, -1 and 1000000: both extremes,
  // the smallest step below zero, and a count that is large but not absurd.
  const std::string patches[] = {Bytes({0xFF, 0xFF, 0xFF, 0x7F}), Bytes({0, 0, 0, 0x80}),
                                 Bytes({0xFF, 0xFF, 0xFF, 0xFF}), Bytes({0x40, 0x42, 0x0F, 0})};
  int errors = 0;
  // The position moves by single bytes, so a patch also straddles neighbouring fields and corrupts
  // parts of two values at once.
  for (std::size_t at = 0; at + 4 <= feat.size(); ++at) {
    for (const std::string& patch : patches) {
      std::string bytes = feat;
      bytes.replace(at, 4, patch);
      TBaseFeat target;
      TDNDStream in(bytes, "patched");
      in.SetLookup(w);
      try {
        target.LoadFromStream(in);
      } catch (const DNDException&) {
        ++errors;
      }
    }
  }
  // Many patches hit text or plain numbers and read without complaint. This makes sure that at
  // least some of them reached a check.
  EXPECT_GT(errors, 0);
}

TEST(DamagedInput, ReadErrorNamesFileAndOffset) {
  // After the integer 1 comes a length of 5 with a single byte behind it. The error gives offset
  // 4, where the length begins, and not 8, where the text would start.
  TDNDStream in(Bytes({1, 0, 0, 0, 5, 0, 0, 0, 'a'}), "w.tw3");
  EXPECT_EQ(in.ReadInteger(), 1);
  try {
    in.ReadString();
    FAIL();
  } catch (const EDNDReadError& e) {
    EXPECT_EQ(e.Offset, 4u);
    EXPECT_EQ(std::string(e.what()), "w.tw3: string length 5 beyond the end of the file at byte 4");
  }
}

struct CorruptCase {
  const char* name;
  std::string bytes;
};

// Hostile counts and lengths: each must stop at once, without allocating
// what the number claims.
TEST(DamagedInput, ImpossibleCountsAndLengths) {
  // 0x3B9ACA00 with its lowest byte first.
  const std::string big = Bytes({0x00, 0xCA, 0x9A, 0x3B});  // 10^9
  const std::string negative = Bytes({0xFF, 0xFF, 0xFF, 0xFF});
  // Puts data behind the number, so the stream does not simply end there and the number itself has
  // to be judged against the bytes left.
  const std::string padding(100, '\0');
  // The calls below pick these entries by index, so their order must match the readers used there.
  const CorruptCase cases[] = {
      {"string of 10^9 bytes", big + padding},
      {"negative string length", negative + padding},
      {"name list of 10^9 names", big + padding},
      {"string list of 10^9", big + padding},
      {"skill list of 10^9", big + padding},
      {"negative skill count", negative + padding},
  };
  TWorld w;
  auto expectError = [](const char* name, auto&& read) {
    try {
      read();
      ADD_FAILURE() << name << ": no error";
    } catch (const EDNDReadError& e) {
      // The bad number is the first thing in each stream, so the error must point to byte 0 and
      // not to some place reached after reading on.
      EXPECT_EQ(e.Offset, 0u) << name;
    }
  };
  expectError(cases[0].name, [&] { TDNDStream in(cases[0].bytes); in.ReadString(); });
  expectError(cases[1].name, [&] { TDNDStream in(cases[1].bytes); in.ReadString(); });
  expectError(cases[2].name, [&] {
    TDNDStream in(cases[2].bytes);
    in.SetLookup(w);
    TBaseFeatList l;
    l.LoadFromStream(in);
  });
  expectError(cases[3].name, [&] {
    TDNDStream in(cases[3].bytes);
    std::vector<std::string> s;
    in.ReadStringList(s);
  });
  // Entries 4 and 5 are the skill list cases, one with a huge count and one with a negative count.
  for (int i : {4, 5})
    expectError(cases[i].name, [&] {
      TDNDStream in(cases[i].bytes);
      in.SetLookup(w);
      TSkillList l;
      l.LoadFromStream(in);
    });
  EXPECT_EQ(w.Feats.Count(), 0);
}

// Counts inside records that the record layout cannot hold.
TEST(DamagedInput, OutOfRangeTableSizes) {
  TWorld w;
  // Builds a points record by hand: ten integers, the attack count, three integers per attack, the
  // highest spell level, then two integers for each level from 0 up to it.
  auto pointsWith = [](int attacks, int highest) {
    TDNDStream out;
    for (int i = 0; i < 10; ++i) out.WriteInteger(0);
    out.WriteInteger(attacks);
    // The written rows are held to 0 to 5 whatever count is claimed: a claim of 6 is followed by
    // 15 integers, a claim of -1 by none.
    for (int i = 0; i < std::max(0, std::min(attacks, 5)) * 3; ++i) out.WriteInteger(0);
    out.WriteInteger(highest);
    // A highest level of -1 writes no pair at all, while 10 is held to the ten pairs for levels 0
    // to 9.
    for (int i = 0; i <= std::min(highest, 9); ++i) out.WriteInteger(0), out.WriteInteger(0);
    return out.Data();
  };
  struct { const char* name; std::string bytes; bool ok; } cases[] = {
      {"attack count 6", pointsWith(6, 9), false},
      {"negative attack count", pointsWith(-1, 9), false},
      {"highest spell level 10", pointsWith(5, 10), false},
      {"highest spell level -1", pointsWith(5, -1), true},
      {"attack count 0", pointsWith(0, 9), true},
  };
  for (auto& c : cases) {
    TOtherPoints p;
    TDNDStream in(c.bytes);
    if (c.ok) {
      EXPECT_NO_THROW(p.LoadFromStream(in)) << c.name;
      // Reaching the end shows that the reader consumed the same layout. With 5 attacks and a
      // highest level of -1 that is 10 + 1 + 15 + 1 integers, or 108 bytes.
      EXPECT_TRUE(in.AtEnd()) << c.name;
    } else {
      EXPECT_THROW(p.LoadFromStream(in), EDNDReadError) << c.name;
    }
  }

  // A class record with 21 levels.
  TBaseClass cls;
  TDNDStream out;
  // The qualified call writes just the base class part, so that the fields after it, including the
  // level count, can be written by hand.
  cls.TAffected::SaveToStream(out);
  out.WriteInteger(0);
  out.WriteInteger(0);
  out.WriteInteger(21);
  // 8400 zero bytes follow the count, so the record does not end right behind it.
  out.WriteString(std::string(21 * 400, '\0'));
  TDNDStream in(out.Data());
  in.SetLookup(w);
  TBaseClass target;
  EXPECT_THROW(target.LoadFromStream(in), EDNDReadError);
}

TEST(Stream, OpenReadReadsTheWholeFileAndNamesItInErrors) {
  // A file that cannot be opened has its own exception type, distinct from the one for bad
  // contents.
  EXPECT_THROW(TDNDStream::OpenRead("/nonexistent/dir/world.tw3"), EDNDFileError);
  const std::string path = ::testing::TempDir() + "stream_open_read.bin";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The length says 3 but two bytes follow, so the read fails and the error can be checked for
    // the path.
    std::fwrite("\x03\0\0\0ab", 1, 6, f);
    std::fclose(f);
  }
  TDNDStream in = TDNDStream::OpenRead(path);
  EXPECT_EQ(in.Data().size(), 6u);
  try {
    in.ReadString();
    FAIL();
  } catch (const EDNDReadError& e) {
    EXPECT_EQ(e.FileName, path);
  }
  std::remove(path.c_str());
}

// A file is read a window at a time; its bytes stay whole (Data() reads it
// all), and a write after the reading has a buffer of its own.
TEST(Stream, AFileReadInPartsKeepsEveryByte) {
  const std::string path = ::testing::TempDir() + "stream_parts.bin";
  std::vector<std::string> texts;
  TDNDStream out;
  for (int i = 0; i < 5000; ++i) {
    // The lengths run from 200 to 296 letters plus the digits of i. That makes over a million
    // bytes, many windows of 64 KB, and the digits make each text unique.
    texts.push_back(std::string(200 + i % 97, static_cast<char>('a' + i % 26)) + std::to_string(i));
    out.WriteString(texts.back());
  }
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(out.Data().data(), 1, out.Data().size(), f);
    std::fclose(f);
  }
  TDNDStream in = TDNDStream::OpenRead(path);
  ASSERT_EQ(in.Size(), out.Data().size());
  for (const std::string& text : texts) {
    ASSERT_EQ(in.ReadString(), text);
    // Gives up bytes already read after every string. The next read has to go on unharmed, and
    // Data() further down must still return the whole file.
    in.ReleaseReadBytes();
  }
  EXPECT_TRUE(in.AtEnd());
  EXPECT_EQ(in.Data(), out.Data());
  in.WriteInteger(7);
  EXPECT_EQ(in.Data().size(), out.Data().size() + 4);
  // The new integer belongs behind the file's contents, which must be unchanged in front of it.
  EXPECT_EQ(in.Data().compare(0, out.Data().size(), out.Data()), 0);

  // An empty file has nothing to map: it reads as empty data.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  TDNDStream empty = TDNDStream::OpenRead(path);
  EXPECT_TRUE(empty.AtEnd());
  EXPECT_TRUE(empty.Data().empty());
  EXPECT_THROW(empty.ReadInteger(), EDNDReadError);
  std::remove(path.c_str());
}

// A file laid out so that values of every kind cross the read window's
// edges (every 64 KB, and one string longer than a window), with the
// reading that goes with it.
struct TPartsFile {
  // In the order written, with the long string last; ReadAll depends on that place to treat it
  // apart from the others.
  std::vector<std::string> Texts;
  // Inside this struct the name hides the Bytes function that the other tests use.
  std::string Bytes;
  TPartsFile() {
    TDNDStream out;
    for (int i = 0; out.Size() < (std::size_t{150} << 10); ++i) {
      // Lengths go 0, 7, 14 up to 294 and start over every 43 texts, so the first text is empty
      // and the values fall at ever-changing distances from an edge.
      Texts.push_back(std::string(static_cast<std::size_t>(i * 7 % 301), static_cast<char>('a' + i % 26)));
      out.WriteString(Texts.back());
      out.WriteByte(static_cast<std::uint8_t>(i));  // moves the next edge by one
      // A quarter is exact in binary, so the reader can compare for equality.
      out.WriteDouble(i + 0.25);
    }
    Texts.push_back(std::string(std::size_t{200} << 10, 'L'));
    // A changed byte every 4093 places breaks up the run of 'L', so that a window's worth of text
    // repeated or misplaced would not pass unnoticed.
    for (std::size_t i = 0; i < Texts.back().size(); i += 4093) Texts.back()[i] = static_cast<char>(i % 251);
    out.WriteString(Texts.back());
    for (int i = 0; out.Size() < (std::size_t{460} << 10); ++i) {
      std::int32_t block[47];
      for (int k = 0; k < 47; ++k) block[k] = i * 100 + k;
      out.WriteIntegers(block, 47);
      out.WriteStringList({"x", std::string(static_cast<std::size_t>(i % 50), 'y')});
    }
    Bytes = out.Data();
  }
  // Reads what the constructor wrote, every other text and, when asked, the
  // long one as a view; ASSERTs every value.
  void ReadAll(TDNDStream& in, bool longAsView = false) const {
    // Stops before the last text, which is the long one and has no byte and double after it. A
    // failed ASSERT leaves this function but not the calling test.
    for (std::size_t i = 0; i + 1 < Texts.size(); ++i) {
      if (i % 2)
        ASSERT_EQ(in.ReadStringView(), Texts[i]) << i;
      else
        ASSERT_EQ(in.ReadString(), Texts[i]) << i;
      ASSERT_EQ(in.ReadByte(), static_cast<std::uint8_t>(i));
      ASSERT_EQ(in.ReadDouble(), static_cast<double>(i) + 0.25);
    }
    if (longAsView)
      ASSERT_EQ(in.ReadStringView(), Texts.back());
    else
      ASSERT_EQ(in.ReadString(), Texts.back());
    // The number of blocks is not stored, so the end of the data ends the loop. A cut exactly
    // between two blocks would therefore read without error.
    for (int i = 0; !in.AtEnd(); ++i) {
      std::int32_t block[47];
      in.ReadIntegers(block, 47);
      for (int k = 0; k < 47; ++k) ASSERT_EQ(block[k], i * 100 + k);
      std::vector<std::string> list;
      in.ReadStringList(list);
      ASSERT_EQ(list.size(), 2u);
      ASSERT_EQ(list[1].size(), static_cast<std::size_t>(i % 50));
    }
  }
  static void Write(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }
};

// What reading `bytes` held in memory ends with: "" when all was read.
template <class Read>
std::string ErrorOf(Read&& read) {
  // Turns a read error into text and position, so that two runs can be compared as strings. Any
  // other exception passes through to the test.
  try {
    read();
  } catch (const EDNDReadError& e) {
    return e.What + " at byte " + std::to_string(e.Offset);
  }
  return "";
}

TEST(Stream, ValuesAcrossTheReadWindowsEdgesReadAsWritten) {
  const TPartsFile parts;
  const std::string path = ::testing::TempDir() + "stream_edges.bin";
  TPartsFile::Write(path, parts.Bytes);
  TDNDStream in = TDNDStream::OpenRead(path);
  EXPECT_EQ(in.Size(), parts.Bytes.size());
  parts.ReadAll(in);
  EXPECT_EQ(in.Position(), parts.Bytes.size());
  EXPECT_TRUE(in.AtEnd());
  EXPECT_THROW(in.ReadByte(), EDNDReadError);
  TDNDStream views = TDNDStream::OpenRead(path);
  parts.ReadAll(views, true);
  EXPECT_TRUE(views.AtEnd());

  // SkipIfNext over an edge, and positions as offsets in the file.
  TDNDStream again = TDNDStream::OpenRead(path);
  while (again.Position() < (std::size_t{64} << 10) - 10) {
    again.ReadString();
    again.ReadByte();
    again.ReadDouble();
  }
  const std::size_t at = again.Position();
  // Forty bytes match and the added one does not. A partial match must consume nothing, so the
  // position has to be the same afterwards.
  EXPECT_FALSE(again.SkipIfNext(parts.Bytes.substr(at, 40) + "?"));
  EXPECT_EQ(again.Position(), at);
  EXPECT_TRUE(again.SkipIfNext(parts.Bytes.substr(at, 40)));
  EXPECT_EQ(again.Position(), at + 40);
  std::remove(path.c_str());
}

// A file cut anywhere near a window's edge, or inside the long string, fails
// where and as the same bytes held in memory do.
TEST(Stream, AShortFileFailsAsTheSameBytesInMemory) {
  const TPartsFile parts;
  const std::string path = ::testing::TempDir() + "stream_cut.bin";
  // The first text is empty, so 1 and 3 cut into its length, and 5 falls after its byte, right
  // where the double should start.
  std::vector<std::size_t> cuts = {1, 3, 5};
  // Each edge is tried from 4 bytes before to 4 bytes after. For the last one, 2 bytes before the
  // end, the condition drops cuts at or past the full size, which would not shorten the file.
  for (std::size_t edge : {std::size_t{64} << 10, std::size_t{128} << 10, std::size_t{192} << 10,
                           std::size_t{320} << 10, parts.Bytes.size() - 2})
    for (std::size_t d = 0; d < 9; ++d)
      if (edge - 4 + d < parts.Bytes.size()) cuts.push_back(edge - 4 + d);
  for (const std::size_t cut : cuts) {
    const std::string bytes = parts.Bytes.substr(0, cut);
    TPartsFile::Write(path, bytes);
    for (const bool longAsView : {false, true}) {
      const std::string inMemory = ErrorOf([&] {
        // The in-memory stream gets the path as its name, so both streams report on the same file
        // name.
        TDNDStream in(bytes, path);
        parts.ReadAll(in, longAsView);
      });
      const std::string fromFile = ErrorOf([&] {
        TDNDStream in = TDNDStream::OpenRead(path);
        parts.ReadAll(in, longAsView);
      });
      // A cut record must fail in memory too. Without this check two runs that both read through
      // would compare equal and prove nothing.
      EXPECT_NE(inMemory, "") << cut;
      EXPECT_EQ(fromFile, inMemory) << cut;
    }
  }
  std::remove(path.c_str());
}

// Another program cuts the file while it is being read: the reading stops
// with the error a file of the new length gives (a mapped file would have
// brought the program down instead).
TEST(Stream, AFileCutBetweenTwoWindowsFailsWhereItNowEnds) {
  const TPartsFile parts;
  const std::string path = ::testing::TempDir() + "stream_cut_later.bin";
  const std::size_t firstWindow = std::size_t{64} << 10;
  // After a window's edge, in the next window, and inside the long string
  // (read straight from the file, or as a view through a grown window).
  for (const std::size_t cut : {firstWindow, firstWindow + 1, firstWindow + 5000, std::size_t{190} << 10}) {
    for (const bool longAsView : {false, true}) {
      // Written anew in every pass, because the previous one left the file truncated.
      TPartsFile::Write(path, parts.Bytes);
      const std::string bytes = parts.Bytes.substr(0, cut);
      const std::string inMemory = ErrorOf([&] {
        TDNDStream in(bytes, path);
        parts.ReadAll(in);
      });
      const std::string fromFile = ErrorOf([&] {
        TDNDStream in = TDNDStream::OpenRead(path);
        EXPECT_EQ(in.ReadString(), parts.Texts[0]);  // the first window is held now
        ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(cut)), 0);
        // Finishes the first record, whose text was read before the cut; the loop therefore starts
        // at 1.
        in.ReadByte();
        in.ReadDouble();
        for (std::size_t i = 1; i + 1 < parts.Texts.size(); ++i) {
          ASSERT_EQ(in.ReadString(), parts.Texts[i]);
          in.ReadByte();
          in.ReadDouble();
        }
        // No reading is needed beyond this point: the long string runs from about 150 KB to 350
        // KB, so even the last cut, at 190 KB, falls before its end.
        if (longAsView)
          in.ReadStringView();
        else
          in.ReadString();
      });
      EXPECT_NE(inMemory, "") << cut;
      EXPECT_EQ(fromFile, inMemory) << cut;
    }
  }
  std::remove(path.c_str());
}

}  // namespace
