#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "core/db/Connection.h"
#include "core/db/Transaction.h"

namespace sd::test {

// Whether backend `pid` comes to wait for a lock within some ten seconds, as
// pg_locks shows it to `observer` (read afresh even inside the observer's
// open transaction).
inline bool waitsForALock(const db::Connection& observer, int pid) {
  for (int i = 0; i < 1000; ++i) {
    if (observer.scalar(QStringLiteral("select count(*) from pg_locks where pid = ? and not granted"), {pid})
            .toInt() > 0) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Another client of the same database: `work` runs in a thread of its own on
// a connection of its own (a Qt SQL connection belongs to the thread that
// opened it), inside a transaction that it commits when `work` returns true.
// Tests hold a lock in their own transaction, start a second client, prove
// with waitUntilBlocked() that it really waits, then release the lock and
// read what the second client got.
template <typename Result>
class SecondClient {
 public:
  using Work = std::function<bool(const db::Connection&, Result&)>;

  SecondClient(const QString& name, const db::ConnectionParams& params, Work work)
      : result_(done_.get_future()), thread_([this, name, params, work] { run(name, params, work); }) {}
  ~SecondClient() {
    if (thread_.joinable()) thread_.join();
  }
  SecondClient(const SecondClient&) = delete;
  SecondClient& operator=(const SecondClient&) = delete;

  // Waits until the client's backend waits for a lock, as pg_locks shows it
  // (read afresh even inside the observer's open transaction); false when the
  // client could not connect or never waited within some ten seconds.
  bool waitUntilBlocked(const db::Connection& observer) {
    const int backend = pid_.get_future().get();
    return backend > 0 && waitsForALock(observer, backend);
  }

  // Whether the work has ended.
  bool finished() const { return result_.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; }

  // What the work left, once it has ended.
  Result result() {
    Result r = result_.get();
    thread_.join();
    return r;
  }

 private:
  void run(const QString& name, const db::ConnectionParams& params, const Work& work) {
    Result r{};
    bool pidSet = false;
    try {
      const db::Connection c = db::Connection::open(name, params);
      pid_.set_value(c.scalar(QStringLiteral("select pg_backend_pid()")).toInt());
      pidSet = true;
      db::Transaction tx(c);
      if (work(c, r)) tx.commit();
    } catch (const std::exception&) {
      if (!pidSet) pid_.set_value(-1);
    }
    db::Connection::remove(name);
    done_.set_value(r);
  }

  std::promise<int> pid_;
  std::promise<Result> done_;
  std::future<Result> result_;
  std::thread thread_;
};

}  // namespace sd::test
