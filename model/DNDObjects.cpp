/*
 * Implements the base rules object, the reference lists and the store that keeps catalogue
 * objects, together with checked arithmetic and text helpers. An object keeps its name and
 * description, and makes its block of four numbers only when one differs from its default. Lists
 * hold bare pointers and take a fresh revision from one shared counter whenever they change, while
 * renames of indexed objects move a separate counter. The store cuts objects from large blocks and
 * destroys them together, at a rollback or at its own end.
 */
#include "model/DNDObjects.h"

#include <unordered_set>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

// ---- helpers -------------------------------------------------------------------

std::int32_t CheckedAdd(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  // The builtin answers true when the exact result does not fit, so the wrapped value in r is
  // never returned: 2147483647 + 1 throws.
  if (__builtin_add_overflow(a, b, &r)) throw EIntOverflow();
  return r;
}

std::int32_t CheckedSub(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  // Not written as an addition of -b, because -b itself does not fit for the lowest value: -1 -
  // (-2147483648) is 2147483647 and is valid here.
  if (__builtin_sub_overflow(a, b, &r)) throw EIntOverflow();
  return r;
}

std::int32_t CheckedMul(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_mul_overflow(a, b, &r)) throw EIntOverflow();
  return r;
}

std::string FloatToStr(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0.0) return "0";  // also -0
  char buffer[64];
  // Fifteen digits hide binary rounding: 0.1 + 0.2 gives "0.3". The exponent form appears from
  // 1e15 up and below 0.0001.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  std::string text = buffer;
  std::size_t e = text.find('e');
  if (e == std::string::npos) return text;
  // 1e+20 -> 1E20, 1e-05 -> 1E-5
  std::string mantissa = text.substr(0, e);
  // atoi drops the plus sign and leading zeros: "+20" becomes 20 and "-05" becomes -5.
  int exponent = std::atoi(text.c_str() + e + 1);
  return mantissa + "E" + std::to_string(exponent);
}

// ---- text fields -----------------------------------------------------------------

void TText::Init(const char* text, std::size_t count) {
  // Fills FBytes without freeing a block held before, so it is only for a text just made, as in
  // Assign. A short text lies in FBytes itself; a longer one lies on the heap, with its pointer
  // and then its length in FBytes.
  if (count <= InPlace) {
    // With a count of 0, `text` may be null, which memcpy does not allow.
    if (count) std::memcpy(FBytes, text, count);
    SetInPlace(count);
    return;
  }
  // The length is kept in 32 bits, so a longer text is refused before memory is taken.
  if (count > UINT32_MAX) throw std::length_error("text too long");
  char* block = new char[count + 1];
  std::memcpy(block, text, count);
  block[count] = '\0';
  std::memcpy(FBytes, &block, sizeof block);
  const std::uint32_t size = static_cast<std::uint32_t>(count);
  std::memcpy(FBytes + sizeof block, &size, sizeof size);
  // This byte marks FBytes as holding a pointer and a length instead of characters.
  FBytes[InPlace] = static_cast<char>(HeapMark);
}

std::ostream& operator<<(std::ostream& out, const TText& text) { return out << text.View(); }

void TText::Assign(const char* text, std::size_t count) {
  // Made apart first: `text` may be this text's own bytes.
  TText made;
  // If this throws, the old text is still whole.
  made.Init(text, count);
  *this = std::move(made);
}

std::string NameWithParameter(const std::string& name, const std::string& parameter) {
  if (parameter.empty()) return name;
  return name + " (" + parameter + ")";
}

const std::array<const char*, 6> AbilityAbbreviations = {"STR", "DEX", "CON",
                                                         "INT", "WIS", "CHA"};
const std::array<const char*, 9> SizeNames = {"Diminutive", "Fine",  "Tiny",
                                              "Small",      "Medium-size", "Large",
                                              "Huge",       "Gargantuan",  "Colossal"};
// Three groups of three, good, neutral and evil, each running lawful, neutral, chaotic: Chaotic
// Neutral is 3 * 1 + 2 = 5.
const std::array<const char*, 9> AlignmentNames = {
    "Lawful Good",  "Neutral Good", "Chaotic Good", "Lawful Neutral", "Neutral",
    "Chaotic Neutral", "Lawful Evil", "Neutral Evil", "Chaotic Evil"};

// ---- objects ---------------------------------------------------------------------

namespace {
std::uint64_t nameRevision = 1;
// Shared by all lists, so two lists never show the same revision, even when one is made at the
// address of another that is gone.
std::uint64_t listRevisionCounter = 0;
}  // namespace

std::uint64_t NameRevision() { return nameRevision; }

TPrimalDNDObject::TNumbers& TPrimalDNDObject::MadeNumbers() {
  // The new block starts with the defaults, so setting one number leaves the other three reading
  // as before.
  if (!FNumbers) FNumbers = std::make_unique<TNumbers>();
  return *FNumbers;
}

// A default stored into numbers never made leaves them unmade; -0 and NaN
// differ from the defaults bit for bit and are kept.
namespace {
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void TPrimalDNDObject::SetStoredValue(double value) {
  // Once the block exists a default must be stored too, or it could not replace an earlier value.
  // The three setters below work alike.
  if (FNumbers || !SameBits(value, 0.0)) MadeNumbers().Value = value;
}
void TPrimalDNDObject::SetStep(double step) {
  if (FNumbers || !SameBits(step, 1.0)) MadeNumbers().Step = step;
}
void TPrimalDNDObject::SetMinimum(double minimum) {
  if (FNumbers || !SameBits(minimum, 0.0)) MadeNumbers().Minimum = minimum;
}
void TPrimalDNDObject::SetMaximum(double maximum) {
  if (FNumbers || !SameBits(maximum, 100.0)) MadeNumbers().Maximum = maximum;
}

void TPrimalDNDObject::SetValue(double value) { SetStoredValue(value); }

void TPrimalDNDObject::SetName(const std::string& name) {
  if (name == Name) return;
  Name = name;
  if (FInNameIndex) ++nameRevision;
}

void TPrimalDNDObject::SetDescription(const std::string& description) {
  Description = description;
}

double TPrimalDNDObject::GetValue() const { return GetStoredValue(); }
std::string TPrimalDNDObject::GetName() const { return Name; }
std::string TPrimalDNDObject::GetDescription() const { return Description; }
double TPrimalDNDObject::GetDisplayValue() const { return GetValue(); }

void TPrimalDNDObject::Increase() {
  double v = GetValue();
  SetValue(v + GetStep());
  // Reads the value back through the virtual getter, since a subclass may keep or answer another.
  // With the defaults, 99.5 steps to 100.5 and is set to 100.
  if (GetValue() > GetMaximum()) SetValue(GetMaximum());
}

void TPrimalDNDObject::Decrease() {
  double v = GetValue();
  SetValue(v - GetStep());
  // Written as a negation so that NaN, for which every comparison is false, also goes to the
  // minimum.
  if (!(GetValue() >= GetMinimum())) SetValue(GetMinimum());
}

bool TPrimalDNDObject::IsValid() const { return true; }
bool TPrimalDNDObject::AtMaximum() const { return GetValue() >= GetMaximum(); }
bool TPrimalDNDObject::AtMinimum() const { return !(GetValue() > GetMinimum()); }

// ---- lists -----------------------------------------------------------------------

const std::vector<TPrimalDNDObject*> TPrimalDNDList::NoMembers;

TPrimalDNDList::TPrimalDNDList() : FRevision(++listRevisionCounter) {}

// Whatever changes the members must call this, or code comparing revisions would take the list for
// unchanged.
void TPrimalDNDList::Touch() { FRevision = ++listRevisionCounter; }

TPrimalDNDObject* TPrimalDNDList::Items(int index) const {
  // Also guards the dereference below: a list without a vector has a count of 0, so every index is
  // refused.
  if (index < 0 || index >= Count())
    throw DNDException("List index out of bounds (" + std::to_string(index) + ")");
  return (*FItems)[static_cast<std::size_t>(index)];
}

int TPrimalDNDList::Add(TPrimalDNDObject* object) {
  Members().push_back(object);
  Touch();
  return Count() - 1;
}

void TPrimalDNDList::Insert(int index, TPrimalDNDObject* object) {
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count())
    throw DNDException("List index out of bounds (" + std::to_string(index) + ")");
  std::vector<TPrimalDNDObject*>& members = Members();
  members.insert(members.begin() + index, object);
  Touch();
}

TPrimalDNDObject* TPrimalDNDList::Extract(const TPrimalDNDObject* object) {
  int i = IndexOf(object);
  if (i < 0) return nullptr;
  TPrimalDNDObject* found = (*FItems)[static_cast<std::size_t>(i)];
  FItems->erase(FItems->begin() + i);
  Touch();
  return found;
}

void TPrimalDNDList::Delete(int index) {
  Items(index);  // range check
  FItems->erase(FItems->begin() + index);
  Touch();
}

void TPrimalDNDList::Clear() {
  // Drops the references only; the objects live on, and the vector keeps its room.
  if (FItems) FItems->clear();
  Touch();
}

int TPrimalDNDList::IndexOf(const TPrimalDNDObject* object) const {
  if (!FItems) return -1;
  const std::vector<TPrimalDNDObject*>& members = *FItems;
  for (std::size_t i = 0; i < members.size(); ++i)
    if (members[i] == object) return static_cast<int>(i);
  return -1;
}

bool TPrimalDNDList::Contains(const TPrimalDNDObject* object) const {
  return IndexOf(object) >= 0;
}

int TPrimalDNDList::AddUnique(TPrimalDNDObject* object) {
  int i = IndexOf(object);
  if (i >= 0) return i;
  return Add(object);
}

void TPrimalDNDList::AddAll(const TPrimalDNDList& other) {
  if (&other == this) return;  // every member is already present
  // A few members or a short list: the plain search is cheapest. Otherwise
  // one set of what is held, so that the work grows with the two lengths
  // rather than with their product.
  const std::vector<TPrimalDNDObject*>& added = other.Raw();
  const std::size_t held = static_cast<std::size_t>(Count());
  // Estimates the comparisons of the plain search. With 100 held, adding 30 costs 130 * 30 = 3900
  // and stays plain; adding 40 costs 5600 and takes the set.
  if (added.size() <= 8 || (held + added.size()) * added.size() <= 4096) {
    for (TPrimalDNDObject* o : added) AddUnique(o);
    return;
  }
  std::vector<TPrimalDNDObject*>& members = Members();
  std::unordered_set<const TPrimalDNDObject*> seen(members.begin(), members.end());
  // insert answers true only for a pointer not seen yet, so repeats within the added list go in
  // once, as with AddUnique.
  for (TPrimalDNDObject* o : added)
    if (seen.insert(o).second) members.push_back(o);
  if (members.size() != held) Touch();
}

void TPrimalDNDList::Exchange(int a, int b) {
  // Both indexes are checked before anything changes, because the vector's own access does not
  // check.
  Items(a);
  Items(b);
  std::swap((*FItems)[static_cast<std::size_t>(a)], (*FItems)[static_cast<std::size_t>(b)]);
  Touch();
}

void TPrimalDNDList::Move(int from, int to) {
  TPrimalDNDObject* o = Items(from);
  // `to` is the place after the removal: moving 0 to 2 in A B C D gives B C A D. Checked against
  // the full count, it is at most the end of the shortened list.
  Items(to);
  FItems->erase(FItems->begin() + from);
  FItems->insert(FItems->begin() + to, o);
  Touch();
}

void TPrimalDNDList::SwapMembers(TPrimalDNDList& other) {
  FItems.swap(other.FItems);
  Touch();
  other.Touch();
}

// ---- store -----------------------------------------------------------------------

namespace {
constexpr std::size_t CatalogueBlockSize = 1024 * 1024;

#if !defined(__SANITIZE_ADDRESS__)
// A block's pages are faulted in a step at a time, just ahead of the objects
// cut from them: one call instead of a fault for every page, and never much
// more memory in use than the objects take.
constexpr std::uintptr_t PopulateStep = 64 * 1024;

std::uintptr_t StepEnd(const char* at) {
  // The first step boundary strictly above the address: 70000 gives 131072, and 65536, itself a
  // boundary, gives 131072 too.
  return (reinterpret_cast<std::uintptr_t>(at) / PopulateStep + 1) * PopulateStep;
}

// Faults in the pages of [from, to), kept inside the block ending at `end`.
void Populate(std::uintptr_t from, std::uintptr_t to, const char* end) {
#if defined(MADV_POPULATE_WRITE)
  static bool works = true;  // not on systems older than Linux 5.14
  static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  from = from / page * page;
  // Stops at the last whole page of the block, as the page after it may also hold memory of
  // others.
  to = std::min(to, reinterpret_cast<std::uintptr_t>(end) / page * page);
  if (to <= from || !works) return;
  // Other errors are ignored: the pages are then faulted in by their first use.
  if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
    works = false;
#else
  (void)from, (void)to, (void)end;
#endif
}
#endif
}  // namespace

void* TCatalogueStore::Allocate(std::size_t size, std::size_t alignment) {
  // Room for the block's pointer comes first, so push_back cannot fail and lose a block just
  // allocated.
  if (Blocks.size() == Blocks.capacity()) Blocks.reserve(2 * Blocks.size() + 16);
#if defined(__SANITIZE_ADDRESS__)
  // One allocation each, so that the address sanitizer sees every object.
  (void)alignment;
  void* own = ::operator new(size);
  Blocks.push_back(own);
  return own;
#else
  // Bytes to pass over to reach the alignment: for 8, an address with remainder 5 skips 3 and an
  // aligned one skips 0.
  const std::size_t skip =
      FNext ? (alignment - reinterpret_cast<std::uintptr_t>(FNext) % alignment) % alignment : 0;
  if (!FNext || FLeft < skip + size) {
    // The added alignment leaves room for any skip, so the repeated call below fits and goes no
    // deeper. What was left of the previous block stays unused.
    const std::size_t blockSize = std::max(CatalogueBlockSize, size + alignment);
    void* block = ::operator new(blockSize);  // aligned for any object
    Blocks.push_back(block);
    FNext = static_cast<char*>(block);
    FLeft = blockSize;
    Populate(reinterpret_cast<std::uintptr_t>(FNext), StepEnd(FNext), FNext + FLeft);
    return Allocate(size, alignment);
  }
  char* p = FNext + skip;
  char* const end = FNext + FLeft;
  // Everything up to this boundary has been asked for already, so a further call is needed only
  // when the new object crosses it.
  const std::uintptr_t populated = StepEnd(FNext);
  FNext = p + size;
  FLeft -= skip + size;
  if (StepEnd(FNext) > populated) Populate(populated, StepEnd(FNext), end);
  return p;
#endif
}

TCatalogueStore::~TCatalogueStore() {
  // The objects lie inside the blocks, so they are destroyed before the memory is freed. They were
  // not allocated singly, hence the direct destructor calls.
  for (TPrimalDNDObject* o : Objects) o->~TPrimalDNDObject();
  for (void* b : Blocks) ::operator delete(b);
}

void TCatalogueStore::Rollback(const TMark& mark) {
  // Last made first, as the objects were made.
  while (Objects.size() > mark.Objects) {
    TPrimalDNDObject* o = Objects.back();
    Objects.pop_back();
    o->~TPrimalDNDObject();
  }
  while (Blocks.size() > mark.Blocks) {
    ::operator delete(Blocks.back());
    Blocks.pop_back();
  }
  // The block that was current at the mark is still held, so cutting resumes where it stood then.
  FNext = mark.Next;
  FLeft = mark.Left;
}

TCatalogueStore& CatalogueStore() {
  // Made on the first call, so code that runs before main can use it too.
  static TCatalogueStore store;
  return store;
}
