-- The buttons of the receipt and payment voucher windows: the list windows
-- with their entry forms (their lines carry no goods: no export with
-- pictures), and the detail and summary reports.
SELECT sp_add_list_buttons(w, false) FROM unnest(ARRAY['07a1f1z', '07a2f1z']) w;
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['07a1f2z', '07a1f3z', '07a2f2z', '07a2f3z']) w;
