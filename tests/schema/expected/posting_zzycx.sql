CREATE OR REPLACE FUNCTION public.sp_doc_moves_zzycx(p_djbh citext)
 RETURNS sp_doc_move[]
 LANGUAGE plpgsql
 STABLE
 SET enable_seqscan TO 'off'
 SET enable_hashjoin TO 'off'
 SET enable_mergejoin TO 'off'
 SET plan_cache_mode TO 'force_generic_plan'
AS $function$
BEGIN
  RETURN (SELECT array(SELECT ROW(1, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.ckbh, h.ckmc, l.spbh,
    -(l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)), NULL, NULL, NULL)::sp_doc_move
    FROM sp_zzycxb h JOIN sp_zzycxjlb l ON lower(l.djbh::text COLLATE "C") = lower((h.djbh)::text COLLATE "C")
    LEFT JOIN LATERAL (SELECT d.sntwo, d.snone FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) d ON true
   WHERE h.djbh = p_djbh
  UNION ALL SELECT ROW(2, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.rkckbh, h.rkckmc, l.spbh,
    l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1), CASE WHEN l.sl <> 0 THEN l.je / (l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)) END, NULL, NULL)::sp_doc_move
    FROM sp_zzycxb h JOIN sp_zzycxjl02b l ON lower(l.djbh::text COLLATE "C") = lower((h.djbh)::text COLLATE "C")
    LEFT JOIN LATERAL (SELECT d.sntwo, d.snone FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) d ON true
   WHERE h.djbh = p_djbh));
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_post_zzycx(p_djbh citext, p_action text)
 RETURNS integer
 LANGUAGE plpgsql
 SET enable_seqscan TO 'off'
 SET enable_hashjoin TO 'off'
 SET enable_mergejoin TO 'off'
 SET plan_cache_mode TO 'force_generic_plan'
AS $function$
DECLARE
  v_sfsh text; v_sfzf text; v_kdrq timestamp; v_code integer; v_partner citext; v_djbh citext;
  v_spbh citext; v_spmc citext; v_unit citext; v_gone boolean; v_yddh citext; v_other_goods boolean;
  v_unlinked boolean; v_ckbh citext; v_problem text; v_decimals integer;
BEGIN
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'KX' THEN RETURN 1; END IF;
  IF p_action = 'sh' THEN
    UPDATE sp_zzycxb h SET sfsh = 'Y'
     WHERE lower(h.djbh::text COLLATE "C") = lower((p_djbh)::text COLLATE "C") AND h.sfsh::text = 'N' AND sp_doc_state_code(h.sfsh, h.sfzf, 'sh') = 0
    RETURNING 'N', h.kdrq, NULL, h.djbh INTO v_sfsh, v_kdrq, v_partner, v_djbh;
    IF NOT FOUND THEN
      SELECT h.sfsh, h.sfzf, h.kdrq, NULL, h.djbh INTO v_sfsh, v_sfzf, v_kdrq, v_partner, v_djbh FROM sp_zzycxb h
       WHERE h.djbh = p_djbh FOR UPDATE;
      IF NOT FOUND THEN RETURN 1; END IF;
      v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
      IF v_code <> 0 THEN RETURN v_code; END IF;
      UPDATE sp_zzycxb SET sfsh = 'Y' WHERE djbh = p_djbh;
    END IF;
    IF NOT EXISTS (SELECT 1 FROM sp_zzycxjlb l WHERE l.djbh = p_djbh) THEN
      RAISE EXCEPTION '没有出库商品,不能审核!';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM sp_zzycxjl02b l WHERE l.djbh = p_djbh) THEN
      RAISE EXCEPTION '没有入库商品,不能审核!';
    END IF;
    IF EXISTS (SELECT 1 FROM sp_zzycxjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")) THEN
      SELECT h.ckbh INTO v_ckbh FROM sp_zzycxb h WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C");
      IF coalesce(btrim(v_ckbh::text), '') = '' THEN
        RAISE EXCEPTION '出库仓库不能为空!';
      END IF;
      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh FOR KEY SHARE;
      IF NOT FOUND THEN
        RAISE EXCEPTION '出库仓库不存在!';
      END IF;
    END IF;
    IF EXISTS (SELECT 1 FROM sp_zzycxjl02b l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")) THEN
      SELECT h.rkckbh INTO v_ckbh FROM sp_zzycxb h WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C");
      IF coalesce(btrim(v_ckbh::text), '') = '' THEN
        RAISE EXCEPTION '入库仓库不能为空!';
      END IF;
      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh FOR KEY SHARE;
      IF NOT FOUND THEN
        RAISE EXCEPTION '入库仓库不存在!';
      END IF;
    END IF;
    WITH x AS MATERIALIZED (SELECT l.id, CASE WHEN coalesce(l.sl, 0) < 0 THEN '必须为不能小于零的小数类型的数量!' WHEN coalesce(l.dj, 0) < 0 THEN '必须为不能小于零的小数类型的单价!' WHEN coalesce(l.je, 0) < 0 THEN '必须为不能小于零的小数类型的金额!' END AS problem FROM sp_zzycxjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '%', v_problem;
    END IF;
    WITH x AS MATERIALIZED (SELECT l.id, CASE WHEN coalesce(l.sl, 0) < 0 THEN '必须为不能小于零的小数类型的数量!' WHEN coalesce(l.dj, 0) < 0 THEN '必须为不能小于零的小数类型的单价!' WHEN coalesce(l.je, 0) < 0 THEN '必须为不能小于零的小数类型的金额!' END AS problem FROM sp_zzycxjl02b l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '%', v_problem;
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spdwmc FROM sp_zzycxjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C") UNION ALL SELECT l.id, l.spbh, l.spdwmc FROM sp_zzycxjl02b l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT l.spbh, l.spdwmc, g.spmc, g.spbh IS NULL INTO v_spbh, v_unit, v_spmc, v_gone
      FROM (SELECT * FROM l ORDER BY lower(l.spbh::text COLLATE "C")) l LEFT JOIN LATERAL (SELECT g.spbh, g.spmc, g.spdwmc FROM sp_spb g
                 WHERE lower(g.spbh::text) COLLATE "C" = lower((l.spbh)::text) FOR KEY SHARE) g ON true
      LEFT JOIN LATERAL (SELECT CASE WHEN coalesce(l.spdwmc::text, '') <> '' AND l.spdwmc::text IS DISTINCT FROM g.spdwmc::text
                                          AND l.spdwmc IS DISTINCT FROM g.spdwmc THEN (SELECT d.id FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) IS NULL
                                     ELSE false END AS bad) d ON true
     WHERE g.spbh IS NULL OR (d.bad) ORDER BY l.id LIMIT 1;
    IF FOUND AND v_gone THEN
      RAISE EXCEPTION '商品编号为%的商品已经不存在了,不能审核!', v_spbh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)没有"%"这个单位,不能审核!', v_spbh, v_spmc, v_unit;
    END IF;
    PERFORM sp_doc_forward('zzycx', p_djbh, v_kdrq, '组装与拆卸', (
SELECT array(SELECT ROW(1, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.ckbh, h.ckmc, l.spbh,
    -(l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)), NULL, NULL, NULL)::sp_doc_move
    FROM sp_zzycxb h JOIN sp_zzycxjlb l ON lower(l.djbh::text COLLATE "C") = lower((h.djbh)::text COLLATE "C")
    LEFT JOIN LATERAL (SELECT d.sntwo, d.snone FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) d ON true
   WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")
  UNION ALL SELECT ROW(2, (row_number() OVER (ORDER BY l.id))::integer, l.id, h.rkckbh, h.rkckmc, l.spbh,
    l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1), CASE WHEN l.sl <> 0 THEN l.je / (l.sl * coalesce(d.sntwo / nullif(d.snone, 0), 1)) END, NULL, NULL)::sp_doc_move
    FROM sp_zzycxb h JOIN sp_zzycxjl02b l ON lower(l.djbh::text COLLATE "C") = lower((h.djbh)::text COLLATE "C")
    LEFT JOIN LATERAL (SELECT d.sntwo, d.snone FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) d ON true
   WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))), true);
  ELSE
    SELECT h.sfsh, h.sfzf, h.kdrq, NULL INTO v_sfsh, v_sfzf, v_kdrq, v_partner FROM sp_zzycxb h
     WHERE h.djbh = p_djbh FOR UPDATE;
    IF NOT FOUND THEN RETURN 1; END IF;
    v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
    IF v_code <> 0 THEN RETURN v_code; END IF;
    IF p_action = 'fs' THEN
      UPDATE sp_zzycxb SET sfsh = 'N' WHERE djbh = p_djbh;
    ELSE
      UPDATE sp_zzycxb SET sfzf = 'Y' WHERE djbh = p_djbh;
    END IF;
    PERFORM sp_doc_undo(p_djbh, v_kdrq, '组装与拆卸', sp_history_operation(p_action));
  END IF;
  RETURN 0;
END;
$function$

CREATE OR REPLACE FUNCTION public.sp_doc_refusal_zzycx(p_djbh citext, p_action text)
 RETURNS integer
 LANGUAGE plpgsql
 SET enable_seqscan TO 'off'
 SET enable_hashjoin TO 'off'
 SET enable_mergejoin TO 'off'
 SET plan_cache_mode TO 'force_generic_plan'
AS $function$
DECLARE
  v_sfsh text; v_sfzf text; v_code integer; v_partner citext; v_djbh citext;
  v_spbh citext; v_spmc citext; v_unit citext; v_gone boolean; v_yddh citext; v_other_goods boolean;
  v_unlinked boolean; v_ckbh citext; v_problem text; v_decimals integer;
BEGIN
  IF upper(left(p_djbh::text, 2)) IS DISTINCT FROM 'KX' THEN RETURN 1; END IF;
  SELECT h.sfsh, h.sfzf, NULL, h.djbh INTO v_sfsh, v_sfzf, v_partner, v_djbh FROM sp_zzycxb h WHERE h.djbh = p_djbh;
  IF NOT FOUND THEN RETURN 1; END IF;
  v_code := sp_doc_state_code(v_sfsh, v_sfzf, p_action);
  IF v_code <> 0 THEN RETURN v_code; END IF;
  IF p_action = 'sh' THEN
    IF NOT EXISTS (SELECT 1 FROM sp_zzycxjlb l WHERE l.djbh = p_djbh) THEN
      RAISE EXCEPTION '没有出库商品,不能审核!';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM sp_zzycxjl02b l WHERE l.djbh = p_djbh) THEN
      RAISE EXCEPTION '没有入库商品,不能审核!';
    END IF;
    IF EXISTS (SELECT 1 FROM sp_zzycxjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")) THEN
      SELECT h.ckbh INTO v_ckbh FROM sp_zzycxb h WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C");
      IF coalesce(btrim(v_ckbh::text), '') = '' THEN
        RAISE EXCEPTION '出库仓库不能为空!';
      END IF;
      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh LIMIT 1;
      IF NOT FOUND THEN
        RAISE EXCEPTION '出库仓库不存在!';
      END IF;
    END IF;
    IF EXISTS (SELECT 1 FROM sp_zzycxjl02b l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C")) THEN
      SELECT h.rkckbh INTO v_ckbh FROM sp_zzycxb h WHERE lower(h.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C");
      IF coalesce(btrim(v_ckbh::text), '') = '' THEN
        RAISE EXCEPTION '入库仓库不能为空!';
      END IF;
      PERFORM 1 FROM sp_ckb c WHERE c.ckbh = v_ckbh LIMIT 1;
      IF NOT FOUND THEN
        RAISE EXCEPTION '入库仓库不存在!';
      END IF;
    END IF;
    WITH x AS MATERIALIZED (SELECT l.id, CASE WHEN coalesce(l.sl, 0) < 0 THEN '必须为不能小于零的小数类型的数量!' WHEN coalesce(l.dj, 0) < 0 THEN '必须为不能小于零的小数类型的单价!' WHEN coalesce(l.je, 0) < 0 THEN '必须为不能小于零的小数类型的金额!' END AS problem FROM sp_zzycxjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '%', v_problem;
    END IF;
    WITH x AS MATERIALIZED (SELECT l.id, CASE WHEN coalesce(l.sl, 0) < 0 THEN '必须为不能小于零的小数类型的数量!' WHEN coalesce(l.dj, 0) < 0 THEN '必须为不能小于零的小数类型的单价!' WHEN coalesce(l.je, 0) < 0 THEN '必须为不能小于零的小数类型的金额!' END AS problem FROM sp_zzycxjl02b l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT x.problem INTO v_problem FROM x WHERE x.problem IS NOT NULL ORDER BY x.id LIMIT 1;
    IF FOUND THEN
      RAISE EXCEPTION '%', v_problem;
    END IF;
    WITH l AS MATERIALIZED (SELECT l.id, l.spbh, l.spdwmc FROM sp_zzycxjlb l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C") UNION ALL SELECT l.id, l.spbh, l.spdwmc FROM sp_zzycxjl02b l WHERE lower(l.djbh::text COLLATE "C") = lower((v_djbh)::text COLLATE "C"))
    SELECT l.spbh, l.spdwmc, g.spmc, g.spbh IS NULL INTO v_spbh, v_unit, v_spmc, v_gone
      FROM l LEFT JOIN LATERAL (SELECT g.spbh, g.spmc, g.spdwmc FROM sp_spb g
                 WHERE lower(g.spbh::text) COLLATE "C" = lower((l.spbh)::text) LIMIT 1) g ON true
      LEFT JOIN LATERAL (SELECT CASE WHEN coalesce(l.spdwmc::text, '') <> '' AND l.spdwmc::text IS DISTINCT FROM g.spdwmc::text
                                          AND l.spdwmc IS DISTINCT FROM g.spdwmc THEN (SELECT d.id FROM sp_sp_dwb d WHERE lower(d.spbh::text) COLLATE "C" = lower((l.spbh)::text) AND lower(d.dwmc::text) COLLATE "C" = lower((l.spdwmc)::text) LIMIT 1) IS NULL
                                     ELSE false END AS bad) d ON true
     WHERE g.spbh IS NULL OR (d.bad) ORDER BY l.id LIMIT 1;
    IF FOUND AND v_gone THEN
      RAISE EXCEPTION '商品编号为%的商品已经不存在了,不能审核!', v_spbh;
    ELSIF FOUND THEN
      RAISE EXCEPTION '商品编号为%的商品(%)没有"%"这个单位,不能审核!', v_spbh, v_spmc, v_unit;
    END IF;
  END IF;
  RETURN 0;
END;
$function$

CREATE OR REPLACE FUNCTION public.zzycx_fs(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_zzycx(a::citext, 'fs') $function$

CREATE OR REPLACE FUNCTION public.zzycx_sh(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_zzycx(a::citext, 'sh') $function$

CREATE OR REPLACE FUNCTION public.zzycx_zf(a text)
 RETURNS integer
 LANGUAGE sql
AS $function$ SELECT sp_doc_post_zzycx(a::citext, 'zf') $function$
