CREATE OR REPLACE FUNCTION public.skd_fs(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_skd(a::citext, 'fs') $function$

CREATE OR REPLACE FUNCTION public.skd_sh(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_skd(a::citext, 'sh') $function$

CREATE OR REPLACE FUNCTION public.skd_zf(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_skd(a::citext, 'zf') $function$

CREATE OR REPLACE FUNCTION public.sp_doc_post_skd(p_djbh citext, p_action text)
 RETURNS integer
 LANGUAGE plpgsql
AS $function$
DECLARE
  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_dddh citext; v_ze double precision;
  v_docs citext[]; v_dhs text[]; v_amounts double precision[];
  v_sign integer := CASE WHEN p_action = 'sh' THEN 1 ELSE -1 END;
BEGIN
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'YS' THEN RETURN 1; END IF;
  v_docs := array(SELECT l.dh FROM sp_skdjlb l WHERE l.djbh = p_djbh AND l.dh IS NOT NULL UNION SELECT h.dddh FROM sp_skdb h WHERE h.djbh = p_djbh AND h.dddh IS NOT NULL);
  LOOP
    PERFORM 1 FROM sp_xschb d WHERE d.djbh = ANY (v_docs) AND upper(left(d.djbh::text, 2)) = 'XH'
     ORDER BY d.djbh FOR UPDATE;
    PERFORM 1 FROM sp_xschb d WHERE d.djbh = ANY (v_docs) AND upper(left(d.djbh::text, 2)) = 'XT'
     ORDER BY d.djbh FOR UPDATE;
    PERFORM 1 FROM sp_xschb d WHERE d.djbh = ANY (v_docs) AND upper(left(d.djbh::text, 2)) = 'XC'
     ORDER BY d.djbh FOR UPDATE;
    PERFORM 1 FROM sp_xsddb d WHERE d.djbh = ANY (v_docs) AND upper(left(d.djbh::text, 2)) = 'XD'
     ORDER BY d.djbh FOR UPDATE;
    SELECT h.sfsh, h.sfzf, h.wldwbh, h.dddh, h.ze INTO v_sfsh, v_sfzf, v_partner, v_dddh, v_ze FROM sp_skdb h
     WHERE h.djbh = p_djbh FOR UPDATE;
    IF NOT FOUND THEN RETURN 1; END IF;
    EXIT WHEN array(SELECT l.dh FROM sp_skdjlb l WHERE l.djbh = p_djbh AND l.dh IS NOT NULL UNION SELECT h.dddh FROM sp_skdb h WHERE h.djbh = p_djbh AND h.dddh IS NOT NULL) <@ v_docs;
    v_docs := v_docs || array(SELECT l.dh FROM sp_skdjlb l WHERE l.djbh = p_djbh AND l.dh IS NOT NULL UNION SELECT h.dddh FROM sp_skdb h WHERE h.djbh = p_djbh AND h.dddh IS NOT NULL);
  END LOOP;
  v_code := sp_doc_refusal_skd(p_djbh, p_action);
  IF v_code <> 0 THEN RETURN v_code; END IF;
  IF p_action = 'sh' THEN
    UPDATE sp_skdb SET sfsh = 'Y' WHERE djbh = p_djbh;
  ELSIF p_action = 'fs' THEN
    UPDATE sp_skdb SET sfsh = 'N' WHERE djbh = p_djbh;
  ELSE
    UPDATE sp_skdb SET sfzf = 'Y' WHERE djbh = p_djbh;
  END IF;
  SELECT array_agg(l.dh::text ORDER BY l.id), array_agg(v_sign * coalesce(l.bckje, 0) ORDER BY l.id)
    INTO v_dhs, v_amounts FROM sp_skdjlb l WHERE l.djbh = p_djbh;
  IF v_dhs IS NOT NULL THEN PERFORM sp_doc_settle_all(v_dhs, v_amounts); END IF;
  IF coalesce(v_dddh, '') <> '' AND (EXISTS (SELECT 1 FROM sp_xsddb d WHERE d.djbh = v_dddh AND upper(left(d.djbh::text, 2)) = 'XD')) THEN
    PERFORM sp_doc_settle(v_dddh, v_sign * coalesce(v_ze, 0));
  END IF;
  RETURN 0;
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_refusal_skd(p_djbh citext, p_action text)
 RETURNS integer
 LANGUAGE plpgsql
AS $function$
DECLARE
  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_dddh citext; v_dh citext;
  v_problem integer;
BEGIN
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'YS' THEN RETURN 1; END IF;
  SELECT h.sfsh, h.sfzf, h.wldwbh, h.dddh INTO v_sfsh, v_sfzf, v_partner, v_dddh FROM sp_skdb h
   WHERE h.djbh = p_djbh;
  IF NOT FOUND THEN RETURN 1; END IF;
  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
  IF v_code <> 0 THEN RETURN v_code; END IF;
  PERFORM sp_offset_refusal('skd', p_djbh, p_action);
  IF p_action = 'sh' THEN
    SELECT l.dh, CASE WHEN d.djbh IS NULL AND NOT coalesce(upper(left(l.dh::text, 2)) = 'XH' OR upper(left(l.dh::text, 2)) = 'XT' OR upper(left(l.dh::text, 2)) = 'XC', false) THEN 1 WHEN d.djbh IS NULL THEN 2
                      WHEN coalesce(v_partner, '') <> '' AND d.wldwbh IS DISTINCT FROM v_partner THEN 3
                      ELSE 4 END INTO v_dh, v_problem
      FROM sp_skdjlb l LEFT JOIN LATERAL (SELECT d.djbh, d.wldwbh, d.sfsh, d.sfzf FROM sp_xschb d WHERE d.djbh = l.dh AND upper(left(d.djbh::text, 2)) = 'XH'
        UNION ALL SELECT d.djbh, d.wldwbh, d.sfsh, d.sfzf FROM sp_xschb d WHERE d.djbh = l.dh AND upper(left(d.djbh::text, 2)) = 'XT'
        UNION ALL SELECT d.djbh, d.wldwbh, d.sfsh, d.sfzf FROM sp_xschb d WHERE d.djbh = l.dh AND upper(left(d.djbh::text, 2)) = 'XC') d ON true
     WHERE l.djbh = p_djbh
       AND (d.djbh IS NULL OR (coalesce(v_partner, '') <> '' AND d.wldwbh IS DISTINCT FROM v_partner)
            OR sp_doc_state_code(d.sfsh, d.sfzf, 'fs') <> 0)
     ORDER BY l.id LIMIT 1;
    IF v_problem = 1 THEN
      RAISE EXCEPTION '单据%不是收款单结算的单据,不能审核!', coalesce(v_dh, '');
    ELSIF v_problem = 2 THEN
      RAISE EXCEPTION '单据%已经不存在了,不能审核!', v_dh;
    ELSIF v_problem = 3 THEN
      RAISE EXCEPTION '单据%不是属于此往来单位的,不能审核!', v_dh;
    ELSIF v_problem = 4 THEN
      RAISE EXCEPTION '单据%没有审核或者已经作废,不能审核!', v_dh;
    END IF;
    IF coalesce(v_dddh, '') <> '' AND coalesce(v_partner, '') <> '' AND (EXISTS (SELECT 1 FROM sp_xsddb d WHERE d.djbh = v_dddh AND upper(left(d.djbh::text, 2)) = 'XD' AND d.wldwbh IS DISTINCT FROM v_partner)) THEN
      RAISE EXCEPTION '单据%不是属于此往来单位的,不能审核!', v_dddh;
    END IF;
  END IF;
  RETURN 0;
END;
$function$
