-- The documents without lines of every kind of the trade, order and
-- partner-stock families, marked (sp_keep_lineless_marks): their summaries
-- add those documents to the lines from the marks, and the goods sales
-- detail lists them first.
SELECT sp_keep_lineless_marks(k.header_table, k.line_table)
FROM (SELECT DISTINCT header_table, line_table FROM sp_doc_kinds
      WHERE family IN ('trade', 'order', 'partner_stock') AND line_table2 IS NULL) k
ORDER BY k.header_table;
