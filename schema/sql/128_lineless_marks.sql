-- The documents of a header table that hold no lines, kept as the keys of
-- their numbers (lower(djbh::text COLLATE "C")) in <header>_wmx, so that a
-- report listing them beside the lines reads the few marks instead of
-- probing the lines once per document of its period. Triggers on both
-- tables keep the marks exact whatever writes them: each number a statement
-- adds, removes or changes on a header or a line is marked again as its
-- document now stands (a header without lines marked, any other not). A
-- statement trigger reads the numbers the statement wrote at once (its
-- transition table), so that a save pays a few index probes per document it
-- writes, not per line; an update that keeps the number pays a test of it.
-- The functions are written for the pair of tables, so that their
-- statements keep their plans for the session.
CREATE FUNCTION sp_keep_lineless_marks(p_header text, p_lines text) RETURNS void LANGUAGE plpgsql AS $fn$
DECLARE
  marks text := p_header || '_wmx';
  recheck text := p_header || '_wmx_recheck';
  each_number text;
BEGIN
  EXECUTE format('CREATE TABLE %I (djbh_key text PRIMARY KEY)', marks);
  EXECUTE format($f$
    CREATE FUNCTION %1$I(k text) RETURNS void LANGUAGE plpgsql AS $b$
    BEGIN
      IF EXISTS (SELECT FROM %3$I WHERE lower(djbh::text COLLATE "C") = k)
         AND NOT EXISTS (SELECT FROM %4$I WHERE lower(djbh::text COLLATE "C") = k) THEN
        INSERT INTO %2$I VALUES (k) ON CONFLICT DO NOTHING;
      ELSE
        DELETE FROM %2$I WHERE djbh_key = k;
      END IF;
    END $b$$f$, recheck, marks, p_header, p_lines);
  FOREACH each_number IN ARRAY ARRAY['sp_added', 'sp_removed'] LOOP
    EXECUTE format($f$
      CREATE FUNCTION %1$I() RETURNS trigger LANGUAGE plpgsql AS $b$
      DECLARE
        k text;
      BEGIN
        FOR k IN SELECT DISTINCT lower(djbh::text COLLATE "C") FROM %3$I LOOP
          PERFORM %2$I(k);
        END LOOP;
        RETURN NULL;
      END $b$$f$, marks || '_' || each_number, recheck, each_number);
  END LOOP;
  EXECUTE format($f$
    CREATE FUNCTION %1$I() RETURNS trigger LANGUAGE plpgsql AS $b$
    BEGIN
      PERFORM %2$I(lower(OLD.djbh::text COLLATE "C"));
      PERFORM %2$I(lower(NEW.djbh::text COLLATE "C"));
      RETURN NULL;
    END $b$$f$, marks || '_renumbered', recheck);
  EXECUTE format($f$
    CREATE FUNCTION %1$I() RETURNS trigger LANGUAGE plpgsql AS $b$
    BEGIN
      DELETE FROM %2$I;
      INSERT INTO %2$I SELECT lower(a.djbh::text COLLATE "C") FROM %3$I a WHERE NOT EXISTS
        (SELECT FROM %4$I b WHERE lower(b.djbh::text COLLATE "C") = lower(a.djbh::text COLLATE "C"))
        ON CONFLICT DO NOTHING;
      RETURN NULL;
    END $b$$f$, marks || '_truncated', marks, p_header, p_lines);
  EXECUTE format('INSERT INTO %I SELECT lower(a.djbh::text COLLATE "C") FROM %I a WHERE NOT EXISTS '
                 '(SELECT FROM %I b WHERE lower(b.djbh::text COLLATE "C") = lower(a.djbh::text COLLATE "C")) '
                 'ON CONFLICT DO NOTHING', marks, p_header, p_lines);
  FOREACH each_number IN ARRAY ARRAY[p_header, p_lines] LOOP
    EXECUTE format('CREATE TRIGGER %I AFTER INSERT ON %I REFERENCING NEW TABLE AS sp_added '
                   'FOR EACH STATEMENT EXECUTE FUNCTION %I()', each_number || '_wmx_added', each_number,
                   marks || '_sp_added');
    EXECUTE format('CREATE TRIGGER %I AFTER DELETE ON %I REFERENCING OLD TABLE AS sp_removed '
                   'FOR EACH STATEMENT EXECUTE FUNCTION %I()', each_number || '_wmx_removed', each_number,
                   marks || '_sp_removed');
    EXECUTE format('CREATE TRIGGER %I AFTER UPDATE OF djbh ON %I FOR EACH ROW '
                   'WHEN (lower(OLD.djbh::text COLLATE "C") IS DISTINCT FROM lower(NEW.djbh::text COLLATE "C")) '
                   'EXECUTE FUNCTION %I()', each_number || '_wmx_renumbered', each_number, marks || '_renumbered');
    EXECUTE format('CREATE TRIGGER %I AFTER TRUNCATE ON %I FOR EACH STATEMENT EXECUTE FUNCTION %I()',
                   each_number || '_wmx_truncated', each_number, marks || '_truncated');
  END LOOP;
END $fn$;
