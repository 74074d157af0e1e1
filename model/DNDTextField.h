#pragma once
// A text field of a rules object in 16 bytes, where a std::string takes 32:
// a world holds tens of thousands of names, descriptions and spell texts,
// most of them short or empty.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

// Up to 15 characters are kept in place (the last byte holds 15 minus the
// length, so a text of 15 ends with its own terminating zero); a longer one
// in a heap block of its exact length. Reads as a std::string where one is
// needed, so that a field can be passed, compared and assigned as before.
class TText {
public:
  static constexpr std::size_t InPlace = 15;

  TText() noexcept { SetInPlace(0); }
  TText(std::string_view text) { Init(text.data(), text.size()); }
  TText(const std::string& text) { Init(text.data(), text.size()); }
  TText(const char* text) { Init(text, std::strlen(text)); }
  TText(const TText& other) { Init(other.data(), other.size()); }
  TText(TText&& other) noexcept {
    std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    other.SetInPlace(0);
  }
  ~TText() {
    if (OnHeap()) delete[] HeapData();
  }

  TText& operator=(const TText& other) {
    if (this != &other) Assign(other.data(), other.size());
    return *this;
  }
  TText& operator=(TText&& other) noexcept {
    if (this != &other) {
      if (OnHeap()) delete[] HeapData();
      std::memcpy(FBytes, other.FBytes, sizeof FBytes);
      other.SetInPlace(0);
    }
    return *this;
  }
  TText& operator=(std::string_view text) {
    Assign(text.data(), text.size());
    return *this;
  }
  TText& operator=(const std::string& text) { return *this = std::string_view(text); }
  TText& operator=(const char* text) { return *this = std::string_view(text); }

  // `count` bytes from `text`, which may lie inside this text.
  void Assign(const char* text, std::size_t count);

  std::size_t size() const noexcept {
    return OnHeap() ? HeapSize() : InPlace - static_cast<unsigned char>(FBytes[InPlace]);
  }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return size() == 0; }
  const char* data() const noexcept { return OnHeap() ? HeapData() : FBytes; }
  const char* c_str() const noexcept { return data(); }
  char operator[](std::size_t i) const noexcept { return data()[i]; }
  char back() const noexcept { return data()[size() - 1]; }
  const char* begin() const noexcept { return data(); }
  const char* end() const noexcept { return data() + size(); }
  void clear() noexcept {
    if (OnHeap()) delete[] HeapData();
    SetInPlace(0);
  }

  static constexpr std::size_t npos = std::string::npos;
  std::string substr(std::size_t pos, std::size_t count = npos) const {
    return std::string(View().substr(pos, count));
  }
  std::size_t find(std::string_view what, std::size_t pos = 0) const noexcept {
    return View().find(what, pos);
  }
  std::size_t find(char what, std::size_t pos = 0) const noexcept { return View().find(what, pos); }

  std::string_view View() const noexcept { return {data(), size()}; }
  std::string str() const { return std::string(data(), size()); }
  operator std::string() const { return str(); }

  friend bool operator==(const TText& a, const TText& b) noexcept { return a.View() == b.View(); }
  friend bool operator==(const TText& a, std::string_view b) noexcept { return a.View() == b; }
  friend bool operator==(const TText& a, const std::string& b) noexcept { return a.View() == b; }
  friend bool operator==(const TText& a, const char* b) noexcept { return a.View() == b; }
  friend auto operator<=>(const TText& a, const TText& b) noexcept { return a.View() <=> b.View(); }
  friend std::string operator+(const TText& a, std::string_view b) {
    std::string r = a.str();
    r.append(b);
    return r;
  }
  friend std::string operator+(std::string_view a, const TText& b) {
    std::string r(a);
    r.append(b.View());
    return r;
  }
  friend std::string operator+(const TText& a, const std::string& b) { return a + std::string_view(b); }
  friend std::string operator+(const std::string& a, const TText& b) { return std::string_view(a) + b; }
  friend std::string operator+(const TText& a, const char* b) { return a + std::string_view(b); }
  friend std::string operator+(const char* a, const TText& b) { return std::string_view(a) + b; }

  friend std::ostream& operator<<(std::ostream& out, const TText& text);

  // Whether the text is held in a heap block (for the tests of both forms).
  bool OnHeap() const noexcept { return static_cast<unsigned char>(FBytes[InPlace]) == HeapMark; }

private:
  static constexpr unsigned char HeapMark = 0xFF;

  void SetInPlace(std::size_t count) noexcept {
    FBytes[count] = '\0';
    FBytes[InPlace] = static_cast<char>(InPlace - count);
  }
  void Init(const char* text, std::size_t count);
  // A longer text: its block's address in the first 8 bytes, its length in
  // the next 4, the mark in the last.
  char* HeapData() const noexcept {
    char* p;
    std::memcpy(&p, FBytes, sizeof p);
    return p;
  }
  std::uint32_t HeapSize() const noexcept {
    std::uint32_t n;
    std::memcpy(&n, FBytes + sizeof(char*), sizeof n);
    return n;
  }

  alignas(char*) char FBytes[InPlace + 1];
};
static_assert(sizeof(TText) == 16);
