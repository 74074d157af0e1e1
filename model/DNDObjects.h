#pragma once
// The rules object core: every rules object, the lists of them, the effect
// sets with their requirements, and skills, feats, languages and domains.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/DNDTextField.h"

class TDNDStream;
class TWorld;

// ---- errors ------------------------------------------------------------------

// The model's exception: index and level errors ("SetToHit out of Range",
// "Level higher than maximum levels") and the stream read errors.
class DNDException : public std::runtime_error {
public:
  explicit DNDException(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A 32-bit sum or product that does not fit: raised instead of wrapping.
class EIntOverflow : public DNDException {
public:
  EIntOverflow() : DNDException("Integer overflow") {}
};

// Checked 32-bit arithmetic; throws EIntOverflow.
std::int32_t CheckedAdd(std::int32_t a, std::int32_t b);
std::int32_t CheckedSub(std::int32_t a, std::int32_t b);
std::int32_t CheckedMul(std::int32_t a, std::int32_t b);

// The general number format of texts: 5 -> "5", 2.5 -> "2.5", at most 15
// significant digits, no trailing zeros, exponent form "1E20" / "1E-5".
std::string FloatToStr(double value);

// Names by index, in rules order.
extern const std::array<const char*, 6> AbilityAbbreviations;  // "STR" ... "CHA"
extern const std::array<const char*, 9> SizeNames;              // "Diminutive" ... "Colossal"
extern const std::array<const char*, 9> AlignmentNames;         // "Lawful Good" ... "Chaotic Evil"

// A change notifier in two words, where a std::function takes four: every
// effect set carries five of them. A callable of one pointer's size that
// copies as plain bytes (a lambda holding `this` or one reference) is kept in
// place; any other is kept on the heap. Assigned, tested and called as a
// std::function is.
template <class Signature>
class TEvent;

template <class... Args>
class TEvent<void(Args...)> {
  template <class F>
  using IfCallable = std::enable_if_t<!std::is_same_v<std::decay_t<F>, TEvent> &&
                                      !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                                      std::is_invocable_v<std::decay_t<F>&, Args...>>;

public:
  TEvent() noexcept = default;
  TEvent(std::nullptr_t) noexcept {}
  template <class F, class = IfCallable<F>>
  TEvent(F&& f) {
    Assign(std::forward<F>(f));
  }
  TEvent(const TEvent& other) {
    if (other.FOps) other.FOps->Copy(other.FStore, FStore);
    FOps = other.FOps;
  }
  TEvent(TEvent&& other) noexcept : FOps(other.FOps) {
    std::memcpy(FStore, other.FStore, sizeof FStore);
    other.FOps = nullptr;
  }
  ~TEvent() { Reset(); }

  TEvent& operator=(const TEvent& other) {
    if (this != &other) {
      TEvent copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  TEvent& operator=(TEvent&& other) noexcept {
    if (this != &other) {
      Reset();
      std::memcpy(FStore, other.FStore, sizeof FStore);
      FOps = other.FOps;
      other.FOps = nullptr;
    }
    return *this;
  }
  TEvent& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  template <class F, class = IfCallable<F>>
  TEvent& operator=(F&& f) {
    TEvent made(std::forward<F>(f));
    return *this = std::move(made);
  }

  explicit operator bool() const noexcept { return FOps != nullptr; }
  void operator()(Args... args) const { FOps->Call(FStore, std::forward<Args>(args)...); }

private:
  struct TOps {
    void (*Call)(unsigned char* store, Args&&... args);
    void (*Copy)(const unsigned char* from, unsigned char* to);
    void (*Destroy)(unsigned char* store);  // nullptr: nothing to do
  };

  template <class F>
  static constexpr bool InPlace = sizeof(F) <= sizeof(void*) && alignof(F) <= alignof(void*) &&
                                  std::is_trivially_copyable_v<F> &&
                                  std::is_trivially_destructible_v<F>;

  template <class F>
  static const TOps* OpsFor() {
    if constexpr (InPlace<F>) {
      static constexpr TOps ops = {
          [](unsigned char* store, Args&&... args) {
            (*std::launder(reinterpret_cast<F*>(store)))(std::forward<Args>(args)...);
          },
          [](const unsigned char* from, unsigned char* to) { std::memcpy(to, from, sizeof(F)); },
          nullptr};
      return &ops;
    } else {
      static constexpr TOps ops = {
          [](unsigned char* store, Args&&... args) {
            (**reinterpret_cast<F**>(store))(std::forward<Args>(args)...);
          },
          [](const unsigned char* from, unsigned char* to) {
            F* copy = new F(**reinterpret_cast<F* const*>(from));
            std::memcpy(to, &copy, sizeof copy);
          },
          [](unsigned char* store) { delete *reinterpret_cast<F**>(store); }};
      return &ops;
    }
  }

  template <class F>
  void Assign(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D>) {
      if (f == nullptr) return;  // a null function stays an empty event
    }
    if constexpr (InPlace<D>) {
      ::new (static_cast<void*>(FStore)) D(std::forward<F>(f));
    } else {
      D* held = new D(std::forward<F>(f));
      std::memcpy(FStore, &held, sizeof held);
    }
    FOps = OpsFor<D>();
  }

  void Reset() noexcept {
    if (FOps && FOps->Destroy) FOps->Destroy(FStore);
    FOps = nullptr;
  }

  alignas(void*) mutable unsigned char FStore[sizeof(void*)] = {};
  const TOps* FOps = nullptr;
};

using TNotifyEvent = TEvent<void()>;
using TIntNotifyEvent = TEvent<void(int)>;

// ---- objects -------------------------------------------------------------------

class TPrimalDNDObject {
public:
  TPrimalDNDObject() = default;
  virtual ~TPrimalDNDObject() = default;
  TPrimalDNDObject(const TPrimalDNDObject&) = delete;
  TPrimalDNDObject& operator=(const TPrimalDNDObject&) = delete;

  std::int32_t Tag = 0;
  std::int32_t Group = 0;  // beside Tag: no padding in every object

  // The value the record keeps (GetValue of a subclass may answer another)
  // and the range Increase and Decrease keep to: 0, 1, 0 and 100 until set.
  double GetStoredValue() const { return FNumbers ? FNumbers->Value : 0.0; }
  void SetStoredValue(double value);
  double GetStep() const { return FNumbers ? FNumbers->Step : 1.0; }
  void SetStep(double step);
  double GetMinimum() const { return FNumbers ? FNumbers->Minimum : 0.0; }
  void SetMinimum(double minimum);
  double GetMaximum() const { return FNumbers ? FNumbers->Maximum : 100.0; }
  void SetMaximum(double maximum);
  // Whether any of the four has been given another value than its default.
  bool HoldsNumbers() const { return FNumbers != nullptr; }

  virtual void SetValue(double value);
  virtual void SetName(const std::string& name);
  virtual void SetDescription(const std::string& description);
  virtual double GetValue() const;
  virtual std::string GetName() const;
  // The stored name without a copy: what GetName answers for every object
  // but one that answers another (a trained skill or feat).
  std::string_view NameView() const noexcept { return Name.View(); }
  virtual std::string GetDescription() const;
  virtual double GetDisplayValue() const;
  virtual void Increase();
  virtual void Decrease();
  virtual bool IsValid() const;
  virtual bool AtMaximum() const;
  virtual bool AtMinimum() const;

protected:
  // Name and Description are reached through SetName/GetName so that the
  // world's name index notices every rename.
  TText Name;
  TText Description;

private:
  // Nearly every catalogue object holds the four at their defaults: they
  // take room only from the first that is set to another value.
  struct TNumbers {
    double Value = 0.0;
    double Step = 1.0;
    double Minimum = 0.0;
    double Maximum = 100.0;
  };
  TNumbers& MadeNumbers();
  std::unique_ptr<TNumbers> FNumbers;
  // Set once a world's name index has seen the object; only renames of
  // such objects can make an index stale.
  bool FInNameIndex = false;
  friend class TWorld;
};

// Bumped whenever the name of an object a world index has seen actually
// changes; the world's lookup index is trusted only while it is unchanged.
std::uint64_t NameRevision();

class TDNDObject : public TPrimalDNDObject {
public:
  // Tag, Group, Value, Name, Description.
  virtual void SaveToStream(TDNDStream& stream) const;
  virtual void LoadFromStream(TDNDStream& stream);
};

// ---- lists ---------------------------------------------------------------------

// An indexed list of object references. It never owns its members.
class TPrimalDNDList {
public:
  TPrimalDNDList();
  // Not virtual: lists are held by value and never deleted through a base
  // pointer, and a world holds tens of thousands of them.
  ~TPrimalDNDList() = default;
  TPrimalDNDList(const TPrimalDNDList&) = delete;
  TPrimalDNDList& operator=(const TPrimalDNDList&) = delete;

  int Count() const { return FItems ? static_cast<int>(FItems->size()) : 0; }
  bool Empty() const { return !FItems || FItems->empty(); }
  // Raises DNDException "List index out of bounds (i)".
  TPrimalDNDObject* Items(int index) const;
  int Add(TPrimalDNDObject* object);
  void Insert(int index, TPrimalDNDObject* object);
  // Removes the first occurrence; answers the object, or nullptr when absent.
  TPrimalDNDObject* Extract(const TPrimalDNDObject* object);
  void Delete(int index);
  void Clear();
  int IndexOf(const TPrimalDNDObject* object) const;
  bool Contains(const TPrimalDNDObject* object) const;
  int AddUnique(TPrimalDNDObject* object);
  void AddAll(const TPrimalDNDList& other);
  void Exchange(int a, int b);
  void Move(int from, int to);
  // Swaps the members of two lists (both count as changed).
  void SwapMembers(TPrimalDNDList& other);

  // Changes with every structural change of the list; never repeats a value.
  std::uint64_t Revision() const { return FRevision; }

  const std::vector<TPrimalDNDObject*>& Raw() const { return FItems ? *FItems : NoMembers; }

protected:
  void Touch();
  // The members, made with the first need: most lists of an effect set stay
  // empty, and an empty one then takes a pointer instead of a vector.
  std::vector<TPrimalDNDObject*>& Members() {
    if (!FItems) FItems = std::make_unique<std::vector<TPrimalDNDObject*>>();
    return *FItems;
  }
  // Room for `count` more members (nothing is made for none).
  void ReserveMore(std::size_t count) {
    if (count) Members().reserve(static_cast<std::size_t>(Count()) + count);
  }
  std::unique_ptr<std::vector<TPrimalDNDObject*>> FItems;
  std::uint64_t FRevision;

private:
  static const std::vector<TPrimalDNDObject*> NoMembers;
};

class TDNDList : public TPrimalDNDList {};

// A list whose members are all of class T. Iterating while members are
// removed (for example by destroying them) is not allowed.
template <class T>
class TDNDListOf : public TDNDList {
public:
  T* Items(int index) const { return static_cast<T*>(TPrimalDNDList::Items(index)); }
  T* First() const { return Empty() ? nullptr : static_cast<T*>(FItems->front()); }
  T* Last() const { return Empty() ? nullptr : static_cast<T*>(FItems->back()); }

  class iterator {
  public:
    explicit iterator(std::vector<TPrimalDNDObject*>::const_iterator it) : It(it) {}
    T* operator*() const { return static_cast<T*>(*It); }
    iterator& operator++() { ++It; return *this; }
    bool operator==(const iterator& o) const { return It == o.It; }
    bool operator!=(const iterator& o) const { return It != o.It; }
  private:
    std::vector<TPrimalDNDObject*>::const_iterator It;
  };
  iterator begin() const { return iterator(this->Raw().begin()); }
  iterator end() const { return iterator(this->Raw().end()); }

  // Destroys every member and empties the list. Only for a list of value
  // objects held by the list's owner; never for references.
  void FreeAll() {
    std::unique_ptr<std::vector<TPrimalDNDObject*>> members = std::move(FItems);
    Touch();
    if (members)
      for (TPrimalDNDObject* m : *members) delete m;
  }
};

// A list of catalogue references, streamed as a name list (count, then each
// member's name, optionally followed by its record). Reading resolves names
// with the stream's world lookups; the world's own master list is rebuilt by
// the lookups alone.
template <class T>
class TCatalogueListOf : public TDNDListOf<T> {
public:
  void SaveToStream(TDNDStream& stream, bool withRecords = false) const;
  void LoadFromStream(TDNDStream& stream, bool withRecords = false);
};

class TBaseSkill;
class TBaseFeat;
class TLanguage;
class TDomain;
class TBaseRace;
class TBaseClass;
class TBaseSpell;
class TWeapon;

class TBaseSkillList : public TCatalogueListOf<TBaseSkill> {};
class TBaseFeatList : public TCatalogueListOf<TBaseFeat> {};
class TLanguageList : public TCatalogueListOf<TLanguage> {};
class TDomainList : public TCatalogueListOf<TDomain> {};
class TBaseRaceList : public TCatalogueListOf<TBaseRace> {};
class TBaseClassList : public TCatalogueListOf<TBaseClass> {};
class TBaseSpellList : public TCatalogueListOf<TBaseSpell> {};
class TWeaponList : public TCatalogueListOf<TWeapon> {};

extern template class TCatalogueListOf<TBaseSkill>;
extern template class TCatalogueListOf<TBaseFeat>;
extern template class TCatalogueListOf<TLanguage>;
extern template class TCatalogueListOf<TDomain>;
extern template class TCatalogueListOf<TBaseRace>;
extern template class TCatalogueListOf<TBaseClass>;
extern template class TCatalogueListOf<TBaseSpell>;
extern template class TCatalogueListOf<TWeapon>;

// ---- catalogue store -------------------------------------------------------------

// Catalogue objects live here until the program ends, so that anything that
// still refers to an object a world reload dropped keeps a valid object.
// Never delete an object made here.
class TCatalogueStore {
public:
  TCatalogueStore() = default;
  ~TCatalogueStore();
  TCatalogueStore(const TCatalogueStore&) = delete;
  TCatalogueStore& operator=(const TCatalogueStore&) = delete;

  template <class T>
  T* Create() {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    // Room first, so that the new object is always recorded.
    if (Objects.size() == Objects.capacity()) Objects.reserve(2 * Objects.size() + 64);
    T* result = ::new (Allocate(sizeof(T), alignof(T))) T();
    Objects.push_back(result);
    return result;
  }
  std::size_t Count() const { return Objects.size(); }

  // Where the store stands, to go back to with Rollback.
  struct TMark {
    std::size_t Objects = 0;
    std::size_t Blocks = 0;
    char* Next = nullptr;
    std::size_t Left = 0;
  };
  TMark Mark() const { return {Objects.size(), Blocks.size(), FNext, FLeft}; }
  // Destroys every object made since `mark` and gives its memory back. Only
  // for objects nothing refers to any more, such as those a refused file made.
  void Rollback(const TMark& mark);

private:
  // Objects are never freed one by one, so they are cut from large blocks:
  // a world load makes thousands of them.
  void* Allocate(std::size_t size, std::size_t alignment);
  std::vector<TPrimalDNDObject*> Objects;
  std::vector<void*> Blocks;
  char* FNext = nullptr;
  std::size_t FLeft = 0;
};

TCatalogueStore& CatalogueStore();

// Gives back, when it goes out of scope, the catalogue objects made since it
// was made, unless Keep() was called: a refused load leaves no objects behind.
// Make it before anything that refers to those objects, so that it ends last.
class TCatalogueRollback {
public:
  TCatalogueRollback() : FMark(CatalogueStore().Mark()) {}
  ~TCatalogueRollback() {
    if (!FKept) CatalogueStore().Rollback(FMark);
  }
  TCatalogueRollback(const TCatalogueRollback&) = delete;
  TCatalogueRollback& operator=(const TCatalogueRollback&) = delete;
  void Keep() { FKept = true; }

private:
  TCatalogueStore::TMark FMark;
  bool FKept = false;
};

// A new catalogue object (for editors), kept until the program ends.
template <class T>
T* NewCatalogueObject() {
  return CatalogueStore().Create<T>();
}

// ---- effect parts -------------------------------------------------------------------

int AbilityModifier(std::int32_t score);  // score div 2 - 5, truncating toward zero

int Roll4d6DropLowest();
int Roll5d6DropTwoLowest();

class TAbilities {
public:
  std::int32_t Strength = 0;
  std::int32_t Dexterity = 0;
  std::int32_t Constitution = 0;
  std::int32_t Intelligence = 0;
  std::int32_t Wisdom = 0;
  std::int32_t Charisma = 0;
  TNotifyEvent OnChange;

  // Store a different value and fire OnChange.
  void SetStrength(std::int32_t v);
  void SetDexterity(std::int32_t v);
  void SetConstitution(std::int32_t v);
  void SetIntelligence(std::int32_t v);
  void SetWisdom(std::int32_t v);
  void SetCharisma(std::int32_t v);
  // By ability index 0 STR ... 5 CHA; DNDException for another index.
  std::int32_t Get(int index) const;
  void Set(int index, std::int32_t v);

  int StrengthModifier() const;
  int DexterityModifier() const;
  int ConstitutionModifier() const;
  int IntelligenceModifier() const;
  int WisdomModifier() const;
  int CharismaModifier() const;

  void RollAll();
  // Reports the first score the candidate lacks ("Str 13+").
  bool Meets(const TAbilities& candidate) const;
  void Add(const TAbilities& other);
  void Clear();
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

class TSavingThrows {
public:
  std::int32_t Fortitude = 0;
  std::int32_t Willpower = 0;
  std::int32_t Reflex = 0;
  TIntNotifyEvent OnChange;

  void SetFortitude(std::int32_t v);
  void SetWillpower(std::int32_t v);
  void SetReflex(std::int32_t v);
  // Reports every failing save, Willpower, Fortitude, Reflex.
  bool Meets(const TSavingThrows& candidate) const;
  void Add(const TSavingThrows& other);
  void Clear();
  // Fortitude, Reflex, Willpower.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

class TOtherPoints {
public:
  static constexpr int AttackCount = 5;
  static constexpr int SpellLevelCount = 10;

  std::int32_t SkillPoints = 0;
  std::int32_t Feats = 0;
  std::int32_t BonusFeatCount = 0;
  std::int32_t ClassAbilities = 0;
  std::int32_t HitPoints = 0;
  std::int32_t ArmorClass = 0;
  std::int32_t Level = 0;
  std::int32_t Speed = 0;
  std::int32_t Initiative = 0;
  std::int32_t ExtraCasterLevel = 0;
  TIntNotifyEvent OnChange;

  void SetSkillPoints(std::int32_t v);
  void SetFeats(std::int32_t v);
  void SetBonusFeatCount(std::int32_t v);
  void SetClassAbilities(std::int32_t v);
  void SetHitPoints(std::int32_t v);
  void SetArmorClass(std::int32_t v);
  void SetLevel(std::int32_t v);
  void SetSpeed(std::int32_t v);
  void SetInitiative(std::int32_t v);
  void SetExtraCasterLevel(std::int32_t v);

  // Attack tables index 0..4, spell tables 0..9; DNDException
  // "GetToHit out of Range" and so on for another index.
  std::int32_t GetToHit(int i) const;
  void SetToHit(int i, std::int32_t v);
  std::int32_t GetDamage(int i) const;
  void SetDamage(int i, std::int32_t v);
  std::int32_t GetBareHandToHit(int i) const;
  void SetBareHandToHit(int i, std::int32_t v);
  std::int32_t GetArcane(int i) const;
  void SetArcane(int i, std::int32_t v);
  std::int32_t GetKnownArcane(int i) const;
  void SetKnownArcane(int i, std::int32_t v);
  std::int32_t GetDivine(int i) const;
  void SetDivine(int i, std::int32_t v);

  TOtherPoints() = default;
  TOtherPoints(const TOtherPoints& other);
  TOtherPoints& operator=(const TOtherPoints& other);
  ~TOtherPoints();

  // Compares SkillPoints, Feats, BonusFeatCount, Speed, HitPoints,
  // ArmorClass and Level; reports nothing.
  bool Meets(const TOtherPoints& candidate) const;
  // Checked 32-bit sums of every field and table entry.
  void Add(const TOtherPoints& other);
  void Clear();
  // Divine is not streamed. A read attack count above 5 or highest spell
  // level above 9 is a read error.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);

private:
  struct TTables {
    std::array<std::int32_t, AttackCount> ToHit{};
    std::array<std::int32_t, AttackCount> Damage{};
    std::array<std::int32_t, AttackCount> BareHandToHit{};
    std::array<std::int32_t, SpellLevelCount> Arcane{};
    std::array<std::int32_t, SpellLevelCount> KnownArcane{};
    std::array<std::int32_t, SpellLevelCount> Divine{};
  };
  // Most effect sets (every spell, feat and item) have no attack or spell
  // entries: the tables are made with the first entry that is not 0, and
  // until then every entry reads 0.
  const TTables& Tables() const;
  TTables& MadeTables();
  std::unique_ptr<TTables> FTables;
};

// The ten single fields of the other points, in the order of the files:
// the name (the key of both JSON forms and the effects editor's box), where
// the value is kept and the setter that tells OnChange.
struct TOtherPointsField {
  const char* Name;
  std::int32_t TOtherPoints::*Value;
  void (TOtherPoints::*Set)(std::int32_t);
};
extern const std::array<TOtherPointsField, 10> OtherPointsFields;

// The five tables the JSON forms write (Divine is not kept in files).
struct TOtherPointsTable {
  const char* Name;
  int Count;
  std::int32_t (TOtherPoints::*Get)(int) const;
  void (TOtherPoints::*Set)(int, std::int32_t);
};
extern const std::array<TOtherPointsTable, 5> OtherPointsTables;

// ---- trained skills and feats (value objects) ---------------------------------------

class TTrainedSkill;
class TTrainedFeat;
class TFeatList;
class TClassList;

class TSkillList : public TDNDListOf<TTrainedSkill> {
public:
  TNotifyEvent OnChange;
  // Merge one entry: same skill and parameter gains its display value, else
  // a new plain (not cross-class) entry with that value.
  void AddSkill(const TTrainedSkill& entry);
  // AddSkill for each entry; fires OnChange once when `other` is not empty.
  // Adding a list to itself merges a snapshot of its entries.
  void AddSkills(const TSkillList& other);
  TTrainedSkill* FindBySkill(const TBaseSkill* skill) const;
  // Record list; reading destroys the entries held before.
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

class TFeatList : public TDNDListOf<TTrainedFeat> {
public:
  void SaveToStream(TDNDStream& stream) const;
  void LoadFromStream(TDNDStream& stream);
};

// ---- effect sets ------------------------------------------------------------------------

class TPrerequisites;

// The requirement set of an effect set. It is made on first use through a
// non-const access: most effect sets never have requirements, and until it
// is made it reads (const access, file) as a new, empty set. An effect set
// that is itself a requirement set has an empty slot (false, == nullptr).
class TPrerequisitesSlot {
public:
  explicit TPrerequisitesSlot(bool present) : FPresent(present) {}
  ~TPrerequisitesSlot();
  TPrerequisitesSlot(const TPrerequisitesSlot&) = delete;
  TPrerequisitesSlot& operator=(const TPrerequisitesSlot&) = delete;

  explicit operator bool() const { return FPresent; }
  bool operator==(std::nullptr_t) const { return !FPresent; }

  TPrerequisites* operator->() { return FObject || !FPresent ? FObject.get() : Make(); }
  const TPrerequisites* operator->() const;
  TPrerequisites& operator*() { return *operator->(); }
  const TPrerequisites& operator*() const { return *operator->(); }

  // Whether the set has been made; one not made equals a new set.
  bool Made() const { return FObject != nullptr; }
  // Back to a new, empty set.
  void Clear() { FObject.reset(); }

private:
  TPrerequisites* Make();
  std::unique_ptr<TPrerequisites> FObject;
  bool FPresent;
};

class TAffected : public TDNDObject {
public:
  TAffected();
  ~TAffected() override;

  TSavingThrows Saves;
  TAbilities Abilities;
  TSkillList Skills;  // owned with its entries
  TOtherPoints Points;
  TNotifyEvent OnChange;
  // Requirements; nullptr when this object is itself a TPrerequisites.
  TPrerequisitesSlot Prerequisites;
  TBaseFeatList FreeFeats;
  TBaseFeatList SelectableFeats;
  TBaseFeatList BonusFeats;
  TLanguageList FreeLanguages;
  TLanguageList BonusLanguages;
  TWeaponList SelectableWeapons;
  TWeaponList FreeWeapons;

  virtual void ClearEffects();
  // Tests `character` against Prerequisites and posts what is missing.
  virtual bool CheckRequirements(const TAffected& character) const;

  // A character answers these (the model sees it only through them).
  virtual bool IsCharacter() const { return false; }
  // Feats the player learned, and the trained classes (with their bonus feats).
  virtual const TFeatList* CharacterLearnedFeats() const { return nullptr; }
  virtual const TClassList* CharacterClasses() const { return nullptr; }

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;

protected:
  struct NoPrerequisites {};
  explicit TAffected(NoPrerequisites);
  void FireChange();

private:
  void Wire();
};

class TPrerequisites : public TAffected {
public:
  TPrerequisites() : TAffected(NoPrerequisites{}) {}
};

// A new requirement set, shared by every slot whose set is not made yet.
const TPrerequisites& EmptyPrerequisites();

inline const TPrerequisites* TPrerequisitesSlot::operator->() const {
  return FObject || !FPresent ? FObject.get() : &EmptyPrerequisites();
}

// Adds the source effect set into the target (points, languages, skills,
// feats, abilities, saves, the other lists); prerequisites are not combined.
// Raises EIntOverflow when a sum does not fit.
void AddEffects(TAffected& target, const TAffected& source);

// ---- skills, feats, languages, domains -----------------------------------------------------

class TBaseSkill : public TAffected {
public:
  std::int32_t KeyAbility = 0;
  bool ArmorCheckPenalty = false;
  bool TrainedOnly = false;
  std::vector<std::string> Parameters;
  // The skills this one helps. Beside entry i, SynergyFields[i] names the
  // field of this skill (one of its Parameters) whose ranks give it; an
  // empty or missing one means ranks in any field.
  TBaseSkillList Synergies;
  std::vector<std::string> SynergyFields;

  const std::string& SynergyField(int index) const;
  // The entry as a name list keeps it: "Spellcraft (arcana)" for a field.
  std::string SynergyName(int index) const;
  // Splits a kept name into the target's name and this skill's field: the
  // text in the last brackets is a field only when this skill offers it,
  // so a skill named "Craft (pottery)" stays itself elsewhere.
  std::string SplitSynergyName(const std::string& name, std::string& field) const;
  void AddSynergy(TBaseSkill* target, const std::string& field);
  void RemoveSynergy(int index);

  // The record holds no inherited part: KeyAbility, the two flags,
  // Parameters and Synergies only.
  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

class TTrainedSkill : public TDNDObject {
public:
  // Appends itself to `owner` (when given); destruction removes it.
  TTrainedSkill(TBaseSkill* skill, TSkillList* owner);
  ~TTrainedSkill() override;

  double Ranks = 1.0;
  TBaseSkill* Skill = nullptr;
  TSkillList* Owner = nullptr;
  bool CrossClass = false;
  std::string Parameter;

  void SetValue(double value) override;
  double GetValue() const override;
  std::string GetName() const override;
  // Ranks / 2 for a cross-class entry.
  double GetDisplayValue() const override;

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

// ParameterSources bits.
enum : std::int32_t {
  psDoNotForceUniques = 1,
  psWorldSkills = 2,
  psClassSimpleWeapons = 4,
  psClassMartialWeapons = 8,
  psClassExoticWeapons = 16,
};

class TBaseFeat : public TAffected {
public:
  std::vector<std::string> Parameters;
  std::int32_t ParameterSources = 0;
  TText DrawFromFeat;

  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

class TTrainedFeat : public TDNDObject {
public:
  TTrainedFeat(TBaseFeat* feat, TFeatList* owner);
  ~TTrainedFeat() override;

  std::string Parameter;
  TBaseFeat* Feat = nullptr;
  TFeatList* Owner = nullptr;

  std::string GetName() const override;
  void SaveToStream(TDNDStream& stream) const override;
  void LoadFromStream(TDNDStream& stream) override;
};

class TLanguage : public TDNDObject {};
class TDomain : public TDNDObject {};

// "Name (Parameter)", or the bare name when the parameter is empty.
std::string NameWithParameter(const std::string& name, const std::string& parameter);
