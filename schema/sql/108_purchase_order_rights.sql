-- The buttons of the purchase order list window and its entry form, right
-- after the window's own row.
UPDATE sp_xtqxb SET px = px + 20 WHERE px > (SELECT px FROM sp_xtqxb WHERE qxbh = '04a2f1z');
INSERT INTO sp_xtqxb (pxbh, qxbh, qxmc, px)
SELECT v.pxbh, v.qxbh, v.qxmc, w.px + v.n
FROM (VALUES
  ('02020101', '04a2f1k1z', '添加', 1),
  ('02020102', '04a2f1k2z', '修改', 2),
  ('02020103', '04a2f1k3z', '删除', 3),
  ('02020104', '04a2f1k4z', '查询与查看', 4),
  ('02020105', '04a2f1k5z', '审核', 5),
  ('02020106', '04a2f1k6z', '反审', 6),
  ('02020107', '04a2f1k7z', '作废', 7),
  ('02020108', '04a2f1k8z', '打印', 8),
  ('02020109', '04a2f1k9z', '设计', 9),
  ('02020110', '04a2f1l1z', '导出', 10),
  ('02020111', '04a2f1l2z', '导出(有图)', 11),
  ('02020112', '04a2f1l3z', '设置', 12),
  ('02020113', '04a2f1l4z', '网格列', 13)) AS v (pxbh, qxbh, qxmc, n)
CROSS JOIN (SELECT px FROM sp_xtqxb WHERE qxbh = '04a2f1z') AS w;
