import { useCallback, useEffect, useSyncExternalStore } from "react";
import { colorPairKey, type ColorVisionKind } from "../../document";
import { chartTools } from "../chart-tools";
import { hardForText } from "../chart-tools/wording";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { canEdit } from "../gateway/editability";
import { LENS_CHOICES, lensOfChoice } from "../display";

const SHOWN_AT_FIRST = 5;

/** The colour check beside the canvas: the lens chooser, the hard pairs with their actions, and the pairs said to be fine. */
export function ColorCheckPanel() {
  const { core, host } = useEditor();
  const check = chartTools(core).colorCheck;
  const subscribe = useCallback((on: () => void) => check.store.subscribe(on), [check]);
  const read = useCallback(() => check.store.get(), [check]);
  const state = useSyncExternalStore(subscribe, read);
  const ui = useUiState(core);
  const revision = useDocumentRevision(core.doc);
  useEffect(() => {
    if (state.open) check.refresh();
  }, [check, state.open, revision, host.colorCheck]);
  useEffect(() => check.selectionChanged(), [check, revision]);
  const t = host.t;
  const showingPair =
    state.showing !== null ? state.result?.pairs.find((p) => colorPairKey(p.a, p.b) === state.showing) : undefined;
  const pill =
    showingPair && !core.doc.selection ? (
      <div className="vqe-banner vqe-cc-pill" role="status">
        <span>
          {t("colorCheck.showing", {
            a: core.colorName(showingPair.a === showingPair.change ? showingPair.b : showingPair.a),
            b: core.colorName(showingPair.change),
          })}
        </span>
        <button type="button" onClick={() => check.hidePair()}>
          {t("colorCheck.showing.done")}
        </button>
      </div>
    ) : null;
  if (!state.open) return pill;
  const editable = canEdit(core);
  const result = state.result;
  const pairs = (result?.pairs ?? []).filter((p) => core.entry(p.a) && core.entry(p.b));
  const shown = state.more ? pairs : pairs.slice(0, SHOWN_AT_FIRST);
  const dismissed = check.activeDismissals();
  const symbols = check.printsWithSymbols();
  const chip = (key: number) => {
    const rgb = core.entry(key)?.rgb;
    return (
      <span
        className="vqe-cc-chip"
        style={{ background: rgb ? `rgb(${rgb.r},${rgb.g},${rgb.b})` : "transparent" }}
        aria-hidden="true"
      />
    );
  };
  let body;
  if (!result) body = <p>{t("colorCheck.checking")}</p>;
  else if (result.colorsUsed <= 1) body = <p>{t("colorCheck.oneColor")}</p>;
  else if (pairs.length === 0) body = <p>{t("colorCheck.none")}</p>;
  else
    body = (
      <>
        <ul className="vqe-cc-pairs">
          {shown.map((pair) => {
            const key = colorPairKey(pair.a, pair.b);
            const partner = pair.change === pair.a ? pair.b : pair.a;
            return (
              <li key={key} className="vqe-cc-pair" data-pair={key}>
                <div className="vqe-cc-name">
                  {chip(partner)}
                  {chip(pair.change)}
                  <strong>
                    {t("colorCheck.pairName", { a: core.colorName(partner), b: core.colorName(pair.change) })}
                  </strong>
                </div>
                <div className="vqe-cc-caption">{hardForText(t, pair.kinds as ColorVisionKind[])}</div>
                <div className="vqe-cc-caption">{t("colorCheck.touches", { count: pair.sharedEdges })}</div>
                <div className="vqe-cc-actions">
                  <button type="button" aria-pressed={state.showing === key} onClick={() => check.showPair(pair)}>
                    {t("colorCheck.showMe")}
                  </button>
                  <button type="button" disabled={!editable} onClick={() => check.startChange(pair)}>
                    {t("colorCheck.change", { color: core.colorName(pair.change) })}
                  </button>
                  {symbols ? (
                    <button type="button" disabled={!editable} onClick={() => check.changeSymbols(pair)}>
                      {t("colorCheck.symbols")}
                    </button>
                  ) : null}
                  <button type="button" disabled={!editable} onClick={() => check.dismiss(pair)}>
                    {t("colorCheck.fine")}
                  </button>
                </div>
              </li>
            );
          })}
        </ul>
        {pairs.length > SHOWN_AT_FIRST ? (
          <button type="button" onClick={() => check.store.set({ more: !state.more })}>
            {state.more ? t("colorCheck.fewer") : t("colorCheck.more")}
          </button>
        ) : null}
        <p className="vqe-cc-caption">{t(symbols ? "colorCheck.foot.symbols" : "colorCheck.foot.colorOnly")}</p>
      </>
    );
  return (
    <>
      {pill}
      <aside className="vqe-tool-panel vqe-color-check" aria-label={t("colorCheck.title")}>
        <header>
          <h2>{t("colorCheck.title")}</h2>
          <button type="button" onClick={() => check.closePanel()}>
            {t("colorCheck.close")}
          </button>
        </header>
        <p className="vqe-cc-caption">{t("colorCheck.intro")}</p>
        <label>
          {t("colorCheck.seeAs")}{" "}
          <select
            value={ui.lens ?? "normal"}
            onChange={(e) => core.store.set({ lens: lensOfChoice(e.target.value as (typeof LENS_CHOICES)[number]) })}
          >
            {LENS_CHOICES.map((choice) => (
              <option key={choice} value={choice}>
                {t(`colorCheck.lens.${choice}`)}
              </option>
            ))}
          </select>
        </label>
        {result && result.colorsUsed > 1 && pairs.length > 0 ? (
          <h3>{t("colorCheck.pairs", { count: pairs.length })}</h3>
        ) : null}
        {state.busy && result ? <p>{t("colorCheck.checking")}</p> : null}
        {body}
        {dismissed.length > 0 ? (
          <section>
            <button
              type="button"
              aria-expanded={state.dismissedOpen}
              onClick={() => check.store.set({ dismissedOpen: !state.dismissedOpen })}
            >
              {t("colorCheck.dismissed", { count: dismissed.length })}
            </button>
            {state.dismissedOpen ? (
              <ul className="vqe-cc-pairs">
                {dismissed.map(({ a, b }) => (
                  <li key={colorPairKey(a, b)} className="vqe-cc-name">
                    {chip(a)}
                    {chip(b)}
                    <span>{t("colorCheck.pairName", { a: core.colorName(a), b: core.colorName(b) })}</span>
                    <button type="button" disabled={!editable} onClick={() => check.restore(a, b)}>
                      {t("colorCheck.checkAgain")}
                    </button>
                  </li>
                ))}
              </ul>
            ) : null}
          </section>
        ) : null}
      </aside>
    </>
  );
}
