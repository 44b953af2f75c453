-- The buttons of the sales analyses. The windows of goods rows (the goods
-- rankings, the goods and customer sales detail, the goods sales summary and
-- the performance details) have k1 "查询&F", k2 print, k3 design and
-- restore, k4 and k5 export without and with pictures, k6 grid columns; the
-- others have no export with pictures and k5 grid columns.
SELECT sp_add_report_buttons(w)
  FROM unnest(ARRAY['05a7f1z', '05a7f2z', '05a7f3z', '05a8f1z', '05a8f2z', '05a8f3z', '05a9f1z', '05a9f3z']) w;
SELECT sp_add_window_buttons(w, ARRAY['k1z', 'k2z', 'k3z', 'k4z', 'k5z'], ARRAY['查询', '打印', '设计', '导出', '网格列'])
  FROM unnest(ARRAY['05a7f4z', '05a7f5z', '05a8f4z', '05a9f2z', '05a9f4z']) w;
