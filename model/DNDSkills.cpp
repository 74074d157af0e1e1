// Skills, feats, languages and domains.
#include <algorithm>
#include <vector>

#include "model/DNDObjects.h"
#include "model/DNDStream.h"

// ---- catalogue skill ----------------------------------------------------------------

const std::string& TBaseSkill::SynergyField(int index) const {
  // Static, so the reference returned for an index without a field stays valid after the call.
  static const std::string none;
  return index >= 0 && static_cast<std::size_t>(index) < SynergyFields.size()
             ? SynergyFields[static_cast<std::size_t>(index)]
             : none;
}

std::string TBaseSkill::SynergyName(int index) const {
  const TBaseSkill* target = Synergies.Items(index);
  return NameWithParameter(target ? target->GetName() : std::string(), SynergyField(index));
}

// Undoes the "name (field)" form, but only when the text in brackets is one of this skill's
// Parameters; otherwise the whole name comes back and field stays empty. With "Rope" in
// Parameters, "Climb (Rope)" has open = 5, inside takes 4 characters from position 7, and the
// result is "Climb" with field "Rope".
std::string TBaseSkill::SplitSynergyName(const std::string& name, std::string& field) const {
  field.clear();
  const std::size_t open = name.rfind(" (");
  if (open == std::string::npos || name.size() < open + 3 || name.back() != ')') return name;
  std::string inside = name.substr(open + 2, name.size() - open - 3);
  if (std::find(Parameters.begin(), Parameters.end(), inside) == Parameters.end()) return name;
  field = std::move(inside);
  return name.substr(0, open);
}

void TBaseSkill::AddSynergy(TBaseSkill* target, const std::string& field) {
  // SynergyFields stays empty until a synergy has a field, then runs parallel to Synergies by
  // index. The padding must come before Add: with two plain targets present, a third with "Rope"
  // gives "", "", "Rope".
  if (!field.empty()) SynergyFields.resize(static_cast<std::size_t>(Synergies.Count()));
  Synergies.Add(target);
  if (!field.empty() || !SynergyFields.empty()) SynergyFields.push_back(field);
}

void TBaseSkill::RemoveSynergy(int index) {
  if (index < 0 || index >= Synergies.Count()) return;
  Synergies.Delete(index);
  // SynergyFields may be empty while Synergies is not, so the index needs its own check here.
  // Erasing the same position keeps later fields beside their targets.
  if (static_cast<std::size_t>(index) < SynergyFields.size())
    SynergyFields.erase(SynergyFields.begin() + index);
}

// The write order is the file layout; LoadFromStream must read the same values in the same order.
void TBaseSkill::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(KeyAbility);
  s.WriteBool(ArmorCheckPenalty);
  s.WriteBool(TrainedOnly);
  s.WriteStringList(Parameters);
  // A name list without records, the field written into the name.
  s.WriteInteger(Synergies.Count());
  for (int i = 0; i < Synergies.Count(); ++i) s.WriteString(SynergyName(i));
}

void TBaseSkill::LoadFromStream(TDNDStream& s) {
  KeyAbility = s.ReadInteger();
  ArmorCheckPenalty = s.ReadBool();
  TrainedOnly = s.ReadBool();
  // Parameters must be loaded before the synergy names, because SplitSynergyName looks each field
  // up in them.
  s.ReadStringList(Parameters);
  Synergies.Clear();
  // Cleared along with Synergies, or old fields would be matched to the new targets.
  SynergyFields.clear();
  const std::int32_t count = s.ReadCount("name list count", 4);
  for (std::int32_t i = 0; i < count; ++i) {
    std::string field;
    const std::string target = SplitSynergyName(s.ReadString(), field);
    AddSynergy(s.SkillReference(target), field);
  }
}

// ---- trained skill -----------------------------------------------------------------

TTrainedSkill::TTrainedSkill(TBaseSkill* skill, TSkillList* owner) : Skill(skill), Owner(owner) {
  // Construction with an owner already enters the list, so callers must not add the entry again.
  if (Owner) Owner->Add(this);
}

TTrainedSkill::~TTrainedSkill() {
  // Takes the entry out of its owner, so deleting it leaves no dangling pointer in the list.
  if (Owner) Owner->Extract(this);
}

void TTrainedSkill::SetValue(double value) { Ranks = value; }
double TTrainedSkill::GetValue() const { return Ranks; }

std::string TTrainedSkill::GetName() const {
  if (!Skill) return std::string();
  return NameWithParameter(Skill->GetName(), Parameter);
}

// Cross-class ranks count half: 5 ranks give 2.5. Ranks itself keeps the full number, which is
// also what GetValue returns and the stream stores.
double TTrainedSkill::GetDisplayValue() const { return CrossClass ? Ranks / 2 : Ranks; }

void TTrainedSkill::SaveToStream(TDNDStream& s) const {
  TDNDObject::SaveToStream(s);
  s.WriteDouble(Ranks);
  s.WriteReference(Skill);
  s.WriteBool(CrossClass);
  s.WriteString(Parameter);
}

// Replaces the skill and its values but leaves Owner alone, so an entry can be loaded while it is
// already in a list.
void TTrainedSkill::LoadFromStream(TDNDStream& s) {
  TDNDObject::LoadFromStream(s);
  Ranks = s.ReadDouble();
  Skill = s.ReadSkillReference();
  CrossClass = s.ReadBool();
  Parameter = s.ReadString();
}

// ---- skill list ---------------------------------------------------------------------

void TSkillList::AddSkill(const TTrainedSkill& entry) {
  for (TTrainedSkill* mine : *this) {
    if (mine->Skill == entry.Skill && mine->Parameter == entry.Parameter) {
      mine->Ranks += entry.GetDisplayValue();
      return;
    }
  }
  // The constructor puts the new entry into this list, which is why the pointer is not stored
  // here.
  auto* added = new TTrainedSkill(entry.Skill, this);
  added->Parameter = entry.Parameter;
  added->Ranks = entry.GetDisplayValue();
}

void TSkillList::AddSkills(const TSkillList& other) {
  // Merging an empty list returns before OnChange is called.
  if (other.Empty()) return;
  // A snapshot of the values, so that merging a list into itself adds each
  // entry once and sees no entries it creates.
  struct Snapshot {
    TBaseSkill* Skill;
    std::string Parameter;
    double Value;
  };
  std::vector<Snapshot> entries;
  for (TTrainedSkill* e : other) entries.push_back({e->Skill, e->Parameter, e->GetDisplayValue()});
  for (const Snapshot& e : entries) {
    // The null owner keeps this temporary out of every list; AddSkill only reads its values.
    TTrainedSkill probe(e.Skill, nullptr);
    probe.Parameter = e.Parameter;
    probe.Ranks = e.Value;
    AddSkill(probe);
  }
  // Called after the whole merge, when every entry is in place.
  if (OnChange) OnChange();
}

// Compares the skill alone, so among entries that differ only in Parameter the first in list order
// is returned. Null when there is none.
TTrainedSkill* TSkillList::FindBySkill(const TBaseSkill* skill) const {
  for (TTrainedSkill* e : *this)
    if (e->Skill == skill) return e;
  return nullptr;
}

void TSkillList::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Count());
  for (TTrainedSkill* e : *this) e->SaveToStream(s);
}

// The smallest record of a trained skill, feat or spell: the object record
// (24 bytes) and at least one more primitive.
static constexpr std::size_t MinTrainedRecord = 28;

void TSkillList::LoadFromStream(TDNDStream& s) {
  // Read before FreeAll, so an exception thrown while reading the count leaves the old entries in
  // place.
  std::int32_t count = s.ReadCount("skill count", MinTrainedRecord);
  FreeAll();
  ReserveMore(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) {
    // The entry joins the list with no skill, and its own LoadFromStream fills that in. If that
    // throws, the list already holds the entry, so the pointer is not lost.
    auto* e = new TTrainedSkill(nullptr, this);
    e->LoadFromStream(s);
  }
}

// ---- feats -------------------------------------------------------------------------------

void TBaseFeat::SaveToStream(TDNDStream& s) const {
  // The TAffected part comes first in the record, and loading follows the same order.
  TAffected::SaveToStream(s);
  s.WriteStringList(Parameters);
  s.WriteInteger(ParameterSources);
  s.WriteString(DrawFromFeat);
}

void TBaseFeat::LoadFromStream(TDNDStream& s) {
  TAffected::LoadFromStream(s);
  s.ReadStringList(Parameters);
  ParameterSources = s.ReadInteger();
  DrawFromFeat = s.ReadStringView();
}

TTrainedFeat::TTrainedFeat(TBaseFeat* feat, TFeatList* owner) : Feat(feat), Owner(owner) {
  if (Owner) Owner->Add(this);
}

TTrainedFeat::~TTrainedFeat() {
  if (Owner) Owner->Extract(this);
}

std::string TTrainedFeat::GetName() const {
  // An entry without a feat, as while its list is loading, has an empty name.
  if (!Feat) return std::string();
  return NameWithParameter(Feat->GetName(), Parameter);
}

// Here the parameter precedes the reference, the reverse of TTrainedSkill, so the two record
// layouts are not interchangeable.
void TTrainedFeat::SaveToStream(TDNDStream& s) const {
  TDNDObject::SaveToStream(s);
  s.WriteString(Parameter);
  s.WriteReference(Feat);
}

void TTrainedFeat::LoadFromStream(TDNDStream& s) {
  TDNDObject::LoadFromStream(s);
  Parameter = s.ReadString();
  Feat = s.ReadFeatReference();
}

void TFeatList::SaveToStream(TDNDStream& s) const {
  s.WriteInteger(Count());
  for (TTrainedFeat* e : *this) e->SaveToStream(s);
}

// Replaces the whole list. Each new entry registers itself through its constructor before its
// record is read, so stream order becomes list order.
void TFeatList::LoadFromStream(TDNDStream& s) {
  std::int32_t count = s.ReadCount("feat count", MinTrainedRecord);
  FreeAll();
  for (std::int32_t i = 0; i < count; ++i) {
    auto* e = new TTrainedFeat(nullptr, this);
    e->LoadFromStream(s);
  }
}
