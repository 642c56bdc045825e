// A typed signal: listeners connect and get a Connection back; the listener stays connected while
// the Connection lives (keep it as a member of the object that listens, so it ends with it).
//  - Emitting calls the listeners connected when the call began, in the order they connected. A
//    listener disconnected during the call (by itself or another) is not called after that; one
//    connected during the call waits for the next.
//  - A throwing listener is logged and the others still run.
//  - A signal destroyed before its connections leaves them empty; a connection destroyed (or reset)
//    before its signal disconnects.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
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

// Several connections that end together (an object listening to more than one signal).
class Connections {
 public:
  Connections& operator+=(Connection c) {
    list_.push_back(std::move(c));
    return *this;
  }
  void Clear() { list_.clear(); }
  size_t size() const { return list_.size(); }

 private:
  std::vector<Connection> list_;
};

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  Signal() : table_(std::make_shared<Table>()) {}
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { table_->Clear(); }

  Connection Connect(Listener listener) {
    uint64_t id = table_->Add(std::move(listener));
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
    std::shared_ptr<Listener> fn;
    bool live;
  };
  struct Table final : signal_detail::SlotTable {
    std::vector<Entry> entries;
    uint64_t next = 1;
    int depth = 0;

    uint64_t Add(Listener listener) {
      entries.push_back({next, std::make_shared<Listener>(std::move(listener)), true});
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
    }
  };
  std::shared_ptr<Table> table_;
};

}  // namespace engine
