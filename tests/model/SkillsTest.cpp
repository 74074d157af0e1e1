// Skills, feats, languages and domains.
#include <gtest/gtest.h>

#include "ModelFixtures.h"

namespace {

// Follows skills, feats, languages and domains through naming, merging and saving. A trained entry
// points to its catalogue entry, joins the list given to its constructor and builds its name from
// the catalogue name and its own parameter. Records refer to catalogue entries by name, so a
// stream needs SetLookup before such a record is read from it. Sizes added up by hand pin the
// layout, and entries made with new are released through FreeAll or delete.
TEST(TrainedSkill, NamesAndDisplayValues) {
  TBaseSkill craft;
  craft.SetName("Craft");
  TSkillList list;
  auto* plain = new TTrainedSkill(&craft, &list);
  EXPECT_EQ(plain->Ranks, 1.0);
  EXPECT_EQ(plain->GetName(), "Craft");
  plain->Parameter = "Pottery";
  EXPECT_EQ(plain->GetName(), "Craft (Pottery)");
  plain->Ranks = 3;
  plain->CrossClass = true;
  // A cross-class skill shows half its ranks, 3 / 2 = 1.5, while GetValue and stepping work on the
  // full ranks.
  EXPECT_EQ(plain->GetDisplayValue(), 1.5);
  EXPECT_EQ(plain->GetValue(), 3);
  plain->Increase();
  EXPECT_EQ(plain->Ranks, 4);
  // Without a skill or a list, the entry joins nothing and its name is empty.
  TTrainedSkill orphan(nullptr, nullptr);
  EXPECT_EQ(orphan.GetName(), "");
  delete plain;  // leaves its list
  EXPECT_EQ(list.Count(), 0);
}

TEST(SkillList, MergeRules) {
  TBaseSkill craft, climb;
  TSkillList target, source;
  auto* a = new TTrainedSkill(&craft, &target);
  a->Parameter = "A";
  auto* b = new TTrainedSkill(&craft, &source);
  b->Parameter = "B";
  auto* crossClimb = new TTrainedSkill(&climb, &source);
  crossClimb->Ranks = 3;
  crossClimb->CrossClass = true;
  auto* moreA = new TTrainedSkill(&craft, &source);
  moreA->Parameter = "A";
  moreA->Ranks = 2;

  int fired = 0;
  // Counts notifications: merging an empty list gives none, and merging three skills gives one for
  // the whole call, not one per skill.
  target.OnChange = [&] { ++fired; };
  TSkillList empty;
  target.AddSkills(empty);
  EXPECT_EQ(fired, 0);
  target.AddSkills(source);
  EXPECT_EQ(fired, 1);

  ASSERT_EQ(target.Count(), 3);
  // Entries match by skill and parameter together, so "B" is not added to "A" although both are
  // Craft.
  EXPECT_EQ(target.Items(0)->Ranks, 3);  // A: 1 + 2
  EXPECT_EQ(target.Items(1)->Parameter, "B");
  TTrainedSkill* merged = target.Items(2);
  EXPECT_EQ(merged->Skill, &climb);
  // A merged cross-class skill comes in at its displayed worth, 3 / 2 = 1.5, with the flag
  // cleared. Keeping the flag would halve it again to 0.75.
  EXPECT_EQ(merged->Ranks, 1.5);
  EXPECT_FALSE(merged->CrossClass);
  EXPECT_EQ(merged->GetDisplayValue(), 1.5);
  EXPECT_EQ(merged->Owner, &target);

  EXPECT_EQ(target.FindBySkill(&craft), a);  // first, whatever the parameter
  EXPECT_EQ(target.FindBySkill(nullptr), nullptr);
  // Both lists free their members, so the merged entries must be objects of their own; a shared
  // one would be deleted twice.
  target.FreeAll();
  source.FreeAll();
}

TEST(SkillRecord, CatalogueSkillStoresNoInheritedPart) {
  TWorld w;
  TBaseSkill* climb = w.FindOrCreateSkill("Climb");
  TBaseSkill* jump = w.FindOrCreateSkill("Jump");
  // Description, strength and group are set so that their absence after reading shows they were
  // not stored.
  climb->SetDescription("up the wall");
  climb->Abilities.Strength = 2;
  climb->Group = 5;
  climb->KeyAbility = 0;
  climb->ArmorCheckPenalty = true;
  climb->Parameters = {"walls", "trees"};
  climb->Synergies.Add(jump);

  // The size comes to 40 bytes: 6 for the key ability and flags, 22 for the two parameters with
  // their count and lengths, and 12 for the one synergy name.
  TDNDStream out;
  climb->SaveToStream(out);
  // key ability, two flags, 2 strings, 1 name
  EXPECT_EQ(out.Data().size(), 4u + 1 + 1 + (4 + 4 + 5 + 4 + 5) + (4 + 4 + 4));
  TBaseSkill back;
  TDNDStream in(out.Data());
  in.SetLookup(w);
  back.LoadFromStream(in);
  EXPECT_EQ(back.GetDescription(), "");
  EXPECT_EQ(back.Abilities.Strength, 0);
  EXPECT_EQ(back.Group, 0);
  EXPECT_TRUE(back.ArmorCheckPenalty);
  EXPECT_FALSE(back.TrainedOnly);
  EXPECT_EQ(back.Parameters, climb->Parameters);
  ASSERT_EQ(back.Synergies.Count(), 1);
  EXPECT_EQ(back.Synergies.Items(0), jump);
}

// A synergy given by one field is kept in the name list as "Target (field)";
// brackets that name no field of the skill are part of the target's name.
TEST(SkillRecord, ASynergyOfOneFieldKeepsItsFieldInTheName) {
  TWorld w;
  TBaseSkill* lore = w.FindOrCreateSkill("Lore");
  TBaseSkill* spellcraft = w.FindOrCreateSkill("Spellcraft");
  // A real skill whose own name ends in brackets. Since "pottery" is no parameter of Lore, loading
  // must not split it.
  TBaseSkill* pottery = w.FindOrCreateSkill("Craft (pottery)");
  lore->Parameters = {"arcana", "local"};
  lore->AddSynergy(spellcraft, "arcana");
  lore->AddSynergy(spellcraft, "");
  lore->AddSynergy(pottery, "");
  lore->AddSynergy(spellcraft, "local");
  EXPECT_EQ(lore->SynergyName(0), "Spellcraft (arcana)");
  EXPECT_EQ(lore->SynergyName(1), "Spellcraft");
  EXPECT_EQ(lore->SynergyName(2), "Craft (pottery)");

  TDNDStream out;
  // The record is 6 + 23 + 82 = 111 bytes. A field adds its brackets to the stored name:
  // "Spellcraft (arcana)" takes 19 bytes after its length.
  lore->SaveToStream(out);
  EXPECT_EQ(out.Data().size(), 4u + 1 + 1 + (4 + 4 + 6 + 4 + 5) +
                                   (4 + (4 + 19) + (4 + 10) + (4 + 15) + (4 + 18)));
  const std::size_t skillsBefore = static_cast<std::size_t>(w.Skills.Count());
  TBaseSkill back;
  TDNDStream in(out.Data());
  in.SetLookup(w);
  back.LoadFromStream(in);
  EXPECT_EQ(static_cast<std::size_t>(w.Skills.Count()), skillsBefore);  // no "Spellcraft (arcana)" made
  ASSERT_EQ(back.Synergies.Count(), 4);
  const TBaseSkill* targets[] = {spellcraft, spellcraft, pottery, spellcraft};
  const char* fields[] = {"arcana", "", "", "local"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(back.Synergies.Items(i), targets[i]) << i;
    EXPECT_EQ(back.SynergyField(i), fields[i]) << i;
  }
  TDNDStream again;
  back.SaveToStream(again);
  EXPECT_EQ(again.Data(), out.Data());

  // Taking one out takes its field with it.
  back.RemoveSynergy(0);
  // Targets and fields have to move up together: the entry with "local" was at index 3 and is now
  // at 2.
  EXPECT_EQ(back.SynergyName(0), "Spellcraft");
  EXPECT_EQ(back.SynergyName(2), "Spellcraft (local)");
  back.RemoveSynergy(7);  // no such entry: nothing
  EXPECT_EQ(back.Synergies.Count(), 3);
}

TEST(SkillRecord, TrainedSkillAndFeatRoundTrip) {
  TWorld w;
  TSkillList skills;
  auto* s = new TTrainedSkill(w.FindOrCreateSkill("Perform"), &skills);
  // A name set on the trained entry itself doesn't show; after loading, GetName still answers
  // "Perform (Lute)".
  s->SetName("own name");
  s->Ranks = 2.5;
  s->CrossClass = true;
  s->Parameter = "Lute";
  TFeatList feats;
  auto* f = new TTrainedFeat(w.FindOrCreateFeat("Weapon Focus"), &feats);
  f->Parameter = "Club";
  f->Tag = 4;

  TSkillList skillsBack;
  TFeatList featsBack;
  RoundTrip(skills, skillsBack, w);
  RoundTrip(feats, featsBack, w);
  ASSERT_EQ(skillsBack.Count(), 1);
  EXPECT_EQ(skillsBack.Items(0)->GetName(), "Perform (Lute)");
  EXPECT_EQ(skillsBack.Items(0)->Ranks, 2.5);
  EXPECT_TRUE(skillsBack.Items(0)->CrossClass);
  ASSERT_EQ(featsBack.Count(), 1);
  EXPECT_EQ(featsBack.Items(0)->GetName(), "Weapon Focus (Club)");
  EXPECT_EQ(featsBack.Items(0)->Feat, w.FindOrCreateFeat("Weapon Focus"));
  EXPECT_EQ(featsBack.Items(0)->Tag, 4);
  // A loaded entry belongs to the list it was read into, not to the one it was saved from.
  EXPECT_EQ(featsBack.Items(0)->Owner, &featsBack);
  for (TSkillList* l : {&skills, &skillsBack}) l->FreeAll();
  for (TFeatList* l : {&feats, &featsBack}) l->FreeAll();
}

TEST(TrainedFeat, NameWithoutParameterHasNoBrackets) {
  TBaseFeat dodge;
  dodge.SetName("Dodge");
  TFeatList list;
  // Declared after `list`, so it is destroyed while the list it joined still exists.
  TTrainedFeat feat(&dodge, &list);
  EXPECT_EQ(feat.GetName(), "Dodge");
  EXPECT_EQ(list.Count(), 1);
  TTrainedFeat none(nullptr, nullptr);
  EXPECT_EQ(none.GetName(), "");
}

TEST(LanguageAndDomain, RecordIsTheObjectRecord) {
  TLanguage elven;
  elven.SetName("Elven");
  elven.SetDescription("sung");
  elven.Group = 1;
  TDNDStream out;
  elven.SaveToStream(out);
  // Tag 4, group 4, stored value 8, then 4 + 5 for the name and 4 + 4 for the description: 33
  // bytes.
  EXPECT_EQ(out.Data().size(), 4u + 4 + 8 + 9 + 8);
  TDomain domain;
  TWorld w;
  // A domain reads what a language wrote, so the two share one layout and the record carries no
  // mark of its kind.
  RoundTrip(elven, domain, w);
  EXPECT_EQ(domain.GetName(), "Elven");
  EXPECT_EQ(domain.GetDescription(), "sung");
  EXPECT_EQ(domain.Group, 1);
}

}  // namespace
