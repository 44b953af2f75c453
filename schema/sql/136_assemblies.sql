-- Assemblies and disassemblies (KX): goods issued out of the issuing
-- warehouse (ckbh) in sp_zzycxjlb and goods received into the receiving one
-- (rkckbh) in sp_zzycxjl02b, whose columns are those of the issued lines.
SELECT sp_create_document_tables('sp_zzycxb', 'sp_zzycxjlb', ARRAY['warehouse', 'receiving_warehouse']);
CREATE TABLE sp_zzycxjl02b (LIKE sp_zzycxjlb INCLUDING ALL);

SELECT sp_add_list_buttons('06b8f1z');
SELECT sp_add_report_buttons(w) FROM unnest(ARRAY['06b8f2z', '06b8f3z']) w;

INSERT INTO sp_sjqkb (pxbh, qkmc, bm, px) VALUES
  ('0229', '组装与拆卸管理', 'sp_zzycxb/sp_zzycxjlb/sp_zzycxjl02b', 229);
