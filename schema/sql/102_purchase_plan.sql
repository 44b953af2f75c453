-- The purchase-plan analysis: its rights one per operation right after the
-- window's own row (f1 "全部&A" and "查询&F").
SELECT sp_add_report_operations('04a7z');
