-- The buttons of the receipt and payment voucher windows: the list windows
-- with their entry forms (their lines carry no goods: no export with
-- pictures), and the detail and summary reports.
SELECT sp_add_list_buttons(w, false) FROM unnest(ARRAY['07a1f1z', '07a2f1z']) w;
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['07a1f2z', '07a1f3z', '07a2f2z', '07a2f3z']) w;
-- The advance offsets: the list window's buttons (k1 offset, k2 complete,
-- k3 delete, k4 find and view, k5 print, k6 design, k7 export, k8 settings,
-- k9 grid columns) and the detail and summary reports (k1 find, k2 print,
-- k3 design, k4 export, k5 grid columns).
SELECT sp_add_window_buttons(w, ARRAY['k1z', 'k2z', 'k3z', 'k4z', 'k5z', 'k6z', 'k7z', 'k8z', 'k9z'],
    ARRAY['冲款', '完成', '删除', '查询与查看', '打印', '设计', '导出', '设置', '网格列'])
  FROM unnest(ARRAY['07a3f1z', '07a4f1z']) w;
SELECT sp_add_window_buttons(w, ARRAY['k1z', 'k2z', 'k3z', 'k4z', 'k5z'],
    ARRAY['查询', '打印', '设计', '导出', '网格列'])
  FROM unnest(ARRAY['07a3f2z', '07a3f3z', '07a4f2z', '07a4f3z']) w;
