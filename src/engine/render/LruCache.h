#pragma once
// A bounded cache keyed by a string and a few integers, dropping the least recently used entry when
// full. Lookups take a string_view, so finding a cached entry allocates nothing; the index's views
// point into the keys owned by the list nodes, which never move.

#include <array>
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace engine {

template <typename Value, size_t ParamCount = 4>
class LruCache {
 public:
  using Params = std::array<int, ParamCount>;

  explicit LruCache(size_t maxEntries) : capacity(maxEntries < 1 ? 1 : maxEntries) {}
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  // The cached value, now the most recently used; nullptr when absent.
  Value* Find(std::string_view text, const Params& params) {
    auto it = index.find(KeyView{text, params});
    if (it == index.end()) return nullptr;
    entries.splice(entries.begin(), entries, it->second);
    return &it->second->value;
  }

  // Adds (or replaces) an entry; may drop the least recently used one, so pointers obtained from
  // earlier calls are only safe while the cache holds at least that many newer entries.
  Value& Insert(std::string_view text, const Params& params, Value value) {
    if (Value* existing = Find(text, params)) {
      *existing = std::move(value);
      return *existing;
    }
    entries.push_front(Entry{std::string(text), params, std::move(value)});
    Entry& entry = entries.front();
    index.emplace(KeyView{entry.text, entry.params}, entries.begin());
    while (entries.size() > capacity) {
      Entry& last = entries.back();
      index.erase(KeyView{last.text, last.params});
      entries.pop_back();
    }
    return entry.value;
  }

  size_t size() const { return entries.size(); }
  void Clear() {
    index.clear();
    entries.clear();
  }

 private:
  struct Entry {
    std::string text;
    Params params;
    Value value;
  };
  struct KeyView {
    std::string_view text;
    Params params;
    bool operator==(const KeyView&) const = default;
  };
  struct KeyHash {
    size_t operator()(const KeyView& k) const {
      size_t h = std::hash<std::string_view>{}(k.text);
      for (int p : k.params) h ^= std::hash<int>{}(p) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
      return h;
    }
  };

  size_t capacity;
  std::list<Entry> entries;
  std::unordered_map<KeyView, typename std::list<Entry>::iterator, KeyHash> index;
};

}  // namespace engine
