// The character file: one binary record of what the player chose, with every
// catalogue object stored by name and every item by value.
#include <array>
#include <filesystem>
#include <memory>

#include "character/CharacterFileIO.h"
#include "character/DNDCharacter.h"
#include "model/DNDUserInterface.h"
#include "world/DNDWorld.h"

namespace {

// The purse has no row of its own in the layout, so it follows the last row
// in a block of our own: this marker string, then the four coins. A file
// without coins ends after the last row, as files always did.
constexpr const char* PurseMarker = "TamsholtPursev1.00";

std::string PurseMarkerBytes() {
  TDNDStream marker;
  marker.WriteString(PurseMarker);
  return marker.Data();
}

std::string DamagedMessage(const std::string& fileName, const std::string& why) {
  return "The character file " + fileName + " is damaged or truncated (" + why +
         "). The character was not loaded.";
}

}  // namespace

std::string TCharacter::CampaignPath() const { return CampaignPathOf(CampaignFile); }

std::string TCharacter::CampaignPathOf(const std::string& campaign) const {
  const std::string name = charfile::PlainFileName(campaign);
  auto inside = [&name](std::string folder) {
    if (folder.empty()) folder = ".";
    if (folder.back() != '/') folder += '/';
    return folder + name;
  };
  const std::string first = inside(CampaignsFolder);
  std::error_code ec;
  if (name.empty() || std::filesystem::is_regular_file(first, ec)) return first;
  for (const std::string& folder : FallbackCampaignsFolders) {
    const std::string path = inside(folder);
    if (std::filesystem::is_regular_file(path, ec)) return path;
  }
  return first;
}

void TCharacter::TakeCampaignFromWorld() { CampaignFile = charfile::PlainFileName(World().FileName); }

// ---- writing ----------------------------------------------------------------------

void TCharacter::WriteBody(TDNDStream& s) {
  Prerequisites.Clear();  // never the character's own: always written empty
  TAffected::SaveToStream(s);
  s.WriteString(Race ? Race->GetName() : std::string());
  s.WriteString(std::string());  // reserved reference
  Classes.SaveToStream(s);
  BaseEffects.SaveToStream(s);
  s.WriteInteger(Alignment);
  s.WriteInteger(static_cast<std::int32_t>(AbilityIncreases.size()));
  for (std::int32_t index : AbilityIncreases) s.WriteInteger(index);
  LearnedFeats.SaveToStream(s);
  s.WriteString(Specialisation);
  s.WriteString(ProhibitedSchools);
  s.WriteString(Domain1);
  s.WriteString(Domain2);
  s.WriteString(ReservedText);
  s.WriteString(ExcludedDomains);
  s.WriteString(Personality);
  s.WriteString(History);
  s.WriteString(Goals);
  s.WriteInteger(Gender);
  s.WriteInteger(RollMethod);
  Inventory.SaveToStream(s);
  for (const TItemList& kit : CombatKits) kit.SaveToStream(s);
  s.WriteInteger(DualWield);
  s.WriteInteger(TwoHandedWield);
  WritePurse(s);
}

void TCharacter::WritePurse(TDNDStream& s) const {
  if (Money.Platinum == 0 && Money.Gold == 0 && Money.Silver == 0 && Money.Copper == 0) return;
  s.WriteString(PurseMarker);
  Money.SaveToStream(s);
}

void TCharacter::ReadPurse(TDNDStream& s) {
  Money.Clear();  // a file from before the purse block: an empty purse
  if (s.AtEnd()) return;
  if (!s.SkipIfNext(PurseMarkerBytes()))
    s.Fail("unexpected data after the end of the character");
  TMoney purse;
  purse.LoadFromStream(s);
  if (purse.Platinum < 0 || purse.Gold < 0 || purse.Silver < 0 || purse.Copper < 0)
    s.Fail("a negative number of coins in the purse");
  if (!s.AtEnd()) s.Fail("unexpected data after the purse");
  Money = purse;
}

// ---- changes ----------------------------------------------------------------------

bool TCharacter::Modified() {
  try {
    const std::string now = SaveToBytes();
    if (FSavedBytes) return now != *FSavedBytes;
    TCharacter blank;
    return now != blank.SaveToBytes();
  } catch (const DNDException&) {
    return true;  // what cannot be written cannot be the saved state
  }
}

void TCharacter::MarkSaved() { FSavedBytes = SaveToBytes(); }

std::string TCharacter::SaveToBytes() {
  TDNDStream s;
  s.WriteString(Magic);
  s.WriteString(CampaignFile);
  WriteBody(s);
  return s.Data();
}

bool TCharacter::SaveToFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = SaveToBytes();
  } catch (const DNDException& e) {
    UserInterface().ShowError("Cannot save the character to " + path + ": " + e.Message() + ".");
    return false;
  }
  std::string error;
  if (!WriteFileSafely(path, bytes, error)) {
    UserInterface().ShowError("Cannot save the character to " + path + ": " + error + ".");
    return false;
  }
  FSavedBytes = std::move(bytes);
  return true;
}

// ---- reading ----------------------------------------------------------------------

void TCharacter::ReadBody(TDNDStream& s) {
  TAffected::LoadFromStream(s);
  // Row 3's requirement record is read past: nothing may ask the character
  // itself to meet requirements.
  Prerequisites.Clear();
  const std::string race = s.ReadString();
  Race = race.empty() ? nullptr : LookUp<TBaseRace>(s.Lookup(), race);
  s.ReadString();  // reserved reference, always empty
  Classes.LoadFromStream(s);
  BaseEffects.LoadFromStream(s);
  Alignment = s.ReadInteger();
  // More than five values is outside the format: read them, keep five.
  const std::int32_t increases = s.ReadCount("ability increase count", 4);
  for (std::int32_t i = 0; i < increases; ++i) {
    const std::int32_t value = s.ReadInteger();
    if (i < static_cast<std::int32_t>(AbilityIncreases.size())) AbilityIncreases[static_cast<std::size_t>(i)] = value;
  }
  LearnedFeats.LoadFromStream(s);
  Specialisation = s.ReadString();
  ProhibitedSchools = s.ReadString();
  Domain1 = s.ReadString();
  Domain2 = s.ReadString();
  ReservedText = s.ReadString();
  ExcludedDomains = s.ReadString();
  Personality = s.ReadString();
  History = s.ReadString();
  Goals = s.ReadString();
  Gender = s.ReadInteger();
  RollMethod = s.ReadInteger();
  Inventory.LoadFromStream(s);
  for (TItemList& kit : CombatKits) kit.LoadFromStream(s);
  DualWield = s.ReadInteger();
  TwoHandedWield = s.ReadInteger();
  ReadPurse(s);
}

bool TCharacter::LoadFromFile(const std::string& path) {
  std::string bytes;
  std::string why;
  if (!ReadWholeFile(path, bytes, &why)) {
    UserInterface().ShowError(IsNotAFileReason(why)
                                    ? "The character file " + path + " " + why + "."
                                    : "Cannot open the character file " + path + ".");
    return false;
  }
  return LoadFromBytes(bytes, path);
}

bool TCharacter::LoadFromBytes(const std::string& bytes, const std::string& fileName) {
  std::string magic;
  std::string campaign;
  try {
    TDNDStream head(bytes, fileName);
    magic = head.ReadString();
    if (magic == Magic) campaign = head.ReadString();
  } catch (const EDNDReadError& e) {
    if (magic != Magic) magic.clear();
    else {
      UserInterface().ShowError(DamagedMessage(fileName, e.What + " at byte " + std::to_string(e.Offset)));
      return false;
    }
  }
  if (magic != Magic) {
    UserInterface().ShowError("Not a valid Character file.");
    return false;
  }

  // The world is looked up inside the campaigns folder only, whatever folder
  // parts the file names.
  const std::string path = CampaignPathOf(campaign);
  std::error_code ec;
  if (charfile::PlainFileName(campaign).empty() || !std::filesystem::is_regular_file(path, ec)) {
    CampaignFile = campaign;
    UserInterface().ShowError("Cannot find " + path +
                                ". I need this campaign file to correctly load this character. "
                                "Please locate the file and place it at the specified location.");
    Changed();
    return false;
  }

  // First a trial read into a scratch character, so that a damaged file
  // leaves this one untouched; then the same bytes against the same world,
  // which succeeds as the trial did.
  try {
    if (!charfile::ReadWithWorld(path, [&] {
          TDNDStream trialStream(bytes, fileName);
          trialStream.ReadString();
          trialStream.ReadString();
          TCharacter trial;
          trial.ReadBody(trialStream);
          TDNDStream s(bytes, fileName);
          s.ReadString();
          CampaignFile = s.ReadString();
          ReadBody(s);
          // As the character writes itself: what a file from before the purse block reads as.
          FSavedBytes = SaveToBytes();
        }))
      return false;  // the world has said why
  } catch (const EDNDReadError& e) {
    UserInterface().ShowError(DamagedMessage(fileName, e.What + " at byte " + std::to_string(e.Offset)));
    return false;
  } catch (const DNDException& e) {
    UserInterface().ShowError(DamagedMessage(fileName, e.Message()));
    return false;
  }
  Changed();
  return true;
}

bool TCharacter::RestoreFromBytes(const std::string& bytes) {
  // Bytes this program wrote of this character a moment ago, against the
  // world loaded now: no world switch, no trial read.
  try {
    TDNDStream s(bytes, "undo");
    if (s.ReadString() != Magic) return false;
    const std::string campaign = s.ReadString();
    Reset();
    CampaignFile = campaign;
    ReadBody(s);
  } catch (const EDNDReadError&) {
    return false;
  } catch (const DNDException&) {
    return false;
  }
  Changed();
  return true;
}
