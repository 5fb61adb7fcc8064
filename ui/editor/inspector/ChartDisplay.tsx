import type { DisplayMode } from "../../render";
import { useEditor } from "../view-kit/context";
import { useUiState } from "../view-kit/use-store";
import { setInstructionSetting, setUnits } from "../chart/settings";
import { isFinishedMode } from "../display";
import { accessCanEdit, canEdit } from "../gateway/editability";
import { chooseStyle, styleOf, type ChartStyle } from "./chart-style";
import { Choice, Switch } from "../view-kit/option-rows";

const MODES: readonly [DisplayMode, string][] = [
  ["symbols", "chart.mode.symbols"],
  ["blocks", "chart.mode.blocks"],
  ["blocksSymbols", "chart.mode.blocksSymbols"],
  ["virtual", "chart.mode.virtual"],
  ["virtualSymbols", "chart.mode.virtualSymbols"],
  ["coloredSymbols", "chart.mode.coloredSymbols"],
];

const RULER_UNITS = ["stitches", "in", "cm"] as const;

/** What the display choices read: the view state, and whether the finished look can be shown. */
function useDisplayState() {
  const { core, run, commandState } = useEditor();
  const ui = useUiState(core);
  return { core: core, t: core.t, ui, run, commandState, finished: commandState("view.finishedLook") };
}

/** The simple mode's choices: chart or finished look, and the style. */
function SimpleChoices() {
  const { core, t, ui, run, finished } = useDisplayState();
  return (
    <>
      <Choice
        label={t("chart.show")}
        value={isFinishedMode(ui.displayMode) ? "finished" : "chart"}
        disabled={!finished.enabled}
        options={[
          ["chart", t("chart.show.chart")],
          ["finished", t("chart.show.finished")],
        ]}
        onChange={() => run("view.finishedLook")}
      />
      {finished.reasonKey ? <p className="vqe-reason">{t(finished.reasonKey)}</p> : null}
      <Choice<ChartStyle>
        label={t("chart.style")}
        value={styleOf(ui.displayMode)}
        options={[
          ["color", t("chart.style.color")],
          ["symbols", t("chart.style.symbols")],
          ["colorSymbols", t("chart.style.colorSymbols")],
        ]}
        onChange={(style) => core.store.set(chooseStyle(ui, style))}
      />
    </>
  );
}

/** The advanced mode's display section: the mode itself, major lines, gridlines and rulers. */
function AdvancedDisplay() {
  const { t, ui, run, commandState, finished } = useDisplayState();
  return (
    <section className="vqe-subsection" aria-labelledby="vqe-display-heading">
      <h3 id="vqe-display-heading">{t("chart.display")}</h3>
      <label className="vqe-field">
        <span className="vqe-opt-label">{t("chart.displayMode")}</span>
        <select value={ui.displayMode} onChange={(e) => run("view.displayMode", { mode: e.target.value })}>
          {MODES.map(([mode, key]) => (
            <option
              key={mode}
              value={mode}
              disabled={isFinishedMode(mode) && !finished.enabled && mode !== ui.displayMode}
            >
              {t(key)}
            </option>
          ))}
        </select>
      </label>
      {finished.reasonKey ? <p className="vqe-reason">{t(finished.reasonKey)}</p> : null}
      <label className="vqe-field">
        <span className="vqe-opt-label">{t("chart.majorEvery")}</span>
        <input
          type="number"
          min={2}
          max={100}
          value={ui.majorEvery}
          onChange={(e) => {
            const n = Number(e.target.value);
            if (Number.isInteger(n)) run("view.majorEvery", { n });
          }}
        />
      </label>
      <Switch
        label={t("chart.gridlines")}
        on={commandState("view.gridlines").checked}
        onChange={() => run("view.gridlines")}
      />
      <Switch label={t("chart.rulers")} on={commandState("view.rulers").checked} onChange={() => run("view.rulers")} />
      {ui.rulers ? (
        <Choice
          label={t("chart.rulerUnits")}
          value={ui.rulerUnits}
          options={RULER_UNITS.map((units) => [units, t(`chart.rulerUnits.${units}`)])}
          onChange={(units) => run("view.rulerUnits", { units })}
        />
      ) : null}
    </section>
  );
}

/** The Display tab: how the chart is drawn and numbered, and its units. */
export function ChartDisplay() {
  const { core, run, commandState, host } = useEditor();
  const t = core.t;
  const ui = useUiState(core);
  const advanced = host.uiMode === "advanced";
  const editable = canEdit(core);
  return (
    <>
      {advanced ? (
        <Switch
          label={t("chart.showSymbols")}
          on={commandState("view.showSymbols").checked}
          onChange={() => run("view.showSymbols")}
        />
      ) : (
        <SimpleChoices />
      )}
      <Choice
        label={t("chart.rowNumbers")}
        value={core.pattern.instructions.rowNumbering}
        disabled={!accessCanEdit(core)}
        options={[
          ["bottomUp", t("chart.rowNumbers.bottomUp")],
          ["topDown", t("chart.rowNumbers.topDown")],
        ]}
        onChange={(rowNumbering) => setInstructionSetting(core, { rowNumbering }, "history.rowNumbering")}
      />
      <Choice
        label={t("chart.units")}
        value={core.pattern.units}
        disabled={!editable}
        options={[
          ["imperial", t("chart.units.imperial")],
          ["metric", t("chart.units.metric")],
        ]}
        onChange={(u) => setUnits(core, u)}
      />
      {core.pattern.craft === "c2c" ? (
        <Switch label={t("chart.c2cDiagonals")} on={ui.showC2C} onChange={() => run("view.c2cDiagonals")} />
      ) : null}
      {advanced ? <AdvancedDisplay /> : null}
    </>
  );
}
