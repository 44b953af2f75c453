#pragma once

#include <QString>
#include <QThread>
#include <atomic>
#include <thread>
#include <vector>

#include "core/db/Connection.h"

namespace sd::test {

// Runs `work(client, connection)` on `n` threads at once, each on a
// connection of its own to the database of `params`, opened in its thread (a
// connection belongs to the thread that opened it). The clients start
// together once every connection is open; returns when all have ended.
template <typename Work>
void onConcurrentClients(const db::ConnectionParams& params, int n, Work work) {
  std::vector<std::thread> threads;
  std::atomic<int> ready{0};
  for (int t = 0; t < n; ++t) {
    threads.emplace_back([t, n, &params, &ready, &work] {
      const QString name = QStringLiteral("client%1").arg(t);
      {
        const db::Connection c = db::Connection::open(name, params);
        ++ready;
        while (ready < n) QThread::yieldCurrentThread();
        work(t, c);
      }
      db::Connection::remove(name);
    });
  }
  for (auto& th : threads) th.join();
}

}  // namespace sd::test
