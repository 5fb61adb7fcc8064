import { noStitchOf, readBackstitch, readFractional } from "../../document";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { cellsCount } from "../helpers";
import { Choice, Switch } from "../view-kit/option-rows";
import { BRUSH_SIZES } from "../raster";
import type { FractionalKind, NoStitchMode } from "../core/stitch-state";

const KINDS: readonly FractionalKind[] = ["quarter", "half", "threeQuarter"];
const MODES: readonly NoStitchMode[] = ["highlight", "box", "fillArea", "unmark"];

/** A count line shown while the chart holds any. */
function Count({ text, count }: { readonly text: string; readonly count: number }) {
  return count > 0 ? <p className="vqe-opt-hint">{text}</p> : null;
}

/** The options of the fractional, backstitch and no-stitch tools. */
export function StitchOptions({ tool }: { readonly tool: string }) {
  const { core } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  const t = core.t;
  const set = (patch: Parameters<typeof core.store.set>[0]) => core.store.set(patch);
  switch (tool) {
    case "fractional": {
      const count = readFractional(core.pattern).size;
      return (
        <>
          <Choice<FractionalKind> label={t("stitches.kind")} value={ui.fractionalKind} options={KINDS.map((k) => [k, t(`objects.fractional.${k}`)] as const)} onChange={(fractionalKind) => set({ fractionalKind })} />
          <Switch label={t("stitches.merge")} on={ui.fractionalMerge} onChange={() => set({ fractionalMerge: !ui.fractionalMerge })} />
          <Count count={count} text={t("stitches.fractionalCount", { count })} />
        </>
      );
    }
    case "backstitch": {
      const count = readBackstitch(core.pattern).size;
      return (
        <>
          <Switch label={t("stitches.chain")} on={ui.backstitchChain} onChange={() => set({ backstitchChain: !ui.backstitchChain })} />
          {ui.backstitchAnchor ? (
            <button type="button" className="vqe-opt-row" onClick={() => core.endBackstitchChain()}>
              {t("stitches.finishLine")}
            </button>
          ) : null}
          <Count count={count} text={t("stitches.backstitchCount", { count })} />
        </>
      );
    }
    case "noStitch": {
      const count = noStitchOf(core.pattern)?.count ?? 0;
      return (
        <>
          <Choice<NoStitchMode> label={t("noStitch.mode")} value={ui.noStitchMode} options={MODES.map((m) => [m, t(`noStitch.mode.${m}`)] as const)} onChange={(noStitchMode) => set({ noStitchMode })} />
          {ui.noStitchMode === "highlight" || ui.noStitchMode === "unmark" ? (
            <Choice<number> label={t("noStitch.size")} value={ui.noStitchSize} options={BRUSH_SIZES.map((s) => [s, String(s)] as const)} onChange={(noStitchSize) => set({ noStitchSize })} />
          ) : null}
          <Count count={count} text={t("noStitch.count", { cells: cellsCount(t, core.pattern.craft, count) })} />
        </>
      );
    }
    default:
      return null;
  }
}
