#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The list records (DnsRecords, Domains, Instances ...): a list that may be
// absent, which the JSON form tells apart from an empty one (null vs []).
namespace quarn::models {

/// A list of records that is either absent (never filled, JSON null) or present.
template <class T>
struct List {
  using value_type = T;

  std::optional<std::vector<T>> Items;

  List() = default;
  /// A present list holding `items`.
  explicit List(std::vector<T> items) : Items(std::move(items)) {}

  /// Appends, making the list present.
  void push_back(T item) {
    if (!Items) Items.emplace();
    Items->push_back(std::move(item));
  }
  std::size_t size() const { return Items ? Items->size() : 0; }
  bool empty() const { return size() == 0; }
  /// An absent list iterates as an empty one.
  const T* begin() const { return Items ? Items->data() : nullptr; }
  const T* end() const { return Items ? Items->data() + Items->size() : nullptr; }
};

}  // namespace quarn::models
