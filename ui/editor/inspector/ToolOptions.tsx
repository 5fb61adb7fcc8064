import type { ReactNode } from "react";
import { BorderPanel } from "../objects/BorderPanel";
import { assertNever } from "../../base/never";
import type { CommandArgs } from "../../shell/commands";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import type { EditorUiState, MirrorMode } from "../core/ui-state";
import { canEdit } from "../gateway/editability";
import { BRUSH_SIZES } from "../raster";
import { toolOptionArgs, type ToolOption, type ToolOptionValues } from "../tools/options";
import {
  THING_GROW_MAX,
  THING_GROW_MIN,
  type SelectMode,
  type SelectShape,
  type ShapeKind,
  type ThingLooksAt,
  type ThingStatus,
  type ToolId,
} from "../core/tool-state";
import { canLookAtPhoto } from "../selection/smart-select";
import { StitchOptions } from "../stitches/StitchOptions";
import { GradientPanel } from "../gradients/GradientPanel";
import { TextPanel } from "../lettering/TextPanel";
import { Choice, Switch } from "../view-kit/option-rows";

export { Choice };

function ColorRow() {
  const { core } = useEditor();
  const ui = useUiState(core);
  const entry = core.entry(ui.currentKey);
  const t = core.t;
  if (!entry) return <p className="vqe-opt-row">{t("palette.empty")}</p>;
  const { r, g, b } = entry.rgb;
  return (
    <div className="vqe-opt-row">
      <span className="vqe-opt-label">{t("toolOptions.color")}</span>
      <span className="vqe-chip" style={{ background: `rgb(${r} ${g} ${b})` }} aria-hidden="true" />
      <span>{entry.name}</span>
    </div>
  );
}

function MirrorRows({ straight }: { readonly straight: boolean }) {
  const { core, run } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  return (
    <>
      <Switch label={t("toolOptions.mirror")} on={ui.mirror !== "off"} onChange={() => run("tool.mirror")} />
      {ui.mirror !== "off" ? (
        <Choice<MirrorMode>
          label={t("toolOptions.mirror.direction")}
          value={ui.mirror}
          options={[
            ["leftRight", t("toolOptions.mirror.leftRight")],
            ["topBottom", t("toolOptions.mirror.topBottom")],
            ["both", t("toolOptions.mirror.both")],
          ]}
          onChange={(mode) => run("tool.mirror", { mode })}
        />
      ) : null}
      {straight ? (
        <Switch
          label={t("toolOptions.straightLines")}
          on={ui.straightLines}
          onChange={() => run("tool.straightLines")}
        />
      ) : null}
    </>
  );
}

function BrushSize() {
  const { core, run } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const n = ui.brushSize;
  return (
    <>
      <Choice<number>
        label={t("toolOptions.brushSize")}
        value={n}
        options={BRUSH_SIZES.map((s) => [s, String(s)] as const)}
        onChange={(size) => run("tool.brushSize", { size })}
      />
      <p className="vqe-opt-hint">{t("toolOptions.brushSize.hint", { n, count: n * n })}</p>
    </>
  );
}

/**
 * The select tool's options: the mode, then the shape ("A thing" only where
 * the host offers Smart Select; the simple mode offers box or a thing), and
 * for a thing its status, what it looks at and how far it grows.
 */
function SelectOptions() {
  const { core, run, host } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const set = <K extends ToolOption>(option: K, value: ToolOptionValues[K]) =>
    run("tool.setOption", toolOptionArgs(option, value));
  const advanced = host.uiMode === "advanced";
  const offered = host.smartSelect !== undefined;
  const thing = offered && ui.selectShape === "thing";
  const shapes: (readonly [SelectShape, string])[] = advanced
    ? [
        ["box", t("toolOptions.select.box")],
        ["lasso", t("toolOptions.select.lasso")],
        ["wandTouching", t("toolOptions.select.wandTouching")],
        ["wandEverywhere", t("toolOptions.select.wandEverywhere")],
      ]
    : [["box", t("toolOptions.select.box")]];
  if (offered) shapes.push(["thing", t("toolOptions.select.thing")]);
  const status = thing ? thingStatusKey(ui.thingStatus, advanced) : null;
  const photo = canLookAtPhoto(core.pattern);
  return (
    <>
      <Choice<SelectMode>
        label={t("toolOptions.select.mode")}
        value={ui.selectMode}
        options={[
          ["new", t("toolOptions.select.new")],
          ["add", t("toolOptions.select.add")],
          ["remove", t("toolOptions.select.remove")],
        ]}
        onChange={(v) => set("selectMode", v)}
      />
      {advanced || offered ? (
        <Choice<SelectShape>
          label={t("toolOptions.select.shape")}
          value={ui.selectShape === "thing" && !offered ? "box" : ui.selectShape}
          options={shapes}
          onChange={(v) => set("selectShape", v)}
        />
      ) : null}
      {status ? (
        <p className="vqe-opt-hint" role="status" data-thing-status={ui.thingStatus}>
          {t(status)}
        </p>
      ) : null}
      {thing && advanced ? (
        <>
          <Choice<ThingLooksAt>
            label={t("toolOptions.select.looksAt")}
            value={photo ? ui.thingLooksAt : "chart"}
            options={[
              ["photo", t("toolOptions.select.looksAt.photo")],
              ["chart", t("toolOptions.select.looksAt.chart")],
            ]}
            disabled={!photo}
            onChange={(v) => set("thingLooksAt", v)}
          />
          <div className="vqe-opt-row" role="group" aria-label={t("toolOptions.select.grow")}>
            <span className="vqe-opt-label">{t("toolOptions.select.grow")}</span>
            <div className="vqe-choice">
              <button
                type="button"
                aria-label={t("toolOptions.select.grow.less")}
                disabled={ui.thingGrow <= THING_GROW_MIN}
                onClick={() => set("thingGrow", ui.thingGrow - 1)}
              >
                −
              </button>
              <output aria-live="polite">{ui.thingGrow}</output>
              <button
                type="button"
                aria-label={t("toolOptions.select.grow.more")}
                disabled={ui.thingGrow >= THING_GROW_MAX}
                onClick={() => set("thingGrow", ui.thingGrow + 1)}
              >
                +
              </button>
            </div>
          </div>
        </>
      ) : null}
    </>
  );
}

/** The status line of "A thing": while preparing or unavailable, else the hint, which the advanced mode leaves out. */
function thingStatusKey(status: ThingStatus, advanced: boolean): string | null {
  if (status === "preparing") return "toolOptions.select.thingPreparing";
  if (status === "unavailable") return "toolOptions.select.thingUnavailable";
  return advanced ? null : "toolOptions.select.thingHint";
}

/** What the options of a tool are drawn from. */
interface OptionsInput {
  readonly tool: ToolId;
  readonly ui: EditorUiState;
  readonly advanced: boolean;
  readonly crossStitch: boolean;
  readonly t: (key: string) => string;
  /** Sets an option through "tool.setOption"; a switch given no value flips. */
  readonly set: <K extends ToolOption>(option: K, value?: ToolOptionValues[K]) => void;
  readonly run: (id: string, args?: CommandArgs) => void;
}

/** The options of each tool, from the top of the section. */
function optionsOf({ tool, ui, advanced, crossStitch, t, set, run }: OptionsInput): ReactNode {
  switch (tool) {
    case "draw":
      return (
        <>
          <ColorRow />
          <MirrorRows straight />
          <BrushSize />
        </>
      );
    case "fill":
      return (
        <>
          <ColorRow />
          <Choice
            label={t("toolOptions.fill.mode")}
            value={ui.fillEverywhere ? "everywhere" : "touching"}
            options={[
              ["touching", t("toolOptions.fill.touching")],
              ["everywhere", t("toolOptions.fill.everywhere")],
            ]}
            onChange={(v) => set("fillEverywhere", v === "everywhere")}
          />
          <MirrorRows straight={false} />
          {advanced ? (
            <Switch
              label={t("toolOptions.fill.diagonals")}
              on={ui.fillDiagonals}
              onChange={() => set("fillDiagonals")}
            />
          ) : null}
        </>
      );
    case "erase":
      return (
        <>
          <MirrorRows straight />
          <Switch
            label={t("toolOptions.erase.onlyCurrent")}
            on={ui.eraseOnlyCurrent}
            onChange={() => set("eraseOnlyCurrent")}
          />
          {advanced && !crossStitch ? (
            <Choice
              label={t("toolOptions.erase.to")}
              value={ui.eraseTo === "noStitch" ? "noStitch" : "background"}
              options={[
                ["background", t("toolOptions.erase.background")],
                ["noStitch", t("toolOptions.erase.noStitch")],
              ]}
              onChange={(v) => set("eraseTo", v)}
            />
          ) : null}
          <BrushSize />
        </>
      );
    case "pick":
      return (
        <Switch label={t("toolOptions.pick.returnToTool")} on={ui.pickReturn} onChange={() => set("pickReturn")} />
      );
    case "shapes": {
      const area = ui.shapeKind !== "line";
      return (
        <>
          <ColorRow />
          <Choice<ShapeKind>
            label={t("toolOptions.shapes.kind")}
            value={ui.shapeKind}
            options={[
              ["line", t("toolOptions.shapes.line")],
              ["rectangle", t("toolOptions.shapes.rectangle")],
              ["oval", t("toolOptions.shapes.oval")],
            ]}
            onChange={(kind) => run(`tool.${kind}`)}
          />
          {area ? (
            <Choice
              label={t("toolOptions.fill.mode")}
              value={ui.shapeFilled ? "filled" : "outline"}
              options={[
                ["outline", t("toolOptions.shapes.outline")],
                ["filled", t("toolOptions.shapes.filled")],
              ]}
              onChange={(v) => set("shapeFilled", v === "filled")}
            />
          ) : null}
          <Switch
            label={t("toolOptions.shapes.keepEven")}
            on={ui.shapeKeepEven}
            onChange={() => set("shapeKeepEven")}
          />
          {area ? (
            <Switch
              label={t("toolOptions.shapes.fromCenter")}
              on={ui.shapeFromCenter}
              onChange={() => set("shapeFromCenter")}
            />
          ) : null}
          <MirrorRows straight={false} />
        </>
      );
    }
    case "select":
      return <SelectOptions />;
    case "fractional":
    case "backstitch":
    case "noStitch":
      return <StitchOptions tool={tool} />;
    case "gradient":
      return <GradientPanel />;
    case "text":
      return <TextPanel />;
    case "border":
      return <BorderPanel />;
    default:
      return assertNever(tool, "tool");
  }
}

/** The settings of the current tool: the inspector's default content. */
export function ToolOptions() {
  const { core, run } = useEditor();
  const ui = useUiState(core);
  const t = core.t;
  const readOnly = !canEdit(core) && ui.tool !== "select" && ui.tool !== "pick";
  const hintKey =
    ui.tool === "erase"
      ? core.pattern.craft === "crossStitch"
        ? "tool.erase.hint.crossStitch"
        : "tool.erase.hint.crochet"
      : `tool.${ui.tool}.hint`;
  return (
    <section className="vqe-tool-options" aria-labelledby="vqe-tool-options-title">
      <h2 id="vqe-tool-options-title">{t(`tool.${ui.tool}.name`)}</h2>
      <p className="vqe-opt-hint">
        {readOnly
          ? t("toolOptions.hint.readOnly")
          : t(hintKey, { cellsPlural: t(`noun.cellsPlural.${core.pattern.craft}`) })}
      </p>
      {optionsOf({
        tool: ui.tool,
        ui,
        advanced: core.isAdvanced(),
        crossStitch: core.pattern.craft === "crossStitch",
        t,
        set: (option, value) => run("tool.setOption", toolOptionArgs(option, value)),
        run,
      })}
    </section>
  );
}
