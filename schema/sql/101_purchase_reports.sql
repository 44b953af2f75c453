-- The buttons of the purchase receipt reports: daily (f2), monthly (f3),
-- detail (f4), summary (f5) and fulfilment (f6).
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['04a3f2z', '04a3f3z', '04a3f4z', '04a3f5z', '04a3f6z']) w;
