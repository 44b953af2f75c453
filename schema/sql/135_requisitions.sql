-- Material requisitions (KS) and their returns (KY), use requisitions (KL)
-- and their returns (KT): one warehouse the goods leave or come back into,
-- the department that draws or returns them (bmbh, bmmc), stock lines.
SELECT sp_create_document_tables(t.header, t.lines, ARRAY['warehouse', 'department'])
  FROM (VALUES ('sp_lldb', 'sp_lldjlb'), ('sp_llghdb', 'sp_llghdjlb'),
               ('sp_lydb', 'sp_lydjlb'), ('sp_lyghdb', 'sp_lyghdjlb')) t(header, lines);

-- The buttons of the four list windows and their entry forms, and of their
-- detail (f2) and summary (f3) reports.
SELECT sp_add_list_buttons(g || 'f1z') FROM unnest(ARRAY['06a1', '06a2', '06a4', '06a5']) g;
SELECT sp_add_report_buttons(g || f) FROM unnest(ARRAY['06a1', '06a2', '06a4', '06a5']) g,
                                          unnest(ARRAY['f2z', 'f3z']) f;

-- Data clearing: each kind empties its own tables.
INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0210', '领料单',     'sp_lldb/sp_lldjlb', 210),
  ('0211', '领料归还单', 'sp_llghdb/sp_llghdjlb', 211),
  ('0212', '领用单',     'sp_lydb/sp_lydjlb', 212),
  ('0213', '领用归还单', 'sp_lyghdb/sp_lyghdjlb', 213);
