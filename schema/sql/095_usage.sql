-- Whether any table other than a dictionary's own names one of its entries
-- (a warehouse, a currency, a goods item). The tables are found in the
-- catalogue when asked, so document kinds added later are covered without
-- changing these functions.

-- Whether `p_value` stands in one of the columns `p_columns` of a table of
-- the account set whose name matches none of the LIKE patterns `p_skipped`.
CREATE FUNCTION sp_value_in_use(p_value citext, p_columns text[], p_skipped text[])
RETURNS boolean
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  c record;
  found_row boolean;
BEGIN
  FOR c IN
    SELECT col.table_name, col.column_name FROM information_schema.columns col
     WHERE col.table_schema = current_schema() AND col.column_name = ANY (p_columns)
       AND NOT (col.table_name::text LIKE ANY (p_skipped))
       AND col.table_name IN (SELECT t.table_name FROM information_schema.tables t
                               WHERE t.table_schema = current_schema() AND t.table_type = 'BASE TABLE')
  LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1)', c.table_name, c.column_name)
       INTO found_row USING p_value;
    IF found_row THEN
      RETURN true;
    END IF;
  END LOOP;
  RETURN false;
END;
$$;

-- A warehouse code in any column ckbh or rkckbh (stock rows, stock history,
-- document headers and lines).
CREATE FUNCTION sp_warehouse_in_use(p_ckbh citext)
RETURNS boolean
LANGUAGE sql STABLE
AS $$ SELECT sp_value_in_use(p_ckbh, ARRAY['ckbh', 'rkckbh'], ARRAY['sp_ckb']) $$;

-- A currency name in any column bbmc (partners, document headers). sp_reportb
-- uses bbmc for a report's name and is not looked at.
CREATE FUNCTION sp_currency_in_use(p_bbmc citext)
RETURNS boolean
LANGUAGE sql STABLE
AS $$ SELECT sp_value_in_use(p_bbmc, ARRAY['bbmc'], ARRAY['sp_bbyhlb', 'sp_reportb']) $$;

-- A goods code in any column spbh outside the goods' own tables (stock rows,
-- stock history, document lines, structures). A goods item named there is
-- stopped rather than deleted, so that no later item inherits its rows.
CREATE FUNCTION sp_goods_in_use(p_spbh citext)
RETURNS boolean
LANGUAGE sql STABLE
AS $$ SELECT sp_value_in_use(p_spbh, ARRAY['spbh'], ARRAY['sp_spb', 'sp\_sp\_%', 'sp\_doc\_%']) $$;
