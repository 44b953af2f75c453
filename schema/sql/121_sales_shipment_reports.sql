-- The buttons of the sales shipment reports: daily (f2), monthly (f3),
-- detail (f4), summary (f5) and fulfilment (f6).
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['05a3f2z', '05a3f3z', '05a3f4z', '05a3f5z', '05a3f6z']) w;
