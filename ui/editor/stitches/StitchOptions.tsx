import { noStitchOf, readBackstitch, readFractional } from "../../document";
import { useEditor } from "../view-kit/context";
import { useDocumentRevision, useUiState } from "../view-kit/use-store";
import { cellsCount } from "../helpers";
import { Choice, Switch } from "../view-kit/option-rows";
import { BRUSH_SIZES } from "../raster";
import type { FractionalKind, NoStitchMode } from "../core/stitch-state";
import { assertNever } from "../../base/never";
import { toolOptionArgs, type ToolOption, type ToolOptionValues } from "../tools/options";

/** The tools whose options are drawn here. */
type StitchTool = "fractional" | "backstitch" | "noStitch";

const KINDS: readonly FractionalKind[] = ["quarter", "half", "threeQuarter"];
const MODES: readonly NoStitchMode[] = ["highlight", "box", "fillArea", "unmark"];

/** A count line shown while the chart holds any. */
function Count({ text, count }: { readonly text: string; readonly count: number }) {
  return count > 0 ? <p className="vqe-opt-hint">{text}</p> : null;
}

/** The options of the fractional, backstitch and no-stitch tools. */
export function StitchOptions({ tool }: { readonly tool: StitchTool }) {
  const { core, run } = useEditor();
  const ui = useUiState(core);
  useDocumentRevision(core.doc);
  const t = core.t;
  const set = <K extends ToolOption>(option: K, value?: ToolOptionValues[K]) =>
    run("tool.setOption", toolOptionArgs(option, value));
  switch (tool) {
    case "fractional": {
      const count = readFractional(core.pattern).size;
      return (
        <>
          <Choice<FractionalKind>
            label={t("stitches.kind")}
            value={ui.fractionalKind}
            options={KINDS.map((k) => [k, t(`objects.fractional.${k}`)] as const)}
            onChange={(kind) => set("fractionalKind", kind)}
          />
          <Switch label={t("stitches.merge")} on={ui.fractionalMerge} onChange={() => set("fractionalMerge")} />
          <Count count={count} text={t("stitches.fractionalCount", { count })} />
        </>
      );
    }
    case "backstitch": {
      const count = readBackstitch(core.pattern).size;
      return (
        <>
          <Switch label={t("stitches.chain")} on={ui.backstitchChain} onChange={() => set("backstitchChain")} />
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
          <Choice<NoStitchMode>
            label={t("noStitch.mode")}
            value={ui.noStitchMode}
            options={MODES.map((m) => [m, t(`noStitch.mode.${m}`)] as const)}
            onChange={(mode) => set("noStitchMode", mode)}
          />
          {ui.noStitchMode === "highlight" || ui.noStitchMode === "unmark" ? (
            <Choice<number>
              label={t("noStitch.size")}
              value={ui.noStitchSize}
              options={BRUSH_SIZES.map((s) => [s, String(s)] as const)}
              onChange={(size) => set("noStitchSize", size)}
            />
          ) : null}
          <Count count={count} text={t("noStitch.count", { cells: cellsCount(t, core.pattern.craft, count) })} />
        </>
      );
    }
    default:
      return assertNever(tool, "stitch tool");
  }
}
