// A typed signal: listeners connect and get a Connection back; the listener stays connected while
// the Connection lives (keep it as a member of the object that listens, or hand it to the listening
// component's Keep, so it ends with it).
//  - Emitting calls the listeners connected when the call began, in ascending `order` (given at
//    Connect, 0 by default) and, within one order, in the order they connected. A listener
//    disconnected during the call (by itself or another) is not called after that; one connected
//    during the call waits for the next.
//  - A throwing listener is logged and the others still run.
//  - A signal destroyed before its connections leaves them empty; a connection destroyed (or reset)
//    before its signal disconnects.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace engine {

namespace signal_detail {

// What a Connection needs to know of its signal, whatever the signal's arguments.
struct SlotTable {
  virtual ~SlotTable() = default;
  virtual void Disconnect(uint64_t id) = 0;
  virtual bool Connected(uint64_t id) const = 0;
};

}  // namespace signal_detail

// Ends its listener's connection when it goes out of scope. Movable, not copyable.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<signal_detail::SlotTable> table, uint64_t id) : table_(std::move(table)), id_(id) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  Connection(Connection&& other) noexcept : table_(std::move(other.table_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      table_ = std::move(other.table_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  ~Connection() { Disconnect(); }

  void Disconnect() {
    if (auto table = table_.lock(); table && id_) table->Disconnect(id_);
    table_.reset();
    id_ = 0;
  }
  bool connected() const {
    auto table = table_.lock();
    return table && id_ && table->Connected(id_);
  }
  explicit operator bool() const { return connected(); }

 private:
  std::weak_ptr<signal_detail::SlotTable> table_;
  uint64_t id_ = 0;
};

// Several connections that end together (an object listening to more than one signal). Ones that
// have already ended are dropped as new ones come, so a long-lived holder does not grow without end.
class Connections {
 public:
  Connections& operator+=(Connection c) {
    if (list_.size() >= pruneAt_) {
      std::erase_if(list_, [](const Connection& k) { return !k.connected(); });
      pruneAt_ = std::max<size_t>(kFirstPrune, 2 * list_.size());
    }
    list_.push_back(std::move(c));
    return *this;
  }
  void Clear() {
    // Moved out first: a listener's end may reach back into this holder.
    std::vector<Connection> ending = std::move(list_);
    list_.clear();
    pruneAt_ = kFirstPrune;
  }
  size_t size() const { return list_.size(); }

 private:
  static constexpr size_t kFirstPrune = 8;
  std::vector<Connection> list_;
  size_t pruneAt_ = kFirstPrune;
};

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() : table_(std::make_shared<Table>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { table_->Clear(); }

  Connection Connect(Listener listener, int order = 0) {
    uint64_t id = table_->Add(std::move(listener), order);
    return Connection(table_, id);
  }

  // Calls the listeners; see the top of this file for the rules.
  void Emit(Args... args) const {
    // Keep the table alive even if a listener destroys the signal's owner.
    std::shared_ptr<Table> table = table_;
    table->depth++;
    const size_t count = table->entries.size();
    for (size_t i = 0; i < count && i < table->entries.size(); ++i) {
      if (!table->entries[i].live) continue;
      // A copy: the listener may disconnect itself and the entry's function may be cleared.
      std::shared_ptr<Listener> fn = table->entries[i].fn;
      try {
        (*fn)(args...);
      } catch (const std::exception& e) {
        Log::Error(std::string("A signal listener failed: ") + e.what());
      } catch (...) {
        Log::Error("A signal listener failed with an unknown exception");
      }
    }
    if (--table->depth == 0) table->Compact();
  }

  size_t size() const {
    size_t n = 0;
    for (const auto& e : table_->entries) n += e.live ? 1 : 0;
    return n;
  }
  bool empty() const { return size() == 0; }
  void DisconnectAll() { table_->Clear(); }

 private:
  struct Entry {
    uint64_t id;
    int order;
    std::shared_ptr<Listener> fn;
    bool live;
  };
  struct Table final : signal_detail::SlotTable {
    std::vector<Entry> entries;
    uint64_t next = 1;
    int depth = 0;
    bool unsorted = false;  // entries connected during a call wait at the end for their place

    uint64_t Add(Listener listener, int order) {
      Entry e{next, order, std::make_shared<Listener>(std::move(listener)), true};
      if (depth > 0) {
        // A call is running over the entries by position: nothing may move under it.
        unsorted = unsorted || (!entries.empty() && entries.back().order > order);
        entries.push_back(std::move(e));
      } else {
        auto at = std::upper_bound(entries.begin(), entries.end(), order,
                                   [](int o, const Entry& x) { return o < x.order; });
        entries.insert(at, std::move(e));
      }
      return next++;
    }
    void Disconnect(uint64_t id) override {
      for (auto& e : entries)
        if (e.id == id && e.live) {
          e.live = false;
          break;
        }
      if (depth == 0) Compact();
    }
    bool Connected(uint64_t id) const override {
      for (const auto& e : entries)
        if (e.id == id) return e.live;
      return false;
    }
    void Clear() {
      for (auto& e : entries) e.live = false;
      if (depth == 0) Compact();
    }
    void Compact() {
      std::erase_if(entries, [](const Entry& e) { return !e.live; });
      if (unsorted) {
        // Those that waited came last, so a stable sort keeps the connection order within an order.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
        unsorted = false;
      }
    }
  };
  std::shared_ptr<Table> table_;
};

// Signals by key (named events): a key's signal is made the first time it is asked for, and lives
// as long as the set. Emitting a key nobody asked for does nothing.
template <class Key, class... Args>
class SignalSet {
 public:
  Signal<Args...>& operator[](const Key& key) { return signals_.try_emplace(key).first->second; }
  void Emit(const Key& key, Args... args) const {
    if (auto it = signals_.find(key); it != signals_.end()) it->second.Emit(args...);
  }

 private:
  std::map<Key, Signal<Args...>> signals_;
};

}  // namespace engine
