-- The stock engine: every posting of every document kind that moves stock
-- goes through sp_kc_post, and every kind's audit, reverse audit and void
-- goes through sp_doc_begin first.
--
-- Costing. sp_spkcb.kcdj is the cost of one stock unit in one warehouse.
-- It changes only when goods come in through a document kind whose row in
-- the costing checklist sp_spcbjsfsb has bs = 'Y', at the unit cost of the
-- incoming line (its amount je divided by its quantity in stock units):
--   * "最新进价法" (latest purchase price): kcdj becomes that unit cost; the
--     latest price paid is what the method means.
--   * every other method (the moving average): kcdj becomes the weighted
--     mean (kcsl*kcdj + q*c) / (kcsl + q); when the stock before was zero or
--     negative there is no value to average with, so kcdj becomes c. The
--     methods "商品成本价" and "商品进价" value stock at the goods' own prices
--     and do not read kcdj, but it is kept as a moving average under them too,
--     so that switching to a kcdj method later starts from a sound figure.
-- Issues never change kcdj: goods leave at the cost they are carried at.
--
-- Undo (reverse audit, void) takes back each movement of the document's
-- audit in reverse order. When nothing has touched the stock row since the
-- movement (the row still holds the quantity and cost the movement left), the
-- quantity and cost return exactly to what they were before it. Otherwise the
-- quantity is taken back and, for an incoming costed movement under the moving
-- average, its value is taken out of the average while stock remains.

-- One stock movement of a document line: quantity in the line's unit,
-- positive into the warehouse, negative out of it; the line's amount is the
-- cost of an incoming line (null: no cost known).
CREATE TYPE sp_kcyd AS (
  ckbh citext,
  ckmc citext,
  spbh citext,
  spdwmc citext,
  sl double precision,
  je double precision
);

-- The costing method in force: the name in sp_szb, "商品成本价" without a row.
CREATE FUNCTION sp_costing_method()
RETURNS text
LANGUAGE sql STABLE
AS $$
  SELECT coalesce((SELECT mc::text FROM sp_szb WHERE gjz = 'spcbjsfs' LIMIT 1), '商品成本价')
$$;

-- Stock units per unit `dwmc` of goods `spbh` (1 for the stock unit and for
-- units without a conversion row). Codes and numbers are citext parameters
-- throughout, so that comparisons with the citext columns use their indexes.
CREATE FUNCTION sp_unit_factor(p_spbh citext, p_dwmc citext)
RETURNS double precision
LANGUAGE sql STABLE
AS $$
  SELECT coalesce((SELECT d.sntwo / d.snone FROM sp_sp_dwb d
                    WHERE d.spbh = p_spbh AND d.dwmc = p_dwmc LIMIT 1), 1)
$$;

-- Posts the movements of one document. p_djh is the kind code (cgjh), p_djlx
-- the kind's name and p_cz the operation, both written into the history.
-- p_undo takes the movements back instead. Returns for each movement (by its
-- position in p_moves) the unit cost per stock unit the goods were carried at
-- before it, by the costing method in force.
CREATE FUNCTION sp_kc_post(
    p_djbh citext,
    p_kdrq timestamp,
    p_djh text,
    p_djlx text,
    p_cz text,
    p_moves sp_kcyd[],
    p_undo boolean DEFAULT false)
RETURNS TABLE (idx integer, cbj double precision)
LANGUAGE plpgsql
AS $$
DECLARE
  v_method text := sp_costing_method();
  v_recost boolean;
  v_latest boolean;
  v_last_id bigint;
  v_seen jsonb := '{}';
  v_key text;
  v_nth integer;
  m sp_kcyd;
  i integer;
  n integer := coalesce(array_length(p_moves, 1), 0);
  f double precision;
  qf double precision;        -- the movement in stock units, as posted forward
  q double precision;         -- what this call adds to the stock
  c double precision;         -- unit cost of an incoming movement
  k sp_spkcb%ROWTYPE;
  g_cbj double precision;
  g_jj double precision;
  h record;
  new_kcsl double precision;
  new_kcdj double precision;
  d_rk double precision;
  d_ck double precision;
BEGIN
  IF n = 0 THEN RETURN; END IF;
  v_recost := EXISTS (SELECT 1 FROM sp_spcbjsfsb
                       WHERE lx = 'spcbjs' AND djh = p_djh AND bs = 'Y');
  v_latest := v_method = '最新进价法';

  -- Missing stock rows first, then every row of the document locked in one
  -- fixed order (warehouse, goods), so two postings never wait on each other
  -- in a circle.
  INSERT INTO sp_spkcb (ckbh, spbh)
  SELECT DISTINCT x.ckbh, x.spbh FROM unnest(p_moves) x ORDER BY 1, 2
  ON CONFLICT (ckbh, spbh) DO NOTHING;
  PERFORM 1 FROM sp_spkcb s
   WHERE (s.ckbh, s.spbh) IN (SELECT x.ckbh, x.spbh FROM unnest(p_moves) x)
   ORDER BY s.ckbh, s.spbh
   FOR UPDATE;

  IF p_undo THEN
    SELECT max(l.id) INTO v_last_id FROM sp_spkclslsb l WHERE l.djbh = p_djbh;
  END IF;

  FOR step IN 1 .. n LOOP
    i := CASE WHEN p_undo THEN n + 1 - step ELSE step END;
    m := p_moves[i];
    f := sp_unit_factor(m.spbh, m.spdwmc);
    qf := coalesce(m.sl, 0) * f;
    q := CASE WHEN p_undo THEN -qf ELSE qf END;
    c := CASE WHEN qf > 0 AND m.je IS NOT NULL THEN m.je / qf END;

    SELECT * INTO k FROM sp_spkcb s WHERE s.ckbh = m.ckbh AND s.spbh = m.spbh;
    SELECT s.spcbj, s.spjj INTO g_cbj, g_jj FROM sp_spb s WHERE s.spbh = m.spbh LIMIT 1;

    new_kcsl := k.kcsl + q;
    new_kcdj := k.kcdj;
    IF NOT p_undo THEN
      IF qf > 0 AND v_recost AND c IS NOT NULL THEN
        IF v_latest OR k.kcsl <= 0 OR new_kcsl <= 0 THEN
          new_kcdj := c;
        ELSE
          new_kcdj := (k.kcsl * k.kcdj + qf * c) / new_kcsl;
        END IF;
      END IF;
      d_rk := CASE WHEN qf > 0 THEN qf ELSE 0 END;
      d_ck := CASE WHEN qf < 0 THEN -qf ELSE 0 END;
    ELSE
      -- The movement of the audit this undoes: the nth newest history row of
      -- this document for this warehouse and goods.
      v_key := m.ckbh || chr(1) || m.spbh;
      v_nth := coalesce((v_seen ->> v_key)::integer, 0);
      v_seen := jsonb_set(v_seen, ARRAY[v_key], to_jsonb(v_nth + 1));
      SELECT l.ykcsl, l.hkcsl, l.ykcdj, l.hkcdj INTO h
        FROM sp_spkclslsb l
       WHERE l.djbh = p_djbh AND l.ckbh = m.ckbh AND l.spbh = m.spbh AND l.id <= v_last_id
       ORDER BY l.id DESC OFFSET v_nth LIMIT 1;
      IF FOUND AND h.hkcsl = k.kcsl AND h.hkcdj = k.kcdj THEN
        new_kcsl := h.ykcsl;
        new_kcdj := h.ykcdj;
      ELSIF qf > 0 AND v_recost AND c IS NOT NULL AND NOT v_latest
            AND new_kcsl > 0 AND k.kcsl * k.kcdj - qf * c >= 0 THEN
        new_kcdj := (k.kcsl * k.kcdj - qf * c) / new_kcsl;
      END IF;
      d_rk := CASE WHEN qf > 0 THEN -qf ELSE 0 END;
      d_ck := CASE WHEN qf < 0 THEN qf ELSE 0 END;
    END IF;

    UPDATE sp_spkcb s
       SET kcsl = new_kcsl, rksl = s.rksl + d_rk, cksl = s.cksl + d_ck, kcdj = new_kcdj
     WHERE s.ckbh = m.ckbh AND s.spbh = m.spbh;

    INSERT INTO sp_spkclslsb (spbh, czrq, ckbh, ckmc, djbh, kdrq, djlx, cz,
                              ykcsl, rksl, cksl, hkcsl, ykcdj, hkcdj)
    VALUES (m.spbh, clock_timestamp()::timestamp(3), m.ckbh, m.ckmc, p_djbh, p_kdrq,
            p_djlx, p_cz, k.kcsl, d_rk, d_ck, new_kcsl, k.kcdj, new_kcdj);

    idx := i;
    cbj := CASE v_method WHEN '商品成本价' THEN coalesce(g_cbj, 0)
                         WHEN '商品进价' THEN coalesce(g_jj, 0)
                         ELSE k.kcdj END;
    RETURN NEXT;
  END LOOP;
END;
$$;

-- Locks a document's header row and moves it to the state of an operation,
-- when the state it is in allows the operation:
--   'sh' audit          saved and not void      -> sfsh 'Y'
--   'fs' reverse audit  audited and not void    -> sfsh 'N'
--   'zf' void           audited and not void    -> sfzf 'Y'
-- Returns 0 on success; 1 no such document, 2 already audited, 3 not
-- audited, 4 void, 9 unknown operation. The lock holds until the caller's
-- transaction ends, so a second client posting the same document waits and
-- then finds it in its new state.
CREATE FUNCTION sp_doc_begin(p_header text, p_djbh citext, p_action text)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
  v_sfsh text;
  v_sfzf text;
  v_rows integer;
BEGIN
  EXECUTE format('SELECT sfsh::text, sfzf::text FROM %I WHERE djbh = $1 FOR UPDATE', p_header)
     INTO v_sfsh, v_sfzf USING p_djbh;
  GET DIAGNOSTICS v_rows = ROW_COUNT;
  IF v_rows = 0 THEN RETURN 1; END IF;
  IF upper(coalesce(v_sfzf, 'N')) = 'Y' THEN RETURN 4; END IF;
  IF p_action = 'sh' THEN
    IF upper(coalesce(v_sfsh, 'N')) = 'Y' THEN RETURN 2; END IF;
    EXECUTE format('UPDATE %I SET sfsh = ''Y'' WHERE djbh = $1', p_header) USING p_djbh;
  ELSIF p_action IN ('fs', 'zf') THEN
    IF upper(coalesce(v_sfsh, 'N')) <> 'Y' THEN RETURN 3; END IF;
    IF p_action = 'fs' THEN
      EXECUTE format('UPDATE %I SET sfsh = ''N'' WHERE djbh = $1', p_header) USING p_djbh;
    ELSE
      EXECUTE format('UPDATE %I SET sfzf = ''Y'' WHERE djbh = $1', p_header) USING p_djbh;
    END IF;
  ELSE
    RETURN 9;
  END IF;
  RETURN 0;
END;
$$;

-- The usual posting of a kind whose header names one warehouse (ckbh, ckmc)
-- and whose lines move their quantity into it (p_sign 1) or out of it
-- (p_sign -1): locks and checks the header, then moves the lines in the
-- order of their ids. The audit posts forward ("审核"); the reverse audit
-- ("反审") and the void ("作废") take the audit's movements back. Returns the
-- code of sp_doc_begin.
CREATE FUNCTION sp_doc_post(
    p_header text,
    p_lines text,
    p_djbh citext,
    p_action text,
    p_djh text,
    p_djlx text,
    p_sign integer)
RETURNS integer
LANGUAGE plpgsql
AS $$
DECLARE
  v_code integer;
  v_kdrq timestamp;
  v_moves sp_kcyd[];
BEGIN
  v_code := sp_doc_begin(p_header, p_djbh, p_action);
  IF v_code <> 0 THEN RETURN v_code; END IF;
  EXECUTE format(
    'SELECT h.kdrq, array(SELECT ROW(h.ckbh, h.ckmc, l.spbh, l.spdwmc, $2 * l.sl, $2 * l.je)::sp_kcyd'
    || '                  FROM %I l WHERE l.djbh = h.djbh ORDER BY l.id)'
    || '  FROM %I h WHERE h.djbh = $1', p_lines, p_header)
    INTO v_kdrq, v_moves USING p_djbh, p_sign::double precision;
  PERFORM sp_kc_post(p_djbh, v_kdrq, p_djh, p_djlx,
                     CASE p_action WHEN 'sh' THEN '审核' WHEN 'fs' THEN '反审' ELSE '作废' END,
                     v_moves, p_action <> 'sh');
  RETURN 0;
END;
$$;

-- The stock cost price of goods `b` in the warehouse named `a`: ret 0 and
-- the price (0 when the goods have never been in that warehouse); ret 1 when
-- no warehouse has that name or no goods that code.
CREATE FUNCTION get_kcdj(a citext, b citext, OUT ret integer, OUT result double precision)
LANGUAGE plpgsql STABLE
AS $$
DECLARE
  v_ckbh text;
BEGIN
  SELECT c.ckbh INTO v_ckbh FROM sp_ckb c WHERE c.ckmc = a ORDER BY c.ckbh LIMIT 1;
  IF NOT FOUND OR NOT EXISTS (SELECT 1 FROM sp_spb s WHERE s.spbh = b) THEN
    ret := 1;
    result := NULL;
    RETURN;
  END IF;
  ret := 0;
  result := coalesce((SELECT k.kcdj FROM sp_spkcb k WHERE k.ckbh = v_ckbh AND k.spbh = b), 0);
END;
$$;
