-- Every barcode of every goods item in one table: a row (goods id, barcode)
-- for the main barcode of sp_spb and for each extra barcode of sp_sp_txmb.
-- A barcode search looks here, where one set of indexes serves a part of
-- any length (characters for one, pieces for two, trigrams for more, as the
-- goods code and name have them) and where a list newest first can walk the
-- ids backwards beside the goods and stop at its first page. Triggers keep
-- the rows exact whatever writes either table.
CREATE TABLE sp_spb_txms (
  id  bigint NOT NULL,
  txm text NOT NULL
);
CREATE INDEX sp_spb_txms_id ON sp_spb_txms (id);
CREATE INDEX sp_spb_txms_trgm ON sp_spb_txms USING gin (txm gin_trgm_ops) WITH (gin_pending_list_limit = 64);
CREATE INDEX sp_spb_txms_chars ON sp_spb_txms USING gin (string_to_array(lower(txm), NULL))
    WITH (gin_pending_list_limit = 64);
CREATE INDEX sp_spb_txms_short ON sp_spb_txms USING gin (sp_short_grams(txm)) WITH (gin_pending_list_limit = 64);

-- Writes the barcode rows of the goods items `p_ids` anew from both tables.
CREATE FUNCTION sp_spb_txms_recheck(p_ids bigint[]) RETURNS void LANGUAGE sql AS $$
  DELETE FROM sp_spb_txms WHERE id = ANY (p_ids);
  INSERT INTO sp_spb_txms (id, txm)
  SELECT s.id, s.sptxm::text FROM sp_spb s WHERE s.id = ANY (p_ids) AND s.sptxm IS NOT NULL
  UNION ALL
  SELECT s.id, t.sptxm::text FROM sp_spb s JOIN sp_sp_txmb t ON t.spbh = s.spbh WHERE s.id = ANY (p_ids);
$$;

-- Goods added or removed: their rows, read from the statement's own rows at
-- once (sp_rows), so that an import pays one statement, not one per item.
CREATE FUNCTION sp_spb_txms_goods_written() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM sp_spb_txms_recheck(ARRAY(SELECT id FROM sp_rows));
  RETURN NULL;
END $$;
CREATE TRIGGER sp_spb_txms_added AFTER INSERT ON sp_spb REFERENCING NEW TABLE AS sp_rows
    FOR EACH STATEMENT EXECUTE FUNCTION sp_spb_txms_goods_written();
CREATE TRIGGER sp_spb_txms_removed AFTER DELETE ON sp_spb REFERENCING OLD TABLE AS sp_rows
    FOR EACH STATEMENT EXECUTE FUNCTION sp_spb_txms_goods_written();

-- A new main barcode or a new code (which the extra barcodes hang on); any
-- other change of the goods passes the condition without a call.
CREATE FUNCTION sp_spb_txms_goods_changed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM sp_spb_txms_recheck(ARRAY[OLD.id, NEW.id]);
  RETURN NULL;
END $$;
CREATE TRIGGER sp_spb_txms_changed AFTER UPDATE OF id, spbh, sptxm ON sp_spb FOR EACH ROW
    WHEN (OLD.id IS DISTINCT FROM NEW.id OR OLD.spbh::text IS DISTINCT FROM NEW.spbh::text
          OR OLD.sptxm::text IS DISTINCT FROM NEW.sptxm::text)
    EXECUTE FUNCTION sp_spb_txms_goods_changed();

-- Extra barcodes added, removed or changed: the rows of the goods whose
-- codes they name, before and after.
CREATE FUNCTION sp_spb_txms_extra_written() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM sp_spb_txms_recheck(ARRAY(SELECT s.id FROM sp_spb s WHERE s.spbh IN (SELECT spbh FROM sp_rows)));
  RETURN NULL;
END $$;
CREATE TRIGGER sp_spb_txms_extra_added AFTER INSERT ON sp_sp_txmb REFERENCING NEW TABLE AS sp_rows
    FOR EACH STATEMENT EXECUTE FUNCTION sp_spb_txms_extra_written();
CREATE TRIGGER sp_spb_txms_extra_removed AFTER DELETE ON sp_sp_txmb REFERENCING OLD TABLE AS sp_rows
    FOR EACH STATEMENT EXECUTE FUNCTION sp_spb_txms_extra_written();

CREATE FUNCTION sp_spb_txms_extra_changed() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM sp_spb_txms_recheck(ARRAY(SELECT s.id FROM sp_spb s WHERE s.spbh IN (OLD.spbh, NEW.spbh)));
  RETURN NULL;
END $$;
CREATE TRIGGER sp_spb_txms_extra_changed AFTER UPDATE ON sp_sp_txmb FOR EACH ROW
    WHEN (OLD.spbh::text IS DISTINCT FROM NEW.spbh::text OR OLD.sptxm::text IS DISTINCT FROM NEW.sptxm::text)
    EXECUTE FUNCTION sp_spb_txms_extra_changed();

-- Every row written anew from both tables: when either is emptied at once,
-- and for the goods the template already holds.
CREATE FUNCTION sp_spb_txms_rebuild() RETURNS void LANGUAGE sql AS $$
  DELETE FROM sp_spb_txms;
  INSERT INTO sp_spb_txms (id, txm)
  SELECT s.id, s.sptxm::text FROM sp_spb s WHERE s.sptxm IS NOT NULL
  UNION ALL
  SELECT s.id, t.sptxm::text FROM sp_spb s JOIN sp_sp_txmb t ON t.spbh = s.spbh;
$$;
CREATE FUNCTION sp_spb_txms_truncated() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM sp_spb_txms_rebuild();
  RETURN NULL;
END $$;
CREATE TRIGGER sp_spb_txms_goods_truncated AFTER TRUNCATE ON sp_spb
    FOR EACH STATEMENT EXECUTE FUNCTION sp_spb_txms_truncated();
CREATE TRIGGER sp_spb_txms_extra_truncated AFTER TRUNCATE ON sp_sp_txmb
    FOR EACH STATEMENT EXECUTE FUNCTION sp_spb_txms_truncated();
SELECT sp_spb_txms_rebuild();
