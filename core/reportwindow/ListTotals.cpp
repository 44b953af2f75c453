#include "core/reportwindow/ListTotals.h"

#include <QScopeGuard>
#include <QThread>
#include <mutex>


#include "core/data/SqlNames.h"
#include "core/db/Connections.h"
#include "core/db/PgExecute.h"

using namespace Qt::Literals::StringLiterals;

namespace sd::document {

QList<SummedField> summedFields(const grid::DataGrid& grid) {
  QList<SummedField> fields;
  for (const QString& field : grid.columns()) {
    for (int row = 0; row < 2; ++row) {
      const grid::Footer f = grid.footer(field, row);
      if (f.kind != grid::FooterKind::Sum) continue;
      fields << SummedField{field, f.oncePer, grid.modelColumn(f.currencyOf) >= 0 ? f.currencyOf : QString()};
      break;
    }
  }
  return fields;
}

QString listTotalsSql(const QString& statement, const QList<SummedField>& fields) {
  QString key;
  for (const SummedField& f : fields) {
    if (key.isEmpty()) key = f.oncePer;
  }
  // Without a key: the sums over the rows. With one: the sums (and one
  // row's value of a field summed once) per key, then their sums.
  QStringList inner{u"count(*) as n"_s};
  QStringList outer{u"coalesce(sum(g.n), 0) as n"_s};
  for (qsizetype i = 0; i < fields.size(); ++i) {
    const SummedField& f = fields[i];
    const QString name = u"s"_s + QString::number(i);
    if (!f.oncePer.isEmpty() && f.oncePer != key) {
      inner << u"null::float8 as "_s + name;
      outer << u"null::float8 as "_s + name;
      continue;
    }
    const QString value = u"r."_s + data::sqlName(f.field);
    inner << (f.oncePer.isEmpty() ? u"sum("_s : u"min("_s) + value + u") as "_s + name;
    if (f.currencyOf.isEmpty()) {
      outer << u"coalesce(sum(g."_s + name + u"), 0) as "_s + name;
      continue;
    }
    // The least and greatest currency of the rows, an absent one as the
    // empty text: the sum stands only where they are the same.
    const QString currency =
        u"coalesce(upper(btrim(r."_s + data::sqlName(f.currencyOf) + u"::text)), '') collate \"C\""_s;
    inner << u"min("_s + currency + u") as "_s + name + u"_c0"_s << u"max("_s + currency + u") as "_s + name + u"_c1"_s;
    outer << u"case when min(g."_s + name + u"_c0) is not distinct from max(g."_s + name + u"_c1) then coalesce(sum(g."_s +
                 name + u"), 0) end as "_s + name;
  }
  QString sql = u"select "_s + inner.join(u", "_s) + u" from ("_s + statement + u") as r"_s;
  if (!key.isEmpty()) sql += u" group by r."_s + data::sqlName(key) + u"::text collate \"C\""_s;
  return u"select "_s + outer.join(u", "_s) + u" from ("_s + sql + u") as g"_s;
}

grid::ListTotals readListTotals(const db::Connection& conn, const QString& statement, const db::Params& params,
                                const QList<SummedField>& fields) {
  const auto row = conn.queryOne(listTotalsSql(statement, fields), params);
  grid::ListTotals totals;
  if (!row) return totals;
  totals.rows = row->value(0).toLongLong();
  for (qsizetype i = 0; i < fields.size(); ++i) {
    const QVariant sum = row->value(int(i) + 1);
    if (!sum.isNull()) totals.sums.insert(fields[i].field, sum.toDouble());
  }
  return totals;
}

// One read: its thread, and what lets another thread stop its statement.
struct ListTotalsReader::Run {
  std::mutex mutex;
  db::StatementCancel* cancel = nullptr;  // while the read's statement may run
  bool stopped = false;
  QThread* thread = nullptr;

  void stop() {
    std::lock_guard<std::mutex> lock(mutex);
    stopped = true;
    if (cancel) cancel->cancel();
  }
};

ListTotalsReader::~ListTotalsReader() { stop(); }

void ListTotalsReader::stop() {
  const std::shared_ptr<Run> run = std::exchange(run_, nullptr);
  if (!run) return;
  run->stop();
  run->thread->wait();
  delete run->thread;
}

void ListTotalsReader::start(const db::ConnectionParams& connection, const QString& statement,
                             const db::Params& params, const QList<SummedField>& fields) {
  stop();
  auto run = std::make_shared<Run>();
  auto totals = std::make_shared<std::optional<grid::ListTotals>>();
  run->thread = QThread::create([run, totals, connection, statement, params, fields] {
    try {
      const db::OwnConnection own(connection);
      db::StatementCancel cancel(*own);
      {
        std::lock_guard<std::mutex> lock(run->mutex);
        if (run->stopped) return;
        run->cancel = &cancel;
      }
      // Forgotten before it goes, however the read ends.
      const auto forget = qScopeGuard([&run] {
        std::lock_guard<std::mutex> lock(run->mutex);
        run->cancel = nullptr;
      });
      *totals = readListTotals(*own, statement, params, fields);
    } catch (const std::exception&) {
      // No totals: the footers keep summing the rows read.
    }
  });
  connect(run->thread, &QThread::finished, this, [this, run, totals] {
    if (run_ != run) return;  // stopped meanwhile
    run_.reset();
    run->thread->wait();
    delete run->thread;
    if (*totals) Q_EMIT read(**totals);
  });
  run_ = run;
  run->thread->start();
}

}  // namespace sd::document
