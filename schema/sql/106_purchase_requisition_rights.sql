-- The buttons of the purchase requisition list window and its entry form,
-- right after the window's own row.
UPDATE sp_xtqxb SET px = px + 20 WHERE px > 840;
INSERT INTO sp_xtqxb (pxbh, qxbh, qxmc, px) VALUES
  ('02010101', '04a1f1k1z', '添加', 841),
  ('02010102', '04a1f1k2z', '修改', 842),
  ('02010103', '04a1f1k3z', '删除', 843),
  ('02010104', '04a1f1k4z', '查询与查看', 844),
  ('02010105', '04a1f1k5z', '审核', 845),
  ('02010106', '04a1f1k6z', '反审', 846),
  ('02010107', '04a1f1k7z', '作废', 847),
  ('02010108', '04a1f1k8z', '打印', 848),
  ('02010109', '04a1f1k9z', '设计', 849),
  ('02010110', '04a1f1l1z', '导出', 850),
  ('02010111', '04a1f1l2z', '导出(有图)', 851),
  ('02010112', '04a1f1l3z', '设置', 852),
  ('02010113', '04a1f1l4z', '网格列', 853);
