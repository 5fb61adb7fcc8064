import { useCallback, useSyncExternalStore } from "react";
import { enhanceSummary, ENHANCE_STRENGTHS, placeAt, type EnhanceReply } from "../../chart-tools";
import { chartTools } from "../chart-tools";
import { useEditor } from "../view-kit/context";
import type { Translate } from "../helpers";

/** Crafts whose instructions are not written row by row. */
const NOT_BY_ROWS = new Set(["crossStitch", "diamondPainting", "mosaicOverlay", "mosaicInset"]);

function BeforeAfter({ reply, t, craft, cell }: { reply: EnhanceReply; t: Translate; craft: string; cell: string }) {
  const b = reply.metricsBefore;
  const a = reply.metricsAfter;
  const counts = b.counts;
  const n = (v: number) => Math.round(v).toLocaleString();
  const rows: [string, string, string, string?][] = [];
  if (counts?.colorChanges) rows.push([t("enhance.row.joins"), n(b.joins), n(a.joins)]);
  if (counts?.bobbins) rows.push([t("enhance.row.bobbins"), n(b.bobbinsMax), n(a.bobbinsMax)]);
  if (counts?.ends && b.endsToWeaveIn !== null && a.endsToWeaveIn !== null) {
    rows.push([
      t("enhance.row.ends"),
      t("enhance.row.endsValue", { n: n(b.endsToWeaveIn) }),
      t("enhance.row.endsValue", { n: n(a.endsToWeaveIn) }),
      t("enhance.row.endsTip"),
    ]);
  }
  if (counts?.stitchesOnTheirOwn) rows.push([t("enhance.row.alone"), n(b.runsOfOne), n(a.runsOfOne)]);
  else if (!NOT_BY_ROWS.has(craft)) rows.push([t("enhance.row.ones", { cell }), n(b.runsOfOne), n(a.runsOfOne)]);
  return (
    <table className="vqe-en-table">
      <caption>{t("enhance.table.title")}</caption>
      <thead>
        <tr>
          <th />
          <th>{t("enhance.table.now")}</th>
          <th />
          <th>{t("enhance.table.after")}</th>
        </tr>
      </thead>
      <tbody>
        {rows.map(([label, now, after, tip]) => (
          <tr key={label} title={tip}>
            <th scope="row">{label}</th>
            <td>{now}</td>
            <td aria-hidden="true">▸</td>
            <td>{after}</td>
          </tr>
        ))}
      </tbody>
    </table>
  );
}

/** The review of Tidy rows and colors beside the canvas. */
export function EnhancePanel() {
  const { core, host, run } = useEditor();
  const review = chartTools(core).enhance;
  const subscribe = useCallback((on: () => void) => review.store.subscribe(on), [review]);
  const read = useCallback(() => review.store.get(), [review]);
  const state = useSyncExternalStore(subscribe, read);
  if (!state.open) return null;
  const t = host.t;
  const craft = core.pattern.craft;
  const cell = t(`noun.cell.${craft}`);
  const reply = state.reply;
  const title = <h2>{t("enhance.title")}</h2>;
  if (!reply) {
    return (
      <aside className="vqe-tool-panel vqe-enhance" aria-label={t("enhance.title")} aria-busy="true">
        {title}
        <p>{t("enhance.working")}</p>
      </aside>
    );
  }
  const summary = enhanceSummary(reply);
  const changed = summary.cellsTidied + summary.cellsRecolored;
  const name = (key: number) => core.colorName(key);
  const cells = (count: number) => t(`noun.cells.${craft}`, { count });
  const place = state.place >= 0 ? placeAt(reply.places, state.place) : null;
  return (
    <aside className="vqe-tool-panel vqe-enhance" aria-label={t("enhance.title")} aria-busy={state.busy}>
      <header>
        {title}
        <p className="vqe-cc-caption">{t(state.scoped ? "enhance.scope.selection" : "enhance.scope.chart")}</p>
      </header>
      <div role="radiogroup" aria-label={t("enhance.strength.label")} className="vqe-en-strength">
        <span>{t("enhance.strength.label")}</span>
        {ENHANCE_STRENGTHS.map((s) => (
          <button
            key={s}
            type="button"
            role="radio"
            aria-checked={state.strength === s}
            onClick={() => review.setStrength(s)}
          >
            {t(`enhance.strength.${s}`)}
          </button>
        ))}
      </div>
      {state.busy ? <p>{t("enhance.again")}</p> : null}
      {state.strength === "strong" ? <p className="vqe-cc-caption">{t("enhance.strength.strongWarning")}</p> : null}
      <BeforeAfter reply={reply} t={t} craft={craft} cell={cell} />
      {changed === 0 ? (
        <p>
          {t(state.scoped ? "enhance.nothing.scoped" : "enhance.nothing.chart")}{" "}
          {state.strength === "gentle"
            ? t("enhance.more.medium")
            : state.strength === "medium"
              ? t("enhance.more.strong")
              : ""}
        </p>
      ) : (
        <>
          <p className="vqe-en-would">
            {t("enhance.would", { cells: cells(changed), percent: summary.tidiedPercent.toFixed(1) })}
          </p>
          {summary.linesSaved > 0 ? (
            <p>{t("enhance.lines", { lines: summary.linesSaved, ones: summary.onesSaved, cell })}</p>
          ) : null}
          {summary.joinsSaved > 0 ? (
            <p>
              {t("enhance.joins", {
                joins: summary.joinsSaved,
                before: summary.joinsBefore.toFixed(1),
                after: summary.joinsAfter.toFixed(1),
                unit: t(`enhance.unit.${reply.metricsBefore.shape}`),
              })}
            </p>
          ) : null}
          {reply.hitBudget ? <p>{t("enhance.budget")}</p> : null}
          <div role="radiogroup" aria-label={t("enhance.show")} className="vqe-en-strength">
            <span>{t("enhance.show")}</span>
            {(["before", "after"] as const).map((v) => (
              <button
                key={v}
                type="button"
                role="radio"
                aria-checked={state.view === v}
                onClick={() => review.setView(v)}
              >
                {t(`enhance.show.${v}`)}
              </button>
            ))}
          </div>
        </>
      )}
      {state.letteringLeftOut > 0 ? <p>{t("text.lettering.leftOut", { count: state.letteringLeftOut })}</p> : null}
      {reply.merges.length + reply.retirements.length > 0 ? (
        <section>
          <h3>{t("enhance.colors.title")}</h3>
          {reply.merges.map((m) => (
            <p key={`m${m.key}`}>
              {t("enhance.merge", {
                color: name(m.key),
                into: name(m.into),
                deltaE: m.deltaE.toFixed(1),
                cells: cells(m.cells),
              })}
            </p>
          ))}
          {reply.retirements.map((r) => (
            <p key={`r${r.key}`}>
              {t("enhance.retire", { color: name(r.key), cells: cells(r.cells), deltaE: r.deltaE.toFixed(0) })}
            </p>
          ))}
        </section>
      ) : reply.colorPassSkipped ? (
        <p className="vqe-cc-caption">{t(`enhance.skipped.${reply.colorPassSkipped}`)}</p>
      ) : null}
      {changed > 0 ? (
        <section>
          <h3>
            {place
              ? t("enhance.place.title", { n: state.place + 1, total: reply.places.count })
              : t("enhance.place.none")}
          </h3>
          <p>
            {reply.places.count === 0
              ? t("enhance.place.nothing")
              : t("enhance.place.count", { count: reply.places.count })}
          </p>
          {reply.places.count > 0 ? <p className="vqe-cc-caption">{t("enhance.place.why")}</p> : null}
          <div className="vqe-cc-actions">
            <button type="button" disabled={reply.places.count === 0} onClick={() => run("chart.enhance.prevPlace")}>
              {t("enhance.previous")}
            </button>
            <button type="button" disabled={reply.places.count === 0} onClick={() => run("chart.enhance.nextPlace")}>
              {t("enhance.next")}
            </button>
            <button type="button" disabled={!place || state.busy} onClick={() => run("chart.enhance.putBack")}>
              {t("enhance.putBack")}
            </button>
          </div>
          <p className="vqe-cc-caption">{t("enhance.place.note")}</p>
          {state.putBack.length > 0 ? <p>{t("enhance.place.putBackCount", { count: state.putBack.length })}</p> : null}
        </section>
      ) : null}
      <footer className="vqe-cc-actions">
        <button
          type="button"
          className="vqe-primary"
          disabled={changed === 0 || state.busy}
          onClick={() => run("chart.enhance.apply")}
        >
          {t("enhance.apply")}
        </button>
        <button type="button" onClick={() => run("chart.enhance.cancel")}>
          {t("enhance.leaveIt")}
        </button>
      </footer>
    </aside>
  );
}
