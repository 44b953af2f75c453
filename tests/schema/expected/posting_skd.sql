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
  v_docs text[]; v_orders text[]; v_now text[]; v_now_orders text[];
  v_decimals integer; v_dh citext; v_named bigint; v_rows bigint; v_jsje double precision;
  v_sign integer := CASE WHEN p_action = 'sh' THEN 1 ELSE -1 END;
BEGIN
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'YS' THEN RETURN 1; END IF;
  v_decimals := sp_amount_decimals();
  v_docs := array(SELECT l.dh::text FROM sp_skdjlb l WHERE l.djbh = p_djbh AND l.dh IS NOT NULL ORDER BY l.id);
  v_orders := array(SELECT h.dddh::text FROM sp_skdb h WHERE h.djbh = p_djbh AND h.dddh IS NOT NULL);
  LOOP
    BEGIN
      PERFORM 1 FROM sp_xschb d WHERE d.djbh = ANY (v_docs::citext[]) AND (upper(left(d.djbh::text, 2)) = 'XH' OR upper(left(d.djbh::text, 2)) = 'XT' OR upper(left(d.djbh::text, 2)) = 'XC')
       ORDER BY CASE WHEN upper(left(d.djbh::text, 2)) = 'XH' THEN 1 WHEN upper(left(d.djbh::text, 2)) = 'XT' THEN 2 WHEN upper(left(d.djbh::text, 2)) = 'XC' THEN 3 END, d.djbh FOR UPDATE;
      PERFORM 1 FROM sp_xsddb d WHERE d.djbh = ANY (v_orders::citext[]) AND (upper(left(d.djbh::text, 2)) = 'XD')
       ORDER BY d.djbh FOR UPDATE;
      SELECT h.sfsh, h.sfzf, h.wldwbh, h.dddh, h.ze INTO v_sfsh, v_sfzf, v_partner, v_dddh, v_ze FROM sp_skdb h
       WHERE h.djbh = p_djbh FOR UPDATE;
      IF NOT FOUND THEN RETURN 1; END IF;
      v_now := array(SELECT l.dh::text FROM sp_skdjlb l WHERE l.djbh = p_djbh AND l.dh IS NOT NULL ORDER BY l.id);
      v_now_orders := array(SELECT h.dddh::text FROM sp_skdb h WHERE h.djbh = p_djbh AND h.dddh IS NOT NULL);
      EXIT WHEN (v_now = v_docs OR v_now <@ v_docs) AND v_now_orders <@ v_orders;
      v_docs := v_now;
      v_orders := v_now_orders;
      RAISE EXCEPTION USING ERRCODE = 'SD001';
    EXCEPTION WHEN SQLSTATE 'SD001' THEN
      NULL;  -- the locks let go; taken again
    END;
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
  IF p_action <> 'sh' THEN  -- the audit refused such a line already
    WITH l AS MATERIALIZED (SELECT l.id, l.dh FROM sp_skdjlb l WHERE l.djbh = p_djbh)
    SELECT l.dh INTO v_dh FROM l WHERE NOT coalesce(upper(left(l.dh::text, 2)) = 'XH' OR upper(left(l.dh::text, 2)) = 'XT' OR upper(left(l.dh::text, 2)) = 'XC', false) ORDER BY l.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '单据%不是可以结算的单据!', coalesce(v_dh, '');
    END IF;
  END IF;
  IF p_action = 'sh' THEN
    UPDATE sp_skdjlb SET jsje = sp_round(coalesce(bckje, 0), v_decimals) WHERE djbh = p_djbh;
    UPDATE sp_skdb SET jsje = sp_round(coalesce(ze, 0), v_decimals), jsxs = v_decimals WHERE djbh = p_djbh
      RETURNING jsje INTO v_jsje;
  ELSE
    SELECT h.jsje INTO v_jsje FROM sp_skdb h WHERE h.djbh = p_djbh;
  END IF;
  WITH s AS (SELECT l.dh::citext AS dh, sum((v_sign * CASE WHEN upper(left(l.dh::text, 2)) = 'XH' THEN 1 WHEN upper(left(l.dh::text, 2)) = 'XT' THEN -1 WHEN upper(left(l.dh::text, 2)) = 'XC' THEN 1 END * coalesce(l.jsje, 0))::numeric)::double precision AS amount
               FROM sp_skdjlb l WHERE l.djbh = p_djbh AND (upper(left(l.dh::text, 2)) = 'XH' OR upper(left(l.dh::text, 2)) = 'XT' OR upper(left(l.dh::text, 2)) = 'XC') GROUP BY l.dh::citext),
       u AS (UPDATE sp_xschb d SET yje = sp_settled_sum(d.yje, s.amount), sfcw = sp_settled_flag(d.ze, sp_settled_sum(d.yje, s.amount), v_decimals)
               FROM s WHERE d.djbh = s.dh RETURNING 1)
  SELECT (SELECT count(*) FROM s), (SELECT count(*) FROM u) INTO v_named, v_rows;
  IF v_rows <> v_named THEN
    SELECT l.dh INTO v_dh FROM sp_skdjlb l WHERE l.djbh = p_djbh AND (upper(left(l.dh::text, 2)) = 'XH' OR upper(left(l.dh::text, 2)) = 'XT' OR upper(left(l.dh::text, 2)) = 'XC')
       AND NOT EXISTS (SELECT 1 FROM sp_xschb d WHERE d.djbh = l.dh) ORDER BY l.id LIMIT 1;
    RAISE EXCEPTION '单据%已经不存在了!', v_dh;
  END IF;
  IF coalesce(v_dddh, '') <> '' AND (EXISTS (SELECT 1 FROM sp_xsddb d WHERE d.djbh = v_dddh AND upper(left(d.djbh::text, 2)) = 'XD')) THEN
    PERFORM sp_doc_settle_fixed(ARRAY[v_dddh::text], ARRAY[v_sign * coalesce(v_jsje, 0)], sp_amount_decimals_finest());
  END IF;
  IF p_action <> 'sh' THEN
    UPDATE sp_skdjlb SET jsje = NULL WHERE djbh = p_djbh;
    UPDATE sp_skdb SET jsje = NULL, jsxs = NULL WHERE djbh = p_djbh;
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
  v_problem integer; v_order_sfsh text; v_order_sfzf text; v_order_partner citext;
  v_lx text; v_ze double precision; v_decimals integer;
BEGIN
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'YS' THEN RETURN 1; END IF;
  SELECT h.sfsh, h.sfzf, h.wldwbh, h.dddh, h.lx, h.ze INTO v_sfsh, v_sfzf, v_partner, v_dddh, v_lx, v_ze FROM sp_skdb h
   WHERE h.djbh = p_djbh;
  IF NOT FOUND THEN RETURN 1; END IF;
  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
  IF v_code <> 0 THEN RETURN v_code; END IF;
  PERFORM sp_offset_refusal('skd', p_djbh, p_action);
  IF p_action = 'sh' THEN
    IF coalesce(v_lx, '') = '预收款'::text THEN
      IF EXISTS (SELECT 1 FROM sp_skdjlb l WHERE l.djbh = p_djbh) THEN
        RAISE EXCEPTION '预收款不能结算销售单据,请删除网格中的销售单据后再审核!';
      END IF;
    ELSIF coalesce(v_dddh, '') <> '' THEN
      RAISE EXCEPTION '只有预收款才能指定销售订单号!';
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.dh FROM sp_skdjlb l WHERE l.djbh = p_djbh)
    SELECT l.dh, CASE WHEN d.djbh IS NULL AND NOT coalesce(upper(left(l.dh::text, 2)) = 'XH' OR upper(left(l.dh::text, 2)) = 'XT' OR upper(left(l.dh::text, 2)) = 'XC', false) THEN 1 WHEN d.djbh IS NULL THEN 2
                      WHEN coalesce(v_partner, '') <> '' AND d.wldwbh IS DISTINCT FROM v_partner THEN 3
                      ELSE 4 END INTO v_dh, v_problem
      FROM l LEFT JOIN LATERAL (SELECT d.djbh, d.wldwbh, d.sfsh, d.sfzf FROM sp_xschb d WHERE d.djbh = l.dh AND (upper(left(d.djbh::text, 2)) = 'XH' OR upper(left(d.djbh::text, 2)) = 'XT' OR upper(left(d.djbh::text, 2)) = 'XC')) d ON true
     WHERE (d.djbh IS NULL OR (coalesce(v_partner, '') <> '' AND d.wldwbh IS DISTINCT FROM v_partner)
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
    SELECT l.dh INTO v_dh FROM sp_skdjlb l WHERE l.djbh = p_djbh AND coalesce(l.dh, '') <> ''
     GROUP BY l.dh HAVING count(*) > 1 ORDER BY min(l.id) LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '网格中存在销售单据%重复,请删除后再保存!', v_dh;
    END IF;
    v_decimals := sp_amount_decimals();
    IF EXISTS (SELECT 1 FROM sp_skdjlb l WHERE l.djbh = p_djbh HAVING count(*) > 0 AND
               sp_round(sum(sp_round(coalesce(l.bckje, 0), v_decimals)), v_decimals)
                 IS DISTINCT FROM sp_round(coalesce(v_ze, 0), v_decimals)) THEN
      RAISE EXCEPTION '总额不等于网格中各销售单据本次结算金额的合计,不能审核!';
    END IF;
    IF coalesce(v_dddh, '') <> '' THEN
      SELECT o.sfsh, o.sfzf, o.wldwbh INTO v_order_sfsh, v_order_sfzf, v_order_partner FROM (SELECT d.sfsh::text, d.sfzf::text, d.wldwbh FROM sp_xsddb d WHERE d.djbh = v_dddh AND upper(left(d.djbh::text, 2)) = 'XD') o LIMIT 1;
      IF NOT FOUND THEN
        RAISE EXCEPTION '销售订单中没有这个销售订单号!';
      ELSIF v_order_sfsh IS DISTINCT FROM 'Y' THEN
        RAISE EXCEPTION '销售订单号还没有审核!';
      ELSIF v_order_sfzf = 'Y' THEN
        RAISE EXCEPTION '销售订单号已经被作废!';
      ELSIF coalesce(v_partner, '') <> '' AND v_order_partner IS DISTINCT FROM v_partner THEN
        RAISE EXCEPTION '单据%不是属于此往来单位的,不能审核!', v_dddh;
      END IF;
    END IF;
  END IF;
  RETURN 0;
END;
$function$
