#pragma once
// The campaign world: the master lists of every catalogue, the campaign's
// texts and resource groups, and the find-or-create lookups by name.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/DNDClasses.h"
#include "model/DNDItems.h"
#include "model/DNDLookup.h"
#include "model/DNDObjects.h"
#include "model/DNDSpells.h"
#include "model/DNDStream.h"
#include "model/DNDWeapons.h"

class TWorld : public TNameLookup {
public:
  static constexpr const char* Magic = "TamsholtWorldfilev1.00";

  TWorld();
  ~TWorld();
  TWorld(const TWorld&) = delete;
  TWorld& operator=(const TWorld&) = delete;

  TBaseRaceList Races;
  TBaseClassList Classes;
  TBaseSkillList Skills;
  TBaseFeatList Feats;
  TLanguageList Languages;
  TBaseSpellList Spells;
  TDomainList Domains;
  TWeaponList Weapons;
  TItemList Items;  // the shop catalogue; its items live in the catalogue store
  std::string Author;
  std::string Email;
  std::string Url;
  std::string CampaignName;
  std::string FileName;
  std::vector<std::string> ResourceGroups;
  std::int32_t CurrentGroup = 0;

  // Fired after a successful load, for the main window's "Campaign: "
  // panel and its group selector.
  std::function<void()> OnLoaded;

  // First entry of that exact (case-sensitive) name in list order; when
  // there is none, a new object with its defaults, that name and
  // CurrentGroup, appended to the master list.
  TBaseRace* FindOrCreateRace(const std::string& name);
  TBaseClass* FindOrCreateClass(const std::string& name);
  TBaseSkill* FindOrCreateSkill(const std::string& name);
  TBaseFeat* FindOrCreateFeat(const std::string& name);
  TLanguage* FindOrCreateLanguage(const std::string& name);
  TBaseSpell* FindOrCreateSpell(const std::string& name);
  TDomain* FindOrCreateDomain(const std::string& name);
  TWeapon* FindOrCreateWeapon(const std::string& name);
  TDNDItem* FindOrCreateItem(const std::string& name);
  // The lookups the record readers are handed.
  TPrimalDNDObject* FindOrCreate(TCatalogueKind kind, const std::string& name) override;
  bool IsMasterList(const TPrimalDNDList& list) const override;

  // Answers none for every name.
  TPrimalDNDObject* FindNone(const std::string& name) const;
  // Bytes of the objects the find-or-create lookups have made so far.
  std::size_t MadeBytes() const override { return FMadeBytes; }

  // The first entry of that name, or none; creates nothing.
  TBaseRace* FindRace(const std::string& name);
  TBaseClass* FindClass(const std::string& name);
  TBaseSkill* FindSkill(const std::string& name);
  TBaseFeat* FindFeat(const std::string& name);
  TLanguage* FindLanguage(const std::string& name);
  TBaseSpell* FindSpell(const std::string& name);
  TDomain* FindDomain(const std::string& name);
  TWeapon* FindWeapon(const std::string& name);
  TDNDItem* FindItem(const std::string& name);

  // Empties every list and text (FileName included) and the groups;
  // CurrentGroup stays. The objects stay alive.
  void Clear();
  // Exchanges master lists, texts, groups and FileName (not CurrentGroup
  // or OnLoaded) with another world.
  void SwapContents(TWorld& other);

  // The world file (implemented with the file operations).
  bool LoadFromFile(const std::string& path);
  bool SaveToFile(const std::string& path);
  // Sections after the magic and version.
  void LoadFromStream(TDNDStream& stream);
  void SaveToStream(TDNDStream& stream);

private:
  // Name -> first entry, trusted only while the list revision and the
  // global name revision are the ones it was built for. One open-addressing
  // table rather than a node per name: every load builds one per catalogue.
  struct TNameIndex {
    struct TSlot {
      std::size_t Hash = 0;
      TPrimalDNDObject* Object = nullptr;  // none: the slot is free
      // The name it was added under when that is not the object's own
      // (a subclass answering another name); usually none, and the
      // object's own name is compared.
      std::unique_ptr<std::string> OtherName;
    };
    std::vector<TSlot> Slots;  // empty or a power of two long, at most half used
    std::size_t Count = 0;     // distinct names held
    std::uint64_t ListRevision = 0;
    std::uint64_t NameRevision = 0;
    bool Built = false;

    // Empties the table, with room for `expected` names.
    void Reset(std::size_t expected);
    // Keeps the entry already held for that name. `hash`: HashOf(name).
    void Add(const std::string& name, TPrimalDNDObject* object, std::size_t hash);
    TPrimalDNDObject* Lookup(const std::string& name, std::size_t hash) const;
    static std::size_t HashOf(const std::string& name) { return std::hash<std::string>()(name); }
    // Whether the slot was added under `name`.
    static bool Holds(const TSlot& slot, std::size_t hash, const std::string& name);
  };
  TPrimalDNDObject* Find(TPrimalDNDList& list, TNameIndex& index, const std::string& name) {
    return Find(list, index, name, TNameIndex::HashOf(name));
  }
  TPrimalDNDObject* Find(TPrimalDNDList& list, TNameIndex& index, const std::string& name,
                         std::size_t hash);
  template <class T>
  T* FindOrCreate(TPrimalDNDList& list, TNameIndex& index, const std::string& name);
  static bool IndexCurrent(const TPrimalDNDList& list, const TNameIndex& index);
  // Swaps the members of two lists; each index goes with the members it
  // was built for.
  static void SwapList(TPrimalDNDList& mine, TNameIndex& myIndex, TPrimalDNDList& theirs,
                       TNameIndex& theirIndex);

  // The world file's sections after the magic and version, read into this
  // world, which is also the stream's world.
  void ReadSections(TDNDStream& stream);
  template <class T>
  void ReadMasterSection(TDNDStream& stream, TPrimalDNDList& master, TNameIndex& index);

  std::size_t FMadeBytes = 0;
  TNameIndex RaceIndex, ClassIndex, SkillIndex, FeatIndex, LanguageIndex, SpellIndex,
      DomainIndex, WeaponIndex, ItemIndex;
};

// The one global world; it lives until the program ends.
TWorld& World();
