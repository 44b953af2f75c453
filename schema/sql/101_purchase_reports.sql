-- The purchase receipt reports: daily (f2), monthly (f3), detail (f4),
-- summary (f5) and fulfilment (f6). Their buttons, right after each
-- report's own row: k1 "查询&F", k2 print, k3 design and restore, k4 and k5
-- export without and with pictures, k6 grid columns.
INSERT INTO sp_xtqxb (pxbh, qxbh, qxmc, px)
SELECT w.pxbh || b.n, b.qxbh, b.qxmc, w.px + b.n::integer
  FROM (VALUES
  ('04a3f2z', '01', '04a3f2k1z', '查询'),
  ('04a3f2z', '02', '04a3f2k2z', '打印'),
  ('04a3f2z', '03', '04a3f2k3z', '设计'),
  ('04a3f2z', '04', '04a3f2k4z', '导出(无默认图)'),
  ('04a3f2z', '05', '04a3f2k5z', '导出(有默认图)'),
  ('04a3f2z', '06', '04a3f2k6z', '网格列'),
  ('04a3f3z', '01', '04a3f3k1z', '查询'),
  ('04a3f3z', '02', '04a3f3k2z', '打印'),
  ('04a3f3z', '03', '04a3f3k3z', '设计'),
  ('04a3f3z', '04', '04a3f3k4z', '导出(无默认图)'),
  ('04a3f3z', '05', '04a3f3k5z', '导出(有默认图)'),
  ('04a3f3z', '06', '04a3f3k6z', '网格列'),
  ('04a3f4z', '01', '04a3f4k1z', '查询'),
  ('04a3f4z', '02', '04a3f4k2z', '打印'),
  ('04a3f4z', '03', '04a3f4k3z', '设计'),
  ('04a3f4z', '04', '04a3f4k4z', '导出(无默认图)'),
  ('04a3f4z', '05', '04a3f4k5z', '导出(有默认图)'),
  ('04a3f4z', '06', '04a3f4k6z', '网格列'),
  ('04a3f5z', '01', '04a3f5k1z', '查询'),
  ('04a3f5z', '02', '04a3f5k2z', '打印'),
  ('04a3f5z', '03', '04a3f5k3z', '设计'),
  ('04a3f5z', '04', '04a3f5k4z', '导出(无默认图)'),
  ('04a3f5z', '05', '04a3f5k5z', '导出(有默认图)'),
  ('04a3f5z', '06', '04a3f5k6z', '网格列'),
  ('04a3f6z', '01', '04a3f6k1z', '查询'),
  ('04a3f6z', '02', '04a3f6k2z', '打印'),
  ('04a3f6z', '03', '04a3f6k3z', '设计'),
  ('04a3f6z', '04', '04a3f6k4z', '导出(无默认图)'),
  ('04a3f6z', '05', '04a3f6k5z', '导出(有默认图)'),
  ('04a3f6z', '06', '04a3f6k6z', '网格列')
  ) b (window_code, n, qxbh, qxmc)
  JOIN sp_xtqxb w ON w.qxbh = b.window_code;
