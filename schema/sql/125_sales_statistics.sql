-- The buttons of the statistics of sales shipments, returns and exchanges:
-- daily, monthly, detail and summary.
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['05a6f1z', '05a6f2z', '05a6f3z', '05a6f4z']) w;
