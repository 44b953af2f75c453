-- Whether any table other than the dictionary's own names a warehouse or a
-- currency. The tables are found in the catalogue when asked, so document
-- kinds added later are covered without changing these functions.

-- A warehouse code in any column ckbh or rkckbh (stock rows, stock history,
-- document headers and lines).
CREATE FUNCTION sp_warehouse_in_use(p_ckbh citext)
RETURNS boolean
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  c record;
  found_row boolean;
BEGIN
  FOR c IN
    SELECT table_name, column_name FROM information_schema.columns
     WHERE table_schema = current_schema() AND column_name IN ('ckbh', 'rkckbh')
       AND table_name <> 'sp_ckb'
       AND table_name IN (SELECT t.table_name FROM information_schema.tables t
                           WHERE t.table_schema = current_schema() AND t.table_type = 'BASE TABLE')
  LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1)', c.table_name, c.column_name)
       INTO found_row USING p_ckbh;
    IF found_row THEN
      RETURN true;
    END IF;
  END LOOP;
  RETURN false;
END;
$$;

-- A currency name in any column bbmc (partners, document headers). sp_reportb
-- uses bbmc for a report's name and is not looked at.
CREATE FUNCTION sp_currency_in_use(p_bbmc citext)
RETURNS boolean
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  c record;
  found_row boolean;
BEGIN
  FOR c IN
    SELECT table_name FROM information_schema.columns
     WHERE table_schema = current_schema() AND column_name = 'bbmc'
       AND table_name NOT IN ('sp_bbyhlb', 'sp_reportb')
       AND table_name IN (SELECT t.table_name FROM information_schema.tables t
                           WHERE t.table_schema = current_schema() AND t.table_type = 'BASE TABLE')
  LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE bbmc = $1)', c.table_name)
       INTO found_row USING p_bbmc;
    IF found_row THEN
      RETURN true;
    END IF;
  END LOOP;
  RETURN false;
END;
$$;

-- A goods code in any column spbh outside the goods' own tables (stock rows,
-- stock history, document lines, structures). A goods item named there is
-- stopped rather than deleted, so that no later item inherits its rows.
CREATE FUNCTION sp_goods_in_use(p_spbh citext)
RETURNS boolean
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  c record;
  found_row boolean;
BEGIN
  FOR c IN
    SELECT table_name FROM information_schema.columns
     WHERE table_schema = current_schema() AND column_name = 'spbh'
       AND table_name <> 'sp_spb' AND table_name NOT LIKE 'sp\_sp\_%'
       AND table_name NOT LIKE 'sp\_doc\_%'
       AND table_name IN (SELECT t.table_name FROM information_schema.tables t
                           WHERE t.table_schema = current_schema() AND t.table_type = 'BASE TABLE')
  LOOP
    EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE spbh = $1)', c.table_name)
       INTO found_row USING p_spbh;
    IF found_row THEN
      RETURN true;
    END IF;
  END LOOP;
  RETURN false;
END;
$$;
